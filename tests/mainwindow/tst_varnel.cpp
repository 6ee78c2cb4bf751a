/*
 * Exercises the main window through its actions, its named child widgets and the global message
 * routing. init loads the English table into a translator installed for the whole run, builds a
 * fresh window, registers it with setMainWindow and installs messageHandler, so qDebug and
 * qWarning in a test land in the window's log table or check browser. Dialogs are driven by
 * onNextModal and answerNextMessageBox callbacks, registered before the action that opens them.
 * cleanup restores the previous handler before the window is unregistered and deleted. hookMessage
 * can be chained in front of the routing handler, so a test can inspect the window while a message
 * is handled during an operation.
 */
#include <mainwindow/dlgabout.h>
#include <mainwindow/dlgemail.h>
#include <mainwindow/dlgsetting.h>
#include <mainwindow/logfile.h>
#include <mainwindow/sclcheck.h>
#include <mainwindow/scllog.h>
#include <mainwindow/startup.h>
#include <mainwindow/varnel.h>

#include "../support/processpremise.h"
#include "../support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

using TestSupport::answerNextMessageBox;
using TestSupport::onNextModal;

namespace {

// qFatal ends the run and names the action, so a renamed action shows as that name rather than as
// a null dereference in the test.
QAction *action(const Varnel &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// Same lookup for any QObject type, with the same fatal report when the name is not found.
template<typename T>
T *child(const QObject &parent, const char *name)
{
    auto *c = parent.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Once the document is marked modified, all three must be disabled, as changeLine and
// checkTemplateMarksModified check.
const char *const checkActions[] = {"actionCheckSchema", "actionCheckSemantic",
                                    "actionCheckTemplate"};

// Sees every message before the handler it replaced does.
std::function<void(const QString &)> s_messageHook;
// The handler that hookMessage replaced; it is called after the hook, so routing to the window
// still happens.
QtMessageHandler s_hookedHandler = nullptr;
void hookMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (s_messageHook)
        s_messageHook(text);
    if (s_hookedHandler)
        s_hookedHandler(type, context, text);
}

} // namespace

class tst_Varnel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initialState();
    void routing_data();
    void routing();
    void changeLine_data();
    void changeLine();
    void dockTogglesAndLogDockReappears();
    void userInputWaitsWhileMessagesAreRouted();
    void messageFromAnotherThreadIsShownByTheGuiThread();
    void checkSchemaShowsOnlyTheNotice();
    void checkSemanticReportsInCheckBrowser();
    void progressHasNoCancelButtonAfterLanguageChange_data();
    void progressHasNoCancelButtonAfterLanguageChange();
    void checkTemplateMarksModified();
    void unhandledTypeReportedAtOpenOnly();
    void settingAcceptedRetranslates();
    void settingCancelledChangesNothing();
    void qtTextsFollowLanguage();
    void feedbackOpensTheMailDialog();
    void aboutDialog_data();
    void aboutDialog();
    void updateStartsNothingWhileUpdaterRuns();

private:
    // Index 1 loads the English table and any other value the Chinese one, into the translator
    // that is already installed.
    void loadLanguage(int language);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Varnel> m_window;
    QTranslator m_translator;
    // Handler that was active before init's; cleanup puts it back.
    QtMessageHandler m_previous = nullptr;
};

void tst_Varnel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // Own settings file: test programs may run in parallel.
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_varnel"));
    // Installed once for the run; loadLanguage only changes which table it holds.
    QCoreApplication::installTranslator(&m_translator);
}

void tst_Varnel::init()
{
    QSettings().clear();
    // English by default, so tests can compare widget texts with English literals.
    loadLanguage(1);
    m_dir = std::make_unique<QTemporaryDir>();
    LogFile::setDirectory(m_dir->filePath(QStringLiteral("log")));
    m_window = std::make_unique<Varnel>();
    // Index 1 tells the window the translator holds the English table.
    m_window->setTranslator(&m_translator, 1);
    setMainWindow(m_window.get());
    m_previous = qInstallMessageHandler(messageHandler);
}

void tst_Varnel::cleanup()
{
    qInstallMessageHandler(m_previous);
    setMainWindow(nullptr);
    m_window.reset();
    LogFile::setDirectory(QString());
}

