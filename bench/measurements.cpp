/*
 * Holds the shared helpers of the benchmark, the measurements that load, save and check a
 * document, and the table naming every measurement. Memory figures come from /proc/self/status and
 * go into ctx.figures; several are stored only on the first repetition, so later runs do not
 * overwrite them. load replaces ctx.document, and save, semantic and templateCheck return -1 while
 * it is empty, so they depend on a load having run. The check measurements install a counting
 * message handler around the timed call and restore the previous handler afterwards.
 */
#include "benchmark.h"

#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QXmlStreamReader>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

qint64 statusField(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon is part of the prefix, so the key does not also match a longer key that begins
    // with the same letters.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) // "VmHWM:	  123456 kB"
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    // Returns -1 when the file cannot be opened or has no line for the key.
    return -1;
}

// The progress dialog as the open and save roads show it: modal, no cancel button.
void prepare(QProgressDialog &progress, const QString &label, int maximum)
{
    progress.setWindowModality(Qt::ApplicationModal);
    // Passing nullptr removes the cancel button, so the dialog cannot interrupt the timed call.
    progress.setCancelButton(nullptr);
    progress.setLabelText(label);
    progress.setRange(0, maximum);
    progress.setValue(0);
    progress.show();
}

// The floor: the tokens of the file, nothing kept.
double tokenPass(BenchContext &ctx)
{
    QElapsedTimer clock;
    clock.start();
    QFile file(ctx.file);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader reader(&file);
    // Namespace processing is on, so the floor also pays for resolving namespace prefixes.
    reader.setNamespaceProcessing(true);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    // A parse error or an empty token stream gives -1, so only a complete pass counts as the
    // floor.
    return reader.hasError() || tokens == 0 ? -1 : ms;
}

double load(BenchContext &ctx)
{
    // Deletes the previous repetition's objects first, so each load starts from an empty document
    // and memory does not pile up.
    qDeleteAll(ctx.document);
    ctx.document.clear();
    QProgressDialog progress(ctx.window);
    prepare(progress, QStringLiteral("Please wait, SCL file parsing ......"), ctx.lineCount + 1);
    // Only the first repetition records the resident size before loading.
    if (!ctx.figures.contains(QStringLiteral("VmRSS before load")))
        ctx.figures.insert(QStringLiteral("VmRSS before load"), residentBytes());

    QElapsedTimer clock;
    clock.start();
    ctx.document = XmlReader::load(ctx.file, &progress);
    const double ms = clock.nsecsElapsed() / 1e6;

    // cancel() hides the dialog before the figures are taken.
    progress.cancel();
    if (!ctx.figures.contains(QStringLiteral("VmHWM after load")))
        ctx.figures.insert(QStringLiteral("VmHWM after load"), peakResidentBytes());
    // The element count is stored on every repetition, so the last load's count is the one kept.
    ctx.figures.insert(QStringLiteral("elements"), XmlReader::count(ctx.document));
    // An empty document means the load failed. It is reported as -1, but only after the figures
    // have been stored.
    return ctx.document.isEmpty() ? -1 : ms;
}

double save(BenchContext &ctx)
{
    if (ctx.document.isEmpty())
        return -1;
    QProgressDialog progress(ctx.window);
    prepare(progress, QStringLiteral("Please wait, SCL file saving ......"),
            XmlReader::count(ctx.document));
    const QString out = QDir(ctx.scratchDir).filePath(QStringLiteral("saved.scd"));

    QElapsedTimer clock;
    clock.start();
    const bool ok = XmlReader::save(out, ctx.document, &progress);
    const double ms = clock.nsecsElapsed() / 1e6;

    progress.cancel();
    if (!ctx.figures.contains(QStringLiteral("saved bytes")))
        ctx.figures.insert(QStringLiteral("saved bytes"), QFileInfo(out).size());
    return ok ? ms : -1;
}

// Counts the check's messages instead of printing them: the report's display
// belongs to the main window and is not measured here.
int g_checkMessages = 0;
void countMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
    ++g_checkMessages;
}

