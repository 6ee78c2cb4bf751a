/*
 * Checks the mail-building code with Qt Test: how header words are encoded, how one address is
 * written into a header, and the line shape of a whole built message. Each data-driven test pairs
 * a _data function that adds rows with a body that fetches them. messageLines builds one message
 * from a sender, a recipient, a subject and an HTML part, and then inspects the bytes it produces.
 */
#include <platform/emailaddress.h>
#include <platform/mimehtml.h>
#include <platform/mimemessage.h>

#include <QRegularExpression>
#include <QtTest>

class tst_MimeMessage : public QObject
{
    Q_OBJECT

private slots:
    void encodeWords_data();
    void encodeWords();
    void addressHeader_data();
    void addressHeader();
    void messageLines();
};

void tst_MimeMessage::encodeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << "Varnel 1.0.2 [Li-li@example.cn]";
    // 150 characters of three UTF-8 bytes each give 450 bytes, which is far more than one
    // 75-character word can hold, so the encoder has to fold this text into several words.
    QTest::newRow("long chinese") << QString(QStringLiteral("变电站配置")).repeated(30);
    // This character lies outside the Basic Multilingual Plane: it is four bytes in UTF-8 and a
    // surrogate pair in QString, so a word split inside it would decode to a replacement
    // character.
    QTest::newRow("astral plane") << QString(QStringLiteral("a𠀋")).repeated(25);
    QTest::newRow("mixed") << QStringLiteral("Varnel 1.0.2 [张三-zhang@example.cn] é ü ß");
}

// Every word stays within 75 characters and holds whole characters only, so a
// reader that decodes word by word gets the text back.
void tst_MimeMessage::encodeWords()
{
    QFETCH(QString, text);
    const QByteArray encoded = MimeMessage::encodeWords(text);
    // Besides the 75-character limit, the fixed "=?UTF-8?B?" and "?=" take 12 characters, which
    // leaves at most 63 characters of Base64 for each word.
    const QRegularExpression word(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]+)\\?=$"));
    QByteArray decoded;
    // Folded words are separated by CR LF plus a blank, so splitting on LF leaves a trailing CR on
    // every piece but the last and a leading blank on every piece but the first.
    const QList<QByteArray> words = encoded.split('\n');
    for (int i = 0; i < words.size(); ++i) {
        QByteArray w = words.at(i);
        if (i > 0) {
            QVERIFY(w.startsWith(' ')); // folded continuation line
            w = w.mid(1);
        }
        if (i + 1 < words.size()) {
            QVERIFY(w.endsWith('\r'));
            w.chop(1);
        }
        QVERIFY2(w.size() <= 75, w.constData());
        const QRegularExpressionMatch m = word.match(QString::fromLatin1(w));
        QVERIFY2(m.hasMatch(), w.constData());
        const QByteArray bytes = QByteArray::fromBase64(m.captured(1).toLatin1());
        // A word that ends in the middle of a UTF-8 sequence would not survive the trip through
        // QString unchanged, so this comparison catches a character split across two words.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes); // no character cut in two
        QVERIFY(!QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        decoded += bytes;
    }
    // Joining the decoded bytes of all words must give back the whole input, so no text may be
    // lost or repeated at the word boundaries.
    QCOMPARE(QString::fromUtf8(decoded), text);
}

void tst_MimeMessage::addressHeader_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("no name") << "a@example.org" << "" << QByteArray("<a@example.org>");
    // The trailing blank must be trimmed, and a name made only of plain words is written without
    // quotes.
    QTest::newRow("plain name trimmed") << "a@example.org" << "Feedback Desk " << QByteArray("Feedback Desk <a@example.org>");
    // The comma is a special character in an address header, so the name has to go inside quotes.
    QTest::newRow("specials quoted") << "a@example.org" << "Desk, Support" << QByteArray("\"Desk, Support\" <a@example.org>");
    // Inside quotes, each double quote and each backslash is escaped with a backslash.
    QTest::newRow("quote and backslash escaped") << "a@example.org" << "a\"b\\c" << QByteArray("\"a\\\"b\\\\c\" <a@example.org>");
    QTest::newRow("chinese encoded") << "a@example.org" << "反馈" << QByteArray("=?UTF-8?B?5Y+N6aaI?= <a@example.org>");
    // CR and LF are removed from both the address and the name; the specials that remain in the
    // name still force quotes, so the text can never start a Bcc header of its own.
    QTest::newRow("line breaks dropped") << "a@exa\r\nmple.org" << "Desk\r\nBcc: x@y" << QByteArray("\"DeskBcc: x@y\" <a@example.org>");
}

void tst_MimeMessage::addressHeader()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QTEST(EmailAddress(address, name).toHeaderValue(), "header");
}

// Typed line breaks never start a header of their own; every line ends in CRLF.
void tst_MimeMessage::messageLines()
{
    MimeMessage message;
    message.setSender(EmailAddress(QStringLiteral("a@example.org"), QStringLiteral("Desk")));
    message.addRecipient(EmailAddress(QStringLiteral("a@example.org")));
    // The subject carries both CR LF and a bare LF, and its 200 x characters make it long enough
    // that it must also be folded.
    message.setSubject(QStringLiteral("Hello\r\nBcc: victim@example.org\n") + QString(QLatin1Char('x')).repeated(200));
    // Each HTML line ends in a bare LF, so this also checks that the body is written with CR LF
    // endings.
    message.addPart(MimeHtml(QString(QStringLiteral("<p>配置</p>\n")).repeated(100)));
    const QByteArray data = message.toByteArray();

    QVERIFY(data.endsWith("\r\n"));
    const QList<QByteArray> lines = data.split('\n');
    int headerEnd = -1;
    // Since the data ends in LF, the last piece after the split is empty, which is why the loop
    // stops one piece before the end.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines.at(i).endsWith('\r'), lines.at(i).constData());
        QVERIFY(!lines.at(i).chopped(1).contains('\r'));
        // The size counts the trailing CR, so the text before it is at most 77 characters.
        QVERIFY(lines.at(i).size() <= 78);
        // The first line that holds only CR is the blank line that ends the header.
        if (headerEnd < 0 && lines.at(i) == "\r")
            headerEnd = i;
    }
    // A value above 0 also proves that at least one header line comes before the blank line.
    QVERIFY(headerEnd > 0);
    for (int i = 0; i < headerEnd; ++i)
        QVERIFY2(!lines.at(i).startsWith("Bcc"), lines.at(i).constData());
}

QTEST_GUILESS_MAIN(tst_MimeMessage)
#include "tst_mimemessage.moc"