void tst_Varnel::loadLanguage(int language)
{
    QVERIFY(m_translator.load(language == 1 ? QStringLiteral(":/Translator/en")
                                            : QStringLiteral(":/Translator/zh")));
}

void tst_Varnel::initialState()
{
    Varnel &w = *m_window;
    // With no document open, the actions that need one start disabled and the rest start enabled.
    for (const char *name : {"actionSave", "actionClose", "actionImportICD", "actionCheckSchema",
                             "actionCheckSemantic", "actionCheckTemplate"})
        QVERIFY2(!action(w, name)->isEnabled(), name);
    for (const char *name : {"actionNew", "actionOpen", "actionSaveAs", "actionQuit", "actionSetting",
                             "actionFeedBack", "actionUpdate", "actionAbout"})
        QVERIFY2(action(w, name)->isEnabled(), name);
    QVERIFY(child<QDockWidget>(w, "logDockWidget")->isHidden());
    QCOMPARE(child<QDockWidget>(w, "logDockWidget")->windowTitle(), QStringLiteral("Log Browser"));
    QCOMPARE(action(w, "actionOpen")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    // The tree dock and the template dock share one tabbed area, with nothing else in it.
    QCOMPARE(w.tabifiedDockWidgets(child<QDockWidget>(w, "xmlTreeDockWidget")),
             QList<QDockWidget *>{child<QDockWidget>(w, "dataTemplateDockWidget")});
    auto *log = child<sclLog>(w, "logTableWidget");
    QCOMPARE(log->columnCount(), 3);
    QCOMPARE(log->horizontalHeaderItem(2)->text(), QStringLiteral("Message"));
    QCOMPARE(log->columnWidth(1), 200);
    QCOMPARE(child<QTextEdit>(w, "checkTextEdit")->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(child<QComboBox>(w, "xmlTreeComboBox")->lineEdit()->placeholderText(),
             QStringLiteral("Filter ied name or description"));
}

void tst_Varnel::routing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("check");
    // Any text containing one of the three check prefixes goes to the check browser, anywhere in
    // the text; the match is case-sensitive, so "[semantic check]" stays in the log.
    QTest::newRow("plain") << "Open file a.scd succeed." << false;
    QTest::newRow("semantic") << "[Semantic check]|--Warn : x." << true;
    QTest::newRow("schema") << "[Schema check]ReadOnly open file a failed." << true;
    QTest::newRow("prefix anywhere") << "see [DataTypeTemplates check] here" << true;
    QTest::newRow("case matters") << "[semantic check]x" << false;
}

void tst_Varnel::routing()
{
    QFETCH(QString, text);
    QFETCH(bool, check);
    Varnel &w = *m_window;
    auto *log = child<sclLog>(w, "logTableWidget");
    auto *checkBrowser = child<sclCheck>(w, "checkTextEdit");
    auto *tabs = child<QTabWidget>(w, "tabWidget");
    auto *dock = child<QDockWidget>(w, "logDockWidget");

    // noquote keeps QDebug from adding quotes, so the routed text equals the row's text exactly.
    qDebug().noquote() << text;
    QVERIFY(!dock->isHidden());
    // Tab 1 holds the check browser and tab 0 the log, and the dock title follows the tab.
    QCOMPARE(tabs->currentIndex(), check ? 1 : 0);
    QCOMPARE(dock->windowTitle(), check ? QStringLiteral("Check Browser") : QStringLiteral("Log Browser"));
    // Check lines add no row to the log table.
    QCOMPARE(log->rowCount(), check ? 0 : 1);
    // Check lines reach the browser in batches: look once the batch has been shown.
    QTRY_VERIFY(!checkBrowser->hasPending());
    QCOMPARE(checkBrowser->toPlainText().isEmpty(), !check);
    if (!check) {
        QCOMPARE(log->item(0, 0)->text(), QStringLiteral("Debug"));
        QCOMPARE(log->item(0, 2)->text(), text);
        // Icons are compared as 16 by 16 images, since QIcon has no equality of its own.
        QCOMPARE(log->item(0, 0)->icon().pixmap(16, 16).toImage(),
                 QIcon(QStringLiteral(":/Varnel/debug")).pixmap(16, 16).toImage());
    }

    // The next plain message switches back.
    qWarning("next");
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(dock->windowTitle(), QStringLiteral("Log Browser"));
    QCOMPARE(log->item(log->rowCount() - 1, 0)->text(), QStringLiteral("Warning"));
}

void tst_Varnel::changeLine_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<bool>("check");

    // "context" empty means the source is logged as written; otherwise it is translated first.
    // "marks" means Save becomes enabled and the checks disabled.
    QTest::newRow("editor line") << 1 << "" << "Modify record: name = IED->desc, Val from [a] to [b]."
                                 << true << false;
    QTest::newRow("template deletion") << 1 << "" << "Modify record: LNodeType = T1 deleted successfully."
                                       << true << false;
    // The Chinese form of the menu's change line still marks the document, although it lacks the
    // English marker text.
    QTest::newRow("menu line, Chinese") << 0 << "MenuLoader" << "Modify record: Cut %1 successfully."
                                        << true << false;
    QTest::newRow("menu line, English") << 1 << "MenuLoader" << "Modify record: Cut %1 successfully."
                                        << true << false;
    // The match is case-sensitive, so a lower-case marker changes nothing.
    QTest::newRow("lower case") << 1 << "" << "modify record: x" << false << false;
    QTest::newRow("other line") << 0 << "QObject" << "SCL Schema file load succeed." << false << false;
}

