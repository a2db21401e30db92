// The rules of the four sales-side documents (sale bills, price lists,
// goods returned to us and from us): numbering, a new document, header and
// line posts, deletes, the barcode look-up of a line's item code.

#include "documents/DocumentRules.h"
#include "app/TabPages.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "documents/DocumentFields.h"
#include "documents/DocumentOperations.h"

#include <QSqlQuery>

#include <cmath>
#include <stdexcept>

using namespace DocumentFields;

namespace {

const QString discountNote = QStringLiteral("-%-%-%-%-%-%-%");
const QString additionNote = QStringLiteral("+%+%+%+%+%+%+%");

QString usedNumberEnglish() { return QStringLiteral("Old Bill has This No. or I can not insert it."); }
QString usedNumberArabic() { return QStringLiteral("الرقم موجود مسبقاً أو لا يمكن ادراجه"); }

} // namespace

void DocumentRules::attachSales()
{
    using E = Table::Event;
    for (int k = 0; k <= int(DocKind::FromUs); ++k) {
        Table *h = headerTable(DocKind(k));
        h->addHook(E::BeforeInsert, [this](Table &t) { RuleScope scope(*this, t); SaleSTableBeforeInsert(t); });
        h->addHook(E::AfterInsert, [this](Table &t) { RuleScope scope(*this, t); SaleSTableAfterInsert(t); });
        h->addHook(E::BeforePost, [this](Table &t) { RuleScope scope(*this, t); SaleSTableBeforePost(t); });
        h->addHook(E::AfterPost, [this](Table &t) { RuleScope scope(*this, t); SaleSTableAfterPost(t); });
        h->addHook(E::BeforeDelete, [this](Table &t) { RuleScope scope(*this, t); SaleSTableBeforeDelete(t); });
        h->addHook(E::AfterDelete, [this](Table &t) { RuleScope scope(*this, t); SaleSTableAfterDelete(t); });
        h->addHook(E::BeforeClose, [this](Table &t) { RuleScope scope(*this, t); SaleSTableBeforeClose(t); });

        Table *l = lineTable(DocKind(k));
        l->addHook(E::BeforePost, [this](Table &t) { RuleScope scope(*this, t); SaleOneBPOST(t); });
        l->addHook(E::AfterPost, [this](Table &t) { RuleScope scope(*this, t); SaleOneTableAfterPost(t); });
        l->addHook(E::BeforeDelete, [this](Table &t) { RuleScope scope(*this, t); SaleOneTableBeforeDelete(t); });
        l->addHook(E::AfterDelete, [this](Table &t) { RuleScope scope(*this, t); SaleOneTableAfterDelete(t); });
        l->addHook(E::BeforeClose, [this](Table &t) { RuleScope scope(*this, t); SaleOneTableBeforeClose(t); });
        l->onFieldChange(ItemCode, [this](Table &t, const QString &) { RuleScope scope(*this, t); SaleOneTableItemCodeChange(t); });
        l->onFieldText(ItemCode, [this](const Table &t, int row, const QString &text) {
            return SaleOneTableItemCodeGetText(t, row, text);
        });
    }
}

// ---------------------------------------------------------------------------
// numbering

qint64 DocumentRules::nextNumber(DocKind kind)
{
    Table *h = headerTable(kind);
    const QVariant top = m_sql.scalar(QStringLiteral("SELECT max(InvoiceNo) FROM %1").arg(h->sqlName()));
    const qint64 highest = top.isValid() && !top.isNull() ? top.toLongLong() : 0;
    qint64 next = 0;
    switch (kind) {
    case DocKind::Bill: next = m_state.NextBillNo; break;
    case DocKind::PriceList: next = m_state.NextPriceListNo; break;
    case DocKind::ToUs: next = m_state.NextToUsNo; break;
    case DocKind::FromUs: next = m_state.NextFromUsNo; break;
    case DocKind::Purchase: return 0;
    }
    return std::max(highest, next - 1) + 1;
}

bool DocumentRules::numberFits(qint64 number) { return number >= 1 && number <= highestDocumentNumber; }

