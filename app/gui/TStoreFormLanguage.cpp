// The language switch of the main window: one language applied to the
// frame, every screen and the other windows.
#include "app/gui/TStoreForm.h"

#include "app/gui/TabScreen.h"
#include "ui/gui/InterfaceLanguage.h"
#include "ui/gui/LanguageApplier.h"

#include <QApplication>

void TStoreForm::SetMyArabic(bool arabic)
{
    state.MyArabic = arabic;
    const QList<QWidget *> others = followingWindows(this);

    // Windows that follow the language by code (the label designer).
    for (QWidget *w : others)
        callSetArabic(w, arabic);

    // Reading direction, Qt's own texts, the language keys.
    const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    setQtArabicTranslation(arabic);
    QApplication::setLayoutDirection(direction);
    setLayoutDirection(direction);
    installLanguageKeys(this);

    // Labels shown in one language only, then every row of the window's
    // language table (the frame's rows and every screen's part), then the
    // other windows' tables.
    for (TabScreen *s : panels)
        s->showLanguageLabels(arabic);
    applyLanguage(this, arabic);
    applyLanguageToWindows(others, arabic);

    // What rows cannot express, screen by screen.
    for (TabScreen *s : panels)
        s->languageChanged(arabic);
    // The status bar speaks the new language too.
    if (TabScreen *s = screen(state.CurrentTab))
        setStatusText(s->statusText(true), s->statusText(false));

    // Every tab enabled, the protected ones only in manager mode; the
    // captions of the other language may need another width.
    enableProtectedTabs(managerMode());
    fitTabBar();
}

void TStoreForm::ArEnClick()
{
    // Panels that do not survive a switch (the all-vouchers panel) close.
    for (TabScreen *s : panels)
        s->beforeLanguageSwitch();
    // The customer-specific bill layout prints English only.
    state.MyArabic = state.Options.QestoChk ? false : !state.MyArabic;
    SetMyArabic(state.MyArabic);
    TNoteChange();
}
