#pragma once
#include "data/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class SqlDialect;

// A row filter for a Table, built in code and translated to an SQL
// condition whose values are always bound parameters, so a customer called
// O'NEIL or a name holding quotes and semicolons is matched like any other.
//
//   TableFilter::equals("Cash", "1") && !TableFilter::prefix("Name", "AB")
//
// Text comparisons follow the table's case-insensitive option. An empty
// text compared with "=" also matches a field that was never filled (and
// "<>" '' keeps only filled ones), because an empty text and an empty field
// mean the same to the user. "Not" is a true complement: a row whose field
// is empty passes !equals(field, "x").
class TableFilter {
public:
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual };

    TableFilter() = default;   // no condition: every row passes

    static TableFilter compare(const QString &field, Op op, const QVariant &value);
    static TableFilter equals(const QString &field, const QVariant &value);
    static TableFilter notEquals(const QString &field, const QVariant &value);
    static TableFilter less(const QString &field, const QVariant &value);
    static TableFilter greater(const QString &field, const QVariant &value);
    static TableFilter lessOrEqual(const QString &field, const QVariant &value);
    static TableFilter greaterOrEqual(const QString &field, const QVariant &value);
    // Values that begin with `text`: "AB" passes "AB" and "ABC", not "AC".
    static TableFilter prefix(const QString &field, const QString &text);
    // from <= value <= to.
    static TableFilter range(const QString &field, const QVariant &from, const QVariant &to);
    static TableFilter isEmptyField(const QString &field);
    static TableFilter allOf(const QList<TableFilter> &parts);
    static TableFilter anyOf(const QList<TableFilter> &parts);

    TableFilter operator&&(const TableFilter &other) const;
    TableFilter operator||(const TableFilter &other) const;
    TableFilter operator!() const;

    bool isEmpty() const { return !m_node; }
    // The fields the filter reads.
    QStringList fields() const;
    // A readable form for the diagnostic log, e.g. ([Cash] = '1' AND [Name] = 'AB*').
    QString describe() const;

    struct Sql {
        QString text;          // condition with ? placeholders
        QVariantList values;   // in placeholder order
        bool ok = true;
        QString badField;      // the field that is unknown or whose value does not fit
        QString badValue;
    };
    Sql toSql(const TableDef &def, bool caseInsensitive, const SqlDialect &dialect) const;

private:
    enum class Kind { Compare, Prefix, Range, IsEmpty, And, Or, Not };
    struct Node {
        Kind kind = Kind::Compare;
        Op op = Op::Equal;
        QString field;
        QVariant a;
        QVariant b;
        QList<TableFilter> children;
    };
    explicit TableFilter(std::shared_ptr<const Node> n) : m_node(std::move(n)) {}
    static TableFilter combine(Kind kind, const QList<TableFilter> &parts);
    void build(const TableDef &def, bool ci, const SqlDialect &dialect, Sql &out) const;

    std::shared_ptr<const Node> m_node;
};
