/*
 * Drives the feedback mail dialog end to end against a local SMTP server that runs as a Python
 * child process, using certificates made with openssl when the run starts. initTestCase creates a
 * CA the client is told to trust, a server certificate that CA signs and a self-signed rogue one,
 * then starts the shared server and stores the password in the secret store. init rewrites the
 * settings the dialog reads (host, port, account, CA file) and stores the password again before
 * every test. Each test fills the dialog's widgets by object name and presses send while a helper
 * answers the next message box. It then checks the box text and what the server wrote to its
 * output folder: numbered JSON mail files and an authentication log.
 */
#include <mainwindow/dlgemail.h>
#include <platform/secretstore.h>

#include <tests/support/testsupport.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

const QString account = QStringLiteral("Feedback Desk <feedback@example.org>");
const QString accountAddress = QStringLiteral("feedback@example.org");
const QString password = QStringLiteral("s3cret pässwörd");

// Runs an external tool and waits for it, up to 60 s. A timeout, a crash or a non-zero exit fills
// error with the command line, the merged output and Qt's error string, and returns false.
bool runTool(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    // Merges stderr into stdout so that readAll below gets the tool's complaints as well as its
    // normal output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
            + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

// The SMTP server of smtpserver.py in its own process, with its own output folder.
class SmtpServer
{
public:
    // Tls passes the server a certificate and key. NoStartTls passes neither. InjectAfterStartTls
    // passes the same arguments as Tls plus --inject.
    enum Mode { Tls, NoStartTls, InjectAfterStartTls };

    // Kills a server that is still running and waits up to 5 s for it to exit. This destructor
    // body runs before the members are destroyed, so the process ends before its output folder is
    // removed.
    ~SmtpServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Launches the server and reads the port it prints as its first line of output. Returns false,
    // with the server's stderr attached, if no non-zero port arrives before the process exits or
    // 20 s pass.
    bool start(Mode mode, const QString &cert, const QString &key, QString *error)
    {
        if (!m_out.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        // The script path is resolved relative to TESTDATA. The user and password here must match
        // the account address and the stored password that the dialog sends.
        QStringList args{QDir(QStringLiteral(TESTDATA)).filePath(QStringLiteral("../smtpserver.py")),
                         QStringLiteral("--outdir"), m_out.path(),
                         QStringLiteral("--user"), accountAddress,
                         QStringLiteral("--password"), password};
        if (mode != NoStartTls)
            args << QStringLiteral("--cert") << cert << QStringLiteral("--key") << key;
        if (mode == InjectAfterStartTls)
            args << QStringLiteral("--inject");
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        QElapsedTimer clock;
        clock.start();
        // Polls in 200 ms steps until a whole line is buffered, the process has exited, or 20 s
        // have passed. The time limit stops a hung server from stalling the run.
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !clock.hasExpired(20000))
            m_process.waitForReadyRead(200);
        // toUShort returns 0 for an empty or non-numeric line, and that 0 is what marks a failed
        // start below.
        m_port = m_process.readLine().trimmed().toUShort();
        if (m_port == 0) {
            *error = QStringLiteral("SMTP test server did not start: ")
                + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        return true;
    }

    quint16 port() const { return m_port; }

    // An absent log file yields an empty string. The tests read that as no AUTH attempt since the
    // last reset.
    QString authLog() const
    {
        QFile f(m_out.filePath(QStringLiteral("auth.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Mails received since the last reset, oldest first, as decoded by the server.
    QList<QJsonObject> mails() const
    {
        QList<QJsonObject> out;
        // Opens mail-1.json, mail-2.json and so on, and stops at the first number that cannot be
        // opened. A gap in the numbering therefore hides every later mail.
        for (int n = 1;; ++n) {
            QFile f(m_out.filePath(QStringLiteral("mail-%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            // Files numbered up to m_skip came before the last reset and are left out. For
            // example, with m_skip at 2 and three files present, only mail-3 is returned.
            if (m_skip < n)
                out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }

    // The mail files are not deleted. Instead the skip mark moves past all of them, and the auth
    // log is removed so the next test starts with an empty log.
    void reset()
    {
        m_skip += mails().size();
        QFile::remove(m_out.filePath(QStringLiteral("auth.log")));
    }

private:
    QProcess m_process;
    QTemporaryDir m_out;
    quint16 m_port = 0;
    // Number of mail files that belong to earlier tests.
    int m_skip = 0;
};

} // namespace

// m_server is shared by every test and started once in initTestCase. refusesLoginWithoutTls starts
// its own short-lived servers instead.
class tst_DlgEmail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void parseMailAddress_data();
    void parseMailAddress();

    void refusesMissingInput_data();
    void refusesMissingInput();

    void sendsOverVerifiedTls();
    void subjectOfTypedText_data();
    void subjectOfTypedText();
    void wrongPasswordThenRetry();
    void noServer();
    void refusesLoginWithoutTls_data();
    void refusesLoginWithoutTls();

private:
    std::shared_ptr<TestSupport::ModalAnswer> send(DlgEmail &dialog);
    void fill(DlgEmail &dialog, const QString &content, const QString &name, const QString &mailbox);
    void useServer(quint16 port);

    // Holds the CA, server and rogue keys and certificates for the whole run.
    QTemporaryDir m_certs;
    // Written into settings in init, so the dialog trusts certificates chained to this CA.
    QString m_caFile;
    SmtpServer m_server;
};

void tst_DlgEmail::initTestCase()
{
    // Test mode moves writable standard locations to test directories, keeping the settings
    // cleared in init away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A default-constructed QSettings needs an organization name to find its store.
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QVERIFY(m_certs.isValid());

    // A CA that the client is told to trust, a server certificate it signed, and
    // a self-signed one it did not.
    const QString dir = m_certs.path() + QLatin1Char('/');
    m_caFile = dir + QStringLiteral("ca.pem");
    // Options shared by every certificate: a fresh P-256 key, stored without a passphrase and
    // valid for two days.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                         QStringLiteral("-days"), QStringLiteral("2")};
    const QStringList serverExt{QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                QStringLiteral("-addext"), QStringLiteral("basicConstraints=CA:FALSE")};
    QString error;
    // Self-signed CA certificate, marked critical CA:TRUE with certificate and CRL signing key
    // usage.
    QVERIFY2(runTool(QStringLiteral("openssl"),
                     QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
                         + QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("ca.key"),
                                       QStringLiteral("-out"), m_caFile,
                                       QStringLiteral("-subj"), QStringLiteral("/CN=Feedback test CA"),
                                       QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                       QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                     &error),
             qPrintable(error));
    // With -CA and -CAkey, the certificate is signed by the CA key instead of being self-signed,
    // so it chains to m_caFile.
    QVERIFY2(runTool(QStringLiteral("openssl"),
                     QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec + serverExt
                         + QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("server.key"),
                                       QStringLiteral("-out"), dir + QStringLiteral("server.pem"),
                                       QStringLiteral("-CA"), m_caFile,
                                       QStringLiteral("-CAkey"), dir + QStringLiteral("ca.key")},
                     &error),
             qPrintable(error));
    QVERIFY2(runTool(QStringLiteral("openssl"),
                     QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec + serverExt
                         + QStringList{QStringLiteral("-keyout"), dir + QStringLiteral("rogue.key"),
                                       QStringLiteral("-out"), dir + QStringLiteral("rogue.pem")},
                     &error),
             qPrintable(error));

    // The shared server is started once, with the CA-signed certificate.
    QVERIFY2(m_server.start(SmtpServer::Tls, dir + QStringLiteral("server.pem"),
                            dir + QStringLiteral("server.key"), &error),
             qPrintable(error));

    // The password lives in a real secret store; the test run provides one
    // (scripts/with-keyring.sh). Without it there is nothing to test.
    if (!SecretStore::writePassword(QCoreApplication::applicationName(), QLatin1String(DlgEmail::PasswordKey),
                                    password, &error)) {
        QFAIL(qPrintable(QStringLiteral("no secret service reachable (run inside dbus-run-session and "
                                        "scripts/with-keyring.sh): ") + error));
    }
}

// Tests overwrite or delete the stored password and settings, so both are restored before every
// test.
void tst_DlgEmail::init()
{
    QString error;
    QVERIFY2(SecretStore::writePassword(QCoreApplication::applicationName(),
                                        QLatin1String(DlgEmail::PasswordKey), password, &error),
             qPrintable(error));
    QSettings settings;
    // Clears keys left over from earlier tests, such as a removed host or CA path, before writing
    // fresh values.
    settings.clear();
    settings.setValue(QLatin1String(DlgEmail::HostKey), QStringLiteral("127.0.0.1"));
    settings.setValue(QLatin1String(DlgEmail::AccountKey), account);
    settings.setValue(QLatin1String(DlgEmail::CaCertificatesKey), m_caFile);
    // Points the dialog back at the shared server after tests that used another port.
    useServer(m_server.port());
    // Hides mails and log lines produced by earlier tests.
    m_server.reset();
}

void tst_DlgEmail::useServer(quint16 port)
{
    // The dialog finds its SMTP port through this settings key.
    QSettings().setValue(QLatin1String(DlgEmail::PortKey), port);
}

// Sets the message, name and reply mailbox. The object names must match the dialog's widgets,
// because findChild results are used without a check.
void tst_DlgEmail::fill(DlgEmail &dialog, const QString &content, const QString &name, const QString &mailbox)
{
    dialog.findChild<QTextEdit *>(QStringLiteral("contentTextEdit"))->setPlainText(content);
    dialog.findChild<QLineEdit *>(QStringLiteral("userLineEdit"))->setText(name);
    dialog.findChild<QLineEdit *>(QStringLiteral("mailboxLineEdit"))->setText(mailbox);
}

// The answerer is set up before the click because the box can open while the click is being
// handled. The returned record holds the box's text, title and icon once it has been answered.
std::shared_ptr<TestSupport::ModalAnswer> tst_DlgEmail::send(DlgEmail &dialog)
{
    // TLS under the sanitizers is slow.
    auto box = TestSupport::answerNextMessageBox(QMessageBox::Ok, 120000);
    dialog.findChild<QPushButton *>(QStringLiteral("sendBtn"))->click();
    return box;
}

// The address is the text between '<' and '>', or up to the end when there is no '>'. The name is
// everything before '<', kept untrimmed. Text with no '<' is the whole address, even with a stray
// '>'. Anything after '>' is dropped.
void tst_DlgEmail::parseMailAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("bare address") << "a@example.org" << "a@example.org" << "";
    QTest::newRow("name kept untrimmed") << "Feedback Desk <a@example.org>" << "a@example.org" << "Feedback Desk ";
    QTest::newRow("no name") << "<a@example.org>" << "a@example.org" << "";
    QTest::newRow("no closing bracket") << "Desk <a@example.org" << "a@example.org" << "Desk ";
    QTest::newRow("text after bracket") << "Desk <a@example.org> x" << "a@example.org" << "Desk ";
    QTest::newRow("closing only") << "a@example.org>" << "a@example.org>" << "";
    QTest::newRow("chinese name") << "反馈 <a@example.org>" << "a@example.org" << "反馈 ";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_DlgEmail::parseMailAddress()
{
    QFETCH(QString, text);
    const EmailAddress parsed = DlgEmail::parseMailAddress(text);
    QTEST(parsed.address(), "address");
    QTEST(parsed.name(), "name");
}

// Content is checked before the name. Content is only checked for being empty, so whitespace
// content passes, while a name of only whitespace is refused.
void tst_DlgEmail::refusesMissingInput_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty content") << "" << "Li" << "Please enter questions or suggestions the content.";
    QTest::newRow("blank content accepted, no name") << "   " << "" << "Please enter your name.";
    QTest::newRow("blank name") << "question" << "  \t " << "Please enter your name.";
}

// A refused send must keep the dialog open, show the warning under the title Message, and reach
// the server not at all.
void tst_DlgEmail::refusesMissingInput()
{
    QFETCH(QString, content);
    QFETCH(QString, name);
    DlgEmail dialog;
    dialog.show();
    fill(dialog, content, name, QStringLiteral("li@example.cn"));
    const auto box = send(dialog);
    QVERIFY(box->seen);
    QTEST(box->text, "warning");
    QCOMPARE(box->title, QStringLiteral("Message"));
    QVERIFY(dialog.isVisible());
    QVERIFY(m_server.authLog().isEmpty()); // nothing reached the server
    QVERIFY(m_server.mails().isEmpty());
}

void tst_DlgEmail::sendsOverVerifiedTls()
{
    // Collects Qt log output so the test can check at the end that the password never appears in
    // it.
    TestSupport::MessageCapture log;
    DlgEmail dialog;
    dialog.show();
    // Contains every character the HTML body must escape, mixed with non-ASCII text.
    const QString question = QStringLiteral("保存后 <IED> & \"name\" lost?");
    fill(dialog, question, QStringLiteral("张三"), QStringLiteral("zhang@example.cn"));
    const auto box = send(dialog);
    QVERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("Send email succeed, Thank you for your support."));
    QCOMPARE(box->icon, QMessageBox::Warning);
    // The dialog closes only after a successful send.
    QVERIFY(!dialog.isVisible());

    const QList<QJsonObject> mails = m_server.mails();
    QCOMPARE(mails.size(), 1);
    const QJsonObject mail = mails.first();
    // The subject is the application name and version followed by [name-mailbox], built from the
    // typed fields.
    QCOMPARE(mail.value(QLatin1String("subject")).toString(), QStringLiteral("Varnel 1.0.2 [张三-zhang@example.cn]"));
    QVERIFY(mail.value(QLatin1String("tls")).toBool());
    // The configured account is both sender and only recipient. The typed mailbox appears only in
    // the subject.
    QCOMPARE(mail.value(QLatin1String("mail_from")).toString(), accountAddress);
    QCOMPARE(mail.value(QLatin1String("rcpt_tos")).toArray(), QJsonArray{accountAddress});
    QCOMPARE(mail.value(QLatin1String("from")).toString(), account);
    QCOMPARE(mail.value(QLatin1String("to")).toString(), account);
    const QString html = mail.value(QLatin1String("html")).toString();
    QVERIFY2(html.startsWith(QLatin1String("<!DOCTYPE HTML")), qPrintable(html.left(80)));
    // Checks that the message text reaches the body with <, >, & and double quotes entity-escaped.
    QVERIFY2(html.contains(QStringLiteral("保存后 &lt;IED&gt; &amp; &quot;name&quot; lost?")), qPrintable(html));
    // The typed mailbox is not turned into a Reply-To header.
    QVERIFY(!mail.value(QLatin1String("header_names")).toArray().contains(QLatin1String("Reply-To")));

    // AUTH LOGIN inside TLS, with the address alone as the user name.
    QCOMPARE(m_server.authLog(), QStringLiteral("AUTH command tls=True\nLOGIN feedback@example.org tls=True ok\n"));
    // No log line may contain the password, including any debug output from the SMTP exchange.
    for (const TestSupport::LoggedMessage &m : log.messages())
        QVERIFY2(!m.text.contains(password), qPrintable(m.text));
}

// The name is trimmed (" Li Lei " becomes "Li Lei") and CR/LF are removed, so typed text cannot
// start new header lines. %1-style text stays literal, and long names or names with surrogate
// pairs arrive unchanged.
void tst_DlgEmail::subjectOfTypedText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<QString>("subject");
    QTest::newRow("no reply address") << " Li Lei " << "" << "Varnel 1.0.2 [Li Lei-]";
    QTest::newRow("line breaks dropped")
        << "Eve\r\nBcc: victim@example.org" << "e@example.org\nX-Evil: 1"
        << "Varnel 1.0.2 [EveBcc: victim@example.org-e@example.orgX-Evil: 1]";
    const QString longName = QString(QStringLiteral("欧阳")).repeated(40);
    QTest::newRow("long chinese name") << longName << "ouyang@example.cn"
                                       << QStringLiteral("Varnel 1.0.2 [%1-ouyang@example.cn]").arg(longName);
    QTest::newRow("percent signs") << "%1 %2" << "%3" << "Varnel 1.0.2 [%1 %2-%3]";
    QTest::newRow("astral plane") << QStringLiteral("𠀋𠀋𠀋 ok") << "" << QStringLiteral("Varnel 1.0.2 [𠀋𠀋𠀋 ok-]");
}

void tst_DlgEmail::subjectOfTypedText()
{
    QFETCH(QString, name);
    QFETCH(QString, mailbox);
    DlgEmail dialog;
    dialog.show();
    fill(dialog, QStringLiteral("question"), name, mailbox);
    const auto box = send(dialog);
    QCOMPARE(box->text, QStringLiteral("Send email succeed, Thank you for your support."));
    const QList<QJsonObject> mails = m_server.mails();
    QCOMPARE(mails.size(), 1);
    QTEST(mails.first().value(QLatin1String("subject")).toString(), "subject");
    const QJsonArray headers = mails.first().value(QLatin1String("header_names")).toArray();
    // Text after a typed line break must not turn into a header of its own.
    QVERIFY(!headers.contains(QLatin1String("Bcc")));
    QVERIFY(!headers.contains(QLatin1String("X-Evil")));
}

void tst_DlgEmail::wrongPasswordThenRetry()
{
    // A wrong stored password makes the server refuse LOGIN.
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(),
                                       QLatin1String(DlgEmail::PasswordKey), QStringLiteral("wrong")));
    DlgEmail dialog;
    dialog.show();
    fill(dialog, QStringLiteral("question"), QStringLiteral("Li"), QString());
    auto box = send(dialog);
    QCOMPARE(box->text, QStringLiteral("Login failed."));
    QVERIFY(dialog.isVisible());
    // A failed send keeps what the user typed.
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("userLineEdit"))->text(), QStringLiteral("Li"));
    // The log shows the login was attempted inside TLS and refused by the server.
    QVERIFY(m_server.authLog().contains(QLatin1String("LOGIN feedback@example.org tls=True refused")));
    QVERIFY(m_server.mails().isEmpty());

    // Each press starts afresh: with the right password the same dialog sends.
    QVERIFY(SecretStore::writePassword(QCoreApplication::applicationName(),
                                       QLatin1String(DlgEmail::PasswordKey), password));
    // The same dialog is reused with the same fields. Only the stored password has changed.
    box = send(dialog);
    QCOMPARE(box->text, QStringLiteral("Send email succeed, Thank you for your support."));
    QCOMPARE(m_server.mails().size(), 1);
}