double semantic(BenchContext &ctx)
{
    if (ctx.document.isEmpty())
        return -1;
    QProgressDialog progress(ctx.window);
    prepare(progress, QStringLiteral("Please wait, Semantic checking ......"),
            XmlReader::count(ctx.document));
    g_checkMessages = 0;
    // The previous handler is kept and restored right after the timed call, so messages outside
    // the call reach the program's normal output.
    const QtMessageHandler previous = qInstallMessageHandler(&countMessage);

    QElapsedTimer clock;
    clock.start();
    XmlCheck::instance()->semanticValidate(ctx.document, &progress);
    const double ms = clock.nsecsElapsed() / 1e6;

    qInstallMessageHandler(previous);
    progress.cancel();
    // Overwritten on each repetition, so the last count wins.
    ctx.figures.insert(QStringLiteral("semantic lines"), g_checkMessages);
    return ms;
}

// Removes unused types on its first repetition only; later ones find nothing.
double templateCheck(BenchContext &ctx)
{
    if (ctx.document.isEmpty())
        return -1;
    g_checkMessages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(&countMessage);

    QElapsedTimer clock;
    clock.start();
    XmlCheck::instance()->checkTemplate(ctx.document);
    const double ms = clock.nsecsElapsed() / 1e6;

    qInstallMessageHandler(previous);
    if (!ctx.figures.contains(QStringLiteral("template lines")))
        ctx.figures.insert(QStringLiteral("template lines"), g_checkMessages);
    return ms;
}

} // namespace

// Takes the vector by value, so sorting leaves the caller's list untouched, and returns -1 for an
// empty list. An odd count gives the middle value and an even count the mean of the two middle
// ones: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

qint64 peakResidentBytes() { return statusField("VmHWM"); }
qint64 residentBytes() { return statusField("VmRSS"); }

bool resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Succeeds only if the file opens and the single byte is written; this write asks Linux to
    // reset the peak that peakResidentBytes reads.
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

void releaseFreedMemory()
{
#ifdef __GLIBC__
    // Returns freed heap memory to the system, so residentBytes afterwards reflects live memory;
    // the call is compiled only with glibc and otherwise does nothing.
    malloc_trim(0);
#endif
}

const std::vector<Measurement> &measurements()
{
    // Each entry holds a short name, a description and the function that runs one repetition. The
    // entries that need ctx.document are listed after load.
    static const std::vector<Measurement> list = {
        {"floor", "bare QXmlStreamReader token pass", &tokenPass},
        {"schema", "XmlSchema::loadSchemas of the compiled-in set (fresh model)", &loadSchemaSet},
        {"load", "XmlReader::load with a modal progress dialog", &load},
        {"window", "Varnel::openFile offscreen: read, indexes, trees, type links", &openInMainWindow},
        {"index", "XmlSchema::setDataTemplates of the loaded document (fresh model)", &indexTemplates},
        {"save", "XmlReader::save of the loaded document with a progress dialog", &save},
        {"semantic", "XmlCheck::semanticValidate with a modal progress dialog", &semantic},
        {"template", "XmlCheck::checkTemplate (DataTypeTemplates check)", &templateCheck},
        {"semanticview", "CheckSemantic in the window, program's handler, up to the last line shown", &semanticView},
        {"semanticview2", "the same on the file with twice the IEDs", &semanticView2N},
        {"templateview", "CheckTemplate in the window, program's handler, up to the last line shown", &templateView},
        {"logview", "100,000 change lines into the log browser, program's handler", &logView},
        {"logfile", "LogFile::append of 100,000 lines", &logFileAppend},
        {"editors", "Communication window: first SubNetwork moved down or up, one move", &communicationMove},
        {"subnet", "largest SubNetwork window opened and each of its rows clicked", &subNetworkRows},
        {"ied", "IED n/2: tree click, tabs 1-7, data-set row, last FCDA/ExtRef clicks (sum)", &iedWindow},
        {"inputs", "Inputs tab of a subscriber to every IED, its last ExtRef clicked window closed", &inputsTab},
        {"md5scan", "update_package::isUpToDate of 3,001 files (100 MB one among them)", &md5scan},
        {"makerscan", "dlgMakePlist construction on md5scan's installation: scan, digests, rows", &makerscan},
        {"wizardload", "Import wizard: the file as ICD, Next on Load, Check page entered", &wizardLoad},
        {"wizardpages", "Import wizard: access point pages built for all access points", &wizardPages},
        {"wizardtypes", "import of 20,000 types, all rows prefixed: type page, Next, Finish page, merge", &wizardTypes},
        {"wizardtypes2", "the same with 40,000 types", &wizardTypes2N},
    };
    return list;
}
