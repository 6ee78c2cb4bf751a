#pragma once

class QSettings;
class QString;
class QTranslator;

// The steps of the updater's start-up before its window exists.
class UpdateStartup
{
public:
    UpdateStartup() = delete;

    // Organisation "Morwick", the "System" codec for the locale, version "1.0.0"
    // and, as application name, the running executable's file name.
    static void setIdentity();
    // Reads "language" (absent reads as 0), loads its tables (loadTables),
    // writes the value back unchanged and returns it.
    static int loadLanguage(QSettings &settings, QTranslator &translator);
    // The table of a "language" value: English for 1, Chinese for anything else.
    static QString translationTable(int language);
    // Loads the updater's table of a language into translator, and Qt's own
    // texts (QtTranslation) with it. A table that cannot be loaded leaves the
    // English source texts.
    static void loadTables(QTranslator &translator, int language);
};
