/*
 * Checks the compiled Chinese and English translation tables against the message list read from
 * the Chinese .ts source. Every source text must have a non-empty Chinese form, and the English
 * table must translate nothing. Chinese forms must keep the placeholders, the "Modify record"
 * marker, the check prefixes and the menu texts that code finds by matching text. initTestCase
 * reads the list and loads both tables once, and the tests look each message up through the zh
 * helpers.
 */
#include <tests/support/translationsource.h>

#include <QSet>
#include <QTranslator>
#include <QtTest>

using TestSupport::placeholders;
using Message = TestSupport::TranslationMessage;

namespace {

// Prefixes that code matches in English only, so every translation containing one must keep it
// exactly as written.
const char *const checkPrefixes[] = {"[Schema check]", "[Semantic check]",
                                     "[DataTypeTemplates check]"};

} // namespace

// The compiled tables against the sources lupdate collected from the code.
class tst_Translations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasAChineseForm();
    void englishTableIsEmpty();
    void chineseFormsKeepWhatCodeRelies();
    void crossContextTexts();

private:
    // QTranslator::translate returns an empty string when the table has no entry, so an empty
    // result here means a missing Chinese form.
    QString zh(const Message &m) const
    {
        return m_zh.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
    }
    QString zh(const char *context, const char *source) const
    {
        return m_zh.translate(context, source);
    }

    QList<Message> m_messages;
    QTranslator m_zh;
    QTranslator m_en;
};

void tst_Translations::initTestCase()
{
    m_messages = TestSupport::readTranslationMessages(QStringLiteral(TESTDATA "/../../../resources/translations/varnel_zh.ts"));
    // A lower bound, so reading a wrong or truncated file cannot make the checks below pass with
    // an almost empty list.
    QVERIFY(m_messages.size() > 200);
    QVERIFY(m_zh.load(QStringLiteral(":/Translator/zh")));
    QVERIFY(m_en.load(QStringLiteral(":/Translator/en")));
}

void tst_Translations::everyTextHasAChineseForm()
{
    QStringList missing;
    for (const Message &m : qAsConst(m_messages)) {
        if (zh(m).isEmpty())
            missing << m.context + QStringLiteral(": ") + m.source;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void tst_Translations::englishTableIsEmpty()
{
    // With no English entries, every English lookup falls back to the source text itself.
    for (const Message &m : qAsConst(m_messages))
        QVERIFY2(m_en.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()).isEmpty(),
                 qPrintable(m.source));
}

void tst_Translations::chineseFormsKeepWhatCodeRelies()
{
    // The marker is looked up as a text of its own, and each Chinese change line must contain that
    // translated marker.
    const QString modifyRecord = zh("Varnel", "Modify record");
    QVERIFY(!modifyRecord.isEmpty());
    QStringList faults;
    for (const Message &m : qAsConst(m_messages)) {
        const QString t = zh(m);
        if (t.isEmpty())
            continue;
        const QString where = m.context + QStringLiteral(": ") + m.source + QStringLiteral(" -> ") + t;
        // For example, "Cut %1" must keep %1 in its Chinese form, or arg() would have nowhere to
        // put the name.
        if (placeholders(t) != placeholders(m.source))
            faults << QStringLiteral("placeholders differ in ") + where;
        // The main window marks the document modified by the marker in either language.
        if (m.source.contains(QLatin1String("Modify record")) && !t.contains(modifyRecord))
            faults << QStringLiteral("change line without the marker: ") + where;
        // Routing and the check browser match the prefixes in English only.
        for (const char *prefix : checkPrefixes) {
            if (m.source.contains(QLatin1String(prefix)) && !t.contains(QLatin1String(prefix)))
                faults << QStringLiteral("check prefix lost: ") + where;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_Translations::crossContextTexts()
{
    // The main window starts the wizard through the menu's own entry text.
    QCOMPARE(zh("Varnel", "Import ICD file"), zh("MenuLoader", "Import ICD file"));
    QVERIFY(!zh("MenuLoader", "Import ICD file").isEmpty());
    // The menu maps "Insert %1" by removing "Insert" and finds the tag by removing "Insert ".
    const QString insertEntry = zh("MenuLoader", "Insert %1").arg(QStringLiteral("LDevice"));
    // In English, "Insert LDevice" with "Insert " removed leaves "LDevice" and with "Insert"
    // removed leaves " LDevice"; the Chinese forms must behave the same, so the space is kept.
    QVERIFY(insertEntry.startsWith(zh("MenuLoader", "Insert")));
    QCOMPARE(QString(insertEntry).remove(zh("MenuLoader", "Insert ")), QStringLiteral("LDevice"));
    QCOMPARE(QString(insertEntry).remove(zh("MenuLoader", "Insert")), QStringLiteral(" LDevice"));
    // One Chinese name of the program wherever it is translated.
    QSet<QString> names;
    // Collects the Chinese form of "Varnel" from every context; exactly one distinct result must
    // remain.
    for (const Message &m : qAsConst(m_messages)) {
        if (m.source == QLatin1String("Varnel"))
            names.insert(zh(m));
    }
    QCOMPARE(names.size(), 1);
}

QTEST_GUILESS_MAIN(tst_Translations)
#include "tst_translations.moc"
