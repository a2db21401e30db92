// Table: reading and writing field values, per-field settings and the
// display text grids show.

#include "data/Table.h"

#include "data/FieldValue.h"
#include "data/TableInternals.h"

#include <exception>

#include <cmath>

using TableInternals::settingsKey;

// ---------------------------------------------------------------------------
// fields

int Table::fieldIndex(const QString &name) const { return m_def.columnIndex(name); }

QVariant Table::value(const QString &name) const { return valueAt(m_cur, name); }

QVariant Table::valueAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    // An unknown field or out-of-range row gives an invalid QVariant rather than an error. value()
    // reads m_cur, so with no current row every read is null.
    if (c < 0 || row < 0 || row >= m_rows.size())
        return QVariant();
    // QList::value gives an invalid QVariant if the row holds fewer values than the definition has
    // columns.
    return m_rows[row].values.value(c);
}

bool Table::isNull(const QString &name) const { return FieldValue::isNull(value(name)); }

QString Table::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return FieldValue::dateText(v.toDate());
    // Fifteen significant digits keep 0.1 as "0.1" rather than showing the binary rounding of the
    // double.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

double Table::asDouble(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        // Text is trimmed and its commas removed before parsing, so " 1,234.5 " gives 1234.5. Text
        // that still does not parse gives 0.
        QString t = v.toString().trimmed();
        t.remove(QLatin1Char(','));
        return t.toDouble();
    }
    return v.toDouble();
}

int Table::asInt(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return 0;
    // Doubles round to the nearest whole number, so 2.5 gives 3 and 2.4 gives 2.
    if (v.typeId() == QMetaType::Double)
        return int(qRound64(v.toDouble()));
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toInt();
    return v.toInt();
}

QDate Table::asDate(const QString &name) const
{
    const QVariant v = value(name);
    // There is no null check here. A null or non-date value goes to FieldValue::parseDate as text.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return FieldValue::parseDate(v.toString());
}

bool Table::asBool(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        // Only these texts count as true, in any case and with spaces around them. Every other
        // text, "no" included, is false.
        return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1")
               || t == QLatin1String("-1") || t == QLatin1String("yes");
    }
    return v.toBool();
}

bool Table::setValue(const QString &name, const QVariant &value)
{
    const int c = fieldIndex(name);
    if (c < 0)
        return fail(TableError::UnknownField, name);
    const ColumnDef &col = m_def.columns[c];
    // The checks run in this order: unknown field, not editing or no current row, read-only
    // setting or AutoInc column, value normalisation, numeric width. Only then is the row written,
    // so any failure leaves the row as it was.
    if (!isEditing() || m_cur < 0)
        return fail(TableError::NotEditing, col.name);
    if (m_settings.value(settingsKey(col.name)).readOnly || col.type == ColumnType::AutoInc)
        return fail(TableError::ReadOnlyField, col.name);
    bool ok = true;
    QVariant v = FieldValue::normalize(col, value, &ok);
    if (!ok)
        return fail(TableError::InvalidValue, col.name, QString(), value.toString());
    if (col.isNumeric() && col.width > 0 && !FieldValue::isNull(v)) {
        const int scale = col.fixedScale >= 0 ? col.fixedScale : m_decimalCount;
        // The width counts every digit including the scale, so the integer part must stay below
        // 10^(width-scale). With width 5 and scale 2, 999.99 passes and 1000 fails. The scale is
        // the column's fixed scale, else the table's decimal count.
        if (std::fabs(v.toDouble()) >= std::pow(10.0, col.width - scale))
            return fail(TableError::InvalidValue, col.name, QString(), value.toString());
    }
    const int w = effectiveSize(col.name);
    // Text longer than the effective size is cut, not rejected: with size 3, "ABCDE" is stored as
    // "ABC".
    if (col.isText() && w > 0 && !FieldValue::isNull(v) && v.toString().size() > w)
        v = v.toString().left(w);
    m_rows[m_cur].values[c] = v;
    // The row is written, marked modified and announced before the change hooks run, so the hooks
    // read the new value.
    m_modified = true;
    notifyRowChanged(m_cur);
    notifyDetails();
    // The value stands as typed; a rule on it that failed makes the change
    // fail, with the rule's reason in lastError().
    return fieldChanged(c);
}

