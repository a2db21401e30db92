#pragma once
#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDbForm;

// The stock on hand and its value, worked out from the books each time it
// is asked for: the catalogue (every item, quantity 0), the opening stock
// and every movement of the open year (purchases, returns to us and
// manufactured products in; sales, returns from us and raw materials out).
// Price lists never count; neither do service items, nor discount and
// addition lines (codes with "-%%" or "+%%"), which are not goods.
//
// One computation serves the Store tab, the command line, the monthly
// figures, zakat and the new year: always over every item, whatever a
// screen filters, optionally up to an end date (the opening stock always
// counts). Items are listed by code and description together: an item sold
// under two descriptions gives two rows.
//
// Each item is valued at its latest purchase price up to the end date (the
// latest line date, and of one date the highest price), or, never bought,
// at its opening-stock rate, else 0.
//
// The list goes into the connection's working table Store1 (Code2Table):
// CNO, ItemCode, Discription, Quantity, RateStr (the price) and DownStr
// ("Down!" below the item's minimum quantity, " " otherwise).
class StockList {
public:
    explicit StockList(TDbForm &dm);

    // Rebuilds the list unconditionally (the "Re read data" button, a new end
    // date, each month-end of the monthly figures). Clears YearChanged on
    // disk unless `keepYearChanged` (the monthly figures keep it while their
    // panel shows). Values: Value (the total value), Items (rows listed).
    Result rebuild(const std::optional<QDate> &upTo = std::nullopt, bool keepYearChanged = false);
    // Rebuilds only when something was changed since this workstation's
    // last rebuild (here or on another workstation), or for another end
    // date. Values as rebuild, and Rebuilt (true or false).
    Result checkIfDirty(const std::optional<QDate> &upTo = std::nullopt);

    // The total value of the list as it stands: sum of quantity x price. A
    // failed sum is a failure, never 0. Values: Value.
    Result value();

    // The total value of the stock at each of several end dates, in one
    // reading of the books (the monthly figures' month-ends, zakat's year
    // end): each the Value a rebuild up to that date would give. The working
    // table is not touched, so the Store tab keeps what it shows. `values`
    // follows the dates sorted, without repeats. A failure gives none.
    // Values: Value (at the latest date).
    Result valuesAt(QList<QDate> ends, QList<double> *values);

    // The quantity in store of one item over the whole year, as the sale
    // screen's item chooser shows it ("In Store"): purchases + opening stock
    // + returns to us + products - sales - returns from us - raw materials,
    // decimals kept. Values: Quantity.
    Result inStore(const QString &code);

    // The SQL of the list, for whoever needs the rows without the working
    // table: ItemCode, Discription, Quantity, RateStr, DownStr, with the
    // values to bind (the end date, when given, as often as it appears).
    QString listQuery(const std::optional<QDate> &upTo, QVariantList *binds) const;

private:
    TDbForm &m_dm;
};
