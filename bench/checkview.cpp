/*
 * Times how the main window's check browser and log table keep up with the program's message
 * stream, and how fast the hourly log file takes appended lines. ProgramLogging routes Qt messages
 * through the program's messageHandler into the shared bench main window for the span of one
 * measurement, with its files under the scratch folder. checkInWindow opens a file outside the
 * clock, triggers a check action and pumps events through runUntil until reportShown sees the end
 * banner scrolled into view. logView floods qDebug with change lines and keeps per-line times in
 * file-level vectors, which logViewPerLineMs turns into medians once all rounds are done.
 */
#include "benchmark.h"
#include "sclgenerator.h"

#include <mainwindow/logfile.h>
#include <mainwindow/sclcheck.h>
#include <mainwindow/scllog.h>
#include <mainwindow/startup.h>
#include <mainwindow/varnel.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// Also fixes the value logView waits for: the last line, i = 99999, ends "to [100000].".
constexpr int LogLines = 100000;
// Ten minutes; past it runUntil gives up, so a view that never shows its end fails the measurement
// instead of hanging the run.
constexpr qint64 GiveUpMs = 10 * 60 * 1000;

// One entry per logView repetition; only logViewPerLineMs reads them, so its medians span every
// round.
std::vector<double> s_firstThousandPerLine;
std::vector<double> s_lastThousandPerLine;
std::vector<double> s_allPerLine;

// The program's message handler and its hourly files, kept in the scratch folder.
class ProgramLogging
{
public:
    // The directory and main window are set before the handler is installed, so the first message
    // routed through it finds both.
    explicit ProgramLogging(BenchContext &ctx)
    {
        LogFile::setDirectory(QDir(ctx.scratchDir).filePath(QStringLiteral("log")));
        setMainWindow(benchMainWindow());
        m_previous = qInstallMessageHandler(&messageHandler);
    }
    // Undone in reverse order: the previous handler comes back first, so no message reaches the
    // program's handler after its window and directory are cleared.
    ~ProgramLogging()
    {
        qInstallMessageHandler(m_previous);
        setMainWindow(nullptr);
        LogFile::setDirectory(QString());
    }

private:
    // The handler that was installed before this one, put back by the destructor.
    QtMessageHandler m_previous = nullptr;
};

// Walks back over empty blocks, so a trailing empty paragraph does not hide the last text; a
// document with no text gives an empty string.
QString lastLine(const QTextDocument *document)
{
    for (QTextBlock b = document->lastBlock(); b.isValid(); b = b.previous()) {
        if (!b.text().isEmpty())
            return b.text();
    }
    return QString();
}

// The report's end banner is in the document and the document's end is in view.
bool reportShown(const sclCheck *check)
{
    // The report counts as finished only when its last non-empty line holds the "check end"
    // banner.
    if (!lastLine(check->document()).contains(QLatin1String("check end")))
        return false;
    QTextCursor end(check->document());
    end.movePosition(QTextCursor::End);
    // The end cursor lying inside the viewport means the browser has scrolled to the bottom.
    return check->viewport()->rect().contains(check->cursorRect(end));
}

// Runs events until done() holds; false when it never does.
template<typename Done>
bool runUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(GiveUpMs))
            return false;
        // Each call runs events for at most 5 ms, so done() is checked again often.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Opens file in the bench window (outside the clock), triggers the check action and
// times it up to the last report line shown in the check browser.
double checkInWindow(BenchContext &ctx, const QString &file, const char *actionName,
                     const QString &linesFigure)
{
    Varnel *window = benchMainWindow();
    auto *check = window->findChild<sclCheck *>(QStringLiteral("checkTextEdit"));
    auto *action = window->findChild<QAction *>(QLatin1String(actionName));
    if (!check || !action)
        return -1;
    // Covers the open, the check and the close, so every message of the round goes to the
    // program's handler.
    ProgramLogging logging(ctx);
    if (!window->openFile(file))
        return -1;
    // Drains the events left by the open, so they are not counted in the check time.
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    action->trigger();
    const bool shown = runUntil([check] { return reportShown(check); });
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!shown)
        std::fprintf(stderr, "%s: last line \"%s\", scroll %d of %d\n", actionName,
                     qPrintable(lastLine(check->document())), check->verticalScrollBar()->value(),
                     check->verticalScrollBar()->maximum());

    // QMap::insert replaces the key, so the figure shows the last round's count.
    ctx.figures.insert(linesFigure, check->document()->blockCount() - 1);
    window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false); // no save question
    window->slotClose();
    // Emptied so that the next round's reportShown cannot find this round's "check end" banner.
    check->clear();
    QCoreApplication::processEvents();
    return shown ? ms : -1;
}