bool DocumentRules::numberUsed(DocKind kind, int number)
{
    Table *h = headerTable(kind);
    return m_sql.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = ?").arg(h->sqlName()), {number})
               .toInt()
           > 0;
}

// ---------------------------------------------------------------------------
// new documents

void DocumentRules::SaleSTableBeforeInsert(Table &)
{
    // The new number is read from storage inside the write transaction of
    // the insert (after-insert rule), so a re-read of the whole header
    // table is not needed to see other workstations' documents.
}

void DocumentRules::SaleSTableAfterInsert(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    const DocKind kind = DocKind(k);
    if (kind == DocKind::Bill && !m_state.AutoBillNo)
        return;   // the new-bill dialog gives the number through NewBill
    // Numbering and storing happen in one write transaction: two
    // workstations inserting at the same moment never get the same number.
    UnitOfWork tx(m_db);
    if (!tx.isActive()) {
        m_failureEnglish = QStringLiteral("The books are in use on another workstation; try again.");
        m_failureArabic = QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى.");
        t.cancel();
        throw std::runtime_error(m_failureEnglish.toStdString());
    }
    const qint64 number = nextNumber(kind);
    if (!numberFits(number)) {
        // Never wrapped: the shop is told, and nothing is stored.
        m_failureEnglish = QStringLiteral("No number is left for a new document of this kind (the last is %1).")
                               .arg(highestDocumentNumber);
        m_failureArabic = QStringLiteral("لم يبقَ رقم لمستند جديد من هذا النوع (آخر رقم %1).").arg(highestDocumentNumber);
        tx.rollback();
        t.cancel();
        throw std::runtime_error(m_failureEnglish.toStdString());
    }
    const bool ok = initNewDocument(t, kind, int(number));
    if (!ok || !tx.commit()) {
        tx.rollback();
        reread(&t);
        throw std::runtime_error(m_failureEnglish.toStdString());
    }
    emit newDocumentReady(k);
}

bool DocumentRules::NewBill(int number)
{
    Table *t = m_dm.SaleSTable;
    if (t->state() != Table::State::Insert)
        return false;
    UnitOfWork tx(m_db);
    if (!tx.isActive())
        return false;
    if (!initNewDocument(*t, DocKind::Bill, number) || !tx.commit()) {
        tx.rollback();
        reread(t);
        return false;
    }
    emit newDocumentReady(int(DocKind::Bill));
    return true;
}

bool DocumentRules::initNewDocument(Table &header, DocKind kind, int number)
{
    header.setValue(InvoiceNo, number);
    header.setValue(TotalAmount, 0.0);
    if (kind == DocKind::Bill) {
        header.setValue(CASH, QStringLiteral("0"));
        header.setValue(Company, QString());
    }
    header.setValue(Date1, m_state.clock.today());
    if (!header.post()) {
        m_failureEnglish = header.lastError().english;
        m_failureArabic = header.lastError().arabic;
        return false;
    }
    // The first line opens, numbered 1, when the line table shows this
    // header's lines.
    Table *lines = lineTable(kind);
    if (lines->isActive() && lines->master() == &header && lines->isEmpty() && lines->edit())
        lines->setValue(No, 1);
    header.edit();
    return true;
}

DocumentRules::NewBillResult DocumentRules::NewBillNumbered(const QString &typed)
{
    bool isNumber = false;
    const int n = typed.trimmed().toInt(&isNumber);
    if (!isNumber)
        return NewBillResult::NotANumber;
    Table *t = m_dm.SaleSTable;
    if (!t->isActive() && !t->open())
        return NewBillResult::Failed;
    m_state.AutoBillNo = false;
    NewBillResult result = NewBillResult::Failed;
    {
        // The check and the insert in one write transaction: nobody takes
        // the number in between.
        UnitOfWork tx(m_db);
        if (tx.isActive()) {
            if (numberUsed(DocKind::Bill, n)) {
                result = NewBillResult::NumberUsed;
            } else if (t->append() && NewBill(n)) {
                result = tx.commit() ? NewBillResult::Created : NewBillResult::Failed;
            }
            if (result != NewBillResult::Created)
                tx.rollback();
        }
    }
    if (result != NewBillResult::Created) {
        if (t->isEditing())
            t->cancel();
        reread(t);
        if (result == NewBillResult::NumberUsed) {
            m_failureEnglish = usedNumberEnglish();
            m_failureArabic = usedNumberArabic();
        }
    }
    m_state.AutoBillNo = true;
    return result;
}

