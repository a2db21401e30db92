#pragma once
#include "app/gui/TabScreen.h"

class QLabel;
class QTextBrowser;

// The start page (tab 5): the help page in a browser and the notice shown
// while the program restarts itself.
class StartPage : public TabScreen {
    Q_OBJECT
public:
    explicit StartPage(TStoreForm &frame);

    QTextBrowser *AboutBrowser = nullptr;
    QLabel *Label77 = nullptr;   // the restart notice

    QString languageTable() const override { return QStringLiteral("TStoreForm-StartPage"); }

    // Shows "htm/Morvane.htm" beside the program, else the built-in page.
    void showStartPage(const QString &exeDir);
};
