/*
 * Tests the IP and MAC address editors. Each editor splits an address into one line edit per
 * field, moves the focus between fields as keys arrive, and joins the fields with a separator into
 * text. It also takes setText only when the input has the right number of parts, and passes
 * readOnly on to every field. The data-driven tests build either editor through makeEdit, so the
 * same rows cover both kinds. The key tests show the editor and wait until it is the active
 * window, because every keystroke goes to whichever field holds the focus at that moment.
 */
#include <wizard/addressedititem.h>
#include <wizard/qipaddressedit.h>
#include <wizard/qmacaddressedit.h>

#include "../support/testsupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The test data stores these values in int columns, as int(Ip), and makeEdit compares them back.
enum Kind { Ip, Mac };

// Any kind other than Ip yields the MAC editor.
std::unique_ptr<AddressEdit> makeEdit(int kind)
{
    if (kind == Ip)
        return std::make_unique<QIpAddressEdit>();
    return std::make_unique<QMacAddressEdit>();
}

// Gives the index of the field that holds the focus, or -1 when none does; keys compares it with
// the row's focusAfter.
int focusedItem(const AddressEdit *edit)
{
    for (int i = 0; i < edit->itemCount(); ++i) {
        if (edit->item(i)->hasFocus())
            return i;
    }
    return -1;
}

// Types each character into whichever widget has the focus at that moment.
void typeIntoFocus(const QString &text)
{
    // The keys are sent one at a time, with the focus widget looked up again for each. A single
    // keyClicks call on the whole string would send every character to the first field, even after
    // the editor had moved on to the next one.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

} // namespace

class tst_AddressEdit : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void ipOutOfRange();
    void macUpperCase();
    void text_data();
    void text();
    void setText_data();
    void setText();
    void readOnly();
};

// A row gives the fields' texts, a starting field and cursor, and the keys to press, then the
// field that should hold the focus, every field's text and that field's selection. For example,
// "ip: backspace on empty field" starts in the empty field 2. The backspace moves back to field 1
// and deletes its last character, so "168" becomes "16".
void tst_AddressEdit::keys_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // field texts before
    QTest::addColumn<int>("field"); // field holding the focus
    QTest::addColumn<int>("cursor"); // its cursor position, -1 for the end
    QTest::addColumn<QString>("typed"); // keys: characters, or "<BS>", "<L>", "<R>"
    QTest::addColumn<int>("focusAfter");
    QTest::addColumn<QStringList>("textsAfter");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList empty4{"", "", "", ""};
    QTest::newRow("ip: 192 moves on") << int(Ip) << empty4 << 0 << -1 << "192" << 1
                                      << QStringList{"192", "", "", ""} << "";
    QTest::newRow("ip: 19 stays") << int(Ip) << empty4 << 0 << -1 << "19" << 0
                                  << QStringList{"19", "", "", ""} << "";
    // Three digits move the focus on to field 1, and its "168" comes selected, so that typing goes
    // on to replace it.
    QTest::newRow("ip: third digit selects the next field's text")
        << int(Ip) << QStringList{"", "168", "", ""} << 0 << -1 << "192" << 1
        << QStringList{"192", "168", "", ""} << "168";
    QTest::newRow("ip: dot after two digits") << int(Ip) << empty4 << 0 << -1 << "10." << 1
                                              << QStringList{"10", "", "", ""} << "";
    // In the last field a dot has no field to move to, so the focus and all four texts stay as
    // they were.
    QTest::newRow("ip: dot in the last field") << int(Ip) << QStringList{"1", "2", "3", "4"} << 3
                                               << -1 << "." << 3
                                               << QStringList{"1", "2", "3", "4"} << "";
    QTest::newRow("ip: backspace on empty field")
        << int(Ip) << QStringList{"10", "168", "", ""} << 2 << -1 << "<BS>" << 1
        << QStringList{"10", "16", "", ""} << "";
    QTest::newRow("ip: backspace on the first field") << int(Ip) << empty4 << 0 << -1 << "<BS>"
                                                      << 0 << empty4 << "";
    // Cursor 0 is the start of "20", so Left crosses into field 0; with cursor 1 in the next row,
    // Left stays inside the field.
    QTest::newRow("ip: left at start") << int(Ip) << QStringList{"10", "20", "", ""} << 1 << 0
                                       << "<L>" << 0 << QStringList{"10", "20", "", ""} << "";
    QTest::newRow("ip: left inside") << int(Ip) << QStringList{"10", "20", "", ""} << 1 << 1
                                     << "<L>" << 1 << QStringList{"10", "20", "", ""} << "";
    QTest::newRow("ip: right at end") << int(Ip) << QStringList{"10", "20", "", ""} << 0 << -1
                                      << "<R>" << 1 << QStringList{"10", "20", "", ""} << "";
    QTest::newRow("ip: right in the last field") << int(Ip) << QStringList{"", "", "", "7"} << 3
                                                 << -1 << "<R>" << 3
                                                 << QStringList{"", "", "", "7"} << "";
    // Only the digit of "a-1" is kept, and one digit does not move the focus on.
    QTest::newRow("ip: letters refused") << int(Ip) << empty4 << 0 << -1 << "a-1" << 0
                                         << QStringList{"1", "", "", ""} << "";

    const QStringList empty6{"", "", "", "", "", ""};
    // Two hex digits fill a MAC field and move the focus on, and they are stored upper-cased.
    QTest::newRow("mac: ab moves on upper-cased")
        << int(Mac) << empty6 << 0 << -1 << "ab" << 1 << QStringList{"AB", "", "", "", "", ""}
        << "";
    QTest::newRow("mac: non-hex refused") << int(Mac) << empty6 << 0 << -1 << "g1" << 0
                                          << QStringList{"1", "", "", "", "", ""} << "";
    QTest::newRow("mac: backspace on empty field")
        << int(Mac) << QStringList{"01", "0C", "", "", "", ""} << 2 << -1 << "<BS>" << 1
        << QStringList{"01", "0", "", "", "", ""} << "";
    QTest::newRow("mac: left at start") << int(Mac) << QStringList{"01", "0C", "", "", "", ""}
                                        << 1 << 0 << "<L>" << 0
                                        << QStringList{"01", "0C", "", "", "", ""} << "";
    QTest::newRow("mac: dot moves on") << int(Mac) << empty6 << 4 << -1 << "." << 5 << empty6
                                       << "";
}