QString doubledFile(BenchContext &ctx)
{
    // Kept in the scratch folder, so the doubled file is generated on the first round only and
    // reused after.
    const QString path = QDir(ctx.scratchDir).filePath(QStringLiteral("doubled.scd"));
    if (QFileInfo::exists(path))
        return path;
    // generatedIeds is 0 with --file, which gives no IED count to double.
    if (ctx.generatedIeds < 1) {
        std::fprintf(stderr, "semanticview2: needs a generated file, not --file\n");
        return QString();
    }
    std::printf("generating %d IEDs for semanticview2 ...\n", 2 * ctx.generatedIeds);
    const SclGenerator::Findings findings =
        ctx.findings ? SclGenerator::Findings::InEveryIed : SclGenerator::Findings::None;
    // Always sparse with plain inputs, whatever ctx.dense says; only the findings setting follows
    // the measured file.
    if (!SclGenerator::write(path, 2 * ctx.generatedIeds, SclGenerator::Density::Sparse,
                             SclGenerator::Inputs::Plain, findings))
        return QString();
    return path;
}

} // namespace

double semanticView(BenchContext &ctx)
{
    return checkInWindow(ctx, ctx.file, "actionCheckSemantic", QStringLiteral("semanticview lines"));
}

double semanticView2N(BenchContext &ctx)
{
    const QString file = doubledFile(ctx);
    if (file.isEmpty())
        return -1;
    return checkInWindow(ctx, file, "actionCheckSemantic", QStringLiteral("semanticview2 lines"));
}

double templateView(BenchContext &ctx)
{
    return checkInWindow(ctx, ctx.file, "actionCheckTemplate", QStringLiteral("templateview lines"));
}

// A burst of change lines, as a large import writes them, into the log browser.
double logView(BenchContext &ctx)
{
    Varnel *window = benchMainWindow();
    auto *log = window->findChild<sclLog *>(QStringLiteral("logTableWidget"));
    if (!log)
        return -1;
    double firstThousandMs = 0;
    double beforeLastThousandMs = 0;
    double lastThousandMs = 0;
    double ms = 0;
    {
        // Scoped so that the previous handler is restored before the bookkeeping below, and also
        // on the early return.
        ProgramLogging logging(ctx);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < LogLines; ++i) {
            // i % 1000 repeats the names: i = 1234 prints "E0234" with values 1234 and 1235.
            qDebug().noquote() << QStringLiteral("Modify record: name = E%1->desc, Val from [%2] to [%3].")
                                      .arg(i % 1000, 4, 10, QLatin1Char('0'))
                                      .arg(i)
                                      .arg(i + 1);
            if (i == 999)
                firstThousandMs = clock.nsecsElapsed() / 1e6;
            else if (i == LogLines - 1001)
                beforeLastThousandMs = clock.nsecsElapsed() / 1e6;
        }
        lastThousandMs = clock.nsecsElapsed() / 1e6 - beforeLastThousandMs;
        const QScrollBar *bar = log->verticalScrollBar();
        const QString last = QStringLiteral("to [%1].").arg(LogLines);
        // Done when the table's last row, column 2, holds the final line and the scroll bar is at
        // its maximum.
        const bool shown = runUntil([&] {
            const int rows = log->rowCount();
            return rows > 0 && log->item(rows - 1, 2)->text().endsWith(last)
                   && bar->value() == bar->maximum();
        });
        // Includes the wait for the table, not only the qDebug calls.
        ms = clock.nsecsElapsed() / 1e6;
        if (!shown)
            return -1;
    }
    window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false);
    // Each stamp spans 1000 lines; the whole run is divided by LogLines for the per-line average.
    s_firstThousandPerLine.push_back(firstThousandMs / 1000);
    s_lastThousandPerLine.push_back(lastThousandMs / 1000);
    s_allPerLine.push_back(ms / LogLines);
    return ms;
}

LogViewPerLine logViewPerLineMs()
{
    // median gives -1 for a vector that logView never filled.
    return {median(s_firstThousandPerLine), median(s_lastThousandPerLine), median(s_allPerLine)};
}

double logFileAppend(BenchContext &ctx)
{
    // A folder of its own, so these lines do not mix with the hourly files that ProgramLogging
    // writes under "log".
    LogFile::setDirectory(QDir(ctx.scratchDir).filePath(QStringLiteral("appendlog")));
    if (!LogFile::ensureDirectory())
        return -1;
    const QDateTime time = QDateTime::currentDateTime();
    // Formatted once outside the clock, so the loop times only LogFile::append.
    const QString line = LogFile::formatLine(
        time, LogFile::levelWord(QtWarningMsg), "xmlcheck.cpp", 452,
        QStringLiteral("[Semantic check]|--Error: DAI (AccessPoint name = S1, LDevice inst = PROT, "
                       "LN lnClass = PTOC lnType = PTOC_T inst = 1, ) DAI name = dUx invalid reference."));
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    for (int i = 0; i < LogLines; ++i)
        ok = LogFile::append(time, line) && ok;
    const double ms = clock.nsecsElapsed() / 1e6;
    // Removed each round, so every repetition starts from an absent file.
    QDir(LogFile::directory()).removeRecursively();
    LogFile::setDirectory(QString());
    return ok ? ms : -1;
}
