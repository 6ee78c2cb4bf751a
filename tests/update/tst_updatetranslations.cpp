/*
 * Checks the updater's compiled Chinese and English tables against the messages parsed from
 * update_zh.ts. initTestCase reads the messages and loads both .qm files from resources once, and
 * every test then reads those members. The tests require a Chinese form with the same placeholders
 * for each source text and no English translations. They also scan qftp.cpp for its QFtp::tr texts
 * and check that each has a Chinese form, and they compare fixed rows against exact strings.
 */
#include <tests/support/translationsource.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QtTest>

using TestSupport::placeholders;
using Message = TestSupport::TranslationMessage;

// The updater's compiled tables against its translation sources.
class tst_UpdateTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasAChineseForm();
    void englishTableIsEmpty();
    void placeholdersKept();
    void ftpTextsHaveAChineseForm();
    void quotedRows_data();
    void quotedRows();

private:
    QList<Message> m_messages;
    QTranslator m_zh;
    QTranslator m_en;
};

void tst_UpdateTranslations::initTestCase()
{
    m_messages = TestSupport::readTranslationMessages(QStringLiteral(TESTDATA "/../../../resources/translations/update_zh.ts"));
    // The lower bound catches a wrong path or a parser that finds almost nothing, which would
    // otherwise let the loops below pass with nothing checked.
    QVERIFY(m_messages.size() > 30);
    QVERIFY(m_zh.load(QStringLiteral(":/Translator/update_zh.qm")));
    QVERIFY(m_en.load(QStringLiteral(":/Translator/update_en.qm")));
}

void tst_UpdateTranslations::everyTextHasAChineseForm()
{
    QStringList missing;
    for (const Message &m : qAsConst(m_messages)) {
        // An empty result means the table has no entry for that context and source; the gaps are
        // collected so that all of them are reported at once.
        if (m_zh.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()).isEmpty())
            missing << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_UpdateTranslations::englishTableIsEmpty()
{
    // An empty English table leaves every source text shown as written.
    for (const Message &m : qAsConst(m_messages))
        QVERIFY2(m_en.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()).isEmpty(),
                 qPrintable(m.source));
}

void tst_UpdateTranslations::placeholdersKept()
{
    for (const Message &m : qAsConst(m_messages)) {
        const QString t = m_zh.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
        // Whatever placeholders() extracts must match on both sides, so a translation cannot drop
        // or add an argument.
        QVERIFY2(placeholders(t) == placeholders(m.source), qPrintable(m.source + " -> " + t));
    }
}

// The FTP layer is below the updater and shows its failures through it: each of
// its texts needs the updater's Chinese form.
void tst_UpdateTranslations::ftpTextsHaveAChineseForm()
{
    QFile source(QStringLiteral(TESTDATA "/../../../platform/qftp.cpp"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString code = QString::fromUtf8(source.readAll());
    // Captures the single string literal inside QFtp::tr(...), letting backslash escapes such as
    // \" appear inside it; calls with several literals or arguments do not match.
    static const QRegularExpression tr(QStringLiteral("QFtp::tr\\(\\s*\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)"));
    QStringList texts;
    for (auto it = tr.globalMatch(code); it.hasNext();)
        texts << it.next().captured(1);
    // At least ten texts are expected, so a pattern that silently stops matching fails here.
    QVERIFY2(texts.size() >= 10, qPrintable(QString::number(texts.size())));
    QStringList missing;
    for (const QString &text : qAsConst(texts)) {
        const QString chinese = m_zh.translate("QFtp", text.toUtf8().constData());
        // A text counts as missing when it has no entry or when its placeholders differ.
        if (chinese.isEmpty() || placeholders(chinese) != placeholders(text))
            missing << text;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_UpdateTranslations::quotedRows_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");

    // The same source "Message" is looked up in three separate contexts, each of which must carry
    // its own entry.
    for (const char *context : {"Update", "dlgMakePlist", "dlgPasswd"})
        QTest::addRow("%s Message", context) << context << "Message" << QStringLiteral("信息");
    // "O" maps to itself, so a translation equal to its source is accepted.
    QTest::newRow("form O") << "UpdateClass" << "O" << "O";
    QTest::newRow("form Md5") << "UpdateClass" << "Md5" << QStringLiteral("检验码");
    // "Md5" expects different Chinese in UpdateClass and dlgMakePlist, so lookups must respect the
    // context.
    QTest::newRow("maker Md5") << "dlgMakePlist" << "Md5" << QStringLiteral("校验码");
    QTest::newRow("maker Path") << "dlgMakePlist" << "Path" << QStringLiteral("相对路径");
    QTest::newRow("maker title") << "dlgMakePlist" << "dlgMakePlist" << QStringLiteral("升级包生成工具");
    QTest::newRow("maker welcome") << "dlgMakePlist" << "Welcome to use update"
                                   << QStringLiteral("欢迎使用网络更新工具");
    QTest::newRow("about title") << "dlgAbout" << "dlgAbout" << QStringLiteral("关于");
    QTest::newRow("Chinese") << "dlgSetting" << "Simplified Chinese" << QStringLiteral("中文（简体）");
    QTest::newRow("English") << "dlgSetting" << "English American" << QStringLiteral("英语（美国）");
    QTest::newRow("up to date") << "Update" << "Module already new version."
                                << QStringLiteral("全有模块均为最新版本。");
    QTest::newRow("parse failed") << "Update" << "parse file failed at line row and column"
                                  << QStringLiteral("分析文件失败在行和列");
}

void tst_UpdateTranslations::quotedRows()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    // The comparison is exact, down to the full-width punctuation in the expected strings.
    QCOMPARE(m_zh.translate(context.toUtf8().constData(), source.toUtf8().constData()), chinese);
}

QTEST_GUILESS_MAIN(tst_UpdateTranslations)
#include "tst_updatetranslations.moc"
