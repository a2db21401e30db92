/*
 * Base of every tab page: it names itself after its panel and gives subclasses a vertical layout
 * to fill. It looks tables up through the frame's data module. It also records the controls that
 * manager mode, diagnostics and each language show or hide, for the frame to act on later.
 */
#include "app/gui/TabScreen.h"

#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"

#include <QVBoxLayout>

TabScreen::TabScreen(TStoreForm &f, TabInfo info) : QWidget(&f), frame(f), m_info(std::move(info))
{
    setObjectName(m_info.panel);
    new QVBoxLayout(this);
}

TabScreen::~TabScreen() = default;

Table *TabScreen::table(const QString &object) const
{
    // Until the frame has a data module, every lookup gives nullptr.
    return frame.dm ? frame.dm->table(object) : nullptr;
}

void TabScreen::reportTableError(const TableError &error) { frame.showTableError(error); }

void TabScreen::govern(QWidget *control, ManagerEffect effect)
{
    if (!control)
        return;
    // A control keeps the first effect it was given; a repeat call with any effect is ignored.
    for (const Governed &g : m_governed)
        if (g.control == control)
            return;
    m_governed.push_back({control, effect});
}

void TabScreen::addDiagnostic(QWidget *control)
{
    if (control && !m_diagnostics.contains(control))
        m_diagnostics.push_back(control);
}

void TabScreen::showOnlyInArabic(QWidget *label)
{
    if (label)
        m_arabicOnly.push_back(label);
}

void TabScreen::showOnlyInEnglish(QWidget *label)
{
    if (label)
        m_englishOnly.push_back(label);
}

void TabScreen::showLanguageLabels(bool arabic)
{
    // Entries whose widgets were destroyed read null and are skipped.
    for (const QPointer<QWidget> &w : m_arabicOnly)
        if (w)
            w->setVisible(arabic);
    for (const QPointer<QWidget> &w : m_englishOnly)
        if (w)
            w->setVisible(!arabic);
}
