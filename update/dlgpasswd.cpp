/*
 * Checks the maker password against a salted libsodium password hash read from the secret store.
 * checkPassword gives NotSet whenever no usable hash can be had: the store cannot be read, the
 * text is empty or over-long, libsodium fails to start, or the text is no hash string. It gives
 * Wrong on a mismatch. slotOk accepts the dialog only on Accepted; otherwise it tells which case
 * happened and clears the field for another try.
 */
#include "dlgpasswd.h"
#include "ui_dlgpasswd.h"

#include <platform/secretstore.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QtDebug>

#include <sodium.h>

const QString dlgPasswd::PasswordHashKey = QStringLiteral("maker/passwordHash");

dlgPasswd::dlgPasswd(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::dlgPasswd>())
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->okBtn->setFocus();
    connect(ui->okBtn, &QPushButton::clicked, this, &dlgPasswd::slotOk);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &QWidget::close);
}

dlgPasswd::~dlgPasswd() = default;

dlgPasswd::Check dlgPasswd::checkPassword(const QString &typed)
{
    QString hash;
    QString error;
    if (!SecretStore::readPassword(QCoreApplication::applicationName(), PasswordHashKey, &hash,
                                   &error)) {
        qWarning().noquote() << "maker password hash not readable:" << error;
        return Check::NotSet;
    }
    const QByteArray stored = hash.trimmed().toLatin1();
    // The hash and its terminating zero must fit in crypto_pwhash_STRBYTES bytes, so a text of
    // that length or more is refused before libsodium reads it.
    if (stored.isEmpty() || stored.size() >= int(crypto_pwhash_STRBYTES) || sodium_init() < 0)
        return Check::NotSet;
    // needs_rehash answers -1 for anything that is not a password hash string.
    if (crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                       crypto_pwhash_MEMLIMIT_INTERACTIVE)
        < 0) {
        qWarning().noquote() << "the stored maker password is not a password hash";
        return Check::NotSet;
    }
    QByteArray password = typed.trimmed().toUtf8();
    // verify wants the hash as a C string; QByteArray keeps one terminated.
    const bool match = crypto_pwhash_str_verify(stored.constData(), password.constData(),
                                                static_cast<unsigned long long>(password.size()))
        == 0;
    // The UTF-8 copy of the typed password is wiped as soon as verify has answered.
    sodium_memzero(password.data(), static_cast<size_t>(password.size()));
    return match ? Check::Accepted : Check::Wrong;
}

void dlgPasswd::slotOk()
{
    const Check check = checkPassword(ui->lineEdit->text());
    if (check == Check::Accepted) {
        accept();
        return;
    }
    // NotSet and Wrong get different texts, since typing again cannot help when no hash is stored.
    QMessageBox::warning(this, tr("Message"),
                         check == Check::NotSet ? tr("No maker password is set.")
                                                : tr("Password error! Please input again."),
                         QMessageBox::Ok);
    ui->lineEdit->clear();
    ui->lineEdit->setFocus();
}
