/*
 * Tests two log views that share one hourly log file: a table of rows (sclLog) and a check-report
 * text browser (sclCheck). Each test gets a fresh temporary folder and a fixed clock that init
 * hands to LogFile, so file names and timestamps are predictable. A test can move m_now to cross
 * an hour. The file side checks CRLF line text and file rotation. The view side checks table rows,
 * colours and clearing, and how report lines are styled and scrolled. Browser output shows up only
 * after events run, so those checks use QTRY or showPending.
 */
#include <mainwindow/logfile.h>
#include <mainwindow/sclcheck.h>
#include <mainwindow/scllog.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <time.h>

// QtMsgType must be a registered metatype before it can serve as a column in addColumn and QFETCH.
Q_DECLARE_METATYPE(QtMsgType)

namespace {

// This is 125 ms before the hour, so newRow can step 250 ms into the next hour's file.
const QDateTime t0(QDate(2026, 3, 9), QTime(7, 59, 59, 875));

// Returns the file's lines split on CRLF. A file that cannot be opened gives an empty list, so
// size checks fail instead of crashing.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLocal8Bit(file.readAll());
    QStringList lines = all.split(QStringLiteral("\r\n"));
    // The CRLF ending the last line leaves an empty final element, which is dropped here.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Only the file and line vary between tests. A null file stands for a message with no location.
QMessageLogContext at(const char *file, int line)
{
    return QMessageLogContext(file, line, "function", "default");
}

} // namespace

// Each private slot is one test case. The _data slots feed rows to the slot of the same name.
class tst_sclLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void newHourOpensNewFile();
    void removedFileIsMadeAgain();
    void clockFollowsTheZone_data();
    void clockFollowsTheZone();
    void bothBrowsersShareTheHourFile();
    void rowShowsLevelTimeAndText_data();
    void rowShowsLevelTimeAndText();
    void tableClearsAfterMaxRows();
    void unwritableFolderStillShows();
    void messageLoggedInsideWriteDoesNotDeadlock();

    void checkLineFormatting_data();
    void checkLineFormatting();
    void checkReportBurstEndsInView();
    void clearedReportDropsQueuedLines();

private:
    // This is remade in every init, and replacing it deletes the previous test's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The injected clock returns this value, so changing it moves the logger's time.
    QDateTime m_now;
};

// LogFile is given its folder and clock before any view is built, so every line in a test lands
// under m_dir at m_now.
void tst_sclLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    LogFile::setDirectory(m_dir->filePath(QStringLiteral("log")));
    m_now = t0;
    LogFile::setClock([this] { return m_now; });
}

void tst_sclLog::cleanup()
{
    // Removing the clock drops the lambda that captures this. Later code then falls back to the
    // real clock and the default folder.
    LogFile::setClock(nullptr);
    LogFile::setDirectory(QString());
}

void tst_sclLog::lineFormat_data()
{
    QTest::addColumn<QtMsgType>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // The line has four fields separated by " | ": the timestamp with milliseconds after a space,
    // the level padded to eight characters, file:line, and the text.
    QTest::newRow("debug") << QtDebugMsg << QByteArray("varnel.cpp") << 42
                           << QStringLiteral("Open file a.scd succeed.")
                           << QStringLiteral("2026-03-09 07:59:59 875 | Debug    | varnel.cpp:42 | Open file a.scd succeed.");
    // Every double quote is removed. Here name "IED1" "" becomes "name IED1 ", keeping the
    // trailing space.
    QTest::newRow("quotes removed") << QtWarningMsg << QByteArray("a.cpp") << 7
                                    << QStringLiteral("name \"IED1\" \"\"")
                                    << QStringLiteral("2026-03-09 07:59:59 875 | Warning  | a.cpp:7 | name IED1 ");
    QTest::newRow("critical") << QtCriticalMsg << QByteArray("b.cpp") << 1 << QStringLiteral("x")
                              << QStringLiteral("2026-03-09 07:59:59 875 | Critical | b.cpp:1 | x");
    QTest::newRow("fatal") << QtFatalMsg << QByteArray("b.cpp") << 2 << QStringLiteral("y")
                           << QStringLiteral("2026-03-09 07:59:59 875 | Fatal    | b.cpp:2 | y");
    // Qt's own messages may come without a location.
    QTest::newRow("no location") << QtWarningMsg << QByteArray() << 99 << QStringLiteral("qt")
                                 << QStringLiteral("2026-03-09 07:59:59 875 | Warning  | :0 | qt");
}

