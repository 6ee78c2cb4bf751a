/*
 * Tests the maker-password dialog and its password field with QtTest. initTestCase stores an
 * Argon2 hash of a known password in the platform secret store, under the application's name and
 * the dialog's hash key, and cleanupTestCase deletes it. The data-driven password slot types
 * variants into the dialog and checks whether it accepts them or shows the error box. Other slots
 * check the stored form, refusal of a missing or plain-text entry, that the README's shell command
 * stores a hash the dialog accepts, and that the field blocks selection, copy, paste and menus and
 * caps its length. Every slot reads the one shared entry, so noPasswordStored writes the hash back
 * before it ends.
 */
#include <update/dlgpasswd.h>
#include <update/passwdlineedit.h>

#include <platform/secretstore.h>

#include "../support/testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include <sodium.h>

using TestSupport::answerNextMessageBox;

namespace {

// The one password the store holds for this run. It has an inner blank and mixed case, so the rows
// can show that both count.
const QString correct = QStringLiteral("Make 2 packages!");

// Hashes the password with libsodium at its interactive cost limits and writes the resulting text
// under the dialog's key for this application. Returns false if hashing fails or the store
// refuses, and logs the store's error text.
bool storeHash(const QString &password)
{
    // crypto_pwhash_STRBYTES is the most crypto_pwhash_str writes, terminator included.
    char hash[crypto_pwhash_STRBYTES];
    // The hash covers the UTF-8 bytes, so the dialog must hash the same encoding to match.
    const QByteArray bytes = password.toUtf8();
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return false;
    QString error;
    const bool ok = SecretStore::writePassword(QCoreApplication::applicationName(),
                                               dlgPasswd::PasswordHashKey,
                                               QString::fromLatin1(hash), &error);
    if (!ok)
        qWarning() << error;
    return ok;
}

} // namespace

class tst_DlgPasswd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void password_data();
    void password();
    void noPasswordStored();
    void storedValueIsAHash();
    void readmeCommandStoresAHash();
    void fieldKeys();
    void fieldMouseAndLength();
};

void tst_DlgPasswd::initTestCase()
{
    // sodium_init returns 0, or 1 if already set up, and a negative value on failure. libsodium
    // must be set up before crypto_pwhash_str is called.
    QVERIFY(sodium_init() >= 0);
    // Stored once for every slot; cleanupTestCase removes it.
    QVERIFY(storeHash(correct));
}

void tst_DlgPasswd::cleanupTestCase()
{
    SecretStore::deletePassword(QCoreApplication::applicationName(), dlgPasswd::PasswordHashKey);
}

void tst_DlgPasswd::password_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << correct << true;
    // Leading blanks and a trailing tab and blank are still accepted, while the next two rows show
    // that case and the inner blank are not ignored.
    QTest::newRow("surrounding blanks") << "  " + correct + "\t " << true;
    QTest::newRow("other case") << correct.toLower() << false;
    QTest::newRow("inner blank missing") << QStringLiteral("Make2 packages!") << false;
    // An empty entry gets the same error box as a wrong one.
    QTest::newRow("empty") << QString() << false;
}

void tst_DlgPasswd::password()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);

    dlgPasswd dialog;
    dialog.show();
    QCOMPARE(dialog.size(), QSize(231, 82));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    auto *field = dialog.findChild<passwdLineEdit *>(QStringLiteral("lineEdit"));
    QVERIFY(field);
    field->setText(typed);
    // Set up before the click, so a box the click opens is answered and the slot can go on.
    auto box = answerNextMessageBox(QMessageBox::Ok, accepted ? 300 : 5000);
    dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    if (accepted) {
        // Gives a late box time to appear before seen is checked.
        QTest::qWait(350);
        QVERIFY(!box->seen);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    } else {
        QVERIFY(box->seen);
        QCOMPARE(box->text, QStringLiteral("Password error! Please input again."));
        QVERIFY(dialog.isVisible());
        // A refused password clears the field and returns focus to it for the next try.
        QVERIFY(field->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), field);
    }
}

void tst_DlgPasswd::noPasswordStored()
{
    const QString service = QCoreApplication::applicationName();
    // Fails unless the hash from initTestCase is there to delete.
    QVERIFY(SecretStore::deletePassword(service, dlgPasswd::PasswordHashKey));
    dlgPasswd dialog;
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(correct);
    auto box = answerNextMessageBox(QMessageBox::Ok);
    // ignoreMessage also requires the warning: if the dialog does not log it, the slot fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("maker password hash not readable"));
    dialog.findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    QVERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("No maker password is set."));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);

    // A stored value that is the password itself, not a hash, opens nothing either.
    QVERIFY(SecretStore::writePassword(service, dlgPasswd::PasswordHashKey, correct));
    QTest::ignoreMessage(QtWarningMsg, "the stored maker password is not a password hash");
    // A value that is not a hash gives NotSet, not Wrong, so the user is told no password is set.
    QCOMPARE(dlgPasswd::checkPassword(correct), dlgPasswd::Check::NotSet);
    // Puts the hash back so the slots after this one still find it.
    QVERIFY(storeHash(correct));
}

