/*
 * Starts one virtual X server and one window manager for the whole suite. For each data row it
 * copies the built editor into a temporary folder with settings of its own, launches it, and
 * drives it with real key events through xdotool. Progress is judged only from outside the
 * process: by window titles found with xdotool search and by the lines the editor writes to its
 * log files. The display number found in initTestCase is passed through DISPLAY to every xdotool
 * call and to the editor, so it must run before everything else. init makes the folder that
 * startEditor and logLines use, and cleanup stops the editor before that folder is removed.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The editor program under a real X server with a window manager, driven by the
// real keyboard (XTest, through xdotool): after every road that shows the modal
// progress dialog, the main window still takes its shortcuts.
class tst_Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void shortcutsAfterProgress_data();
    void shortcutsAfterProgress();

private:
    // Runs xdotool once against the test display and waits up to WaitMs for it. It returns false
    // on a timeout, a crash or a non-zero exit. Standard output is copied into out only when the
    // process finished in time.
    bool xdotool(const QStringList &args, QByteArray *out = nullptr) const;
    // Sends a chord such as "alt+f" as real X key events. --clearmodifiers lifts any modifiers
    // still held, so the chord arrives exactly as written. A failing xdotool marks the test failed
    // from inside this helper.
    void key(const QString &keys) const;
    // Types path into the file dialog's name box and accepts it.
    void typeIntoDialog(const QString &path) const;
    // Both a failed search and an empty list of window ids count as not shown.
    bool windowShown(const QString &name) const;
    // Polls every 50 ms until the visibility equals shown, so it serves both to wait for a dialog
    // to appear and to wait for it to go. It returns false after WaitMs.
    bool waitForWindow(const QString &name, bool shown) const;
    // Lines of the editor's hourly log files that contain text.
    int logLines(const QString &text) const;
    // Uses "at least" so callers can pass a running total. For example, in round three of the
    // recent-list road the same tiny file has been opened three times, so count is 3.
    bool waitForLogLines(const QString &text, int count) const;
    void startEditor(const QStringList &recentFiles);

    // The Xvfb process; -displayfd 1 makes it print its display number on standard output.
    QProcess m_server;
    // Gives windows focus and activation the way a desktop would; it runs for the whole suite.
    QProcess m_windowManager;
    QString m_display; // ":n", picked by the X server itself
    // Made fresh for each test function. It holds the editor copy, its config folder, its log
    // folder and the row's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Null until startEditor runs; cleanup stops it and resets it.
    std::unique_ptr<QProcess> m_editor;
};

namespace {

constexpr int WaitMs = 15000; // the sanitizer build starts and works slowly
// These are anchored patterns for xdotool search --name. They match only a title that is exactly
// this, not one that merely contains it.
const QString openDialog = QStringLiteral("^Open File$");
const QString saveDialog = QStringLiteral("^Save File$");

// How a row reaches the progress dialog. OpenDialog and RecentList open a file; SaveAs and
// SemanticCheck open through the Open dialog and then run their command.
enum class Road { OpenDialog, RecentList, SaveAs, SemanticCheck };

// Asks first with terminate and waits up to 10 s, then kills and waits up to 5 s more. It returns
// true once the process has ended, including when it was never running.
bool stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.terminate();
    if (process.waitForFinished(10000))
        return true;
    process.kill();
    return process.waitForFinished(5000);
}

} // namespace

// Lets addColumn and QFETCH carry Road values.
Q_DECLARE_METATYPE(Road)

void tst_Keyboard::initTestCase()
{
    // A missing tool skips the whole suite instead of failing it.
    for (const char *program : {"Xvfb", "openbox", "xdotool"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed: no X session to test the "
                                            "keyboard in (scripts/setup-deps.sh installs it)")
                                 .arg(QLatin1String(program))));
    }
    // The server takes the first free display and names it: another copy of the
    // suite may hold one already.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // Waits for the line with the display number. The loop stops early if Xvfb exits, and gives up
    // after WaitMs.
    QElapsedTimer clock;
    clock.start();
    while (!m_server.canReadLine() && m_server.state() != QProcess::NotRunning
           && !clock.hasExpired(WaitMs))
        m_server.waitForReadyRead(100);
    // readLine gives an empty array when no line came, so a server that exited or stayed silent
    // ends in the skip below.
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty()) {
        const QByteArray reason = m_server.readAllStandardError().trimmed();
        stop(m_server);
        QSKIP(qPrintable(QStringLiteral("no X server could be started: %1")
                             .arg(QString::fromLocal8Bit(reason))));
    }
    // For example, a line "99" gives ":99".
    m_display = QLatin1Char(':') + QString::fromLatin1(number);

    // openbox finds the test display through its environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start(QStringLiteral("openbox"), QStringList());
    QVERIFY2(m_windowManager.waitForStarted(), "openbox did not start");
    // Ready once it announces its desktops.
    clock.restart();
    while (!xdotool({QStringLiteral("get_num_desktops")}) && !clock.hasExpired(WaitMs))
        QTest::qWait(50);
    // Repeats the check after the loop, so that a timeout fails with a message.
    QVERIFY2(xdotool({QStringLiteral("get_num_desktops")}), "openbox never managed the display");
}

void tst_Keyboard::cleanupTestCase()
{
    // Stopped in the reverse order of starting.
    stop(m_windowManager);
    stop(m_server);
}

void tst_Keyboard::init()
{
    // A new folder per test function gives each row its own editor copy, settings and log files.
    // Log counts from one row therefore never carry into the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_Keyboard::cleanup()
{
    // The editor must end before m_dir is reset, because the folder holds its executable and its
    // logs.
    if (m_editor && !stop(*m_editor))
        qWarning("the editor did not end");
    m_editor.reset();
    m_dir.reset();
}

bool tst_Keyboard::xdotool(const QStringList &args, QByteArray *out) const
{
    QProcess process;
    // DISPLAY points xdotool at the test server and not at whatever display the runner itself has.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(WaitMs))
        return false;
    if (out)
        *out = process.readAllStandardOutput();
    // A crash counts as failure even when the exit code reads zero.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void tst_Keyboard::key(const QString &keys) const
{
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}));
}

void tst_Keyboard::typeIntoDialog(const QString &path) const
{
    // Types the characters 10 ms apart; Return then accepts the dialog.
    QVERIFY(xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), path}));
    key(QStringLiteral("Return"));
}

bool tst_Keyboard::windowShown(const QString &name) const
{
    QByteArray found;
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), name},
                   &found)
           && !found.trimmed().isEmpty();
}

bool tst_Keyboard::waitForWindow(const QString &name, bool shown) const
{
    QElapsedTimer clock;
    clock.start();
    while (windowShown(name) != shown) {
        if (clock.hasExpired(WaitMs))
            return false;
        QTest::qWait(50);
    }
    return true;
}

int tst_Keyboard::logLines(const QString &text) const
{
    int count = 0;
    // The log folder sits next to the editor copy. entryList gives nothing while the folder does
    // not exist yet, so the count is 0.
    const QDir logs(m_dir->filePath(QStringLiteral("log")));
    const QStringList files = logs.entryList(QDir::Files);
    for (const QString &name : files) {
        QFile file(logs.filePath(name));
        // An unreadable file is skipped, not treated as a failure.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Counts lines, not occurrences: a line that holds text twice adds 1, since the bool from
        // contains adds as 0 or 1.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines)
            count += QString::fromLocal8Bit(line).contains(text);
    }
    return count;
}

bool tst_Keyboard::waitForLogLines(const QString &text, int count) const
{
    QElapsedTimer clock;
    clock.start();
    while (logLines(text) < count) {
        if (clock.hasExpired(WaitMs))
            return false;
        QTest::qWait(50);
    }
    return true;
}

void tst_Keyboard::startEditor(const QStringList &recentFiles)
{
    // A copy in a folder of its own: its log folder and settings stay there.
    const QString exe = m_dir->filePath(QStringLiteral("Varnel.exe"));
    // VARNEL_EXE names the built program.
    QVERIFY(QFile::copy(QStringLiteral(VARNEL_EXE), exe));
    const QString config = m_dir->filePath(QStringLiteral("config"));
    {
        // Under XDG_CONFIG_HOME, which is set to config below, this is where QSettings looks for
        // the editor's INI file. The block ends before the editor starts, so the destructor writes
        // the values to disk first.
        QSettings settings(config + QStringLiteral("/Morwick/Varnel.conf"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("language"), 1); // English titles to look for
        // These are the entries the recent-file menu lists; the RecentList road picks them with
        // Alt+F and 1.
        settings.setValue(QStringLiteral("recentFileList"), recentFiles);
    }

    m_editor = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Forces the X11 platform plugin, so the editor's windows exist on the Xvfb display where
    // xdotool can reach them.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    m_editor->setProcessEnvironment(env);
    // The editor's standard error shows in the test output.
    m_editor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_editor->start(exe, QStringList());
    QVERIFY(m_editor->waitForStarted());

    // Up once its main window, past the splash, holds the X keyboard focus.
    const QString pid = QString::number(m_editor->processId());
    QElapsedTimer clock;
    clock.start();
    QByteArray window;
    QByteArray focused;
    // Start-up and splash get twice WaitMs. The loop ends early if the editor exits, which leads
    // to the QFAIL below.
    while (!clock.hasExpired(2 * WaitMs) && m_editor->state() == QProcess::Running) {
        // --all makes xdotool require both the pid and the name to match the same window.
        xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--pid"), pid, QStringLiteral("--name"),
                 QStringLiteral("^Varnel$")},
                &window);
        xdotool({QStringLiteral("getwindowfocus")}, &focused);
        // Both outputs are window ids as decimal text. A search that returned several ids gives
        // multi-line text that cannot equal the single focused id, so the loop keeps waiting.
        if (!window.trimmed().isEmpty() && window.trimmed() == focused.trimmed())
            return;
        QTest::qWait(100);
    }
    QFAIL("the editor's main window never took the keyboard focus");
}

void tst_Keyboard::shortcutsAfterProgress_data()
{
    QTest::addColumn<Road>("road");
    QTest::addColumn<QByteArray>("content"); // of the file the road opens
    QTest::addColumn<bool>("opens");

    // A minimal valid SCL document: it opens.
    const QByteArray tiny = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\">"
                            "<Header id=\"tiny\"/></SCL>\n";
    // Two contents that fail to open: text that is not XML at all, and XML cut off before its
    // closing tags.
    const QByteArray notXml = "this is no XML\n";
    const QByteArray malformed = "<?xml version=\"1.0\"?>\n<SCL><Header id=\"cut\">\n";
    QTest::newRow("non-XML file, Open dialog") << Road::OpenDialog << notXml << false;
    QTest::newRow("malformed file, Open dialog") << Road::OpenDialog << malformed << false;
    QTest::newRow("tiny file, Open dialog") << Road::OpenDialog << tiny << true;
    QTest::newRow("non-XML file, recent list") << Road::RecentList << notXml << false;
    QTest::newRow("malformed file, recent list") << Road::RecentList << malformed << false;
    QTest::newRow("tiny file, recent list") << Road::RecentList << tiny << true;
    // Save As and the semantic check need a document that opens, so both use tiny.
    QTest::newRow("save as") << Road::SaveAs << tiny << true;
    QTest::newRow("semantic check") << Road::SemanticCheck << tiny << true;
}

// Each road runs a few times, since whether the dialog is gone before the window
// manager activates it is a matter of timing. After a failed open Ctrl+O must
// bring the Open dialog; with a document open Alt+F, C must close it.
void tst_Keyboard::shortcutsAfterProgress()
{
    QFETCH(Road, road);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    constexpr int rounds = 4;

    // A failed recent entry leaves the list: each round has a file of its own.
    QStringList files;
    // Writes file0.scd to file3.scd with the row's content; their paths also seed the recent list.
    for (int i = 0; i < rounds; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("file%1.scd").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        files << path;
    }
    startEditor(files);

    for (int i = 0; i < rounds; ++i) {
        // A prefix for failure messages, e.g. "round 2: ".
        const QString step = QStringLiteral("round %1: ").arg(i + 1);
        // The path opened and how often so far: a tiny recent entry is opened from
        // the list and stays first; a failed one leaves it, so the next is first.
        QString opened = files.at(i);
        int times = 1;
        // Example: for a tiny file on the recent road, round 3 opens files[0] for the third time,
        // so times is 3. For a failing file, round 3 opens files[2] once, since files[0] and
        // files[1] have already left the list.
        if (road == Road::RecentList) {
            if (opens) {
                opened = files.first();
                times = i + 1;
            }
            // Alt+F opens the File menu, and 1 picks its first recent entry.
            key(QStringLiteral("alt+f"));
            key(QStringLiteral("1"));
        } else {
            key(QStringLiteral("ctrl+o"));
            QVERIFY2(waitForWindow(openDialog, true), qPrintable(step + "no Open dialog"));
            typeIntoDialog(opened);
            // The file dialog must be gone before the log is read, so that the progress dialog is
            // what follows it.
            QVERIFY2(waitForWindow(openDialog, false), qPrintable(step + "the Open dialog stayed"));
        }
        // The log line written for the outcome; the wait below needs times of them.
        const QString result = opens ? QStringLiteral("Open file %1 succeed.").arg(opened)
                                     : QStringLiteral("Open file %1 failed.").arg(opened);
        QVERIFY2(waitForLogLines(result, times), qPrintable(step + "no line " + result));

        if (road == Road::SaveAs) {
            // Alt+F, A is Save As from the File menu.
            key(QStringLiteral("alt+f"));
            key(QStringLiteral("a"));
            QVERIFY2(waitForWindow(saveDialog, true), qPrintable(step + "no Save dialog"));
            // From here on, opened is the saved path, so the close check below looks for this
            // name.
            opened = m_dir->filePath(QStringLiteral("saved%1.scd").arg(i));
            typeIntoDialog(opened);
            // Each round saves under a new name, so one matching line is enough.
            QVERIFY2(waitForLogLines(QStringLiteral("Save file %1 succeed.").arg(opened), 1),
                     qPrintable(step + "not saved"));
        } else if (road == Road::SemanticCheck) {
            // Tool menu: Import ICD, then CheckSchema, then CheckSemantic.
            key(QStringLiteral("alt+t"));
            key(QStringLiteral("Down"));
            key(QStringLiteral("Down"));
            key(QStringLiteral("Return"));
            // Each check adds one end line, so after round n there must be n.
            QVERIFY2(waitForLogLines(QStringLiteral("SCL Semantic check end"), i + 1),
                     qPrintable(step + "the check did not run"));
        }

        // The shortcut that the window must take now.
        if (opens) {
            // Alt+F, C is Close. Its log line counts up like the open line: for example, the tiny
            // recent entry is closed for the third time in round three.
            key(QStringLiteral("alt+f"));
            key(QStringLiteral("c"));
            QVERIFY2(waitForLogLines(QStringLiteral("Close file %1 succeed.").arg(opened), times),
                     qPrintable(step + "Alt+F, C closed nothing: the window takes no keyboard"));
        } else {
            // Escape dismisses the Open dialog again, so the next round starts from the main
            // window.
            key(QStringLiteral("ctrl+o"));
            QVERIFY2(waitForWindow(openDialog, true),
                     qPrintable(step
                                + "Ctrl+O brought no Open dialog: the window takes no keyboard"));
            key(QStringLiteral("Escape"));
            QVERIFY2(waitForWindow(openDialog, false), qPrintable(step + "the Open dialog stayed"));
        }
    }
}

// The test process shows no widgets of its own; everything on screen belongs to the separate
// editor process.
QTEST_GUILESS_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
