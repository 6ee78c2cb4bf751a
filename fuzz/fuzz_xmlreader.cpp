// libFuzzer target for XmlReader::load, with the writer as an oracle: whatever
// loads must save, load again, and settle into a fixed layout.
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool g_sawError = false;

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtCriticalMsg || type == QtWarningMsg)
        g_sawError = true;
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(msg));
        std::abort();
    }
}

const QString &scratch(const char *name)
{
    static const QString dir = QDir(QStringLiteral("/dev/shm")).exists()
                                   ? QStringLiteral("/dev/shm")
                                   : QDir::tempPath();
    static QString paths[2] = {
        dir + QStringLiteral("/varnel_fuzz_%1_in.scd").arg(getpid()),
        dir + QStringLiteral("/varnel_fuzz_%1_out.scd").arg(getpid()),
    };
    return paths[name[0] == 'o'];
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fail(const char *what)
{
    std::fprintf(stderr, "oracle: %s\n", what);
    std::abort();
}

// Saves roots, frees them, and returns the saved bytes.
QByteArray saveAndFree(QList<XmlObject *> &roots)
{
    const bool ok = XmlReader::save(scratch("out"), roots, nullptr);
    qDeleteAll(roots);
    roots.clear();
    if (!ok)
        fail("save of a loaded document failed");
    return readAll(scratch("out"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quietHandler);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile in(scratch("in"));
        if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || in.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            return 0;
    }
    g_sawError = false;
    QList<XmlObject *> roots = XmlReader::load(scratch("in"), nullptr);
    if (roots.isEmpty()) {
        if (!g_sawError)
            fail("empty result without a message");
        return 0;
    }
    if (g_sawError)
        fail("a message with a non-empty result");

    // Text and attribute values may change once (line ends and blanks normalised by
    // the parser on reading back what was written raw); after that the layout is
    // a fixed point. A saved file that cannot be read back would be a lost document.
    QByteArray previous = saveAndFree(roots);
    for (int round = 1; round <= 2; ++round) {
        QFile::remove(scratch("in"));
        QFile::rename(scratch("out"), scratch("in"));
        roots = XmlReader::load(scratch("in"), nullptr);
        if (roots.isEmpty())
            fail("a saved document does not load again");
        const QByteArray again = saveAndFree(roots);
        if (round == 2 && again != previous)
            fail("the saved layout is not stable");
        previous = again;
    }
    return 0;
}
