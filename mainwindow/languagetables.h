#pragma once

#include <QString>

class QTranslator;

// The translation tables of a language: the editor's own, loaded into the
// translator that start-up installed, and Qt's own texts (QtTranslation).
// Language 1 is English, 0 and any other value Chinese.
class LanguageTables
{
public:
    static QString editorTable(int language);
    // Loads both tables for the language; a Qt table that is not installed
    // leaves Qt's texts in English.
    static void load(QTranslator &editorTranslator, int language);
};
