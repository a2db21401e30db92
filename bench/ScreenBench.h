#pragma once
// What the screen benchmarks share: a list of timings read as
// min/median/max, a step timed with the repaint it causes, and a key
// typed into a widget as a user would.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QList>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace ScreenBench {

struct Figures {
    QList<double> ms;
    void add(double v) { ms << v; }
    double median() const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s.at(s.size() / 2);
    }
    QString text() const
    {
        QList<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.isEmpty())
            return QStringLiteral("-");
        return QStringLiteral("min %1  median %2  max %3 ms")
            .arg(s.first(), 0, 'f', 2)
            .arg(s.at(s.size() / 2), 0, 'f', 2)
            .arg(s.last(), 0, 'f', 2);
    }
};

inline double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    // What the user waits for includes the repaint.
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

inline void key(QWidget *w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(w, &release);
}

} // namespace ScreenBench
