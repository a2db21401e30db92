#pragma once
#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QString>

class TDbForm;

// The operations of the Industry tab: a manufacturing operation takes raw
// materials out of stock (IndInTb, each at a unit cost) and puts products
// in (IndOutTb); it costs what its materials cost. Each operation is one
// unit of work on the table objects IndTb, IndInTb and IndOutTb, so their
// rules (ManufacturingRules) number, date, cost and mark it as the screen's
// edits would.
class Manufacturing {
public:
    explicit Manufacturing(TDbForm &dm);

    struct Material {
        QString code;
        double quantity = 1;
        double rate = 0;
    };
    struct Product {
        QString code;
        double quantity = 1;
    };

    // A new operation, numbered after the highest (never below NextIndNo),
    // dated `date` (today when invalid) with its materials and products, each
    // an item of the catalogue. Refused when the previous-data lock closes an
    // operation of that date, or the date is outside the open year. Values:
    // ID, Cost.
    Result create(const QDate &date, const QString &note, const QList<Material> &materials,
                  const QList<Product> &products);
    // Makes operation `id` current on IndTb, its lines on IndInTb and
    // IndOutTb. Values: ID, IDate, Cost, Note.
    Result find(int id);
    // Deletes operation `id` with its lines, unless the lock closes it.
    // Values: ID.
    Result remove(int id);
    // Moves operation `id` to another date of the open year; its lines go
    // with it. Values: ID, IDate.
    Result redate(int id, const QDate &date);
    // The "Find Sum" button: the cost written again from the material
    // lines. Values: Cost.
    Result recost(int id);

    // Materials (IndInTb) or products (IndOutTb) of an operation.
    enum class Side { Materials, Products };
    // What the item chooser adds: a line of `code` after the operation's
    // last line (numbered one above the highest), quantity 1, a material at
    // rate 0, the item's description; a material costs the operation again.
    // Refused when the lock closes the operation. Values: ID1.
    Result addLine(int id, Side side, const QString &code);
    // The lines of one side numbered 1, 2, ... in the order they are shown,
    // as one unit. Values: Lines (the lines whose number changed).
    Result renumber(int id, Side side);

private:
    Result locked(const QDate &date) const;
    // find(), refused when the lock closes the operation.
    Result findOpen(int id);
    // The catalogue's description of an item; refused when it is not there.
    Result describe(const QString &code, QString *text) const;
    TDbForm &m_dm;
};
