/*
 * Prepares the updater's process before its window exists. setIdentity gives QCoreApplication a
 * fixed identity. loadLanguage picks the translation tables from the stored "language" setting and
 * writes that setting back, so the key exists afterwards. loadLanguage reaches the files through
 * loadTables and translationTable.
 */
#include "updatestartup.h"

#include <common/qttranslation.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTextCodec>
#include <QTranslator>

void UpdateStartup::setIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // codecForName returns null when no codec has that name, and the locale codec then stays as it
    // was.
    if (QTextCodec *codec = QTextCodec::codecForName("System"))
        QTextCodec::setCodecForLocale(codec);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // The name is also how the updater recognises its own file among the updates.
    QCoreApplication::setApplicationName(
        QCoreApplication::applicationFilePath().section(QLatin1Char('/'), -1));
}

int UpdateStartup::loadLanguage(QSettings &settings, QTranslator &translator)
{
    const int language = settings.value(QStringLiteral("language"), 0).toInt();
    loadTables(translator, language);
    // An absent key is written back as 0, so after the first start the settings hold the value
    // that was actually used.
    settings.setValue(QStringLiteral("language"), language);
    return language;
}

QString UpdateStartup::translationTable(int language)
{
    // Any value other than 1 takes the Chinese table: 0 (the default), 2 and -1 all load
    // update_zh.qm.
    return language == 1 ? QStringLiteral(":/Translator/update_en.qm")
                         : QStringLiteral(":/Translator/update_zh.qm");
}

void UpdateStartup::loadTables(QTranslator &translator, int language)
{
    translator.load(translationTable(language));
    QtTranslation::load(language);
}
