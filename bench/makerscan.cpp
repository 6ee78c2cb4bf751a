/*
 * Times how long the maker dialog takes to build on the md5scan installation, and on a second tree
 * that holds each of its DLLs twice, then checks that the doubled tree shows exactly twice the
 * rows. makerscan gets the installation from md5scanInstallation first. It then builds the doubled
 * tree, once per process, and points the application folder at each tree in turn before
 * constructing the dialog. Afterwards it points the folder back at the original root. Only the
 * single-tree time is returned; the doubled times collect in a static list that
 * makerscanDoubledMedianMs reduces to a median.
 */
#include "benchmark.h"

#include <common/mwstaticclass.h>
#include <update/dlgmakeplist.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

std::vector<double> &doubledTimes()
{
    // Static, so the doubled timings of every repetition are still there when the median is asked
    // for.
    static std::vector<double> times;
    return times;
}

// Twice the maker's files of root, as hard links under two names each: the same
// bytes, so both scans read from the same cache.
QString doubledInstallation(BenchContext &ctx, const QString &root)
{
    static QString doubled;
    // The path is cached only after the whole tree has been built; an empty result is not cached,
    // so the next call tries again.
    if (!doubled.isEmpty())
        return doubled;
    const QString target = QDir(ctx.scratchDir).filePath(QStringLiteral("install-doubled"));
    QDirIterator it(root, {QStringLiteral("*.dll")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // chopped(4) drops the ".dll" suffix: lib3/plugins3/module3.dll becomes
        // lib3/plugins3/module3, which then gains _1.dll and _2.dll.
        const QString base = target + QLatin1Char('/') + relative.chopped(4);
        if (!QDir().mkpath(QFileInfo(base).path()))
            return {};
        for (const char *suffix : {"_1.dll", "_2.dll"}) {
            const QByteArray to = QFile::encodeName(base + QLatin1String(suffix));
            // A hard link is tried first, and the file is copied only where linking fails; failing
            // both ends the build with an empty path.
            if (::link(QFile::encodeName(path).constData(), to.constData()) != 0
                && !QFile::copy(path, QFile::decodeName(to)))
                return {};
        }
    }
    doubled = target;
    return doubled;
}

// ms of one construction of the maker in folder, -1 when its rows are not files.
double constructIn(BenchContext &ctx, const QString &folder, int *rows)
{
    CMwStaticClass::setAppDirPath(folder);
    QElapsedTimer clock;
    clock.start();
    dlgMakePlist maker(ctx.window);
    // Only the construction is timed; the row count is read after the clock has been sampled.
    const double ms = clock.nsecsElapsed() / 1e6;
    *rows = maker.findChild<QTableWidget *>(QStringLiteral("tableWidget"))->rowCount();
    return ms;
}

} // namespace

double makerscan(BenchContext &ctx)
{
    const QString root = md5scanInstallation(ctx);
    if (root.isEmpty())
        return -1;
    const QString doubled = doubledInstallation(ctx, root);
    if (doubled.isEmpty())
        return -1;
    int rows = 0;
    int doubledRows = 0;
    const double ms = constructIn(ctx, root, &rows);
    const double twice = constructIn(ctx, doubled, &doubledRows);
    // Puts the application folder back on the single tree, so later measurements do not scan the
    // doubled one.
    CMwStaticClass::setAppDirPath(root);
    // A run counts only when the plain tree shows at least 3,000 rows and the doubled tree exactly
    // twice as many; otherwise -1 is returned and the doubled time is not recorded.
    if (rows < 3000 || doubledRows != 2 * rows)
        return -1;
    doubledTimes().push_back(twice);
    return ms;
}

double makerscanDoubledMedianMs()
{
    return median(doubledTimes());
}
