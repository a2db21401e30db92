#include "ui/gui/InterfaceLanguage.h"

#include "ui/MenuTable.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QTranslator>

namespace {

const char *QtArabicTranslator = "MorvaneQtArabicTranslator";

// The language keys (Ctrl+A, Ctrl+E) switch the language wherever the focus
// is in the main window: an edit box would otherwise take them as "select
// all" and "end of line", and the user, who types most of the time, could
// not switch from the keyboard. A password box keeps them.
class LanguageKeys : public QObject {
public:
    explicit LanguageKeys(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("LanguageKeys"));
        for (const MenuEntry &e : mainMenuTable())
            if ((e.command == MenuCommand::Arabic || e.command == MenuCommand::English) && !e.shortcut.isEmpty())
                m_keys << QKeySequence(e.shortcut)[0];
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_window)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        if (!m_keys.contains(key))
            return false;
        // A password box is typed blind and never switched in: there Ctrl+A
        // selects what was typed, to type it again.
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && edit->echoMode() != QLineEdit::Normal)
            return false;
        // Not taken by the widget: the shortcut goes to the menu.
        event->ignore();
        return true;
    }

private:
    QWidget *m_window;
    QList<QKeyCombination> m_keys;
};

} // namespace

QList<QWidget *> followingWindows(QWidget *mainWindow)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            out << w;
    return out;
}

void callSetArabic(QWidget *w, bool arabic)
{
    const QMetaObject *mo = w->metaObject();
    const int i = mo->indexOfMethod("setArabic(bool)");
    if (i >= 0)
        mo->method(i).invoke(w, Qt::DirectConnection, Q_ARG(bool, arabic));
}

void installLanguageKeys(QWidget *window)
{
    if (!window->findChild<LanguageKeys *>(QStringLiteral("LanguageKeys"), Qt::FindDirectChildrenOnly))
        new LanguageKeys(window);
}

bool setQtArabicTranslation(bool arabic)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    auto *tr = app->findChild<QTranslator *>(QLatin1String(QtArabicTranslator), Qt::FindDirectChildrenOnly);
    const bool installed = tr && tr->property("installed").toBool();
    // Qt posts the language change to every window; delivering it now lets
    // the open windows' Qt texts change with the rest of the switch.
    auto deliver = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange); };
    if (!arabic) {
        if (installed) {
            QCoreApplication::removeTranslator(tr);
            tr->setProperty("installed", false);
            deliver();
        }
        return false;
    }
    if (installed)
        return true;
    if (!tr) {
        tr = new QTranslator(app);
        tr->setObjectName(QLatin1String(QtArabicTranslator));
        if (!tr->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // Without the translation package Qt's buttons stay English;
            // everything of our own is still Arabic.
            delete tr;
            return false;
        }
    }
    const bool ok = QCoreApplication::installTranslator(tr);
    tr->setProperty("installed", ok);
    deliver();
    return ok;
}

QFont interfaceFont(const QFont &base)
{
    const QStringList wanted = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri")};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &f : wanted)
        if (installed.contains(f, Qt::CaseInsensitive))
            families << f;
    if (families.isEmpty())
        return base;
    QFont font = base;
    font.setFamilies(families);
    return font;
}

void applyInterfaceFont()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(interfaceFont(QApplication::font()));
}