void tst_sclLog::lineFormat()
{
    QFETCH(QtMsgType, type);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    sclLog log;
    // A null QByteArray becomes a null file pointer, which is the case where Qt gives no location.
    log.outputMessage(type, at(file.isNull() ? nullptr : file.constData(), line), text);

    // The file is named after the clock's date and hour, inside the log subfolder.
    const QString path = m_dir->filePath(QStringLiteral("log/2026-03-09-07.log"));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Raw bytes are read because readLines hides the terminator. Exactly one CRLF-ended line must
    // be there.
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), 1);
    QCOMPARE(readLines(path), QStringList{expected});
    // The table's text cell drops quotes just as the file does.
    QVERIFY(!log.item(0, 2)->text().contains(QLatin1Char('"')));
}

void tst_sclLog::newHourOpensNewFile()
{
    sclLog log;
    log.outputMessage(QtDebugMsg, at("a.cpp", 1), QStringLiteral("before"));
    m_now = t0.addMSecs(250); // 08:00:00 125
    log.outputMessage(QtDebugMsg, at("a.cpp", 2), QStringLiteral("after"));

    const QStringList files = QDir(m_dir->filePath(QStringLiteral("log"))).entryList(QDir::Files, QDir::Name);
    // Sorting by name keeps the order fixed: the 07 file first, then the 08 file.
    QCOMPARE(files, (QStringList{"2026-03-09-07.log", "2026-03-09-08.log"}));
    const QStringList before = readLines(m_dir->filePath(QStringLiteral("log/2026-03-09-07.log")));
    const QStringList after = readLines(m_dir->filePath(QStringLiteral("log/2026-03-09-08.log")));
    QCOMPARE(before.size(), 1);
    QVERIFY(before.first().endsWith(QLatin1String("| before")));
    QCOMPARE(after.size(), 1);
    // Each line gets the clock's time at the moment it is written.
    QVERIFY(after.first().startsWith(QLatin1String("2026-03-09 08:00:00 125 |")));
}

// The hour's file stays open between lines; one removed meanwhile, alone or with its
// folder, is made again by the next line.
void tst_sclLog::removedFileIsMadeAgain()
{
    sclLog log;
    const QString folder = m_dir->filePath(QStringLiteral("log"));
    const QString path = folder + QStringLiteral("/2026-03-09-07.log");
    log.outputMessage(QtDebugMsg, at("a.cpp", 1), QStringLiteral("first"));
    // This removes the file while the logger may still hold it open. The next write must create it
    // again and contain only the new line.
    QVERIFY(QFile::remove(path));
    log.outputMessage(QtDebugMsg, at("a.cpp", 2), QStringLiteral("second"));
    QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QLatin1String("| a.cpp:2 | second")));

    // With the whole folder gone, the logger must also recreate the folder.
    QVERIFY(QDir(folder).removeRecursively());
    log.outputMessage(QtDebugMsg, at("a.cpp", 3), QStringLiteral("third"));
    lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QLatin1String("| a.cpp:3 | third")));
}

void tst_sclLog::clockFollowsTheZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offset"); // seconds east of UTC, daylight saving included
    QTest::newRow("UTC") << QByteArray("UTC0") << 0;
    // POSIX TZ offsets count westward, so "-1" means one hour east: 3600 seconds.
    QTest::newRow("east") << QByteArray("<+0100>-1") << 3600;
    // -5:30 is 5.5 hours east, 5.5 × 3600 = 19800.
    QTest::newRow("half hour") << QByteArray("<+0530>-5:30") << 19800;
    // 3:30 west gives -(3 × 3600 + 30 × 60) = -12600.
    QTest::newRow("west") << QByteArray("<-0330>3:30") << -12600;
    // Daylight saving the whole year: the summer offset applies at any date.
    QTest::newRow("daylight saving") << QByteArray("XST-2XDT,J1/0,J365/25") << 10800;
}

