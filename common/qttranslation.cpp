/*
 * Switches Qt's built-in texts by swapping one static translator in and out of the application.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void QtTranslation::load(int language)
{
    static QTranslator qtTranslator;
    // Removed first, so repeated calls never stack it.
    QCoreApplication::removeTranslator(&qtTranslator);
    if (language == 1)
        return; // Qt's source texts are English
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}
