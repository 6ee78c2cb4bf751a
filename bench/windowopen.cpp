#include "benchmark.h"

#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include <QAction>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <cstdio>

namespace {

int g_openMessages = 0;
void countMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++g_openMessages;
}

} // namespace

Varnel *benchMainWindow()
{
    static Varnel *window = [] {
        QStandardPaths::setTestModeEnabled(true); // the recent-file list stays out of the user's settings
        auto *w = new Varnel; // lives until exit, as in the program
        w->resize(1024, 768);
        w->show();
        return w;
    }();
    return window;
}

// The whole open road of the main window: read, template and logical-node
// indexes, SCL and template trees with their completers, type links. The window
// lives across repetitions; each closes its document outside the clock.
double openInMainWindow(BenchContext &ctx)
{
    Varnel *window = benchMainWindow();

    // The window's memory is taken once, on the first open, without the document of
    // the load measurement: the window reads its own. That document is read again
    // afterwards, outside the clock, for the measurements that follow.
    const bool measureMemory = !ctx.figures.contains(QStringLiteral("VmHWM after window open"));
    if (measureMemory) {
        qDeleteAll(ctx.document);
        ctx.document.clear();
        releaseFreedMemory();
        ctx.figures.insert(QStringLiteral("VmRSS before window open"), residentBytes());
        if (!resetPeakResident())
            std::fprintf(stderr, "VmHWM cannot be reset: the window figure includes earlier peaks\n");
    }

    g_openMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(&countMessage);
    QElapsedTimer clock;
    clock.start();
    const bool opened = window->openFile(ctx.file);
    const double ms = clock.nsecsElapsed() / 1e6;

    if (opened && measureMemory)
        ctx.figures.insert(QStringLiteral("VmHWM after window open"), peakResidentBytes());
    window->findChild<QAction *>(QStringLiteral("actionSave"))->setEnabled(false); // no save question
    window->slotClose();
    qInstallMessageHandler(previous);
    if (measureMemory)
        ctx.document = XmlReader::load(ctx.file, nullptr);
    return opened ? ms : -1;
}