// ---------------------------------------------------------------------------
// header post

void DocumentRules::SaleSTableBeforePost(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    // Lines follow their header by number alone, so a number is never
    // given to two headers of one kind, whatever their companies.
    QVariantList binds{t.value(InvoiceNo)};
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = ?").arg(t.sqlName());
    const QVariantList self = t.rowKeyAt(t.currentRow());
    if (!self.isEmpty())
        sql += QStringLiteral(" AND NOT ") + t.keyCondition(self, binds);
    const QVariant clash = m_sql.scalar(sql, binds);
    if (clash.toInt() > 0) {
        t.abort(usedNumberEnglish(), usedNumberArabic());
        return;
    }
    if (m_state.ResetPrinted)
        t.setValue(Printed, QStringLiteral("F"));
    if (DocKind(k) != DocKind::PriceList) {
        m_state.StockDirty = true;
        markMonth(t.asDate(Date1));
    }
}

void DocumentRules::SaleSTableAfterPost(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    bool ok = true;
    QString english, arabic;
    // Every line of the document is posted again so that the line rules run
    // for each (a changed header date reaches every line); the totals run
    // once at the end instead of after each line.
    Table *lines = lineTable(DocKind(k));
    if (lines->isActive() && lines->master() == &t && !m_state.BulkLineEdit) {
        lines->disableControls();
        const bool deferred = m_deferTotals;
        m_deferTotals = true;
        {
            // The lines are read once, under the write lock of this post,
            // and each is posted from what was read: no line is read again
            // before or after its own post.
            Table::Batch batch(*lines);
            if (!batch.isActive()) {
                english = lines->lastError().english;
                arabic = lines->lastError().arabic;
                ok = false;
            }
            int row = 0;
            while (ok && row < lines->rowCount()) {
                // A new line not begun (no code, no description) is not a
                // line: it stays open instead of being stored blank.
                if (lines->isPendingRow(row)
                    && (!lines->isModified()
                        || (lines->asString(ItemCode).isEmpty() && lines->asString(Discription).isEmpty()))) {
                    ++row;
                    continue;
                }
                const int before = lines->rowCount();
                if (!lines->goToRow(row) || !lines->edit() || !lines->post()) {
                    english = lines->lastError().english;
                    arabic = lines->lastError().arabic;
                    ok = false;
                    break;
                }
                if (lines->rowCount() >= before)
                    ++row;
            }
            m_deferTotals = deferred;
            // The totals re-read the lines they have changed, which ends
            // the batch without a further reading.
            if (ok && !m_deferTotals && !(ok = runTotals(DocKind(k), &t, lines))) {
                english = m_failureEnglish;
                arabic = m_failureArabic;
            }
        }
        if (ok && lines->rowCount() > 0 && !lines->isEditing())
            lines->first();
        lines->enableControls();
    }
    if (!ok) {
        refuse(t, english, arabic);
        return;
    }
    // The customer's name joins the name list; a failure here is ignored.
    learnName(m_dm.NameSTable, t.asString(Company));
    emit unprintedListChanged();
}

void DocumentRules::learnName(Table *names, const QString &name)
{
    if (name.trimmed().isEmpty() || !names || !names->isBound())
        return;
    const QString table = names->sqlName();
    if (table.isEmpty())
        return;
    m_sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE Name = ?)")
                    .arg(table),
                {name.left(50), name.left(50)});
}

// ---------------------------------------------------------------------------
// header delete

