// A replacement run for the crash tests, as the updater makes one: puts
// APP/update/NAME in place for each FOLDER NAME pair, and before renaming the
// copy after the first AFTER ones prints "paused" and waits to be killed.
#include "interposedcalls.h"

#include <update/replacementrun.h>
#include <update/update_package.h>

#include <common/mwstaticclass.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() % 2 == 0) {
        std::fputs("usage: replacementhelper APP AFTER FOLDER NAME [FOLDER NAME ...]\n", stderr);
        return 2;
    }
    CMwStaticClass::setAppDirPath(args.at(1));
    const int after = args.at(2).toInt();
    const QString update = CMwStaticClass::appDirPath() + QStringLiteral("update");
    int renamed = 0;
    InterposedCalls::setRenameHook([&](const char *from, const char *) {
        if (QFileInfo(QFile::decodeName(from)).absolutePath() == update && renamed++ == after) {
            std::puts("paused");
            std::fflush(stdout);
            for (int i = 0; i < 120; ++i) // never outlives a forgotten test by long
                ::sleep(1);
            ::_exit(3);
        }
        return 0;
    });

    ReplacementRun run(update + QLatin1Char('/') + update_package::KeepFolderName);
    QString error;
    for (int i = 3; i + 1 < args.size(); i += 2) {
        const QString name = args.at(i + 1);
        if (!run.add(update + QLatin1Char('/') + name, args.at(i), name, &error)) {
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
