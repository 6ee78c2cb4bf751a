/*
 * Tests the updater's startup helpers: the application identity, the log line format, the message
 * handler's log file, and choosing a language from settings. logOne sends a fixed context into
 * messageHandler. The handler tests first point CMwStaticClass's app dir at a temporary directory,
 * and cleanup clears that path after every test. messageLine is tested with a fixed timestamp, so
 * its expected lines are exact, while the handler tests use the real clock and check only the
 * shape and the suffix. The language rows check the index that loadLanguage returns, what it
 * writes back to the settings file, and which table the translator ends up holding.
 */
#include <update/messagehandler.h>
#include <update/updatestartup.h>

#include <common/mwstaticclass.h>

#include <tests/support/testfiles.h>

#include <QSettings>
#include <QTranslator>
#include <QtTest>

using TestSupport::readBytes;

namespace {

// Only the level and text vary, so every handler test reaches messageHandler through the same
// file, line, function and category.
void logOne(QtMsgType type, const QString &text)
{
    const QMessageLogContext context("update.cpp", 12, "slotCheck", "default");
    messageHandler(type, context, text);
}

} // namespace

class tst_UpdateStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void identity();
    void line_data();
    void line();
    void handlerWritesTheLogFile();
    void handlerWithFileInTheWay();
    void language_data();
    void language();
};

void tst_UpdateStartup::cleanup()
{
    // With the path cleared, the handler cannot keep writing into a QTemporaryDir that was deleted
    // when the test ended.
    CMwStaticClass::setAppDirPath(QString());
}

void tst_UpdateStartup::identity()
{
    UpdateStartup::setIdentity();
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Morwick"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tst_updatestartup"));
    QVERIFY(QTextCodec::codecForLocale());
}

void tst_UpdateStartup::line_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // The expected line is the date and time, then the milliseconds after a space, then a bar, the
    // level word, a colon and the text; 12:09:25.123 becomes "12:09:25 123".
    QTest::newRow("debug") << int(QtDebugMsg) << "a" << "2015-06-12 12:09:25 123|Debug: a";
    QTest::newRow("warning") << int(QtWarningMsg) << "File:(update.cpp) Line:(9): x"
                             << "2015-06-12 12:09:25 123|Warning: File:(update.cpp) Line:(9): x";
    QTest::newRow("critical") << int(QtCriticalMsg) << "c" << "2015-06-12 12:09:25 123|Critical: c";
    QTest::newRow("fatal") << int(QtFatalMsg) << "f" << "2015-06-12 12:09:25 123|Fatal: f";
    // QtInfoMsg gets no level word, so the bar is followed by a single space and no colon.
    QTest::newRow("other level: empty word") << int(QtInfoMsg) << "i" << "2015-06-12 12:09:25 123| i";
    // The text must come through untouched: %1, the quotes, the bar and the non-ASCII character
    // stay as given.
    QTest::newRow("text unchanged") << int(QtDebugMsg) << "say \"%1\" | \u5347"
                                    << QStringLiteral("2015-06-12 12:09:25 123|Debug: say \"%1\" | \u5347");
}

void tst_UpdateStartup::line()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, line);
    const QDateTime time(QDate(2015, 6, 12), QTime(12, 9, 25, 123));
    QCOMPARE(messageLine(QtMsgType(type), time, text), line);
}

void tst_UpdateStartup::handlerWritesTheLogFile()
{
    QTemporaryDir install;
    QVERIFY(install.isValid());
    CMwStaticClass::setAppDirPath(install.path());

    logOne(QtWarningMsg, "first");
    logOne(QtDebugMsg, "second \"quoted\"");
    const QByteArray bytes = readBytes(install.filePath("log/log.txt"));
    const QList<QByteArray> lines = bytes.split('\n');
    // Two records ending in CRLF split on '\n' give three pieces, the last one empty, and each
    // record keeps its trailing '\r'.
    QCOMPARE(lines.size(), 3);
    QVERIFY(bytes.endsWith("\r\n"));
    // The clock is real, so only the shape of the timestamp is matched.
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\d{3}\\|Warning: first\\r$")
                .match(QString::fromLatin1(lines.at(0))).hasMatch());
    QVERIFY(lines.at(1).endsWith("|Debug: second \"quoted\"\r"));
    QVERIFY(lines.at(2).isEmpty());
}

void tst_UpdateStartup::handlerWithFileInTheWay()
{
    QTemporaryDir install;
    QVERIFY(install.isValid());
    CMwStaticClass::setAppDirPath(install.path());
    {
        // A plain file named log stands where the log directory would go, so log/log.txt cannot be
        // opened.
        QFile blocker(install.filePath("log"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // Both dropped; the second proves the lock was given back.
    logOne(QtWarningMsg, "dropped");
    logOne(QtWarningMsg, "dropped too");
    QVERIFY(QFileInfo(install.filePath("log")).isFile());
    // A size of 0 shows that neither message was written into the blocking file.
    QCOMPARE(QFileInfo(install.filePath("log")).size(), 0);

    QVERIFY(QFile::remove(install.filePath("log")));
    // With the blocker gone, the same process logs again, so a failed write does not stop later
    // ones.
    logOne(QtWarningMsg, "kept");
    QVERIFY(readBytes(install.filePath("log/log.txt")).endsWith("|Warning: kept\r\n"));
}

void tst_UpdateStartup::language_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: absent
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("chinese");

    // Only 1 yields no Chinese text; absent, 0 and 7 all give the Chinese table, and a stored
    // value comes back unchanged as the index.
    QTest::newRow("absent") << QVariant() << 0 << true;
    QTest::newRow("0") << QVariant(0) << 0 << true;
    QTest::newRow("1") << QVariant(1) << 1 << false;
    QTest::newRow("7") << QVariant(7) << 7 << true;
}

void tst_UpdateStartup::language()
{
    QFETCH(QVariant, stored);
    QFETCH(int, index);
    QFETCH(bool, chinese);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("Update.exe.conf");
    {
        QSettings settings(file, QSettings::IniFormat);
        if (stored.isValid())
            settings.setValue("language", stored);
    }
    QSettings settings(file, QSettings::IniFormat);
    QTranslator translator;
    QCOMPARE(UpdateStartup::loadLanguage(settings, translator), index);
    // Flushing lets the fresh QSettings below read what loadLanguage stored; the absent row shows
    // that the default 0 is written back.
    settings.sync();
    QCOMPARE(QSettings(file, QSettings::IniFormat).value("language").toInt(), index);

    const QString text = translator.translate("Update", "Module already new version.");
    QCOMPARE(text, chinese ? QStringLiteral("全有模块均为最新版本。") : QString());
    if (!chinese)
        QVERIFY(!translator.isEmpty() || translator.translate("UpdateClass", "check").isEmpty());
}

QTEST_GUILESS_MAIN(tst_UpdateStartup)
#include "tst_updatestartup.moc"