void tst_DlgEmail::noServer()
{
    QTcpServer probe; // a port that was free a moment ago: nothing listens there
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Closing the listener frees the port again, so a connection to it is refused.
    probe.close();
    useServer(port);

    DlgEmail dialog;
    dialog.show();
    fill(dialog, QStringLiteral("question"), QStringLiteral("Li"), QString());
    const auto box = send(dialog);
    QCOMPARE(box->text, QStringLiteral("SMTP connect failed."));
    QVERIFY(dialog.isVisible());

    QSettings().remove(QLatin1String(DlgEmail::HostKey)); // no built-in host
    const auto again = send(dialog);
    // Without a configured host the send fails the same way.
    QCOMPARE(again->text, QStringLiteral("SMTP connect failed."));
}

// Each case takes away one thing the login needs: STARTTLS, a certificate chaining to the
// configured CA, the configured CA, the stored password, or an unaltered stream after STARTTLS.
void tst_DlgEmail::refusesLoginWithoutTls_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("server without STARTTLS") << "plain";
    QTest::newRow("certificate of an unknown CA") << "rogue";
    QTest::newRow("trusted CA not configured") << "no-ca";
    QTest::newRow("no password in the store") << "no-password";
    QTest::newRow("plaintext injected after STARTTLS") << "inject";
}

