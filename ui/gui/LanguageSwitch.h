#pragma once
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

struct AppState;
class QWidget;

// Applies an interface language to the main window and everything that
// follows it, in this order:
//   1. state.MyArabic
//   2. other windows that follow the language by code: every top-level
//      window with an invokable setArabic(bool) (the barcode label designer)
//   3. reading direction of the main window and of the whole application,
//      and Qt's own texts (dialog buttons) in Arabic or English; from the
//      first call on, the language keys Ctrl+A and Ctrl+E reach the menus
//      even from an edit box of the main window
//   4. the labels shown only in one language
//   5. every row of the main window's language table, and the tables of the
//      other windows (dialogs)
//   6. the balance strip of tab 14 and the address grid's alignment
//   7. ShowDetBtn keeps its meaning (hide/show details) in the new language
//   8. CrdPrtLb and SalPrtLb copy PayPrtLb
//   9. the hint of CashDptBtn is the caption of tab 14; Label1 the current
//      item of BillPrice
//  10. all tabs of TNote enabled, then tabs 1-4, 9-11 and 14 disabled unless
//      managerMode() says the manager password is in (the current page
//      stays the current page)
// Controls that do not exist are skipped. The result depends only on the
// language, never on the one before.
void SetMyArabic(QWidget *mainWindow, AppState &state, bool arabic,
                 const std::function<bool()> &managerMode);

// Step 4's lists, for the screens and tests.
const QStringList &arabicOnlyLabels();
const QStringList &englishOnlyLabels();

// Tabs that need the manager password.
const QList<int> &managerTabs();

// Installs Qt's Arabic translation (qtbase_ar.qm from Qt's translations
// folder) for Arabic and removes it for English, so that Qt's own buttons
// ("Yes", "No", "Cancel") read in the interface language. Returns whether
// the Arabic translation is installed afterwards.
bool setQtArabicTranslation(bool arabic);

// The interface font: `base` with families that have good Arabic and Latin
// glyphs, those installed among Noto Sans, Noto Sans Arabic, Noto Naskh
// Arabic and Amiri; `base` itself when none is installed.
QFont interfaceFont(const QFont &base);
// Makes it the application's font. Call once at start-up, after the
// QApplication exists and before the windows are built.
void applyInterfaceFont();

// The language commands of the main window.
//
//   auto *lang = new LanguageSwitch(this, state,
//                                   [this] { return isManagerMode(); },
//                                   [this] { TNoteChange(); }, this);
//   lang->wire();   // ArEn, Arabic1/ArMenu, English1/EnMenu by name
//
// ArEnClick: the all-vouchers panel is closed first when it is shown
// (closeAllPayPanel, or just hidden when that is unset); with QestoChk on
// the language becomes English, otherwise it flips; SetMyArabic; then the
// current tab is entered again (reenterTab).
class LanguageSwitch : public QObject {
    Q_OBJECT
public:
    LanguageSwitch(QWidget *mainWindow, AppState &state, std::function<bool()> managerMode,
                   std::function<void()> reenterTab, QObject *parent = nullptr);

    // CloseAllPayBtnClick of the main window.
    std::function<void()> closeAllPayPanel;

    // Connects the button ArEn and the menu items Arabic1, ArMenu (Arabic)
    // and English1, EnMenu (English) found in the main window. Returns the
    // names it did not find. Call after the menus are built; calling again
    // does not connect twice.
    QStringList wire();

    // SetMyArabic with this switch's window, state and manager test.
    void apply(bool arabic);

public slots:
    void ArEnClick();
    void ArabicMenuClick();    // ArMenuClick, Arabic1Click
    void EnglishMenuClick();   // EnMenuClick, English1Click

private:
    QPointer<QWidget> m_window;
    AppState &m_state;
    std::function<bool()> m_managerMode;
    std::function<void()> m_reenterTab;
};
