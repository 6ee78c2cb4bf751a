#include "languagetables.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QString LanguageTables::editorTable(int language)
{
    return language == 1 ? QStringLiteral(":/Translator/en") : QStringLiteral(":/Translator/zh");
}

void LanguageTables::load(QTranslator &editorTranslator, int language)
{
    editorTranslator.load(editorTable(language));

    static QTranslator qtTranslator;
    QCoreApplication::removeTranslator(&qtTranslator);
    if (language == 1)
        return; // Qt's source texts are English
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}