void DocumentRules::SaleSTableBeforeDelete(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    // The page control is hidden meanwhile, which stops the per-line
    // after-delete rules.
    const bool shown = m_state.Screen.TNoteVisible;
    m_state.Screen.TNoteVisible = false;
    const bool ok = deleteLinesOf(t, DocKind(k));
    m_state.Screen.TNoteVisible = shown;
    if (!ok)
        refuse(t, m_failureEnglish, m_failureArabic);
}

bool DocumentRules::deleteLinesOf(Table &header, DocKind kind)
{
    Table *lines = lineTable(kind);
    const QString name = lines->sqlName();
    bool ok = false;
    if (kind == DocKind::Purchase)
        ok = m_sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE InvoiceNo = ? AND Company = ?").arg(name),
                         {header.asString(InvoiceNo), header.asString(Company)});
    else
        ok = m_sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE InvoiceNoOne = ?").arg(name), {header.value(InvoiceNo)});
    if (!ok) {
        m_failureEnglish = QStringLiteral("The lines of the document could not be deleted; nothing was deleted.");
        m_failureArabic = QStringLiteral("تعذر حذف أسطر المستند؛ لم يُحذف شيء.");
    }
    return ok;
}

void DocumentRules::SaleSTableAfterDelete(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    reread(lineTable(DocKind(k)));
    if (DocKind(k) == DocKind::Bill)
        emit unprintedListChanged();
}

void DocumentRules::SaleSTableBeforeClose(Table &t) { postBeforeClose(t); }

// ---------------------------------------------------------------------------
// lines

void DocumentRules::applyLineKind(Table &line)
{
    const QString code = line.asString(ItemCode);
    if (!code.contains(QLatin1String("%%"))) {
        line.setValue(Amount1, line.asDouble(Quantity) * line.asDouble(Rate1));
        return;
    }
    // Percentage lines: the amount is left to the totals.
    const bool discount = isDiscountCode(code);
    if (!discount && !isAdditionCode(code))
        return;
    line.setValue(Rate1, std::abs(line.asDouble(Rate1)));
    line.setValue(Quantity, 1.0);
    line.setValue(Note, discount ? discountNote : additionNote);
}

void DocumentRules::SaleOneBPOST(Table &t)
{
    if (m_state.BulkLineEdit)
        return;
    const int k = kindOf(t);
    if (k < 0 || m_state.CurrentTab != TabPage::Sale || !t.isActive())
        return;
    if (t.asString(Discription).isEmpty())
        t.setValue(Discription, separatorText());
    applyLineKind(t);
    if (DocKind(k) != DocKind::PriceList) {
        m_state.StockDirty = true;
        Table *header = t.master();
        const QDate date = header ? header->asDate(Date1) : QDate();
        t.setValue(Date1, date);
        markMonth(date);
    }
}

void DocumentRules::SaleOneTableAfterPost(Table &t)
{
    if (m_state.BulkLineEdit)
        return;
    const int k = kindOf(t);
    if (k < 0)
        return;
    // With keyboard input every stored line has an item code.
    if (m_state.Options.MainInputSaleRG == 0 && t.asString(ItemCode).isEmpty() && !t.deleteRecord()) {
        refuse(t, t.lastError().english, t.lastError().arabic);
        return;
    }
    if (!m_deferTotals && !FindSumBtnSaleClick())
        refuse(t, m_failureEnglish, m_failureArabic);
}

void DocumentRules::SaleOneTableBeforeDelete(Table &t)
{
    m_state.DeletedLinePos = t.recNo();
}

void DocumentRules::SaleOneTableAfterDelete(Table &t)
{
    const int k = kindOf(t);
    if (k < 0)
        return;
    bool ok = true;
    if (m_state.Screen.TNoteVisible && !m_deferTotals) {
        ok = FindSumBtnSaleClick();
        if (ok && !t.isEditing()) {
            t.first();
            if (m_state.DeletedLinePos > 1)
                t.moveBy(m_state.DeletedLinePos - 1);
        }
        emit saleLineDeleted();
    }
    if (!ok)
        refuse(t, m_failureEnglish, m_failureArabic);
}