// The program's clock gives the local time of the zone in force at each reading,
// also on the first reading after the zone changed.
void tst_sclLog::clockFollowsTheZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, offset);
    // The test needs the real clock, because only it can react to TZ.
    LogFile::setClock(nullptr);
    const QByteArray previous = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // No tzset is called between setting TZ and reading the clock, so LogFile::now must notice the
    // new zone on its own.
    qputenv("TZ", zone);
    // Bracketing the reading with real time shows that the instant is current and has not been
    // shifted.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QDateTime now = LogFile::now();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    // The old TZ is restored and reread so later tests run in the usual zone.
    if (hadZone)
        qputenv("TZ", previous);
    else
        qunsetenv("TZ");
    tzset();

    QCOMPARE(now.offsetFromUtc(), offset);
    const qint64 ms = now.toMSecsSinceEpoch();
    QVERIFY(before <= ms && ms <= after);
    // The same instant is rebuilt with the expected offset. Wall-clock date and time must match,
    // not just the epoch value.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offset);
    QCOMPARE(now.date(), local.date());
    QCOMPARE(now.time(), local.time());
    // Both values must format to the same file text, so the offset never changes what is written.
    QCOMPARE(LogFile::formatLine(now, QStringLiteral("Debug   "), "a.cpp", 1, QStringLiteral("x")),
             LogFile::formatLine(local, QStringLiteral("Debug   "), "a.cpp", 1, QStringLiteral("x")));
}

void tst_sclLog::bothBrowsersShareTheHourFile()
{
    sclLog log;
    // Both views write to the one hour file, in call order.
    sclCheck check;
    log.outputMessage(QtDebugMsg, at("a.cpp", 1), QStringLiteral("plain"));
    check.outputMessage(QtWarningMsg, at("c.cpp", 3), QStringLiteral("[Semantic check]|--Warn : w."));

    const QStringList lines = readLines(m_dir->filePath(QStringLiteral("log/2026-03-09-07.log")));
    QCOMPARE(lines.size(), 2);
    // The file keeps the prefix that the browser drops.
    QVERIFY(lines.at(1).endsWith(QLatin1String("| c.cpp:3 | [Semantic check]|--Warn : w.")));
    // The browser shows lines after events run, so the check retries until the text arrives.
    QTRY_COMPARE(check.toPlainText(), QStringLiteral("|--Warn : w.\n"));
}

void tst_sclLog::rowShowsLevelTimeAndText_data()
{
    QTest::addColumn<QtMsgType>("type");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("colour");
    // Each level has its own name, icon resource and row background colour.
    QTest::newRow("debug") << QtDebugMsg << "Debug" << ":/Varnel/debug" << QColor(184, 255, 176);
    QTest::newRow("warning") << QtWarningMsg << "Warning" << ":/Varnel/warning" << QColor(255, 253, 176);
    QTest::newRow("critical") << QtCriticalMsg << "Critical" << ":/Varnel/critical" << QColor(255, 189, 176);
    QTest::newRow("fatal") << QtFatalMsg << "Fatal" << ":/Varnel/fatal" << QColor(176, 213, 255);
}

void tst_sclLog::rowShowsLevelTimeAndText()
{
    QFETCH(QtMsgType, type);
    QFETCH(QString, level);
    QFETCH(QString, icon);
    QFETCH(QColor, colour);

    sclLog log;
    // Three columns are set: level, time and text.
    log.setColumnCount(3);
    log.outputMessage(type, at("a.cpp", 1), QStringLiteral("say \"hi\""));
    QCOMPARE(log.rowCount(), 1);
    QCOMPARE(log.item(0, 0)->text(), level);
    QCOMPARE(log.item(0, 0)->toolTip(), level);
    QCOMPARE(log.item(0, 1)->text(), QStringLiteral("2026-03-09 07:59:59 875"));
    QCOMPARE(log.item(0, 2)->text(), QStringLiteral("say hi"));
    // All three cells of a row share the level's background colour.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(log.item(0, c)->background().color(), colour);
    QCOMPARE(log.item(0, 2)->textAlignment(), int(Qt::AlignVCenter | Qt::AlignLeft));

    const QImage shown = log.item(0, 0)->icon().pixmap(16, 16).toImage();
    const QImage expected = QIcon(icon).pixmap(16, 16).toImage();
    // If the resource is not linked, the icon cannot be compared, so the test is skipped and not
    // failed.
    if (expected.isNull())
        QSKIP("icon resources are not linked into this test");
    QCOMPARE(shown, expected);
}

