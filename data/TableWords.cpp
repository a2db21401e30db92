/*
 * Maps the names of stored tables and their columns to the Arabic and English words used in
 * messages to the user, and joins the words of several columns into one phrase. Each lookup
 * lower-cases the name first, so "CodeTb" finds the "codetb" entry. The lookup tables are
 * function-local statics, built on the first call and then shared. `of` falls back to one common
 * phrase for any table not listed, `field` falls back to the column's own name, and `fields`
 * builds its phrases from `field`.
 */
#include "data/TableWords.h"

#include <QHash>

namespace TableWords {

Notice of(const QString &table)
{
    // Keys are the stored table names in lower case. Each entry gives the table's phrase in both
    // languages, with the English written to follow a verb ("the item catalogue").
    static const QHash<QString, Notice> words{
        {QStringLiteral("address"), {QStringLiteral("دفتر العناوين"), QStringLiteral("the address book")}},
        {QStringLiteral("codetb"), {QStringLiteral("دليل الأصناف"), QStringLiteral("the item catalogue")}},
        {QStringLiteral("names"), {QStringLiteral("قائمة الزبائن"), QStringLiteral("the customer list")}},
        {QStringLiteral("names1"), {QStringLiteral("قائمة الشركات الموردة"), QStringLiteral("the supplier list")}},
        {QStringLiteral("payopt"), {QStringLiteral("بنود الصرف"), QStringLiteral("the payment headings")}},
        {QStringLiteral("sales"), {QStringLiteral("فواتير البيع"), QStringLiteral("the sale bills")}},
        {QStringLiteral("saleone"), {QStringLiteral("أسطر فواتير البيع"), QStringLiteral("the lines of the sale bills")}},
        {QStringLiteral("plists"), {QStringLiteral("عروض الأسعار"), QStringLiteral("the price lists")}},
        {QStringLiteral("plistone"), {QStringLiteral("أسطر عروض الأسعار"), QStringLiteral("the lines of the price lists")}},
        {QStringLiteral("btouss"), {QStringLiteral("المرتجع إلينا"), QStringLiteral("the returns to us")}},
        {QStringLiteral("btousone"), {QStringLiteral("أسطر المرتجع إلينا"), QStringLiteral("the lines of the returns to us")}},
        {QStringLiteral("bfromuss"), {QStringLiteral("المرتجع منا"), QStringLiteral("the returns from us")}},
        {QStringLiteral("bfrusone"), {QStringLiteral("أسطر المرتجع منا"), QStringLiteral("the lines of the returns from us")}},
        {QStringLiteral("invoices"), {QStringLiteral("فواتير الشراء"), QStringLiteral("the purchase invoices")}},
        {QStringLiteral("invone"), {QStringLiteral("أسطر فواتير الشراء"), QStringLiteral("the lines of the purchase invoices")}},
        {QStringLiteral("pay"), {QStringLiteral("سندات الصرف"), QStringLiteral("the payment vouchers")}},
        {QStringLiteral("credit"), {QStringLiteral("سندات القبض"), QStringLiteral("the receipt vouchers")}},
        {QStringLiteral("olddept"), {QStringLiteral("الديون السابقة"), QStringLiteral("the old debts")}},
        {QStringLiteral("emps"), {QStringLiteral("رواتب الموظفين"), QStringLiteral("the salaries")}},
        {QStringLiteral("fgood"), {QStringLiteral("بضاعة أول المدة"), QStringLiteral("the opening stock")}},
        {QStringLiteral("indtb"), {QStringLiteral("عمليات التصنيع"), QStringLiteral("the manufacturing runs")}},
        {QStringLiteral("indintb"), {QStringLiteral("مواد التصنيع"), QStringLiteral("the materials of manufacturing")}},
        {QStringLiteral("indouttb"), {QStringLiteral("منتجات التصنيع"), QStringLiteral("the products of manufacturing")}},
    };
    // The name is lower-cased first, so a lookup matches a catalogue name in any case.
    const auto it = words.constFind(table.toLower());
    if (it != words.constEnd())
        return *it;
    // Any name not listed gets this one shared phrase.
    return {QStringLiteral("سجلات الدفاتر"), QStringLiteral("the books' records")};
}

Notice field(const QString &column)
{
    // Several spellings of one column share a word ("quantity" and "quantiry", "rate" and
    // "rate1"), which is why fields drops repeated words.
    static const QHash<QString, Notice> words{
        {QStringLiteral("itemcode"), {QStringLiteral("الترميز"), QStringLiteral("Item Code")}},
        {QStringLiteral("discription"), {QStringLiteral("الوصف"), QStringLiteral("Description")}},
        {QStringLiteral("name"), {QStringLiteral("الاسم"), QStringLiteral("Name")}},
        {QStringLiteral("company"), {QStringLiteral("الاسم"), QStringLiteral("Name")}},
        {QStringLiteral("telno1"), {QStringLiteral("الهاتف"), QStringLiteral("Telephone")}},
        {QStringLiteral("telno2"), {QStringLiteral("الهاتف الثاني"), QStringLiteral("Second Telephone")}},
        {QStringLiteral("fax"), {QStringLiteral("الفاكس"), QStringLiteral("Fax")}},
        {QStringLiteral("adress"), {QStringLiteral("العنوان"), QStringLiteral("Address")}},
        {QStringLiteral("quantity"), {QStringLiteral("الكمية"), QStringLiteral("Quantity")}},
        {QStringLiteral("quantiry"), {QStringLiteral("الكمية"), QStringLiteral("Quantity")}},
        {QStringLiteral("rate"), {QStringLiteral("السعر"), QStringLiteral("Price")}},
        {QStringLiteral("rate1"), {QStringLiteral("السعر"), QStringLiteral("Price")}},
        {QStringLiteral("amount"), {QStringLiteral("المبلغ"), QStringLiteral("Amount")}},
        {QStringLiteral("amount1"), {QStringLiteral("المبلغ"), QStringLiteral("Amount")}},
        {QStringLiteral("totalamount"), {QStringLiteral("المبلغ"), QStringLiteral("Amount")}},
        {QStringLiteral("date1"), {QStringLiteral("التاريخ"), QStringLiteral("Date")}},
        {QStringLiteral("invoiceno"), {QStringLiteral("الرقم"), QStringLiteral("Number")}},
        {QStringLiteral("invoicenoone"), {QStringLiteral("الرقم"), QStringLiteral("Number")}},
        {QStringLiteral("no1"), {QStringLiteral("الرقم"), QStringLiteral("Number")}},
        {QStringLiteral("no"), {QStringLiteral("رقم السطر"), QStringLiteral("Line")}},
        {QStringLiteral("kind"), {QStringLiteral("النوع"), QStringLiteral("Kind")}},
        {QStringLiteral("size"), {QStringLiteral("الحجم"), QStringLiteral("Size")}},
        {QStringLiteral("location"), {QStringLiteral("الموقع"), QStringLiteral("Location")}},
        {QStringLiteral("notles"), {QStringLiteral("لا يقل عن"), QStringLiteral("Not Less Than")}},
        {QStringLiteral("note"), {QStringLiteral("ملاحظة"), QStringLiteral("Note")}},
        {QStringLiteral("id"), {QStringLiteral("رقم العملية"), QStringLiteral("Run")}},
        {QStringLiteral("id1"), {QStringLiteral("رقم السطر"), QStringLiteral("Line")}},
        {QStringLiteral("code"), {QStringLiteral("الترميز"), QStringLiteral("Item Code")}},
        {QStringLiteral("bayan"), {QStringLiteral("البيان"), QStringLiteral("Heading")}},
    };
    // The column name is lower-cased first, like the table name in `of`.
    const auto it = words.constFind(column.toLower());
    if (it != words.constEnd())
        return *it;
    // A column without a word of its own is named as it stands, in its own case, with the same
    // text in both languages.
    return {column, column};
}

// Joins the words of several columns into one phrase per language, keeping each word once, in the
// order first seen.
Notice fields(const QStringList &columns)
{
    QStringList arabic;
    QStringList english;
    for (const QString &c : columns) {
        const Notice w = field(c);
        // Each language is deduplicated separately, so the two lists need not have the same
        // length.
        if (!english.contains(w.english))
            english << w.english;
        if (!arabic.contains(w.arabic))
            arabic << w.arabic;
    }
    // The English words ["Name", "Telephone", "Fax"] become "Name, Telephone and Fax", and a
    // single word stands alone. The Arabic words are all joined with the one connector. An empty
    // list gives empty text in both languages.
    QString last = english.isEmpty() ? QString() : english.takeLast();
    return {arabic.join(QStringLiteral(" و")),
            english.isEmpty() ? last : english.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last};
}

} // namespace TableWords
