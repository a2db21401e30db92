#pragma once
#include "data/Notice.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// What one operation of the core gives back to whoever asked for it: a
// screen shows the message (a message box in the interface language), a
// command prints it as one line and exits 1. It is the one way a failure
// travels up to the user.
//
// A success may carry named values, in the order they were set, for the
// caller to show (the number a new bill got, the total stored, a figure);
// the command line prints them as "Name=value" lines. `touched` names the
// table objects whose stored rows the operation changed, so a screen knows
// what to show again.
class Result {
public:
    Result() = default;

    static Result success() { return Result(); }
    static Result failure(const QString &english, const QString &arabic)
    {
        Result r;
        r.m_ok = false;
        r.m_message = Notice{arabic, english};
        return r;
    }
    static Result failure(const Notice &why) { return failure(why.english, why.arabic); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }

    // The message in the interface language; a success may carry one too
    // (something the user should know although nothing failed).
    const Notice &message() const { return m_message; }
    QString text(bool arabic) const { return arabic ? m_message.arabic : m_message.english; }
    Result &say(const QString &english, const QString &arabic)
    {
        m_message = Notice{arabic, english};
        return *this;
    }

    Result &set(const QString &name, const QVariant &value)
    {
        for (auto &v : m_values)
            if (v.first == name) {
                v.second = value;
                return *this;
            }
        m_values.append({name, value});
        return *this;
    }
    QVariant value(const QString &name) const
    {
        for (const auto &v : m_values)
            if (v.first == name)
                return v.second;
        return {};
    }
    const QList<QPair<QString, QVariant>> &values() const { return m_values; }

    Result &touch(const QString &tableObject)
    {
        if (!m_touched.contains(tableObject))
            m_touched.append(tableObject);
        return *this;
    }
    const QStringList &touched() const { return m_touched; }

private:
    bool m_ok = true;
    Notice m_message;
    QList<QPair<QString, QVariant>> m_values;
    QStringList m_touched;
};