void tst_sclLog::tableClearsAfterMaxRows()
{
    sclLog log;
    log.setColumnCount(3);
    // After MaxRows rows the table holds 1001 rows and row 1000 reads "1000", so MaxRows is 1001
    // and the table keeps all of them.
    for (int i = 0; i < sclLog::MaxRows; ++i)
        log.addLogRow(QtDebugMsg, at("a.cpp", 1), QString::number(i));
    QCOMPARE(log.rowCount(), 1001);
    QCOMPARE(log.item(1000, 2)->text(), QStringLiteral("1000"));
    // One row past MaxRows clears the table, and the new row becomes row 0.
    log.addLogRow(QtWarningMsg, at("a.cpp", 1), QStringLiteral("next"));
    QCOMPARE(log.rowCount(), 1);
    QCOMPARE(log.item(0, 2)->text(), QStringLiteral("next"));
}

void tst_sclLog::unwritableFolderStillShows()
{
    // A regular file where the folder should be: the folder cannot be made.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The folder path runs through a regular file, so no log folder can be created there.
    LogFile::setDirectory(blocker + QStringLiteral("/log"));

    sclLog log;
    sclCheck check;
    log.outputMessage(QtDebugMsg, at("a.cpp", 1), QStringLiteral("first"));
    check.outputMessage(QtDebugMsg, at("a.cpp", 2), QStringLiteral("[Semantic check]banner"));
    log.outputMessage(QtDebugMsg, at("a.cpp", 3), QStringLiteral("second"));
    // A failed file write does not stop rows from being added. Both rows appear in order.
    QCOMPARE(log.rowCount(), 2);
    QCOMPARE(log.item(1, 2)->text(), QStringLiteral("second"));
    // The browser still shows its line with the prefix removed.
    QTRY_COMPARE(check.toPlainText(), QStringLiteral("banner\n"));
}

void tst_sclLog::messageLoggedInsideWriteDoesNotDeadlock()
{
    // The clock is read while the writer holds its lock; a message that comes
    // back into the same writer from there must neither block nor be lost.
    // (Qt itself sends a message raised inside the handler to stderr, so the
    // writer is called directly here.)
    sclLog log;
    // depth makes only the first clock read re-enter the writer, which keeps the recursion finite.
    int depth = 0;
    LogFile::setClock([&] {
        if (depth++ == 0)
            log.outputMessage(QtWarningMsg, at("inner.cpp", 5),
                              QStringLiteral("raised inside the write"));
        return m_now;
    });
    // The inner message is raised during the outer write. The checks below show it arrives second,
    // in both the table and the file.
    log.outputMessage(QtDebugMsg, at("outer.cpp", 1), QStringLiteral("outer"));

    QCOMPARE(log.rowCount(), 2);
    QCOMPARE(log.item(0, 2)->text(), QStringLiteral("outer"));
    QCOMPARE(log.item(1, 2)->text(), QStringLiteral("raised inside the write"));
    QCOMPARE(log.item(1, 0)->text(), QStringLiteral("Warning"));
    const QStringList lines = readLines(m_dir->filePath(QStringLiteral("log/2026-03-09-07.log")));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).contains(QLatin1String("Warning  | inner.cpp:5 | raised inside")));

    // The writer is free again afterwards.
    log.outputMessage(QtDebugMsg, at("outer.cpp", 2), QStringLiteral("later"));
    // A third row proves the writer's lock was released after the nested call.
    QCOMPARE(log.rowCount(), 3);
}