void tst_Varnel::changeLine()
{
    QFETCH(int, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(bool, marks);
    QFETCH(bool, check);
    loadLanguage(language);
    Varnel &w = *m_window;
    // Enabled by hand, since no document is open, so the test can see the mark disable them.
    for (const char *name : checkActions)
        action(w, name)->setEnabled(true); // as after an open

    QString text = source;
    if (!context.isEmpty()) {
        // A Latin-1 context and source, translated and then filled with "IED1" as the menu would
        // fill it.
        text = QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData())
                   .arg(QStringLiteral("IED1"));
        // In Chinese the English marker must be gone, so the mark can only come from matching the
        // translated marker.
        if (language == 0)
            QVERIFY2(!text.contains(QLatin1String("Modify record")), qPrintable(text));
    }
    qDebug().noquote() << text;

    QCOMPARE(action(w, "actionSave")->isEnabled(), marks);
    for (const char *name : checkActions)
        QCOMPARE(action(w, name)->isEnabled(), !marks);
    QCOMPARE(child<QTabWidget>(w, "tabWidget")->currentIndex(), check ? 1 : 0);
}

void tst_Varnel::dockTogglesAndLogDockReappears()
{
    Varnel &w = *m_window;
    // Shown first, because isVisible on a dock is false while its window is hidden.
    w.show();
    const QList<QPair<const char *, const char *>> pairs = {
        {"actionSCL_Browse", "xmlTreeDockWidget"},
        {"actionDataTypeTemplates_Browse", "dataTemplateDockWidget"},
        {"actionAttribute_Browse", "attributeDockWidget"},
        {"actionInstance_Browse", "instanceDockWidget"},
    };
    // Each toggle action flips its dock, and a second trigger restores the dock's first state.
    for (const auto &p : pairs) {
        auto *dock = child<QDockWidget>(w, p.second);
        const bool before = dock->isVisible();
        action(w, p.first)->trigger();
        QCOMPARE(dock->isVisible(), !before);
        action(w, p.first)->trigger();
        QCOMPARE(dock->isVisible(), before);
    }

    auto *logDock = child<QDockWidget>(w, "logDockWidget");
    qDebug("first");
    QVERIFY(logDock->isVisible());
    // After the log dock is hidden through its action, the next message of any kind shows it
    // again.
    action(w, "actionLog_Browse")->trigger();
    QVERIFY(!logDock->isVisible());
    qDebug("any message");
    QVERIFY(logDock->isVisible());
}