bool DocumentRules::lookUpItem(const QString &code, QVariantList *values)
{
    // Discription, Kind, Size, Location and Rate of the catalogue item.
    values->clear();
    const QString name = m_dm.CodeTable->sqlName();
    if (name.isEmpty())
        return false;
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT Discription, Kind, Size, Location, Rate FROM %1 WHERE ItemCode = ?").arg(name)))
        return false;
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return false;
    for (int i = 0; i < 5; ++i)
        *values << q.value(i);
    return true;
}

void DocumentRules::SaleOneTableItemCodeChange(Table &t)
{
    if (m_state.Options.MainInputSaleRG != 1 || !t.isEditing())
        return;
    const int k = kindOf(t);
    if (k == int(DocKind::Bill) && !m_state.Screen.TNoteVisible)
        return;
    QVariantList item;
    const bool found = lookUpItem(t.asString(ItemCode), &item);
    // An unknown code is not refused: the line simply gets empty
    // descriptive fields and rate 0.
    fillFromCatalogue(t, item);
    t.setValue(Rate1, found && !item.value(4).isNull() ? item.value(4).toDouble() : 0.0);
}

QString DocumentRules::SaleOneTableItemCodeGetText(const Table &, int, const QString &text)
{
    if (text.isEmpty() || text == m_lastCostCode || !m_dm.Code2Table->isBound())
        return text;
    m_lastCostCode = text;
    const QString store = m_dm.Code2Table->sqlName();
    if (store.isEmpty() || !m_db.tableExists(m_dm.Code2Table->ref()))
        return text;
    const QVariant cost = m_sql.scalar(QStringLiteral("SELECT RateStr FROM %1 WHERE ItemCode = ?").arg(store), {text});
    // The cost as the stock list holds it: the query's column has no
    // display format, and rounding it to the currency's decimals (none
    // before the options are read) would show another price.
    const QString shown = cost.isValid() && !cost.isNull() ? QString::number(cost.toDouble(), 'g', 15) : QString();
    if (shown != m_lastCost) {
        m_lastCost = shown;
        emit lastCostChanged(shown);
    }
    return text;
}

void DocumentRules::SaleOneTableBeforeClose(Table &t) { postBeforeClose(t); }

// ---------------------------------------------------------------------------
// adding the chosen item

bool DocumentRules::addChosenSaleItem(const QString &code)
{
    Table *lines = lineTable(saleKind());
    QVariantList item;
    if (!appendChosenLine(*lines, code, &item))
        return false;
    lines->setValue(Rate1, item.value(4).isNull() ? 0.0 : item.value(4).toDouble());
    lines->setValue(Note, item.value(3));
    clearFailure();
    if (!lines->postWithoutRequiredChecks()) {
        if (m_failureEnglish.isEmpty()) {
            m_failureEnglish = lines->lastError().english;
            m_failureArabic = lines->lastError().arabic;
        }
        if (lines->isEditing())
            lines->cancel();
        return false;
    }
    return m_failureEnglish.isEmpty();
}

void DocumentRules::fillFromCatalogue(Table &line, const QVariantList &item)
{
    line.setValue(Discription, item.value(0));
    line.setValue(Kind, item.value(1));
    line.setValue(Size, item.value(2));
    line.setValue(Note, item.value(3));
}

bool DocumentRules::appendChosenLine(Table &lines, const QString &code, QVariantList *item)
{
    if (!lookUpItem(code, item)) {
        m_failureEnglish = QStringLiteral("The item code %1 is not in the catalogue.").arg(code);
        m_failureArabic = QStringLiteral("رمز المادة %1 غير موجود في الترميز.").arg(code);
        return false;
    }
    if (!lines.isActive() && !lines.open())
        return false;
    if (lines.isEditing() && (!lines.isModified() || DocumentOperations::isBlankLine(lines)))
        lines.cancel();
    const int number = DocumentOperations::nextLineNumber(lines);
    if (!lines.append())
        return false;
    lines.setValue(No, number);
    lines.setValue(ItemCode, code);
    lines.setValue(Discription, item->value(0));
    lines.setValue(Kind, item->value(1));
    lines.setValue(Size, item->value(2));
    return true;
}
