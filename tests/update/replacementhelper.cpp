// A replacement run for the crash tests, as the updater makes one: puts
// APP/update/NAME in place for each FOLDER NAME pair, and before renaming the
// copy after the first AFTER ones (or, with AFTER "record", before placing the
// run's record) prints "paused" and waits to be killed. With
// REPLACEMENTHELPER_NO_LINK set, the old files are kept as copies.
#include "interposedcalls.h"

#include <update/replacementrun.h>
#include <update/update_package.h>

#include <common/mwstaticclass.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() % 2 == 0) {
        std::fputs("usage: replacementhelper APP AFTER|record FOLDER NAME [FOLDER NAME ...]\n", stderr);
        return 2;
    }
    CMwStaticClass::setAppDirPath(args.at(1));
    const bool atRecord = args.at(2) == QLatin1String("record");
    const int after = atRecord ? -1 : args.at(2).toInt();
    const QString update = CMwStaticClass::appDirPath() + QStringLiteral("update");
    const QString keep = update + QLatin1Char('/') + update_package::KeepFolderName;
    const QString record = keep + QLatin1Char('/') + update_package::RecordName;
    int renamed = 0;
    InterposedCalls::setRenameHook([&](const char *from, const char *to) {
        const bool pause = atRecord ? QFile::decodeName(to) == record
                                    : QFileInfo(QFile::decodeName(from)).absolutePath() == update
                && renamed++ == after;
        if (pause) {
            std::puts("paused");
            std::fflush(stdout);
            for (int i = 0; i < 120; ++i) // never outlives a forgotten test by long
                ::sleep(1);
            ::_exit(3);
        }
        return 0;
    });
    if (std::getenv("REPLACEMENTHELPER_NO_LINK"))
        InterposedCalls::setLinkHook([](const char *, const char *) { return EXDEV; });

    ReplacementRun run(keep);
    QString error;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        const QString name = args.at(i + 1);
        const QString copy = update + QLatin1Char('/') + name;
        // The updater verified the copy against the signed list before.
        if (!run.add(copy, args.at(i), name, CMwStaticClass::fileMd5(copy), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QString failed;
    QList<ReplacementRun::Kept> notPutBack;
    if (!run.commit(&failed, &error, &notPutBack)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(failed), qPrintable(error));
        return 1;
    }
    std::puts("done");
    return 0;
}