void tst_Varnel::userInputWaitsWhileMessagesAreRouted()
{
    // Routing repaints the window while an operation logs; a key or click that
    // arrives meanwhile must wait until the operation has returned.
    QLineEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    // Asynchronous delivery queues the key press in the window system interface instead of
    // handling it now.
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        edit.windowHandle(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    qDebug("logged while a key waits");
    qDebug("and again");
    // Still empty after two routed messages, so routing did not handle the queued input; QTRY then
    // spins the event loop until the key arrives.
    QCOMPARE(edit.text(), QString());
    QTRY_COMPARE(edit.text(), QStringLiteral("a"));
}

void tst_Varnel::messageFromAnotherThreadIsShownByTheGuiThread()
{
    auto *log = child<sclLog>(*m_window, "logTableWidget");
    // The worker logs a text containing double quotes; the row checked below holds the text
    // without them.
    std::unique_ptr<QThread> worker(QThread::create([] { qWarning("from a \"worker\""); }));
    worker->start();
    QVERIFY(worker->wait(5000));
    // Right after the worker ends there is no row yet: the message is only shown once the GUI
    // thread handles it.
    QCOMPARE(log->rowCount(), 0); // widgets are left to their own thread
    QTRY_COMPARE(log->rowCount(), 1);
    QCOMPARE(log->item(0, 2)->text(), QStringLiteral("from a worker"));
    QCOMPARE(log->item(0, 0)->text(), QStringLiteral("Warning"));
}

void tst_Varnel::checkSchemaShowsOnlyTheNotice()
{
    Varnel &w = *m_window;
    auto *checkBrowser = child<sclCheck>(w, "checkTextEdit");
    checkBrowser->setPlainText(QStringLiteral("old report"));
    // Registered before the trigger; the returned answer records whether a box appeared and its
    // text.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    // Enabled by hand, since without a document it starts disabled.
    action(w, "actionCheckSchema")->setEnabled(true);
    action(w, "actionCheckSchema")->trigger();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Subsequent versions will be open in this function."));
    // The old report is cleared and nothing is added, so the schema check only shows the notice.
    QVERIFY(checkBrowser->toPlainText().isEmpty());
}

void tst_Varnel::checkSemanticReportsInCheckBrowser()
{
    Varnel &w = *m_window;
    // checks.scd holds a repeated IED name and markup-like text, which the report below must show.
    QVERIFY(w.openFile(QStringLiteral(TESTDATA "/shell/checks.scd")));
    auto *log = child<sclLog>(w, "logTableWidget");
    const int rowsBefore = log->rowCount();
    action(w, "actionCheckSemantic")->trigger();

    const QString report = child<sclCheck>(w, "checkTextEdit")->toPlainText();
    // SkipEmptyParts drops blank lines, so the first and last entries are the start and end
    // banners.
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 3, qPrintable(report));
    QCOMPARE(lines.first(), QStringLiteral("================= SCL Semantic check start ================="));
    QCOMPARE(lines.last(), QStringLiteral("================= SCL Semantic check end ==================="));
    QVERIFY2(report.contains(QLatin1String("|--Warn : IED name = P1 repetition!")), qPrintable(report));
    // Document text shows as text, not markup.
    QVERIFY2(report.contains(QLatin1String("first <bay>")), qPrintable(report));
    QCOMPARE(child<QTabWidget>(w, "tabWidget")->currentIndex(), 1);
    // Exactly one new log row, the failure summary; the check's own lines went to the browser.
    QCOMPARE(log->rowCount(), rowsBefore + 1);
    QCOMPARE(log->item(rowsBefore, 2)->text(), QStringLiteral("SCL Semantic check failed!"));
    QCOMPARE(log->item(rowsBefore, 0)->text(), QStringLiteral("Warning"));
    // The progress dialog is hidden again once the check returns.
    QVERIFY(!w.progress()->isVisible());
    QVERIFY(!action(w, "actionSave")->isEnabled()); // the semantic check only reads
}

