/*
 * Builds a fixed test installation once per process and times update_package::isUpToDate over
 * every file against the MD5 digest recorded while the file was written. prepare writes the files
 * with a fixed-seed generator and hashes each block as it is written. It keeps one update_package
 * per file, all parented to one QObject, and md5scanInstallation hands the same root to makerscan.
 * Each md5scan round first times a plain QCryptographicHash pass over the files as a floor, which
 * md5FloorMedianMs later reduces to a median. It then times the isUpToDate pass, which counts only
 * when every entry reports up to date.
 */
#include "benchmark.h"

#include <common/mwstaticclass.h>
#include <update/update_package.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct Installation
{
    QString root;
    QStringList files;                  // relative paths, the big one last
    std::unique_ptr<QObject> owner;     // parent of the entries
    QList<update_package *> entries;
    std::vector<double> floors;         // ms of the plain hash pass, one per round
};

Installation &installation()
{
    // Static, so the files and entries are made once and then shared by md5scan, makerscan and the
    // floor median.
    static Installation inst;
    return inst;
}

bool writeFile(const QString &path, qint64 size, QRandomGenerator &random, QCryptographicHash *hash)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // One 64 KB block is refilled for each chunk. The hash is fed exactly the bytes that were
    // written, so the stored digest matches the file without reading it back.
    QByteArray block(64 * 1024, '\0');
    for (qint64 left = size; left > 0;) {
        const int n = int(qMin<qint64>(block.size(), left));
        for (int i = 0; i < n; i += 4) {
            const quint32 v = random.generate();
            // Copies min(4, n - i) bytes, so a chunk whose length is not a multiple of 4 stops at
            // its end: for n = 1030 the last word contributes 2 bytes.
            std::memcpy(block.data() + i, &v, size_t(qMin(4, n - i)));
        }
        if (file.write(block.constData(), n) != n)
            return false;
        hash->addData(block.constData(), n);
        left -= n;
    }
    return true;
}

// 3,000 files of 1 to 64 KB in nested folders and one of 100 MB, with their list.
bool prepare(BenchContext &ctx)
{
    Installation &inst = installation();
    // root is assigned before any file is written, so every call after the first returns at once.
    if (!inst.root.isEmpty())
        return true;
    inst.root = QDir(ctx.scratchDir).filePath(QStringLiteral("install"));
    inst.owner = std::make_unique<QObject>();
    // The fixed seed gives the same sizes and contents on each run.
    QRandomGenerator random(61850);
    std::printf("md5scan: writing the installation ...\n");
    for (int i = 0; i < 3001; ++i) {
        const bool big = i == 3000;
        // Small files are spread over lib0 to lib29, with plugins0 to plugins6 below each, while
        // the big file sits at the root. For example, i = 37 gives lib7/plugins2/module37.dll.
        const QString folder = big ? QString()
                                   : QStringLiteral("lib%1/plugins%2/").arg(i % 30).arg(i % 7);
        const QString name = big ? QStringLiteral("data.bin") : QStringLiteral("module%1.dll").arg(i);
        if (!QDir().mkpath(inst.root + QLatin1Char('/') + folder))
            return false;
        QCryptographicHash hash(QCryptographicHash::Md5);
        // bounded(63 * 1024 + 1) yields 0 to 64,512, so small files range from 1,024 to 65,536
        // bytes.
        const qint64 size = big ? qint64(100) * 1024 * 1024 : 1024 + qint64(random.bounded(63 * 1024 + 1));
        if (!writeFile(inst.root + QLatin1Char('/') + folder + name, size, random, &hash))
            return false;
        auto *entry = new update_package(inst.owner.get());
        entry->setName(name);
        // The root-level file gets "./" instead of an empty folder.
        entry->setPath(folder.isEmpty() ? QStringLiteral("./") : folder);
        entry->setMd5(QString::fromLatin1(hash.result().toHex()));
        inst.entries.append(entry);
        inst.files.append(folder + name);
    }
    // Sets the application folder to the installation root before any entry is checked.
    CMwStaticClass::setAppDirPath(inst.root);
    ctx.figures.insert(QStringLiteral("md5scan VmHWM before"), peakResidentBytes());
    return true;
}

// The floor: one plain QCryptographicHash pass over the same files.
double floorPass(const Installation &inst)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString &relative : inst.files) {
        QFile file(inst.root + QLatin1Char('/') + relative);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        QCryptographicHash hash(QCryptographicHash::Md5);
        // addData on the open device reads the whole file. A false return ends the pass with -1,
        // so no partial time counts as the floor.
        if (!hash.addData(&file))
            return -1;
        if (hash.result().isEmpty())
            return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

double md5scan(BenchContext &ctx)
{
    if (!prepare(ctx))
        return -1;
    Installation &inst = installation();
    const double floor = floorPass(inst);
    if (floor < 0)
        return -1;
    inst.floors.push_back(floor);

    QElapsedTimer clock;
    clock.start();
    int upToDate = 0;
    // Every entry is checked even after a mismatch, so the time always covers all 3,001 files.
    for (const update_package *entry : qAsConst(inst.entries))
        upToDate += entry->isUpToDate() ? 1 : 0;
    const double ms = clock.nsecsElapsed() / 1e6;

    ctx.figures.insert(QStringLiteral("md5scan VmHWM after"), peakResidentBytes());
    // Returns -1 unless every entry is up to date, so a run that misreads a file is not reported
    // as a time.
    return upToDate == inst.entries.size() ? ms : -1;
}

QString md5scanInstallation(BenchContext &ctx)
{
    return prepare(ctx) ? installation().root : QString();
}

double md5FloorMedianMs()
{
    return median(installation().floors);
}
