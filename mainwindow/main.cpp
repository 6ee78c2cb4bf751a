#include <mainwindow/startup.h>
#include <mainwindow/varnel.h>

#include <QApplication>
#include <QSettings>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel"));
    QSettings settings;
    QTranslator translator;

    // The window is never destroyed: the message handler sends to it until exit.
    Varnel *window = startVarnel(settings, translator);
    window->showMaximized();
    return QApplication::exec();
}
