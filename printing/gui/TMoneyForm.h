#pragma once
#include "printing/Currency.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A captioned group of radio buttons with one chosen item (or none, -1).
// `items` and `itemIndex` are properties so that the language table can set
// the item texts like any other property.
class MoneyRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    MoneyRadioGroup(const QString &objectName, const QStringList &items, QWidget *parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);   // -1 clears the choice; no itemClicked
    QStringList items() const;
    void setItems(const QStringList &items);
    int count() const;
    QRadioButton *button(int index) const;

signals:
    // The user chose an item (by mouse, keyboard or QAbstractButton::click).
    void itemClicked(int index);

private:
    QButtonGroup *m_group;
    QList<QRadioButton *> m_buttons;
};

// The currency dialog: the names of the currency and of its sub-unit in
// Arabic and English, the Arabic dual and plural forms and genders, and the
// division into 100 or 1000 parts. Edits the application's MoneySpec, which
// it only changes when OK is pressed.
class TMoneyForm : public QDialog {
    Q_OBJECT
public:
    explicit TMoneyForm(MoneySpec &money, QWidget *parent = nullptr);

    // Fills the controls from MoneySpec, clears the country choice and shows
    // the window without blocking the main window, on top of it.
    void openFor();

    // The interface language: captions, reading direction, and the panel of
    // Arabic forms, which only the Arabic interface shows.
    void setArabic(bool arabic);
    bool isArabic() const { return m_arabic; }

public slots:
    void CountryRBClick();   // fills a preset currency ("Chose" changes nothing)
    void BitBtn1Click();     // OK: stores the edits, cut to nine characters
    void BitBtn2Click();     // Cancel: shows MoneySpec again and closes

signals:
    // MoneySpec was changed by OK.
    void moneyChanged();

protected:
    void reject() override;  // Escape and the window's close box act as Cancel
    void accept() override;

private:
    void buildControls();
    void fillFromMoney(const MoneySpec &m);

    MoneySpec &m_money;
    bool m_arabic = true;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLineEdit *AMoneyNameEd = nullptr, *EMoneyNameEd = nullptr;
    QLineEdit *APartNameEd = nullptr, *EPartNameEd = nullptr;
    QLineEdit *Money2NameEd = nullptr, *Part2NameEd = nullptr;
    QLineEdit *Money3NameEd = nullptr, *part3NameEd = nullptr;
    MoneyRadioGroup *PartsRB = nullptr;
    MoneyRadioGroup *CountryRB = nullptr;
    QCheckBox *MoneyMaleChk = nullptr, *PartMaleChk = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
};
