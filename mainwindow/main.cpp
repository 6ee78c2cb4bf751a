#include <mainwindow/startup.h>
#include <mainwindow/varnel.h>
#include <platform/signalnotifier.h>

#include <QApplication>
#include <QSettings>
#include <QTranslator>

#include <csignal>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // SIGTERM (the updater ending this program before it replaces its file) is
    // taken from here on and answered once the window runs.
    SignalNotifier terminate(SIGTERM);
    terminate.setEnabled(false);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel"));
    QSettings settings;
    QTranslator translator;

    // The window is never destroyed: the message handler sends to it until exit.
    Varnel *window = startVarnel(settings, translator);
    window->showMaximized();
    QObject::connect(&terminate, &SignalNotifier::activated, window, [window] {
        if (window->slotTerminate())
            QCoreApplication::quit(); // also when other top-level windows are open
    });
    terminate.setEnabled(true);
    return QApplication::exec();
}
