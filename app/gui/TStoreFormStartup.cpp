// Start-up, data directory, years and exit of the main window.
#include "app/gui/TStoreForm.h"

#include "app/AppPaths.h"
#include "app/Pictures.h"
#include "app/gui/OptionsTab.h"
#include "app/gui/TabScreen.h"
#include "app/gui/StartPage.h"
#include "data/DataModule.h"
#include "app/gui/TNewYearForm.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "data/Database.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

void TStoreForm::FormCreate()
{
    if (state.ExeDir.isEmpty())
        state.ExeDir = AppPaths::exeDir();
    const QString stored = session.readDPath();
    state.DataPath = !stored.isEmpty() ? stored : state.ExeDir + QStringLiteral("Data");
    // The language of the last run, so that the window is built in it; the
    // rest of the options are read at start-up.
    if (QFileInfo::exists(optionsFilePath(state.DataPath, OptionsFileName::Options))) {
        AppState saved;
        loadOptionsFile(saved, state.DataPath);
        state.MyArabic = saved.MyArabic;
    }
}

void TStoreForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Start-up runs once the window is on screen, as the first event.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TStoreForm::FormShow()
{
    GoTab(TabPage::About);
    QestoChk->setChecked(false);
    state.Options.QestoChk = false;
    state.OpenYear = state.clock.currentYear();
    // Whether this is the very first start: LoadOptions writes "DPath.yyy"
    // when there is none.
    const bool dpathExisted = session.dpathFileExists();
    LoadOptions();
    if (optionsTab)
        optionsTab->showOptions();

    // Pictures: a missing logo gets a placeholder; nothing here may stop the start.
    Pictures::ensureProgramPictures(state.ExeDir, state.ConfigDir, state.Options.LogoFile);

    statusPanels[2]->setText(state.clock.today().toString(QStringLiteral("dd/MM/yyyy")));
    startPage->showStartPage(state.ExeDir);

    // What the options files said, once the window stands.
    if (!m_optionsNotice.isEmpty()) {
        const Notice n = m_optionsNotice;
        m_optionsNotice = {};
        warn(n);
    }
    openStartupYear(dpathExisted);
    if (startupFinished)
        startupFinished();
}

void TStoreForm::warn(const YearStore::Notice &notice)
{
    SqlErrorMemo->appendPlainText(notice.english);
    if (warnUser)
        warnUser(notice.arabic, notice.english);
}

void TStoreForm::bindYearShown(int year)
{
    if (session.db.boundYear() == year && YearED->text() == QString::number(year))
        return;
    state.OpenYear = year;
    state.KeepCurrentTab = true;
    ChangeDataDir();
}