void tst_Varnel::progressHasNoCancelButtonAfterLanguageChange_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void tst_Varnel::progressHasNoCancelButtonAfterLanguageChange()
{
    QFETCH(int, language);
    Varnel &w = *m_window;
    QVERIFY(w.openFile(QStringLiteral(TESTDATA "/shell/checks.scd")));
    // As a translator switch does: the new table, and every widget told, the dialog too.
    loadLanguage(language);
    // Both the window and the progress dialog get the event directly, and posted events are
    // flushed so any retranslation has happened before the check runs.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&w, &change);
    QCoreApplication::sendEvent(w.progress(), &change);
    QCoreApplication::sendPostedEvents();

    // Looked at from within the check, while the dialog shows.
    bool shown = false;
    QStringList buttons;
    // Acts once, on the first "[Semantic check]" message seen while the dialog shows, and records
    // the texts of all buttons in the dialog at that moment.
    s_messageHook = [&](const QString &text) {
        if (!text.contains(QLatin1String("[Semantic check]")) || shown)
            return;
        shown = w.progress()->isVisible();
        const QList<QAbstractButton *> found = w.progress()->findChildren<QAbstractButton *>();
        for (const QAbstractButton *button : found)
            buttons << button->text();
    };
    // hookMessage runs in front of the routing handler, which it keeps calling.
    s_hookedHandler = qInstallMessageHandler(hookMessage);
    // Runs on every exit from this test, including a failed QVERIFY, so the hook never outlives
    // the test.
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(s_hookedHandler);
        s_messageHook = nullptr;
        s_hookedHandler = nullptr;
    });
    action(w, "actionCheckSemantic")->trigger();
    QVERIFY(shown);
    // No buttons at all, so no cancel button in either language.
    QCOMPARE(buttons, QStringList());
}

void tst_Varnel::checkTemplateMarksModified()
{
    Varnel &w = *m_window;
    QVERIFY(w.openFile(QStringLiteral(TESTDATA "/shell/checks.scd")));
    action(w, "actionCheckTemplate")->trigger();

    const QString report = child<sclCheck>(w, "checkTextEdit")->toPlainText();
    QVERIFY2(report.startsWith(QLatin1String("================= SCL DataTypeTemplates check start")),
             qPrintable(report));
    // The report names the type that the template check removes.
    QVERIFY(report.contains(QLatin1String("UNUSED_T")));
    QVERIFY(report.trimmed().endsWith(QLatin1String("check end ===================")));
    auto *log = child<sclLog>(w, "logTableWidget");
    QStringList logged;
    for (int r = 0; r < log->rowCount(); ++r)
        logged << log->item(r, 2)->text();
    // The log holds a "Modify record" line, which is what enables Save and disables all three
    // checks.
    QVERIFY2(logged.join(QLatin1Char('\n')).contains(QLatin1String("Modify record")), qPrintable(logged.join('\n')));
    QVERIFY(logged.contains(QStringLiteral("SCL DataTypeTemplates check failed!")));
    QVERIFY(action(w, "actionSave")->isEnabled());
    for (const char *name : checkActions)
        QVERIFY(!action(w, name)->isEnabled());
}

// A Private among the templates is reported when the document is opened; the
// checks rebuild the type index without reporting it again.
void tst_Varnel::unhandledTypeReportedAtOpenOnly()
{
    Varnel &w = *m_window;
    const QString unhandled = QStringLiteral("Warning: Unhandled type");
    auto *check = child<sclCheck>(w, "checkTextEdit");
    QVERIFY(w.openFile(QStringLiteral(TESTDATA "/shell/private.scd")));
    // Lines reach the browser in batches, so QTRY waits; the open reports the Private type exactly
    // once.
    QTRY_COMPARE(check->toPlainText().count(unhandled), 1);

    for (int run = 0; run < 2; ++run) {
        action(w, "actionCheckTemplate")->trigger();
        const QStringList lines = check->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Six lines: the start banner, four "Check " lines and the end banner, with no
        // unhandled-type warning, on both runs.
        QCOMPARE(lines.size(), 6);
        QVERIFY2(lines.first().contains(QLatin1String("check start")), qPrintable(lines.first()));
        for (int i = 1; i <= 4; ++i)
            QVERIFY2(lines.at(i).startsWith(QLatin1String("Check ")), qPrintable(lines.at(i)));
        QVERIFY2(lines.last().contains(QLatin1String("check end")), qPrintable(lines.last()));
        // Still enabled, since a run that removes nothing adds no change line and so does not mark
        // the document.
        QVERIFY(action(w, "actionCheckTemplate")->isEnabled()); // nothing removed, nothing changed
    }
    action(w, "actionCheckSemantic")->trigger();
    // The semantic check does not report the type either.
    QVERIFY2(!check->toPlainText().contains(unhandled), qPrintable(check->toPlainText()));
}