bool Table::fieldChanged(int column)
{
    // A change hook that writes its own field again does not re-enter.
    if (m_changing.contains(column))
        return true;
    const auto hooks = m_changeHooks.value(settingsKey(m_def.columns[column].name));
    if (hooks.isEmpty())
        return true;
    bool ok = true;
    m_changing.insert(column);
    // Every hook runs even after an earlier one throws. Once any hook has failed, ok is never set
    // back to true.
    for (const auto &h : hooks) {
        try {
            h.hook(*this, m_def.columns[column].name);
        } catch (const std::exception &e) {
            ok = fail(TableError::Aborted, m_def.columns[column].name, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ok = fail(TableError::Aborted, m_def.columns[column].name);
        }
    }
    m_changing.remove(column);
    return ok;
}

QString Table::displayText(const QString &name) const { return displayTextAt(m_cur, name); }

QString Table::displayTextAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return QString();
    const ColumnDef &col = m_def.columns[c];
    const QVariant v = m_rows[row].values.value(c);
    const QString format = m_settings.value(settingsKey(col.name)).displayFormat;
    QString text;
    if (!FieldValue::isNull(v)) {
        switch (col.type) {
        case ColumnType::Numeric:
            // A numeric value held as text is shown as it stands, without the display format.
            text = v.typeId() == QMetaType::QString ? v.toString() : DisplayFormat::formatNumber(v.toDouble(), format);
            break;
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::AutoInc:
            if (v.typeId() == QMetaType::QString)
                text = v.toString();
            else
                text = format.isEmpty() ? QString::number(v.toLongLong()) : DisplayFormat::formatNumber(v.toDouble(), format);
            break;
        case ColumnType::Date:
            // A date that is not held as a QDate is shown as its text.
            text = v.typeId() == QMetaType::QDate ? DisplayFormat::formatDate(v.toDate(), format) : v.toString();
            break;
        case ColumnType::Boolean:
            text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case ColumnType::Blob:
            text = QStringLiteral("(BLOB)");
            break;
        case ColumnType::Char:
            text = v.toString();
            break;
        }
    }
    // Text hooks chain, each receiving the previous one's output, so the last one registered has
    // the final say. They also run for a null value, which starts as an empty text.
    const auto hooks = m_textHooks.value(settingsKey(col.name));
    for (const auto &h : hooks) {
        try {
            text = h.hook(*this, row, text);
        } catch (...) {
            // a display hook never stops a grid from painting
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// field settings

FieldSettings Table::fieldSettings(const QString &name) const { return m_settings.value(settingsKey(name)); }

bool Table::setFieldSettings(const QString &name, const FieldSettings &settings)
{
    // Before a definition exists any name is accepted, so settings can be set before the columns
    // are known. Once there is a definition, an unknown name fails.
    if (m_hasDef && !hasField(name))
        return fail(TableError::UnknownField, name);
    m_settings[settingsKey(name)] = settings;
    // Settings change how every row is shown, so live views repaint all rows.
    if (isActive() && viewsLive())
        emit allRowsChanged();
    return true;
}

// Each generated setter reads the field's settings (default ones for a name with none yet),
// changes one member and stores them back. Going through setFieldSettings gives it the same
// unknown-field check and repaint.
#define MORVANE_FIELD_SETTER(method, member, type)              \
    bool Table::method(const QString &name, type value)          \
    {                                                            \
        FieldSettings s = fieldSettings(name);                   \
        s.member = value;                                        \
        return setFieldSettings(name, s);                        \
    }

MORVANE_FIELD_SETTER(setDefault, defaultValue, const QVariant &)
MORVANE_FIELD_SETTER(setRequired, required, bool)
MORVANE_FIELD_SETTER(setReadOnly, readOnly, bool)
MORVANE_FIELD_SETTER(setVisible, visible, bool)
MORVANE_FIELD_SETTER(setSize, size, int)
MORVANE_FIELD_SETTER(setDisplayWidth, displayWidth, int)
MORVANE_FIELD_SETTER(setDisplayFormat, displayFormat, const QString &)
MORVANE_FIELD_SETTER(setDisplayLabel, displayLabel, const QString &)

#undef MORVANE_FIELD_SETTER

int Table::effectiveSize(const QString &name) const
{
    // A result of 0 means the field is not text or has no limit. The size setting can only narrow
    // a column: width 10 with size 4 gives 4, size 20 gives 10, and a column with no width takes
    // the size.
    const ColumnDef *col = m_def.column(name);
    if (!col || !col->isText())
        return 0;
    const int narrower = fieldSettings(name).size;
    if (narrower > 0 && (col->width <= 0 || narrower < col->width))
        return narrower;
    return col->width;
}