void TStoreForm::openStartupYear(bool dpathExisted)
{
    const QString shownPath = QDir::toNativeSeparators(state.DataPath);
    if (!QDir(state.DataPath).exists()) {
        // After the first start a missing data directory is most often a
        // disk or share that is not there right now: creating an empty one
        // would split the books.
        if (dpathExisted
            && !askYesNo(QStringLiteral("مجلد البيانات %1 غير موجود (ربما القرص أو مجلد الشبكة غير متصل). "
                                        "هل تريد إنشاء مجلد بيانات جديد فارغ في هذا المكان؟").arg(shownPath),
                         QStringLiteral("The data directory %1 does not exist (a disk or network share may be "
                                        "disconnected). Create a new, empty data directory there?").arg(shownPath)))
            return;   // the start page, ready for another directory
        QString reason;
        bool full = false;
        if (!NewYear::makeFolder(state.DataPath, &reason, &full)) {
            warn(NewYear::folderNotCreated(state.DataPath, reason, full));
            return;
        }
    }
    const DbFileCheck shared = YearStore::checkShared(state.DataPath);
    if (shared.unusable()) {
        warn(YearStore::fileProblem(shared));
        return;
    }
    if (!Session::holdsSharedTables(state.DataPath)) {
        const bool optionsWritten = CreateData();
        if (!Session::holdsSharedTables(state.DataPath)) {
            warn(YearStore::sharedTablesNotCreated(state.DataPath, session.sql.lastError()));
            return;
        }
        if (!optionsWritten)
            return;
    }
    if (session.db.dataPath() != state.DataPath || DataPathED->text() != state.DataPath) {
        if (DataPathED->text() == state.DataPath)
            DataPathEDChange();
        else
            DataPathED->setText(state.DataPath);
    }

    const YearStore::StartupYear plan = YearStore::startupYear(state.DataPath, state.clock.currentYear());
    switch (plan.action) {
    case YearStore::StartupYear::Open:
        bindYearShown(plan.open);
        if (!session.bindingNotice.isEmpty())
            warn(session.bindingNotice);
        break;
    case YearStore::StartupYear::Problem:
        warn(YearStore::fileProblem(plan.problem));
        break;
    case YearStore::StartupYear::NeedsCarryOver:
    case YearStore::StartupYear::BuildFirst:
        // First start, the open year's folder removed, or a new calendar year
        // after an existing one: build the year (from the previous one when
        // it is there) and start again on it. A build that failed says why
        // and the program stays, on the previous year when there is one, so
        // that the cause can be mended.
        state.OpenYear = plan.build;
        if (!MkNewYearPrc()) {
            if (plan.action == YearStore::StartupYear::NeedsCarryOver)
                bindYearShown(plan.open);
            break;
        }
        startPage->Label77->setVisible(true);
        state.NoExitPrompt = true;
        // One window at a time, in the order the start needs them: the
        // report of the build is read and closed, then the restart is told.
        if (readReport)
            readReport(*NewYearForm);
        confirmYes(QStringLiteral("لقد تم بناء قاعدة بيانات جديدة ويجب إعادة تشغيل البرنامج"),
                   QStringLiteral("I create New Database Program must restart"));
        restart();
        break;
    }
}

void TStoreForm::LoadOptions()
{
    m_optionsNotice = {};
    Label100->setText(QStringLiteral("0"));
    FindYears();
    const QString stored = session.readDPath();
    if (!stored.isEmpty()) {
        state.DataPath = stored;
    } else {
        state.DataPath = AppPaths::defaultDataPath(state.ExeDir);
        saveDPathOrSay();
    }
    DataPathLB->setText(state.DataPath);
    // The options are read before the binding, so that the continuation
    // numbers already see the first-number options of this data directory.
    if (QDir(state.DataPath).exists()) {
        const OptionsLoadResult read = loadOptionsFiles(state, state.DataPath);
        if (!read.notices.isEmpty()) {
            Notice all;
            for (const Notice &n : read.notices) {
                all.arabic += (all.arabic.isEmpty() ? QString() : QStringLiteral("\n\n")) + n.arabic;
                all.english += (all.english.isEmpty() ? QString() : QStringLiteral("\n\n")) + n.english;
            }
            m_optionsNotice = all;
        }
        if (dm)
            dm->applyAmountFormat(state.AmountFormat);
        SetMyArabic(state.MyArabic);
        for (TabScreen *s : panels)
            if (s)
                s->optionsRead();
    }
    if (Session::holdsSharedTables(state.DataPath)) {
        if (DataPathED->text() == state.DataPath)
            DataPathEDChange();
        else
            DataPathED->setText(state.DataPath);
    }
}

bool TStoreForm::SaveOptions(QString *error)
{
    for (TabScreen *s : panels)
        if (s)
            s->optionsAboutToBeSaved();
    QString reason;
    bool ok = session.SaveDPath(&reason);
    if (!ok)
        reason = QDir::toNativeSeparators(session.dpathFile()) + QStringLiteral(": ") + reason;
    if (QDir(state.DataPath).exists())
        ok = saveOptionsFiles(state, state.DataPath, &reason) && ok;
    if (!ok && error)
        *error = reason;
    return ok;
}

void TStoreForm::DataPathEDChange()
{
    const QString text = DataPathED->text();
    // With SQLite the locks live in the database files of the data directory.
    NetLb->setText(text + Database::sharedFileName());
    if (!Session::holdsSharedTables(text) || !Session::endsWithSeparator(text) || text.size() <= 2) {
        LanLb->setText(QStringLiteral("Local"));
        return;
    }
    LanLb->setText(Session::looksLikeNetworkPath(text) ? QStringLiteral("Lan") : QStringLiteral("Local"));
    state.DataPath = text;
    DataPathLB->setText(text);
    ChangeDataDir();
}

