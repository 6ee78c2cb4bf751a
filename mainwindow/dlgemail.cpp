/*
 * Sends feedback mail. slotSendEmail checks the form and reads host, port, account and CA file
 * from QSettings and the password from the secret store. It builds a MIME message whose sender and
 * recipient are both the configured account, then connects, logs in and sends through SmtpClient.
 * Each failing step shows a message and returns with the dialog still open; only a successful send
 * closes it. parseMailAddress splits the account setting into address and display name, and
 * subjectPart keeps typed text on one header line.
 */
#include "dlgemail.h"
#include "ui_dlgemail.h"

#include <platform/mimehtml.h>
#include <platform/mimemessage.h>
#include <platform/secretstore.h>
#include <platform/smtpclient.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>
#include <QSslCertificate>

const char *const DlgEmail::HostKey = "feedback/smtpHost";
const char *const DlgEmail::PortKey = "feedback/smtpPort";
const char *const DlgEmail::AccountKey = "feedback/account";
const char *const DlgEmail::CaCertificatesKey = "feedback/caCertificates";
const char *const DlgEmail::PasswordKey = "feedback/password";

namespace {

const char *const version = "1.0.2";
constexpr int defaultPort = 25;

// What the user typed goes into a header: one line, no breaks.
QString subjectPart(const QString &typed)
{
    // Trimming follows the line-break removal, so a name of only spaces becomes empty and
    // slotSendEmail refuses it.
    return MimeMessage::withoutLineBreaks(typed).trimmed();
}

} // namespace

DlgEmail::DlgEmail(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::DlgEmail>())
{
    m_ui->setupUi(this);
    connect(m_ui->sendBtn, &QPushButton::clicked, this, &DlgEmail::slotSendEmail);
}

DlgEmail::~DlgEmail() = default;

EmailAddress DlgEmail::parseMailAddress(const QString &text)
{
    // Example: "Support <help@x>" has '<' at index 8 and '>' at index 15, so the length is 6, the
    // address is "help@x" and the name is "Support " with its trailing space.
    const int open = text.indexOf(QLatin1Char('<'));
    if (open < 0)
        return EmailAddress(text);
    const int close = text.indexOf(QLatin1Char('>'), open + 1);
    // Without a closing '>', -1 makes mid take the rest, so "Name <a@b" still gives the address
    // "a@b".
    const int length = close < 0 ? -1 : close - open - 1;
    return EmailAddress(text.mid(open + 1, length), text.left(open));
}

void DlgEmail::slotSendEmail()
{
    const auto warn = [this](const QString &text) {
        QMessageBox::warning(this, tr("Message"), text, QMessageBox::Ok);
    };

    if (m_ui->contentTextEdit->toPlainText().isEmpty()) {
        warn(tr("Please enter questions or suggestions the content."));
        return;
    }
    const QString name = subjectPart(m_ui->userLineEdit->text());
    if (name.isEmpty()) {
        warn(tr("Please enter your name."));
        return;
    }

    QSettings settings;
    const QString host = settings.value(QLatin1String(HostKey)).toString().trimmed();
    bool portOk = false;
    // A stored value that is not a number fails portOk, and so does 0 or 70000; each of these
    // falls back to port 25.
    int port = settings.value(QLatin1String(PortKey), defaultPort).toInt(&portOk);
    if (!portOk || port <= 0 || port > 65535)
        port = defaultPort;
    const QString account = settings.value(QLatin1String(AccountKey)).toString();
    const QString caFile = settings.value(QLatin1String(CaCertificatesKey)).toString();

    const EmailAddress sender = parseMailAddress(account);
    MimeMessage message;
    message.setSender(sender);
    message.setSubject(QStringLiteral("Varnel %1 [%2-%3]")
                           .arg(QLatin1String(version), name, subjectPart(m_ui->mailboxLineEdit->text())));
    message.addRecipient(parseMailAddress(account)); // the account mails itself
    MimeHtml html;
    // The HTML form keeps the formatting the user gave the text in the editor.
    html.setHtml(m_ui->contentTextEdit->toHtml());
    message.addPart(html);

    // The password never sits in the settings file: it comes from the secret store.
    QString password;
    // The password is read before connecting but checked only after the connection succeeds, so a
    // missing or empty password shows "Login failed" and not a connect error.
    const bool havePassword =
        SecretStore::readPassword(QCoreApplication::applicationName(), QLatin1String(PasswordKey), &password)
        && !password.isEmpty();

    SmtpClient client(host, quint16(port));
    // An empty setting adds nothing; a path that yields no PEM certificate adds an empty list.
    if (!caFile.isEmpty())
        client.addCaCertificates(QSslCertificate::fromPath(caFile, QSsl::Pem));

    if (!client.connectToHost()) {
        warn(tr("SMTP connect failed."));
        return;
    }
    // The login user is the address part of the account, so an account setting with no usable
    // address fails before any credentials are sent.
    const QString user = sender.address().trimmed();
    if (!havePassword || user.isEmpty() || !client.login(user, password)) {
        warn(tr("Login failed."));
        return;
    }
    if (!client.sendMail(message)) {
        warn(tr("Send email failed, Please check the network is normal."));
        return;
    }
    // Success is reported in the same message box. Then the SMTP session is ended and the dialog
    // closed; the early returns above never reach quit.
    warn(tr("Send email succeed, Thank you for your support."));
    client.quit();
    close();
}
