/*
 * Starts the updater. It sets the application identity, loads a language into a translator through
 * UpdateStartup, and routes Qt messages to the log file. It then shows the Update window centred
 * on the desktop and runs the event loop until it ends.
 */
#include "messagehandler.h"
#include "update.h"
#include "updatestartup.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QSettings>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    UpdateStartup::setIdentity();

    QSettings settings;
    QTranslator translator;
    const int language = UpdateStartup::loadLanguage(settings, translator);
    QCoreApplication::installTranslator(&translator);
    qInstallMessageHandler(messageHandler);

    auto *window = new Update;
    window->setTranslator(&translator, language);
    const QRect desktop = QApplication::desktop()->geometry();
    // Centres by the whole desktop's geometry; with several screens this spans all of them.
    window->move((desktop.width() - window->width()) / 2, (desktop.height() - window->height()) / 2);
    window->show();
    const int code = app.exec();
    delete window; // replaces our own executable when an update brought a new one
    return code;
}