void TStoreForm::ChangeDataDir()
{
    if (!state.KeepCurrentTab)
        GoTab(TabPage::About);
    state.KeepCurrentTab = false;
    if (dm)
        ChkDb(-1);   // every table closed before the files change
    session.ChangeDataDir();
    m_pickList = session.itemCodes;   // rebuilt by the binding
    if (!session.pickListNotice.isEmpty())
        warn(session.pickListNotice);
    showYears();   // the binding has just found them
}

void TStoreForm::FindYears()
{
    if (state.DataPath.isEmpty())
        return;
    session.FindYears();
    showYears();
}

void TStoreForm::showYears()
{
    // The year shown is the year bound, and none when none is.
    const int bound = session.db.boundYear();
    const QString shown = bound > 0 ? QString::number(bound) : QString();
    if (YearED->text() != shown) {
        QSignalBlocker block(YearED);
        YearED->setText(shown);
    }
    QSignalBlocker block(YearSp);
    YearSp->clear();
    if (bound > 0)
        for (int y = state.FirstDataYear; y <= state.LastDataYear; ++y)
            YearSp->addItem(QString::number(y));
    YearSp->setCurrentIndex(YearSp->findText(shown));
}

void TStoreForm::YearSpChange()
{
    if (YearSp->count() == 0) {
        if (askYesNo(QStringLiteral("لا توجد لديك قاعدة بيانات في") + state.ExeDir + QStringLiteral("يجب بناءها"),
                     QStringLiteral("You do not have Database in ") + state.ExeDir + QStringLiteral("You must create it"))) {
            state.DataPath = state.ExeDir + QStringLiteral("Data/");
            if (!CreateData())
                return;
            DataPathED->setText(state.DataPath);
        }
        return;
    }
    if (YearSp->currentIndex() < 0)
        YearSp->setCurrentIndex(YearSp->count() - 1);
    YearED->setText(YearSp->currentText());
    LoadYearChanged();
}

void TStoreForm::YearEdChange()
{
    if (!YearStore::yearExists(state.DataPath, state.OpenYear))
        return;
    YearED->setText(YearED->text().left(4));
    bool ok = false;
    const int year = YearED->text().toInt(&ok);
    if (!ok)
        return;
    state.OpenYear = year;
    state.KeepCurrentTab = true;
    ChangeDataDir();
    TNoteChange();
    const int i = YearSp->findText(YearED->text());
    if (i >= 0)
        YearSp->setCurrentIndex(i);
    LoadYearChanged();
}

void TStoreForm::LoadYearChanged()
{
    const auto marks = YearStore::loadChangeMarks(state.DataPath + YearSp->currentText());
    state.YearChanged = marks.yearChanged;
    state.MonthChanged = marks.monthChanged;
}

void TStoreForm::ChangePickList()
{
    m_pickList = session.ChangePickList();
    if (!session.pickListNotice.isEmpty())
        warn(session.pickListNotice);
}

bool TStoreForm::CreateData()
{
    QString reason;
    if (session.CreateData(&reason))
        return true;
    if (!reason.isEmpty()) {
        warn(optionsNotSaved(state.DataPath, reason));
        return false;
    }
    // A table that could not be made: what exists is kept, the log says why.
    const QString shown = QDir::toNativeSeparators(state.DataPath);
    warn({QStringLiteral("تعذر إكمال مجلد البيانات %1. لم يُستبدل شيء؛ السبب في سجل الأخطاء.").arg(shown),
          QStringLiteral("The data directory %1 could not be completed. Nothing was replaced; the diagnostic log says "
                         "why.").arg(shown)});
    return false;
}

void TStoreForm::saveDPathOrSay()
{
    QString reason;
    if (!session.SaveDPath(&reason))
        warn(TextFile::notWritten(session.dpathFile(), reason));
}