void tst_DlgEmail::refusesLoginWithoutTls()
{
    QFETCH(QString, why);
    const QString dir = m_certs.path() + QLatin1Char('/');
    // A separate server for each case, so the shared one keeps its certificate and mode. This one
    // is killed when the function returns.
    SmtpServer server;
    QString error;
    if (why == QLatin1String("plain")) {
        QVERIFY2(server.start(SmtpServer::NoStartTls, QString(), QString(), &error), qPrintable(error));
    } else if (why == QLatin1String("rogue")) {
        QVERIFY2(server.start(SmtpServer::Tls, dir + QStringLiteral("rogue.pem"), dir + QStringLiteral("rogue.key"),
                              &error),
                 qPrintable(error));
    } else if (why == QLatin1String("inject")) {
        QVERIFY2(server.start(SmtpServer::InjectAfterStartTls, dir + QStringLiteral("server.pem"),
                              dir + QStringLiteral("server.key"), &error),
                 qPrintable(error));
    } else {
        QVERIFY2(server.start(SmtpServer::Tls, dir + QStringLiteral("server.pem"), dir + QStringLiteral("server.key"),
                              &error),
                 qPrintable(error));
    }
    // The server still offers the CA-signed certificate, but the client has no CA to check it
    // against.
    if (why == QLatin1String("no-ca"))
        QSettings().remove(QLatin1String(DlgEmail::CaCertificatesKey));
    // Removes the password that init stored. init writes it again before the next test.
    if (why == QLatin1String("no-password"))
        QVERIFY(SecretStore::deletePassword(QCoreApplication::applicationName(), QLatin1String(DlgEmail::PasswordKey)));
    useServer(server.port());

    DlgEmail dialog;
    dialog.show();
    fill(dialog, QStringLiteral("question"), QStringLiteral("Li"), QString());
    const auto box = send(dialog);
    // Every case ends with the same message, whatever the cause.
    QCOMPARE(box->text, QStringLiteral("Login failed."));
    // The client gave up before AUTH: the password never left.
    QCOMPARE(server.authLog(), QString());
    QVERIFY(server.mails().isEmpty());
}

QTEST_MAIN(tst_DlgEmail)
#include "tst_dlgemail.moc"