namespace {

// How a check line is shown: every character of its block in this weight and colour.
struct CheckLine
{
    // The test row name, also used as the failure message in verifyBlock.
    const char *name;
    // The text passed to outputMessage, with its prefix.
    QString logged;
    // The block text the browser must show.
    QString shown;
    bool bold;
    QColor colour; // invalid: the default text colour
};

// This is the colour of error-marker lines, and blue is the colour of warn-marker lines.
const QColor red(0xFF, 0x00, 0x00);
const QColor blue(0x00, 0x00, 0xFF);

// Each entry pairs a logged text with how it must look. In the prefix row, both copies of "[Schema
// check]" are removed while the later "[Semantic check]" stays. In the error-markup row the quotes
// are removed too. In the "title holding an error marker" row the title rule wins, so the line is
// bold and uncoloured.
QVector<CheckLine> checkLines()
{
    return {
        {"semantic title", "[Semantic check]Check IED name = P1 desc = first ......",
         "Check IED name = P1 desc = first ......", true, QColor()},
        {"template title", "[DataTypeTemplates check]Check LNodeType ......",
         "Check LNodeType ......", true, QColor()},
        {"error red", "[Semantic check]|--Error: IED1 bad.", "|--Error: IED1 bad.", false, red},
        {"warn blue", "[Semantic check]|--Warn : x.", "|--Warn : x.", false, blue},
        {"plain", "[Semantic check]================= SCL Semantic check start =================",
         "================= SCL Semantic check start =================", false, QColor()},
        {"title holding an error marker, bold and uncoloured",
         "[Semantic check]Check IED name = IED1 |--Error", "Check IED name = IED1 |--Error", true,
         QColor()},
        {"only the first prefix found is removed", "[Schema check]a[Schema check]b [Semantic check]",
         "ab [Semantic check]", false, QColor()},
        // Translated lines keep the prefix but their markers and titles match no test.
        {"translated error marker", QString::fromUtf8("[Semantic check]|--错误: x。"),
         QString::fromUtf8("|--错误: x。"), false, QColor()},
        {"translated warn marker", QString::fromUtf8("[Semantic check]|--告警: y。"),
         QString::fromUtf8("|--告警: y。"), false, QColor()},
        {"translated title", QString::fromUtf8("[Semantic check]检验 IED name = P1 ......"),
         QString::fromUtf8("检验 IED name = P1 ......"), false, QColor()},
        // Document text is text, never markup.
        {"markup in an error", "[Semantic check]|--Error: desc = \"<b>A&amp;B</b> & <i>x\".",
         "|--Error: desc = <b>A&amp;B</b> & <i>x.", false, red},
        {"markup in a warning", "[Semantic check]|--Warn : desc = <bay> & x.",
         "|--Warn : desc = <bay> & x.", false, blue},
        {"markup in a plain line", "[Semantic check]name = a<b & c>d", "name = a<b & c>d", false,
         QColor()},
        {"markup in a title", "[Semantic check]Check IED name = <P&1> ......",
         "Check IED name = <P&1> ......", true, QColor()},
        // Names keep their blanks as the document and the log file have them.
        {"blanks kept", "[Semantic check]|--Warn : desc = a  b\tc", "|--Warn : desc = a  b\tc",
         false, blue},
    };
}

// Checks every character of block against the line's weight and colour.
void verifyBlock(const QTextBlock &block, const CheckLine &line)
{
    // The block text must match first. Only then is each character fragment checked for format.
    QCOMPARE(block.text(), line.shown);
    int covered = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        covered += fragment.length();
        // A font weight of 75 or more counts as bold.
        QVERIFY2((format.fontWeight() >= 75) == line.bold, line.name);
        if (line.colour.isValid())
            QCOMPARE(format.foreground().color(), line.colour);
        else
            QCOMPARE(format.foreground().style(), Qt::NoBrush);
    }
    // The fragments must cover the whole line, so no character escapes the check.
    QCOMPARE(covered, line.shown.size());
}

} // namespace

void tst_sclLog::checkLineFormatting_data()
{
    QTest::addColumn<int>("index");
    const QVector<CheckLine> lines = checkLines();
    for (int i = 0; i < lines.size(); ++i)
        QTest::newRow(lines.at(i).name) << i;
}

