// Start-up, data directory, years and exit of the main window.
#include "app/gui/TStoreForm.h"

#include "app/AppPaths.h"
#include "app/Pictures.h"
#include "app/gui/OptionsTab.h"
#include "app/gui/StartPage.h"
#include "data/DataModule.h"
#include "app/gui/TNewYearForm.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/TextFile.h"
#include "data/YearStore.h"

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
    GoTab(AboutTab);
    QestoChk->setChecked(false);
    state.Options.QestoChk = false;
    state.OpenYear = state.clock.currentYear();
    LoadOptions();
    if (optionsTab)
        optionsTab->showOptions();

    // Pictures: a missing logo gets a placeholder; nothing here may stop the start.
    Pictures::ensureProgramPictures(state.ExeDir, state.ConfigDir, state.Options.LogoFile);

    statusPanels[2]->setText(state.clock.today().toString(QStringLiteral("dd/MM/yyyy")));
    startPage->showStartPage(state.ExeDir);

    if (!QDir(state.DataPath).exists())
        CreateData();
    if (!YearStore::yearExists(state.DataPath, state.OpenYear)) {
        // First start, or the open year's folder was removed: build the year
        // and start again on it.
        MkNewYearPrc();
        startPage->Label77->setVisible(true);
        state.NoExitPrompt = true;
        confirmYes(QStringLiteral("لقد تم بناء قاعدة بيانات جديدة ويجب إعادة تشغيل البرنامج"),
                   QStringLiteral("I create New Database Program must restart"));
        restart();
    }
    if (startupFinished)
        startupFinished();
}

void TStoreForm::LoadOptions()
{
    Label100->setText(QStringLiteral("0"));
    FindYears();
    const QString stored = session.readDPath();
    if (!stored.isEmpty()) {
        state.DataPath = stored;
    } else {
        state.DataPath = AppPaths::defaultDataPath(state.ExeDir);
        session.SaveDPath();
    }
    DataPathLB->setText(state.DataPath);
    // The options are read before the binding, so that the continuation
    // numbers already see the first-number options of this data directory.
    if (QDir(state.DataPath).exists()) {
        loadOptionsFiles(state, state.DataPath);
        if (dm)
            dm->applyAmountFormat(state.AmountFormat);
        SetMyArabic(state.MyArabic);
    }
    if (Session::holdsSharedTables(state.DataPath)) {
        if (DataPathED->text() == state.DataPath)
            DataPathEDChange();
        else
            DataPathED->setText(state.DataPath);
    }
}

void TStoreForm::SaveOptions()
{
    session.SaveDPath();
    if (QDir(state.DataPath).exists())
        saveOptionsFiles(state, state.DataPath);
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
        GoTab(AboutTab);
    state.KeepCurrentTab = false;
    if (dm)
        ChkDb(-1);   // every table closed before the files change
    session.ChangeDataDir();
    m_pickList = session.itemCodes;   // rebuilt by the binding
    {
        QSignalBlocker block(YearED);
        YearED->setText(QString::number(state.OpenYear));
    }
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
    if (YearED->text() != QString::number(state.OpenYear)) {
        QSignalBlocker block(YearED);
        YearED->setText(QString::number(state.OpenYear));
    }
    QSignalBlocker block(YearSp);
    YearSp->clear();
    for (int y = state.FirstDataYear; y <= state.LastDataYear; ++y)
        YearSp->addItem(QString::number(y));
    const int i = YearSp->findText(YearED->text());
    if (i >= 0)
        YearSp->setCurrentIndex(i);
}

void TStoreForm::YearSpChange()
{
    if (YearSp->count() == 0) {
        if (askYesNo(QStringLiteral("لا توجد لديك قاعدة بيانات في") + state.ExeDir + QStringLiteral("يجب بناءها"),
                     QStringLiteral("You do not have Database in ") + state.ExeDir + QStringLiteral("You must create it"))) {
            state.DataPath = state.ExeDir + QStringLiteral("Data/");
            CreateData();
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

void TStoreForm::SaveYearChanged()
{
    if (YearED->text().isEmpty())
        return;
    YearStore::ChangeMarks marks;
    marks.yearChanged = state.YearChanged;
    marks.monthChanged = state.MonthChanged;
    YearStore::saveChangeMarks(state.DataPath + YearSp->currentText(), marks);
}

void TStoreForm::ChangePickList() { m_pickList = session.ChangePickList(); }

void TStoreForm::CreateData() { session.CreateData(); }

bool TStoreForm::MkNewYearPrc()
{
    if (!QDir(state.DataPath).exists() || !Session::holdsSharedTables(state.DataPath)) {
        CreateData();
        DataPathED->setText(state.DataPath);
        session.SaveDPath();
    }
    session.db.setDataPath(state.DataPath);
    const int year = NewYear::yearToBuild(state.DataPath, state.OpenYear, state.clock.currentYear());
    NewYearForm->begin();
    NewYearForm->show();
    showwait(6);
    QString error;
    const bool built = NewYear::buildFirstYear(session.db, session.sql, session.creator, year, &error);
    showwait(8);
    if (!built)
        SqlErrorMemo->appendPlainText(error);
    NewYearForm->finish(state.MyArabic);
    return built;
}

void TStoreForm::Button3Click()
{
    QFile f(QDir(state.ConfigDir).filePath(QStringLiteral("ee.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(SqlErrorMemo->toPlainText().toUtf8());
}

void TStoreForm::closeEvent(QCloseEvent *event)
{
    if (state.NoExitPrompt) {
        event->accept();
        return;
    }
    GoTab(AboutTab);
    if (!askYesNo(QStringLiteral("هل أنت متأكد أنك تريد الخروج من البرنامج؟ــ"),
                  QStringLiteral("Are You Sure To EXIT program?"))) {
        GoTab(AboutTab);
        event->ignore();
        return;
    }
    if (dm)
        ChkDb(-1);
    emptyWorkingTablesAtExit();
    SaveOptions();
    event->accept();
}
