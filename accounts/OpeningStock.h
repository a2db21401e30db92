#pragma once
#include "data/Result.h"

#include <QString>

#include <optional>

class TDbForm;

// The opening stock of the open year (FGoodTB: goods at the start of the
// year), kept on the old-debts tab: one row per item with its quantity,
// rate and amount. Every operation here is refused while the previous-data
// lock closes the old-debts tab, and each is one unit of work; a change
// marks every month, as the stock at the start of the year counts in each.
class OpeningStock {
public:
    explicit OpeningStock(TDbForm &dm);

    // The row of item `code` as typed into the grid: a new row (numbered
    // after the last, with the item's description) or the stored one
    // changed. Only a new rate recomputes the amount (rate x quantity).
    // Values: ItemCode, Quantity, Rate, Amount.
    Result set(const QString &code, std::optional<double> quantity, std::optional<double> rate);
    // "Import": while the opening stock is empty, one row per catalogue item
    // in code order, numbered from 1, with the item's quantity and sale
    // price and amount 0. Refused when it is not empty. Values: Imported.
    Result import();
    // "Empty": every row deleted (the screen asks first). Values: Deleted.
    Result empty();
    // ">0": every amount recomputed as quantity x rate and stored; the sum of
    // the positive ones is the value of the goods at the start of the year,
    // written into old-debt row 1. Values: GoodsAtStart.
    Result value();
    // The same figure read without storing anything (the monthly figures
    // and the command line ask for it in any year, even one closed to
    // changes): the sum of the positive quantity x rate. Values: GoodsAtStart.
    Result goodsAtStart();

private:
    Result locked() const;
    TDbForm &m_dm;
};