void tst_sclLog::checkLineFormatting()
{
    QFETCH(int, index);
    const CheckLine line = checkLines().at(index);
    // Plain lines before and after catch formatting that leaks in from a neighbour or out to one.
    const CheckLine before{"before", "[Semantic check]plain before", "plain before", false, QColor()};
    const CheckLine after{"after", "[Semantic check]plain after", "plain after", false, QColor()};

    sclCheck check;
    for (const CheckLine &l : {before, line, after})
        check.outputMessage(QtWarningMsg, at("a.cpp", 1), l.logged);
    // Every shown line ends with a newline, so the text ends with "\n".
    QTRY_COMPARE(check.toPlainText(), before.shown + '\n' + line.shown + '\n' + after.shown + '\n');

    const QTextBlock first = check.document()->begin();
    verifyBlock(first, before);
    verifyBlock(first.next(), line);
    // Formatting does not leak into the next line.
    verifyBlock(first.next().next(), after);
}

// The whole table as one report, then a burst: every line as it was, and the
// newest in view once the events have run.
void tst_sclLog::checkReportBurstEndsInView()
{
    sclCheck check;
    // The widget is shown at a small size so scrolling has an effect that can be measured.
    check.resize(400, 200);
    check.show();
    QVERIFY(QTest::qWaitForWindowExposed(&check));

    const QVector<CheckLine> lines = checkLines();
    // 200 rounds of the 15 lines gives 3000 lines, plus the last line, for 3001 in all.
    const int rounds = 200;
    for (int r = 0; r < rounds; ++r) {
        for (const CheckLine &l : lines)
            check.outputMessage(QtWarningMsg, at("a.cpp", 1), l.logged);
    }
    const CheckLine last{"last", "[Semantic check]last line", "last line", false, QColor()};
    check.outputMessage(QtDebugMsg, at("a.cpp", 2), last.logged);

    // 3001 lines plus the empty block after the final newline gives 3002 blocks.
    QTRY_COMPARE(check.document()->blockCount(), rounds * lines.size() + 2);
    QTextBlock block = check.document()->begin();
    for (int r = 0; r < rounds; ++r) {
        for (const CheckLine &l : lines) {
            verifyBlock(block, l);
            block = block.next();
        }
    }
    verifyBlock(block, last);
    QVERIFY(block.next().text().isEmpty()); // the line break after the newest line

    QTextCursor end(check.document());
    end.movePosition(QTextCursor::End);
    // The end of the text must be visible, the view must have scrolled, and the caret must sit at
    // the end.
    QTRY_VERIFY(check.viewport()->rect().contains(check.cursorRect(end)));
    QVERIFY(check.verticalScrollBar()->value() > 0);
    QCOMPARE(check.textCursor().position(), end.position());

    // The lines of a finished report are in the file in the order logged.
    const QStringList logged = readLines(m_dir->filePath(QStringLiteral("log/2026-03-09-07.log")));
    // The file holds all 3001 lines, each with its prefix kept.
    QCOMPARE(logged.size(), rounds * lines.size() + 1);
    QVERIFY(logged.first().endsWith(QLatin1String("| ") + lines.first().logged));
    QVERIFY(logged.last().endsWith(QLatin1String("| [Semantic check]last line")));
}

// Lines not shown yet belong to the report being cleared.
void tst_sclLog::clearedReportDropsQueuedLines()
{
    sclCheck check;
    check.outputMessage(QtDebugMsg, at("a.cpp", 1), QStringLiteral("[Semantic check]old"));
    // Clearing the report discards "old" even though it has not been shown yet.
    check.clearReport();
    check.outputMessage(QtDebugMsg, at("a.cpp", 2), QStringLiteral("[Semantic check]new"));
    // This shows the queued lines at once, without waiting for events, so the check is immediate.
    check.showPending();
    QCOMPARE(check.toPlainText(), QStringLiteral("new\n"));
    QVERIFY(!check.hasPending());
}

// Generates main, which runs every private slot of tst_sclLog. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_sclLog)
#include "tst_scllog.moc"
