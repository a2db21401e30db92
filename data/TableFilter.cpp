/*
 * Builds immutable row-filter trees and renders them two ways: describe() as readable text for
 * logs, and toSql() as an SQL condition with ? placeholders plus the values to bind, in order.
 * Each factory wraps one shared const Node, and combinators and operators nest existing filters as
 * children, so copies share their subtrees. toSql walks the tree through build(), which appends to
 * a single Sql record. Each value is normalised against the column definition before binding. The
 * first unknown field or unfit value is recorded while the rest still renders, with that leaf as
 * false. True and false conditions, case folding, quoting and prefix extraction come from
 * SqlDialect.
 */
#include "data/TableFilter.h"

#include "data/FieldValue.h"
#include "data/SqlDialect.h"

#include <QDate>

TableFilter TableFilter::compare(const QString &field, Op op, const QVariant &value)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Compare;
    n->op = op;
    n->field = field;
    n->a = value;
    return TableFilter(n);
}

TableFilter TableFilter::equals(const QString &field, const QVariant &value) { return compare(field, Op::Equal, value); }
TableFilter TableFilter::notEquals(const QString &field, const QVariant &value) { return compare(field, Op::NotEqual, value); }
TableFilter TableFilter::less(const QString &field, const QVariant &value) { return compare(field, Op::Less, value); }
TableFilter TableFilter::greater(const QString &field, const QVariant &value) { return compare(field, Op::Greater, value); }
TableFilter TableFilter::lessOrEqual(const QString &field, const QVariant &value)
{
    return compare(field, Op::LessOrEqual, value);
}
TableFilter TableFilter::greaterOrEqual(const QString &field, const QVariant &value)
{
    return compare(field, Op::GreaterOrEqual, value);
}

TableFilter TableFilter::prefix(const QString &field, const QString &text)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Prefix;
    n->field = field;
    n->a = text;
    return TableFilter(n);
}

TableFilter TableFilter::range(const QString &field, const QVariant &from, const QVariant &to)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::Range;
    n->field = field;
    n->a = from;
    n->b = to;
    return TableFilter(n);
}

TableFilter TableFilter::isEmptyField(const QString &field)
{
    auto n = std::make_shared<Node>();
    n->kind = Kind::IsEmpty;
    n->field = field;
    return TableFilter(n);
}

TableFilter TableFilter::combine(Kind kind, const QList<TableFilter> &parts)
{
    auto n = std::make_shared<Node>();
    n->kind = kind;
    // Empty children are kept as given; describe() and build() decide what an empty child means.
    n->children = parts;
    return TableFilter(n);
}

TableFilter TableFilter::allOf(const QList<TableFilter> &parts) { return combine(Kind::And, parts); }
TableFilter TableFilter::anyOf(const QList<TableFilter> &parts) { return combine(Kind::Or, parts); }
TableFilter TableFilter::operator&&(const TableFilter &other) const { return combine(Kind::And, {*this, other}); }
TableFilter TableFilter::operator||(const TableFilter &other) const { return combine(Kind::Or, {*this, other}); }
TableFilter TableFilter::operator!() const { return combine(Kind::Not, {*this}); }

QStringList TableFilter::fields() const
{
    QStringList out;
    if (!m_node)
        return out;
    // Only leaf nodes carry a field and only combined nodes have children. Names are gathered
    // depth first, with repeats dropped regardless of case.
    if (!m_node->field.isEmpty())
        out << m_node->field;
    for (const auto &c : m_node->children)
        for (const auto &f : c.fields())
            if (!out.contains(f, Qt::CaseInsensitive))
                out << f;
    return out;
}

namespace {

QString opText(TableFilter::Op op)
{
    switch (op) {
    case TableFilter::Op::Equal: return QStringLiteral("=");
    case TableFilter::Op::NotEqual: return QStringLiteral("<>");
    case TableFilter::Op::Less: return QStringLiteral("<");
    case TableFilter::Op::Greater: return QStringLiteral(">");
    case TableFilter::Op::LessOrEqual: return QStringLiteral("<=");
    case TableFilter::Op::GreaterOrEqual: return QStringLiteral(">=");
    }
    // An Op outside the listed ones is shown as "=".
    return QStringLiteral("=");
}

// Used only by describe(); values never enter SQL text this way.
QString literal(const QVariant &v)
{
    if (FieldValue::isNull(v))
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate)
        return QLatin1Char('\'') + FieldValue::dateText(v.toDate()) + QLatin1Char('\'');
    return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
}

} // namespace