bool TStoreForm::MkNewYearPrc()
{
    if (!QDir(state.DataPath).exists() || !Session::holdsSharedTables(state.DataPath)) {
        QString reason;
        bool full = false;
        if (!NewYear::makeFolder(state.DataPath, &reason, &full)) {
            warn(NewYear::folderNotCreated(state.DataPath, reason, full));
            return false;
        }
        const DbFileCheck shared = YearStore::checkShared(state.DataPath);
        if (shared.unusable()) {
            warn(YearStore::fileProblem(shared));
            return false;
        }
        if (!CreateData())
            return false;
        DataPathED->setText(state.DataPath);
        saveDPathOrSay();
    }
    session.db.setDataPath(state.DataPath);
    const int year = NewYear::yearToBuild(state.DataPath, state.OpenYear, state.clock.currentYear());
    // A year after an existing one starts from its closing figures; a first
    // year from nothing.
    const DbFileCheck previous = YearStore::checkYear(state.DataPath, year - 1);
    if (previous.unusable()) {
        // Never a first year in place of one that could not be read.
        warn(YearStore::fileProblem(previous));
        return false;
    }
    const bool fromPrevious = previous.ok();
    NewYearForm->begin();
    NewYearForm->show();
    showwait(6);
    const NewYear::BuildResult built =
        fromPrevious ? NewYear::buildFromPrevious(session.db, session.sql, session.creator, state, year,
                                                  [this] { showwait(8); })
                     : NewYear::buildFirstYear(session.db, session.sql, session.creator, year);
    showwait(8);
    if (!built.ok) {
        NewYearForm->failed(state.MyArabic, state.MyArabic ? built.error.arabic : built.error.english);
        // The window that says why is read and closed before the warning
        // comes: never one window over another that waits for an answer.
        if (readReport)
            readReport(*NewYearForm);
        warn(built.error);
        return false;
    }
    NewYearForm->finish(state.MyArabic);
    return true;
}

void TStoreForm::MkNewYearClick()
{
    const int year = NewYear::yearToBuild(state.DataPath, state.OpenYear, state.clock.currentYear());
    if (!askYesNo(QStringLiteral("السنة ") + QString::number(year) + QStringLiteral("غير موجودة   هل تريد بناءها؟ـ"),
                  QStringLiteral("Do you want to create The year ") + QString::number(year) + QStringLiteral("?  ")))
        return;
    if (!managerMode()) {
        warn({QStringLiteral("لن تستطيع بناء سنة جديدة دون إدخال كلمة السر"),
              QStringLiteral("You can not make new year without password")});
        return;
    }
    if (!MkNewYearPrc())
        return;   // the year open stays bound, the cause said
    if (readReport)
        readReport(*NewYearForm);
    // The new year is listed and opened.
    bindYearShown(year);
}

void TStoreForm::Button3Click()
{
    const QString file = QDir(state.ConfigDir).filePath(QStringLiteral("ee.txt"));
    QString reason;
    if (!TextFile::writeBytes(file, SqlErrorMemo->toPlainText().toUtf8(), &reason))
        warn(TextFile::notWritten(file, reason));
}

void TStoreForm::closeEvent(QCloseEvent *event)
{
    if (state.NoExitPrompt) {
        event->accept();
        return;
    }
    GoTab(TabPage::About);
    if (!askYesNo(QStringLiteral("هل أنت متأكد أنك تريد الخروج من البرنامج؟ــ"),
                  QStringLiteral("Are You Sure To EXIT program?"))) {
        GoTab(TabPage::About);
        event->ignore();
        return;
    }
    if (dm)
        ChkDb(-1);
    emptyWorkingTablesAtExit();
    QString error;
    if (!SaveOptions(&error)) {
        const Notice n = optionsNotSaved(state.DataPath, error);
        SqlErrorMemo->appendPlainText(n.english);
        if (!askYesNo(n.arabic + QStringLiteral(" هل تريد الخروج على أي حال؟ ستضيع التعديلات التي أجريت على الخيارات."),
                      n.english + QStringLiteral(" Exit anyway? The changes made to the options will be lost."))) {
            GoTab(TabPage::About);
            event->ignore();
            return;
        }
    }
    event->accept();
}
