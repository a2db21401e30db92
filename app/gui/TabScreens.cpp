#include "app/gui/TabScreens.h"

#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"

#include <QBoxLayout>
#include <QLabel>

#include <map>

namespace {

// A page whose screen is not built yet. It keeps its place, tables and
// protection, and says on the page and in the status bar, in the interface
// language, that it is not there yet: a blank page would look broken, and
// the status text written for the finished screen points at controls the
// page does not have.
class PageToCome : public TabScreen {
public:
    PageToCome(TStoreForm &frame, TabInfo info) : TabScreen(frame, std::move(info))
    {
        m_label = new QLabel(this);
        m_label->setObjectName(this->info().panel + QStringLiteral("NotYet"));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setWordWrap(true);
        QFont font = m_label->font();
        font.setPointSize(font.pointSize() + 4);
        m_label->setFont(font);
        layout()->addWidget(m_label);
        languageChanged(frame.state.MyArabic);
    }

    QString statusText(bool arabic) const override { return notYet(arabic); }
    void languageChanged(bool arabic) override { m_label->setText(notYet(arabic)); }

private:
    static QString notYet(bool arabic)
    {
        return arabic ? QStringLiteral("هذه الصفحة غير متوفرة بعد في هذا الإصدار من البرنامج.")
                      : QStringLiteral("This page is not available yet in this version of the program.");
    }

    QLabel *m_label = nullptr;
};

std::map<int, TabScreenFactory> &registered()
{
    // Built on first use: the registrations run during static
    // initialisation, in no fixed order between files.
    static std::map<int, TabScreenFactory> pages;
    return pages;
}

} // namespace

TabScreenRegistration::TabScreenRegistration(int page, TabScreenFactory make)
{
    registered()[page] = std::move(make);
}

QList<QPair<int, TabScreenFactory>> tabScreens()
{
    QList<QPair<int, TabScreenFactory>> pages;
    for (const auto &[page, make] : registered())
        pages.append({page, make});
    return pages;
}

QStringList unresolvedTableNames(const TDbForm &dm, const QList<const TabScreen *> &screens)
{
    QStringList missing;
    for (const TabScreen *s : screens) {
        if (!s)
            continue;
        QStringList names = s->tableObjects();
        names += s->info().postOnLeave;
        for (const QString &object : std::as_const(names))
            if (!dm.table(object))
                missing << QStringLiteral("%1: %2").arg(s->info().panel, object);
    }
    missing.removeDuplicates();
    return missing;
}

TabScreenFactory placeholder(TabInfo info)
{
    return [info](TStoreForm &frame) -> TabScreen * { return new PageToCome(frame, info); };
}
