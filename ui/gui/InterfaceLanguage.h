#pragma once
#include <QFont>
#include <QList>

class QWidget;

// What the language switch needs beyond the language table: Qt's own texts,
// the interface font, the language keys and the windows that follow the
// language by code. The switch itself is TStoreForm::SetMyArabic.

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

// From the first call on, the language keys of the menu table (Ctrl+A,
// Ctrl+E) reach the menus wherever the focus is in `window`, even in an
// edit box that would take them as "select all" and "end of line".
void installLanguageKeys(QWidget *window);

// The other top-level windows (dialogs, the label designer), which follow
// the language after the main window.
QList<QWidget *> followingWindows(QWidget *mainWindow);
// Windows that follow the language by code declare
// Q_INVOKABLE void setArabic(bool) (or make it a slot); this calls it.
void callSetArabic(QWidget *window, bool arabic);
