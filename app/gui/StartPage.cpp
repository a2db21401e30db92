/*
 * Builds the About tab: a link-following text browser and a hidden notice label, stacked in the
 * tab's layout. showStartPage fills the browser from a page on disk beside the program, or else
 * from the copy built into the resources.
 */
#include "app/gui/StartPage.h"
#include "app/gui/TabScreens.h"

#include "app/gui/TStoreForm.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QTextBrowser>
#include <QUrl>

StartPage::StartPage(TStoreForm &f)
    : TabScreen(f, {TabPage::About, QStringLiteral("AboutPanel"), QStringLiteral("&حول البرنامج"), false,
                    {}, {}, QStringLiteral(""), QStringLiteral("")})
{
    AboutBrowser = new QTextBrowser(this);
    AboutBrowser->setObjectName(QStringLiteral("AboutBrowser"));
    AboutBrowser->setOpenExternalLinks(true);
    Label77 = new QLabel(QStringLiteral("كن صبوراً وانتظر البرنامج حتى يعيد تشغيل نفسه"), this);
    Label77->setObjectName(QStringLiteral("Label77"));
    Label77->setVisible(false);
    // The notice goes in first so that, when shown, it sits above the browser.
    layout()->addWidget(Label77);
    layout()->addWidget(AboutBrowser);
}

void StartPage::showStartPage(const QString &exeDir)
{
    // exeDir is joined as is, so it must already end with a separator.
    const QString page = exeDir + QStringLiteral("htm/Morvane.htm");
    if (QFile::exists(page)) {
        // Loading by source lets the page's relative links and images resolve against its own
        // folder.
        AboutBrowser->setSource(QUrl::fromLocalFile(page));
        return;
    }
    // When the resource cannot be opened, the browser keeps whatever it showed before.
    QFile f(QStringLiteral(":/htm/Morvane.htm"));
    if (f.open(QIODevice::ReadOnly))
        AboutBrowser->setHtml(QString::fromUtf8(f.readAll()));
}

namespace {
const TabScreenRegistration page(TabPage::About, screen<StartPage>());
} // namespace
