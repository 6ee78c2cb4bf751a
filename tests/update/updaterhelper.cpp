// An updater in a process of its own, for the tests of two updaters on one
// installation: the updater's window on APP, named NAME (its settings scope,
// secret-store service and own executable), with the settings below SETTINGS
// and the list signatures of KEY (base64). It runs a check and then an update
// as a user would, answering every box with OK, and ends as the program does,
// through the window's destructor. Prints "box " and each box's text (line
// breaks as "\n"), and "done" once the update's connection ended. GRACE: the
// milliseconds a program running a file to be replaced gets to end.
#include "boxanswers.h"

#include <update/plistsignature.h>
#include <update/update.h>

#include <common/mwstaticclass.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>
#include <functional>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && !clock.hasExpired(timeoutMs))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fputs("usage: updaterhelper APP SETTINGS NAME KEY GRACE\n", stderr);
        return 2;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(args.at(3));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, args.at(2));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, args.at(2));
    CMwStaticClass::setAppDirPath(args.at(1));
    PlistSignature::setPublicKey(QByteArray::fromBase64(args.at(4).toLatin1()));

    int boxes = 0;
    const auto answer = answerEveryBox([&boxes](const QString &text) {
        ++boxes;
        say(QStringLiteral("box ") + QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
    });

    auto *window = new Update;
    window->setStopGraceMs(args.at(5).toInt());
    auto *check = window->findChild<QAction *>(QStringLiteral("actionCheck"));
    auto *update = window->findChild<QAction *>(QStringLiteral("actionUpdate"));
    check->trigger();
    if (!waitFor([&] { return check->isEnabled(); }, 60000) || !update->isEnabled()) {
        say(QStringLiteral("no update"));
        delete window;
        return 1;
    }
    const int before = boxes;
    update->trigger();
    const bool ended = waitFor([&] { return check->isEnabled() && boxes > before; }, 600000);
    say(ended ? QStringLiteral("done") : QStringLiteral("not done"));
    delete window; // replaces the own executable, as the program does at exit
    return ended ? 0 : 1;
}
