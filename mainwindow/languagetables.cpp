/*
 * Maps a language number to the resource path of the editor's table and loads that table together
 * with Qt's own texts.
 */
#include "languagetables.h"

#include <common/qttranslation.h>

#include <QTranslator>

QString LanguageTables::editorTable(int language)
{
    return language == 1 ? QStringLiteral(":/Translator/en") : QStringLiteral(":/Translator/zh");
}

void LanguageTables::load(QTranslator &editorTranslator, int language)
{
    editorTranslator.load(editorTable(language));
    QtTranslation::load(language);
}