// The typed string is read token by token: "<BS>" takes four characters, "<L>" and "<R>" take
// three, and anything else takes one character. The focus widget is fetched again at every step,
// because each key may move the focus to another field.
void tst_AddressEdit::keys()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(int, field);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(int, focusAfter);
    QFETCH(QStringList, textsAfter);
    QFETCH(QString, selectedAfter);

    auto edit = makeEdit(kind);
    edit->show();
    QApplication::setActiveWindow(edit.get());
    // The focus, and with it the routing of the key clicks, only takes effect once the window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(edit.get()));
    for (int i = 0; i < texts.size(); ++i)
        edit->item(i)->setText(texts.at(i));
    AddressEditItem *start = edit->item(field);
    start->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(start->hasFocus());
    // A cursor of -1 in the data puts the cursor after the field's current text.
    start->setCursorPosition(cursor < 0 ? start->text().length() : cursor);

    QString rest = typed;
    while (!rest.isEmpty()) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (rest.startsWith("<BS>")) {
            QTest::keyClick(target, Qt::Key_Backspace);
            rest.remove(0, 4);
        } else if (rest.startsWith("<L>")) {
            QTest::keyClick(target, Qt::Key_Left);
            rest.remove(0, 3);
        } else if (rest.startsWith("<R>")) {
            QTest::keyClick(target, Qt::Key_Right);
            rest.remove(0, 3);
        } else {
            typeIntoFocus(rest.left(1));
            rest.remove(0, 1);
        }
    }

    QCOMPARE(focusedItem(edit.get()), focusAfter);
    QStringList after;
    for (int i = 0; i < edit->itemCount(); ++i)
        after << edit->item(i)->text();
    QCOMPARE(after, textsAfter);
    QCOMPARE(edit->item(focusAfter)->selectedText(), selectedAfter);
}

// Typing "300" into field 0 opens a message box, which is answered with OK. The box's text is
// compared word for word, and the field is then held at 255. The next field stays empty, so the
// joined text is "255...".
void tst_AddressEdit::ipOutOfRange()
{
    QIpAddressEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.item(0)->setFocus();
    QTRY_VERIFY(edit.item(0)->hasFocus());
    // This is set up before the typing, because the modal box opens while the third digit is still
    // being handled and would otherwise block the test.
    auto answer = TestSupport::answerNextMessageBox(QMessageBox::Ok);
    typeIntoFocus("300");
    QTRY_VERIFY(answer->seen);
    QCOMPARE(answer->text,
             QString("300 is not acceptable value.\nPlease input the value bewteen 0 with 255."));
    QCOMPARE(edit.item(0)->text(), QString("255"));
    QCOMPARE(edit.item(1)->text(), QString());
    QCOMPARE(edit.text(), QString("255..."));
}

