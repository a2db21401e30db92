/*
 * A line edit bound to one field of a Table: the table's signals redraw it from the current row,
 * and what the user types is written back. setField rebinds, first dropping every connection to
 * the previous table. typed puts the table into edit mode if needed and stores the text while
 * m_writing is set, so the table's own change signals do not rewrite the field during typing; on
 * failure it reports through onError and shows the stored value again.
 */
#include "ui/gui/DbEdit.h"

#include "data/Table.h"

DbEdit::DbEdit(const QString &name, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(name);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
}

void DbEdit::setField(Table *table, const QString &field)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_table = table;
    m_field = field;
    if (table) {
        auto show = [this] { showValue(); };
        m_connections << connect(table, &Table::stateChanged, this, show)
                      << connect(table, &Table::currentRowChanged, this, show)
                      << connect(table, &Table::rowsReset, this, show)
                      << connect(table, &Table::rowChanged, this, show)
                      << connect(table, &Table::rowsRemoved, this, show)
                      << connect(table, &Table::allRowsChanged, this, show);
    }
    // Shows the value at once; with no table the field is emptied.
    showValue();
}

void DbEdit::showValue()
{
    if (m_writing)
        return;
    const bool has = m_table && m_table->isActive() && !m_table->isEmpty();
    const QString text = has ? m_table->asString(m_field) : QString();
    // Only a real change is written, so refreshes leave the cursor alone; setText does not emit
    // textEdited, so this cannot loop back into typed.
    if (text != this->text())
        setText(text);
}

void DbEdit::typed(const QString &text)
{
    Table *t = m_table;
    // Typing with nothing to write to is undone by showing the stored value.
    if (!t || !t->isActive() || isReadOnly()) {
        showValue();
        return;
    }
    m_writing = true;
    // Starts an edit only when the table is not already editing.
    bool ok = t->isEditing() || t->edit();
    if (ok)
        ok = t->setValue(m_field, text);
    m_writing = false;
    if (!ok) {
        if (onError && t->lastError().isError())
            onError(t->lastError());
        showValue();
    }
}
