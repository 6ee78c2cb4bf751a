/*
 * Tests the updater's language dialog and about dialog. initTestCase points user-scope QSettings
 * at a temporary folder and installs a single translator, loaded with table 0, that every slot
 * shares. cleanup clears the settings and reloads table 0, so each slot starts in the same
 * language. languageChange checks that OK stores the chosen index, switches the shared translator
 * and retranslates the open dialog; cancelKeepsEverything checks that Cancel changes none of this.
 * The about slot checks that the version label shows the application version as it was when the
 * dialog was built.
 */
#include <update/dlgabout.h>
#include <update/dlgsetting.h>
#include <update/updatestartup.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>

// The language and about dialogs of the updater.
class tst_DlgSetting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void languageChange_data();
    void languageChange();
    void cancelKeepsEverything();
    void aboutShowsTheApplicationVersion();

private:
    // Keeps what the dialog writes out of the user's real settings.
    QTemporaryDir m_settings;
    // Installed once; each dialog is given it so it can load the new table into it.
    QTranslator m_translator;
};

void tst_DlgSetting::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Native user-scope settings files go below the temporary folder from here on.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // A default-built QSettings needs an organization name to find its file.
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // Index 0 is the Chinese table, as the rows below show through the texts they expect.
    QVERIFY(m_translator.load(UpdateStartup::translationTable(0)));
    QCoreApplication::installTranslator(&m_translator);
}

void tst_DlgSetting::cleanup()
{
    QSettings().clear();
    m_translator.load(UpdateStartup::translationTable(0));
}

void tst_DlgSetting::languageChange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("title"); // the dialog's title after OK
    QTest::addColumn<QString>("firstEntry");
    QTest::newRow("to English") << 0 << 1 << "Setting" << "Simplified Chinese";
    // The Chinese row leaves the title empty, so the slot only checks that the English title
    // "Setting" is gone. firstEntry is the combo's first item as the new table words it.
    QTest::newRow("to Chinese") << 1 << 0 << QString() << QString::fromUtf8("中文（简体）");
}

void tst_DlgSetting::languageChange()
{
    QFETCH(int, from);
    QFETCH(int, chosen);
    QFETCH(QString, title);
    QFETCH(QString, firstEntry);

    // Loaded before the dialog is built, so its texts start in the starting language.
    m_translator.load(UpdateStartup::translationTable(from));
    dlgSetting dialog;
    dialog.setTranslator(&m_translator);
    // Tells the dialog which language is in force; the combo must start on it.
    dialog.setLanguageIndex(from);
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("LanguageComboBox"));
    QCOMPARE(box->currentIndex(), from); // the language in force
    QCOMPARE(box->width(), 190);
    QCOMPARE(dialog.size(), QSize(248, 95));
    box->setCurrentIndex(chosen);
    dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getLanguageIndex(), chosen);
    // OK writes the index under "language" in the default settings.
    QCOMPARE(QSettings().value(QStringLiteral("language")).toInt(), chosen);
    // The installed translator holds the new table, the dialog shows it already.
    QCOMPARE(box->currentIndex(), chosen);
    QCOMPARE(box->itemText(0), firstEntry);
    if (!title.isEmpty())
        QCOMPARE(dialog.windowTitle(), title);
    else
        QVERIFY(dialog.windowTitle() != QLatin1String("Setting"));
    // dlgAbout's text goes through the same installed translator, so the switch reaches classes
    // other than the dialog.
    QCOMPARE(dlgAbout::tr("dlgAbout"),
             chosen == 1 ? QStringLiteral("dlgAbout") : QString::fromUtf8("关于"));
}

void tst_DlgSetting::cancelKeepsEverything()
{
    dlgSetting dialog;
    dialog.setTranslator(&m_translator);
    dialog.setLanguageIndex(0);
    dialog.show();
    dialog.findChild<QComboBox *>(QStringLiteral("LanguageComboBox"))->setCurrentIndex(1);
    dialog.findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.getLanguageIndex(), 0);
    // Cancel writes no "language" key at all.
    QVERIFY(!QSettings().contains(QStringLiteral("language")));
    // The translator still holds table 0.
    QCOMPARE(dlgAbout::tr("dlgAbout"), QString::fromUtf8("关于"));
}

void tst_DlgSetting::aboutShowsTheApplicationVersion()
{
    // Read when the dialog is built: the second dialog, built after the change, shows 2.3.4.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    // The English table, so the description compares in its English wording.
    m_translator.load(UpdateStartup::translationTable(1));
    dlgAbout dialog;
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
             QStringLiteral("1.0.0"));
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("authorLabel"))->text().isEmpty());
    QCOMPARE(dialog.findChild<QTextBrowser *>(QStringLiteral("textBrowser"))->toPlainText(),
             QStringLiteral(" Version Description\n\n"
                            " > Update application and other software package.\n"
                            " > Remote update package and package list manange.\n"
                            " > Chinese and English switch."));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.4"));
    dlgAbout later;
    QCOMPARE(later.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
             QStringLiteral("2.3.4"));
    later.show();
    later.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    QCOMPARE(later.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_DlgSetting)
#include "tst_dlgsetting.moc"