void tst_Varnel::settingAcceptedRetranslates()
{
    loadLanguage(1);
    // Index 1 matches the English table just loaded, and the dialog preselects the index the
    // window holds.
    m_window->setTranslator(&m_translator, 1);
    Varnel &w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Varnel"));

    bool seen = false;
    // The callback runs while the dialog is modal, and clicking OK there returns control to
    // trigger.
    onNextModal<DlgSetting>([&](DlgSetting *d) {
        seen = true;
        auto *combo = child<QComboBox>(*d, "LanguageComboBox");
        QCOMPARE(combo->currentIndex(), 1); // the current language is preselected
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(0);
        child<QPushButton>(*d, "okBtn")->click();
    });
    action(w, "actionSetting")->trigger();
    QVERIFY(seen);
    QCOMPARE(w.languageIndex(), 0);
    QCOMPARE(QSettings().value(QStringLiteral("language")).toInt(), 0);
    // The title is translated in the "VarnelClass" context, so after switching to Chinese it must
    // differ from the English text.
    const QString chinese = QCoreApplication::translate("VarnelClass", "Varnel");
    QVERIFY(chinese != QLatin1String("Varnel"));
    QCOMPARE(w.windowTitle(), chinese);
    QCOMPARE(action(w, "actionOpen")->text(), QCoreApplication::translate("VarnelClass", "Open(&O)..."));
    QVERIFY(action(w, "actionOpen")->text() != QLatin1String("Open(&O)..."));
    // Texts set outside the form keep their language until they are set anew.
    QCOMPARE(child<QComboBox>(w, "xmlTreeComboBox")->lineEdit()->placeholderText(),
             QStringLiteral("Filter ied name or description"));

    // The same language again: reloaded and stored again.
    QSettings().remove(QStringLiteral("language"));
    // OK without changing anything must still write the setting that was just removed.
    onNextModal<DlgSetting>([](DlgSetting *d) { child<QPushButton>(*d, "okBtn")->click(); });
    action(w, "actionSetting")->trigger();
    QCOMPARE(QSettings().value(QStringLiteral("language")).toInt(), 0);
    QCOMPARE(w.windowTitle(), chinese);
}

// Qt's own texts (standard buttons, file dialogs) switch with the editor's.
void tst_Varnel::qtTextsFollowLanguage()
{
    // Picks a language in the settings dialog and accepts it.
    auto choose = [this](int language) {
        onNextModal<DlgSetting>([language](DlgSetting *d) {
            child<QComboBox>(*d, "LanguageComboBox")->setCurrentIndex(language);
            child<QPushButton>(*d, "okBtn")->click();
        });
        action(*m_window, "actionSetting")->trigger();
    };
    // The standard Ok button text comes from Qt's own translations, not from the editor's table.
    auto okText = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Message"), QStringLiteral("?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Ok)->text();
    };
    choose(0);
    QCOMPARE(m_window->languageIndex(), 0);
    // Both texts are Chinese forms taken from Qt's own tables, so choosing Chinese loads those
    // tables as well.
    QCOMPARE(okText(), QStringLiteral("确定"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("文件名称(&N)："));
    choose(1);
    QCOMPARE(m_window->languageIndex(), 1);
    // Choosing English again restores Qt's English texts.
    QCOMPARE(okText(), QStringLiteral("OK"));
}