void tst_DlgPasswd::storedValueIsAHash()
{
    QString stored;
    QVERIFY(SecretStore::readPassword(QCoreApplication::applicationName(),
                                      dlgPasswd::PasswordHashKey, &stored));
    // The raw entry must carry the argon2id prefix and must not contain the password text;
    // checkPassword must still tell the right password from a wrong one.
    QVERIFY(stored.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!stored.contains(correct));
    QCOMPARE(dlgPasswd::checkPassword(correct), dlgPasswd::Check::Accepted);
    QCOMPARE(dlgPasswd::checkPassword(QStringLiteral("nope")), dlgPasswd::Check::Wrong);
}

// The README's step for publishers, run as it stands on a machine that
// scripts/setup-deps.sh prepared, stores what the dialog accepts.
void tst_DlgPasswd::readmeCommandStoresAHash()
{
    QFile readme(QStringLiteral(TESTDATA "/../../../README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    // Captures the body of an sh fenced block that pipes into argon2; [^`]* keeps the match inside
    // one block.
    static const QRegularExpression block(QStringLiteral("```sh\n([^`]*\\| argon2 [^`]*)```"));
    const QRegularExpressionMatch match = block.match(QString::fromUtf8(readme.readAll()));
    QVERIFY2(match.hasMatch(), "no sh block of the README pipes into argon2");
    const QString command = match.captured(1);
    // The rest of the slot relies on the literal 'the password' and on the maker/passwordHash
    // attribute.
    QVERIFY2(command.contains("'the password'") && command.contains("user maker/passwordHash"),
             qPrintable(command));

    // The command names the updater's own entry: never overwrite one that is there.
    const QString service = QStringLiteral("Update.exe");
    QString existing;
    // The command writes the real updater entry, so the slot stops rather than replace a hash a
    // user already stored.
    if (SecretStore::readPassword(service, dlgPasswd::PasswordHashKey, &existing))
        QSKIP("a maker password is stored for Update.exe already (not the test run's own keyring)");
    const QString ownName = QCoreApplication::applicationName();
    // Runs on every exit, including a failed QVERIFY: it deletes the entry the command wrote and
    // restores the application name.
    const auto restore = qScopeGuard([&] {
        SecretStore::deletePassword(service, dlgPasswd::PasswordHashKey);
        QCoreApplication::setApplicationName(ownName);
    });

    QProcess shell;
    // pipefail makes a failure anywhere in the pipe fail the shell, not only a failure of its last
    // command.
    shell.start(QStringLiteral("bash"), {"-o", "pipefail", "-c", command});
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(shell.readAllStandardError())));

    // checkPassword reads under the application name, so the name is switched to the service the
    // command wrote to.
    QCoreApplication::setApplicationName(service);
    QCOMPARE(dlgPasswd::checkPassword(QStringLiteral("the password")), dlgPasswd::Check::Accepted);
    // Changing the case of one letter gives Wrong, so the stored hash is of that exact phrase.
    QCOMPARE(dlgPasswd::checkPassword(QStringLiteral("the Password")), dlgPasswd::Check::Wrong);
}

void tst_DlgPasswd::fieldKeys()
{
    passwdLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QCOMPARE(field.echoMode(), QLineEdit::Password);
    QCOMPARE(field.placeholderText(), QStringLiteral("please input password..."));

    QTest::keyClicks(&field, QStringLiteral("abcd"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("abc"));

    // Ctrl+A must select nothing.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!field.hasSelectedText());

    // The clipboard is filled first, so an unchanged "clip" after Ctrl+C shows the copy was
    // blocked.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    field.setSelection(0, 3);
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
    field.deselect();
    // With "clip" on the clipboard, the text stays "abc", so pasting is blocked.
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), QStringLiteral("abc"));

    // Shift+Left still selects: only the three sequences are dropped.
    QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(field.hasSelectedText());
}

void tst_DlgPasswd::fieldMouseAndLength()
{
    passwdLineEdit field;
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QCOMPARE(field.contextMenuPolicy(), Qt::NoContextMenu);

    QTest::keyClicks(&field, QString(40, QLatin1Char('x')));
    // 40 characters typed, 32 kept: the field stops at 32.
    QCOMPARE(field.text().size(), 32);

    QTest::mouseDClick(&field, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!field.hasSelectedText());
    QTest::mousePress(&field, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
    // Built by hand so the move carries the held left button; together with the press and release
    // it is a drag across the field.
    QMouseEvent move(QEvent::MouseMove, QPointF(field.width() - 2, 5), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &move);
    QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, QPoint(field.width() - 2, 5));
    QVERIFY(!field.hasSelectedText());

    QTest::mouseClick(&field, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(&field, &menu);
    // Gives a popup time to open before the slot checks that none is active.
    QTest::qWait(50);
    QVERIFY(!QApplication::activePopupWidget());
}

QTEST_MAIN(tst_DlgPasswd)
#include "tst_dlgpasswd.moc"
