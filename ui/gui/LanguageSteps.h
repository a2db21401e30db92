#pragma once
#include <QString>

class QAbstractItemView;
class QObject;
class QWidget;

// Steps of a language switch that the language table's rows cannot
// express, for the screens that hold these controls to call from their
// TabScreen::languageChanged().

// The balance strip of the accounts screen (P14ED, C14Ed, D14Ed with their
// captions Plb14, CLb14, Dlb14 and Plb142), when placed by pixels: in
// Arabic P14ED, C14Ed, D14Ed from the left, 2 pixels apart, each caption
// right-aligned to its edit and Plb142 left of Plb14; in English the
// mirror image. Controls in a layout mirror by themselves and are left.
void arrangeBalanceStrip(QWidget *screen, bool arabic);

// The columns of a grid right-aligned in Arabic, left-aligned in English.
void alignGridForLanguage(QAbstractItemView *grid, bool arabic);

// ShowDetBtn keeps its meaning: "إخفاء التفاصيل"/"Hide Det." while the
// details are shown, "عرض التفاصيل"/"Show Det." otherwise.
void setDetailsButtonText(QWidget *button, bool arabic);

// The text of the chosen item of a radio group (a declared `items` and
// `itemIndex`, a combo box, a button group or radio buttons inside a
// widget).
QString currentItemText(QObject *group);