QString TableFilter::describe() const
{
    if (!m_node)
        return QString();
    const Node &n = *m_node;
    const QString f = QLatin1Char('[') + n.field + QLatin1Char(']');
    switch (n.kind) {
    case Kind::Compare: return f + QLatin1Char(' ') + opText(n.op) + QLatin1Char(' ') + literal(n.a);
    // A prefix is shown as an equality with a trailing "*", e.g. [Name] = 'AB*'.
    case Kind::Prefix: return f + QStringLiteral(" = '") + n.a.toString() + QStringLiteral("*'");
    case Kind::Range: return QStringLiteral("(%1 >= %2 AND %1 <= %3)").arg(f, literal(n.a), literal(n.b));
    case Kind::IsEmpty: return f + QStringLiteral(" IS EMPTY");
    case Kind::Not: return QStringLiteral("NOT (") + n.children.value(0).describe() + QLatin1Char(')');
    case Kind::And:
    case Kind::Or: {
        QStringList parts;
        for (const auto &c : n.children)
            if (!c.isEmpty())
                parts << c.describe();
        return QLatin1Char('(') + parts.join(n.kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
               + QLatin1Char(')');
    }
    }
    return QString();
}

TableFilter::Sql TableFilter::toSql(const TableDef &def, bool caseInsensitive, const SqlDialect &dialect) const
{
    Sql out;
    if (!m_node) {
        // A filter with no condition gives the dialect's true condition and binds no values.
        out.text = dialect.trueCondition();
        return out;
    }
    build(def, caseInsensitive, dialect, out);
    return out;
}

// Everything is appended to out, so text and values from the whole tree build up in placeholder
// order.
void TableFilter::build(const TableDef &def, bool ci, const SqlDialect &dialect, Sql &out) const
{
    const QString yes = dialect.trueCondition();
    const QString no = dialect.falseCondition();
    if (!m_node) {
        out.text += yes;
        return;
    }
    const Node &n = *m_node;

    if (n.kind == Kind::And || n.kind == Kind::Or) {
        QList<TableFilter> parts;
        // Children are only collected in this loop and built afterwards, so returning early writes
        // nothing partial.
        for (const auto &c : n.children) {
            if (c.isEmpty()) {
                // "no condition" is true: it vanishes from an AND and decides an OR.
                if (n.kind == Kind::Or) {
                    out.text += yes;
                    return;
                }
                continue;
            }
            parts << c;
        }
        // With every child empty or none given, allOf gives true and anyOf with no children gives
        // false.
        if (parts.isEmpty()) {
            out.text += n.kind == Kind::And ? yes : no;
            return;
        }
        out.text += QLatin1Char('(');
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out.text += n.kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
            parts[i].build(def, ci, dialect, out);
        }
        out.text += QLatin1Char(')');
        return;
    }
    if (n.kind == Kind::Not) {
        const TableFilter inner = n.children.value(0);
        // NOT of no condition is false, since no condition is true.
        if (inner.isEmpty()) {
            out.text += no;
            return;
        }
        // A comparison with an empty field is "unknown" in SQL; the user
        // means "does not match", so its negation must pass.
        Sql part;
        // The inner condition is built into its own record so its text can be wrapped by
        // unknownAsFalse. Its values are appended at the same point as the wrapped text, keeping
        // placeholder order.
        inner.build(def, ci, dialect, part);
        out.text += QStringLiteral("(NOT ") + dialect.unknownAsFalse(part.text) + QLatin1Char(')');
        out.values << part.values;
        // Only the first error is kept, matching the leaf cases.
        if (!part.ok && out.ok) {
            out.ok = false;
            out.badField = part.badField;
            out.badValue = part.badValue;
        }
        return;
    }

    const ColumnDef *col = def.column(n.field);
    // An unknown field marks the result not ok and makes this leaf false. Sibling conditions still
    // render, so a caller can still log the whole text.
    if (!col) {
        out.ok = false;
        if (out.badField.isEmpty())
            out.badField = n.field;
        out.text += no;
        return;
    }
    const QString column = dialect.identifier(col->name);
    // Only text columns are folded. Numbers and dates compare as stored, whatever the option.
    const bool folded = ci && col->isText();
    // Both sides of a case-insensitive comparison are folded.
    const QString q = folded ? dialect.caseFolded(column) : column;
    const QString param = folded ? dialect.caseFolded(QStringLiteral("?")) : QStringLiteral("?");

    // Normalises a raw value to the column's type and converts it to stored form. The first
    // failure is recorded with the value's original text.
    auto bind = [&](const QVariant &raw, QVariant *stored) -> bool {
        bool ok = true;
        const QVariant v = FieldValue::normalize(*col, raw, &ok);
        if (!ok) {
            out.ok = false;
            if (out.badField.isEmpty()) {
                out.badField = col->name;
                out.badValue = raw.toString();
            }
            return false;
        }
        *stored = FieldValue::toStored(*col, v);
        return true;
    };

    switch (n.kind) {
    case Kind::Compare: {
        QVariant v;
        if (!bind(n.a, &v)) {
            out.text += no;
            return;
        }
        // A null value binds nothing. "=" becomes IS NULL and "<>" becomes IS NOT NULL, while an
        // ordering comparison with null matches no row.
        if (FieldValue::isNull(v)) {
            if (n.op == Op::Equal)
                out.text += column + QStringLiteral(" IS NULL");
            else if (n.op == Op::NotEqual)
                out.text += column + QStringLiteral(" IS NOT NULL");
            else
                out.text += no;
            return;
        }
        if (col->isText() && v.toString().isEmpty()) {
            if (n.op == Op::Equal) {
                out.text += QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
                return;
            }
            if (n.op == Op::NotEqual) {
                out.text += QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(column);
                return;
            }
        }
        // Rows whose field is NULL are kept explicitly, so notEquals(field, "x") passes a row that
        // was never filled.
        if (n.op == Op::NotEqual)
            out.text += QStringLiteral("(%1 IS NULL OR %2 <> %3)").arg(column, q, param);
        else
            out.text += q + QLatin1Char(' ') + opText(n.op) + QLatin1Char(' ') + param;
        out.values << v;
        return;
    }
    case Kind::Prefix: {
        const QString text = n.a.toString();
        // An empty prefix matches every row.
        if (text.isEmpty()) {
            out.text += yes;
            return;
        }
        // leading takes the first ? characters of the expression, and non-text columns are first
        // turned into text. Two values are bound: the length in code points, then the text itself.
        // "AB" binds 2 and "AB", in the order their placeholders appear.
        const QString head = dialect.leading(col->isText() ? column : dialect.asText(column), QStringLiteral("?"));
        out.text += folded ? dialect.caseFolded(head) + QStringLiteral(" = ") + param : head + QStringLiteral(" = ?");
        out.values << QVariant(qlonglong(text.toUcs4().size())) << QVariant(text);
        return;
    }
    case Kind::Range: {
        QVariant from, to;
        // Both bounds must fit the column; if either does not, the whole range is false.
        if (!bind(n.a, &from) || !bind(n.b, &to)) {
            out.text += no;
            return;
        }
        QStringList parts;
        // A null bound leaves that side open: range(f, 10, null) renders only the >= test, and two
        // null bounds match every row.
        if (!FieldValue::isNull(from)) {
            parts << q + QStringLiteral(" >= ") + param;
            out.values << from;
        }
        if (!FieldValue::isNull(to)) {
            parts << q + QStringLiteral(" <= ") + param;
            out.values << to;
        }
        out.text += parts.isEmpty() ? yes : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        return;
    }
    case Kind::IsEmpty:
        // For text, an empty string counts as empty as well as NULL; for other types only NULL
        // does.
        if (col->isText())
            out.text += QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
        else
            out.text += column + QStringLiteral(" IS NULL");
        return;
    default:
        out.text += yes;
        return;
    }
}