// Twelve lower-case hex digits fill all six fields in pairs and come out upper-cased. After the
// last pair the focus stays on field 5, since there is no field after it.
void tst_AddressEdit::macUpperCase()
{
    QMacAddressEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.item(0)->setFocus();
    QTRY_VERIFY(edit.item(0)->hasFocus());
    typeIntoFocus("010ccd01000a");
    QCOMPARE(edit.text(), QString("01-0C-CD-01-00-0A"));
    QVERIFY(edit.item(5)->hasFocus());
}

// Empty fields still add their separators: four empty IP fields give three dots, and six empty MAC
// fields give five dashes.
void tst_AddressEdit::text_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("text");
    QTest::newRow("ip with an empty field") << int(Ip) << QStringList{"10", "", "0", "1"}
                                            << "10..0.1";
    QTest::newRow("ip all empty") << int(Ip) << QStringList{"", "", "", ""} << "...";
    QTest::newRow("mac all empty") << int(Mac) << QStringList{"", "", "", "", "", ""} << "-----";
    QTest::newRow("mac full") << int(Mac) << QStringList{"01", "0C", "CD", "01", "00", "0A"}
                              << "01-0C-CD-01-00-0A";
}

void tst_AddressEdit::text()
{
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QString, text);
    auto edit = makeEdit(kind);
    for (int i = 0; i < fields.size(); ++i)
        edit->item(i)->setText(fields.at(i));
    QCOMPARE(edit->text(), text);
    // The "text" property has to read the same value as text().
    QCOMPARE(edit->property("text").toString(), text);
}

// Input is taken only when it splits into exactly four parts for IP or six for MAC, and empty
// parts count. So "10..0.1" is taken, while "" is refused, and so is a MAC string written with
// dots, because each of these gives one part.
void tst_AddressEdit::setText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("taken");
    QTest::newRow("ip four parts") << int(Ip) << "1.2.3.4" << true;
    QTest::newRow("ip empty parts kept") << int(Ip) << "10..0.1" << true;
    QTest::newRow("ip three parts") << int(Ip) << "1.2.3" << false;
    QTest::newRow("ip five parts") << int(Ip) << "1.2.3.4.5" << false;
    QTest::newRow("ip empty") << int(Ip) << "" << false;
    QTest::newRow("mac six parts") << int(Mac) << "01-0C-CD-01-00-0A" << true;
    QTest::newRow("mac five parts") << int(Mac) << "01-0C-CD-01-00" << false;
    QTest::newRow("mac dots") << int(Mac) << "1.2.3.4" << false;
}

// When setText refuses its input, the text stays unchanged and no signal is sent. When it takes
// the input, textChanged and textEdited each fire once and carry that input. clear() then returns
// the editor to the separators-only text of a fresh editor, which is captured in before.
void tst_AddressEdit::setText()
{
    QFETCH(int, kind);
    QFETCH(QString, input);
    QFETCH(bool, taken);
    auto edit = makeEdit(kind);
    const QString before = edit->text();
    QSignalSpy changed(edit.get(), &AddressEdit::textChanged);
    QSignalSpy edited(edit.get(), &AddressEdit::textEdited);
    edit->setText(input);
    QCOMPARE(edit->text(), taken ? input : before);
    QCOMPARE(changed.count(), taken ? 1 : 0);
    QCOMPARE(edited.count(), taken ? 1 : 0);
    if (taken) {
        QCOMPARE(changed.first().first().toString(), input);
        QCOMPARE(edited.first().first().toString(), input);
    }
    edit->clear();
    QCOMPARE(edit->text(), before);
}

// Setting readOnly through the property system reaches every field, and setReadOnly(false) clears
// it again down to the last field.
void tst_AddressEdit::readOnly()
{
    QIpAddressEdit edit;
    QVERIFY(!edit.isReadOnly());
    edit.setProperty("readOnly", true);
    QVERIFY(edit.isReadOnly());
    for (int i = 0; i < edit.itemCount(); ++i)
        QVERIFY(edit.item(i)->isReadOnly());
    edit.setReadOnly(false);
    QVERIFY(!edit.item(3)->isReadOnly());
}

QTEST_MAIN(tst_AddressEdit)
#include "tst_addressedit.moc"