void tst_Varnel::settingCancelledChangesNothing()
{
    Varnel &w = *m_window;
    // English is stored; a cancelled dialog must leave it, the translator and the title unchanged.
    QSettings().setValue(QStringLiteral("language"), 1);
    onNextModal<DlgSetting>([](DlgSetting *d) {
        child<QComboBox>(*d, "LanguageComboBox")->setCurrentIndex(0);
        child<QPushButton>(*d, "cancelBtn")->click();
    });
    action(w, "actionSetting")->trigger();
    QCOMPARE(w.languageIndex(), 1);
    QCOMPARE(QSettings().value(QStringLiteral("language")).toInt(), 1);
    QCOMPARE(QCoreApplication::translate("VarnelClass", "Varnel"), QStringLiteral("Varnel"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Varnel"));
}

void tst_Varnel::feedbackOpensTheMailDialog()
{
    bool seen = false;
    onNextModal<DlgEmail>([&](DlgEmail *d) {
        // The dialog's parent must be the main window; reject then closes it without sending
        // anything.
        seen = d->parentWidget() == m_window.get();
        d->reject();
    });
    action(*m_window, "actionFeedBack")->trigger();
    QVERIFY(seen);
}

void tst_Varnel::aboutDialog_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("Chinese") << 0;
    QTest::newRow("English") << 1;
}

void tst_Varnel::aboutDialog()
{
    QFETCH(int, language);
    loadLanguage(language);
    DlgAbout about;
    // The version is a fixed text and does not change with the language.
    QCOMPARE(child<QLabel>(about, "versionLabel")->text(), QStringLiteral("1.0.2"));
    const QString caption = child<QLabel>(about, "versionCaption")->text();
    // The caption is English only with the English table.
    QCOMPARE(caption == QLatin1String("Version:"), language == 1);

    const QString history = child<QTextBrowser>(about, "textBrowser")->toPlainText();
    QCOMPARE(history, DlgAbout::versionHistory());
    // The history has no trailing newline, has three blocks separated by blank lines with 3, 5 and
    // 6 lines, and indents every line with a space.
    QVERIFY(!history.endsWith(QLatin1Char('\n')));
    const QStringList blocks = history.split(QStringLiteral("\n\n"));
    QCOMPARE(blocks.size(), 3);
    const QList<int> lineCounts = {3, 5, 6};
    for (int b = 0; b < 3; ++b) {
        const QStringList lines = blocks.at(b).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), lineCounts.at(b));
        for (const QString &line : lines)
            QVERIFY2(line.startsWith(QLatin1Char(' ')), qPrintable(line));
    }
    if (language == 1)
        QVERIFY(blocks.at(1).contains(QLatin1String("'<' and '>', '\"', '&'")));

    bool seen = false;
    onNextModal<DlgAbout>([&](DlgAbout *d) {
        seen = true;
        child<QPushButton>(*d, "okButton")->click();
    });
    action(*m_window, "actionAbout")->trigger();
    QVERIFY(seen);
}

void tst_Varnel::updateStartsNothingWhileUpdaterRuns()
{
    // An updater running elsewhere on the machine would be found, and nothing said.
    VARNEL_SKIP_IF_RUNNING(QStringLiteral("Update.exe"));
    // No updater in the test's folder: the start is refused with a warning.
    // An Update.exe that another run starts and ends while the action looks is found
    // and leaves no trace: each attempt checks the premise again, before and after.
    TestSupport::MessageCapture capture;
    // The warning names an Update.exe in the application's own folder, where the test run has
    // none.
    const QString warning = QCoreApplication::applicationDirPath() + QStringLiteral("/Update.exe");
    bool warned = false;
    // Up to five attempts; one that another run's updater disturbed is repeated.
    for (int attempt = 0; attempt < 5 && !warned; ++attempt) {
        // Checked again before and after each attempt, so a run that overlaps another updater is
        // skipped rather than failed.
        VARNEL_SKIP_IF_RUNNING(QStringLiteral("Update.exe"));
        capture.clear();
        action(*m_window, "actionUpdate")->trigger();
        warned = capture.contains(warning);
    }
    VARNEL_SKIP_IF_RUNNING(QStringLiteral("Update.exe"));
    QVERIFY2(warned, qPrintable(capture.texts().join('\n')));

    // A running process named Update.exe: nothing is tried, nothing is said.
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("Update.exe"));
    // A copy of /bin/sleep named Update.exe gives a running process with that name for 30 seconds.
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), fake));
    QProcess running;
    running.start(fake, {QStringLiteral("30")});
    QVERIFY(running.waitForStarted());
    capture.clear();
    // Triggered while the fake runs: no message may be logged.
    action(*m_window, "actionUpdate")->trigger();
    running.kill();
    running.waitForFinished();
    QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join('\n')));
}

QTEST_MAIN(tst_Varnel)
#include "tst_varnel.moc"
