#include "dlgmakeplist.h"
#include "ui_dlgmakeplist.h"

#include "filereplacer.h"
#include "ftpaccount.h"
#include "plistreader.h"
#include "plistsigner.h"
#include "update_package.h"
#include "workentry.h"

#include <common/mwstaticclass.h>
#include <platform/qftp.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIODevice>
#include <QHeaderView>
#include <QMessageBox>
#include <QProgressBar>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <sys/stat.h>

namespace {

// Character data of the list: only these three are escaped.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            out += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// First folder of a relative folder ("a/b/" gives "a", "./" gives "").
QString firstFolder(const QString &folder)
{
    return folder == QLatin1String("./") ? QString() : folder.section(QLatin1Char('/'), 0, 0);
}

void messageBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, dlgMakePlist::tr("Message"), text, QMessageBox::Ok);
    box.exec();
}

// Takes the MD5 digest of the bytes of one transfer. Reading passes on the
// bytes of source (a put); writing only hashes them, and more than limit
// bytes fail the write, which ends the transfer (a get).
class DigestDevice : public QIODevice
{
public:
    explicit DigestDevice(QIODevice *source) : m_source(source) {}
    explicit DigestDevice(qint64 limit) : m_limit(limit) {}
    // A put's source keeps its size, which the server's progress shows.
    bool isSequential() const override { return !m_source; }
    qint64 size() const override { return m_source ? m_source->size() : 0; }
    QString digest() const { return QString::fromLatin1(m_hash.result().toHex()); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_source)
            return -1;
        const qint64 n = m_source->read(data, maxSize);
        if (n > 0)
            m_hash.addData(data, int(n));
        return n;
    }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_source || size > m_limit - m_written)
            return -1;
        m_hash.addData(data, int(size));
        m_written += size;
        return size;
    }

private:
    QCryptographicHash m_hash{QCryptographicHash::Md5};
    QIODevice *m_source = nullptr; // not owned
    qint64 m_limit = 0;
    qint64 m_written = 0;
};

// The copies a Make takes for the upload; each Make starts them anew.
QString stagedFolder()
{
    return dlgMakePlist::stagedPath(QString());
}

QString digestOf(const QIODevice *device)
{
    return device ? static_cast<const DigestDevice *>(device)->digest() : QString();
}

// Whether anything, a dangling link too, stands at path.
bool entryExists(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(QDir::cleanPath(path)).constData(), &st) == 0;
}

// Whether the file at path, a regular file reached through no link, holds
// exactly bytes. A FIFO there is not waited on, and no more than one byte past
// them is read.
bool holdsExactly(const QString &path, const QByteArray &bytes)
{
    QByteArray held;
    return WorkEntry::read(path, bytes.size(), &held, nullptr) && held == bytes;
}

} // namespace

dlgMakePlist::dlgMakePlist(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::dlgMakePlist>())
{
    ui->setupUi(this);
    setFixedSize(size());
    init();
    initTable();
    createFtp();
    connect(ui->openBtn, &QPushButton::clicked, this, &dlgMakePlist::slotOpen);
    connect(ui->makeBtn, &QPushButton::clicked, this, &dlgMakePlist::slotMake);
    connect(ui->uploadBtn, &QPushButton::clicked, this, &dlgMakePlist::slotUpload);
    connect(ui->quitBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(this, &dlgMakePlist::ftpPutFinished, this, &dlgMakePlist::slotFtpPutFinished);
    connect(ui->tableWidget, &QTableWidget::cellClicked, this, &dlgMakePlist::slotCellClicked);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &dlgMakePlist::slotTableHeader);
}

const QString dlgMakePlist::StagedFolder = QStringLiteral("makeup/files");

dlgMakePlist::~dlgMakePlist()
{
    if (ftp)
        ftp->abort();
    releaseFile();
    removeStaged(); // only this dialog's upload sends them
}

QString dlgMakePlist::newPlistPath()
{
    return CMwStaticClass::appDirPath() + QStringLiteral("makeup/") + update_package::PlistName;
}

QString dlgMakePlist::newSignaturePath()
{
    return CMwStaticClass::appDirPath() + QStringLiteral("makeup/") + update_package::SignatureName;
}

QString dlgMakePlist::remotePlistPath()
{
    return CMwStaticClass::appDirPath() + QStringLiteral("update/") + update_package::PlistName;
}

QString dlgMakePlist::stagedPath(const QString &name)
{
    return CMwStaticClass::appDirPath() + StagedFolder + QLatin1Char('/') + name;
}

bool dlgMakePlist::removeStaged()
{
    // A link or file there is not the maker's: it is refused, not followed.
    QString why;
    switch (CMwStaticClass::removeTree(CMwStaticClass::appDirPath(), StagedFolder,
                                       CMwStaticClass::InPlace::Refuse, &why)) {
    case CMwStaticClass::Removal::Removed:
    case CMwStaticClass::Removal::Absent:
        return true;
    case CMwStaticClass::Removal::Refused:
    case CMwStaticClass::Removal::Failed:
        break;
    }
    CMwStaticClass::SWarning(why, __FILE__, __LINE__);
    return false;
}

void dlgMakePlist::init()
{
    ftp = nullptr;
    file = nullptr;
    ui->uploadBtn->setEnabled(false);
    const QString makeup = CMwStaticClass::appDirPath() + QStringLiteral("makeup/");
    if (!CMwStaticClass::dirExists(makeup))
        CMwStaticClass::makeDir(makeup);
}

void dlgMakePlist::initTable()
{
    QTableWidget *table = ui->tableWidget;
    const int widths[] = {140, 140, 250, 100, 20};
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, widths[column]);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setHidden(true);
    scanFolder(CMwStaticClass::appDirPath());
}

void dlgMakePlist::createFtp()
{
    if (ftp) {
        ftp->abort();
        ftp->deleteLater();
        ftp = nullptr;
    }
    ui->makeBtn->setEnabled(true);
    ftp = new QFtp(this);
    connect(ftp, &QFtp::commandStarted, this, &dlgMakePlist::slotFtpCommandStarted);
    connect(ftp, &QFtp::commandFinished, this, &dlgMakePlist::slotFtpCommandFinished);
    connect(ftp, &QFtp::dataTransferProgress, this, &dlgMakePlist::slotFtpTransferProgress);
}

void dlgMakePlist::scanFolder(const QString &folder)
{
    if (!CMwStaticClass::dirExists(folder))
        return;
    static const QStringList filters = {"*.exe", "*.EXE", "*.dll", "*.DLL", "*.xml", "*.XML"};
    QDirIterator it(folder, filters, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::toNativeSeparators(it.next());
        // Copies in the updater's own folders (downloads, made lists, logs) are
        // never what the installation runs.
        QString name;
        QString relative;
        if (!splitPath(path, &name, &relative))
            continue;
        if (update_package::isWorkFolder(firstFolder(relative)))
            continue;
        addFile(path);
    }
}

bool dlgMakePlist::splitPath(const QString &path, QString *name, QString *folder) const
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const int slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QString dir = clean.left(slash + 1);
    QString app = QDir::cleanPath(CMwStaticClass::appDirPath());
    if (!app.endsWith(QLatin1Char('/')))
        app += QLatin1Char('/');
    if (!dir.startsWith(app)) // a prefix of whole folders, case-sensitive
        return false;
    *name = clean.mid(slash + 1);
    *folder = dir.size() == app.size() ? QStringLiteral("./") : dir.mid(app.size());
    return true;
}

bool dlgMakePlist::addFile(const QString &path)
{
    QString name;
    QString folder;
    if (!splitPath(path, &name, &folder))
        return false;
    if (isListed(name))
        return false;
    QString reason;
    if (update_package::checkEntry(name, folder, &reason) == update_package::EntryCheck::Refused) {
        // One such entry would make every client refuse the whole list.
        ui->uploadLabel->setText(tr("File %1 left out: %2.").arg(path, reason));
        qWarning().noquote() << "maker leaves out" << path << ":" << reason;
        return false;
    }
    const QString digest = CMwStaticClass::fileMd5(QDir::fromNativeSeparators(path));
    if (digest.isEmpty()) {
        ui->uploadLabel->setText(tr("File %1 left out: %2.").arg(path, tr("it cannot be read")));
        return false;
    }

    QTableWidget *table = ui->tableWidget;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, NameColumn, centredItem(name));
    table->setItem(row, PathColumn, centredItem(folder));
    table->setItem(row, Md5Column, centredItem(digest));
    auto *bar = new QProgressBar;
    bar->setAlignment(Qt::AlignHCenter);
    table->setCellWidget(row, ProgressColumn, bar);
    table->setItem(row, DeleteColumn, centredItem(QStringLiteral("X")));
    names.insert(name);
    return true;
}

QProgressBar *dlgMakePlist::rowBar(int row) const
{
    return qobject_cast<QProgressBar *>(ui->tableWidget->cellWidget(row, ProgressColumn));
}

int dlgMakePlist::rowOf(const QProgressBar *bar) const
{
    for (int row = 0; bar && row < ui->tableWidget->rowCount(); ++row) {
        if (rowBar(row) == bar)
            return row;
    }
    return -1;
}

bool dlgMakePlist::isSent(int row) const
{
    const QProgressBar *bar = rowBar(row);
    return bar && bar->value() != -1 && bar->value() == bar->maximum();
}

bool dlgMakePlist::isDone(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn);
    return round > 0 && item && item->data(Qt::UserRole).toInt() == round;
}

void dlgMakePlist::setDone(int row)
{
    if (QProgressBar *bar = rowBar(row)) {
        bar->setRange(0, 100);
        bar->setValue(100);
    }
    if (QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn))
        item->setData(Qt::UserRole, round);
}

void dlgMakePlist::resetRow(int row)
{
    if (QProgressBar *bar = rowBar(row)) {
        bar->setRange(0, 100);
        bar->reset(); // value -1: not sent
    }
    if (QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn))
        item->setData(Qt::UserRole, QVariant());
}

void dlgMakePlist::removeRow(int row)
{
    if (QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn))
        names.remove(item->text());
    if (rowProgress == rowBar(row))
        rowProgress = nullptr;
    ui->tableWidget->removeRow(row);
}

void dlgMakePlist::removeRowNamed(const QString &name)
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        const QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn);
        if (item && item->text() == name) {
            removeRow(row);
            return;
        }
    }
}

void dlgMakePlist::clearRows()
{
    ui->tableWidget->setRowCount(0);
    ui->tableWidget->clearContents();
    names.clear();
    rowProgress = nullptr;
    unchanged.clear(); // a table started anew names only what it gets
}

void dlgMakePlist::slotOpen()
{
    if (uploading)
        return; // the upload sends the rows that Make wrote into the list
    const QStringList paths = fileChooser
        ? fileChooser()
        : QFileDialog::getOpenFileNames(this, tr("Select File"), QString(), tr("all file (*.*)"));
    for (const QString &path : paths) {
        if (addFile(QDir::toNativeSeparators(path))) // outside the installation: passed over
            tableEdited();
    }
}

void dlgMakePlist::slotCellClicked(int row, int column)
{
    if (column != DeleteColumn || uploading)
        return; // a running upload holds the rows' bars
    QMessageBox box(QMessageBox::Question, tr("Message"), tr("Whether to delete the line?"),
                    QMessageBox::Yes | QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) {
        removeRow(row);
        tableEdited();
    }
}

void dlgMakePlist::slotTableHeader(int column)
{
    if (column != DeleteColumn || uploading)
        return;
    QMessageBox box(QMessageBox::Question, tr("Message"), tr("Whether to delete all line?"),
                    QMessageBox::Yes | QMessageBox::No);
    if (box.exec() == QMessageBox::Yes) {
        clearRows();
        tableEdited();
    }
}

void dlgMakePlist::slotMake()
{
    if (ui->tableWidget->rowCount() == 0) {
        messageBox(QMessageBox::Information, tr("No files, cann't make."));
        return;
    }
    // Without the publisher's key nothing is written: an unsigned list would be
    // refused by every client.
    PlistSigner signer;
    QString keyError;
    if (!signer.loadKey(&keyError)) {
        CMwStaticClass::SWarning(keyError, __FILE__, __LINE__);
        messageBox(QMessageBox::Warning,
                   tr("The signing key \"%1\" is missing from the secret store, nothing was made.")
                       .arg(PlistSigner::SigningKeyKey));
        return;
    }
    const QString makeup = CMwStaticClass::appDirPath() + QStringLiteral("makeup/");
    if (!entryExists(makeup) && !CMwStaticClass::makeDir(makeup)) {
        messageBox(QMessageBox::Warning, tr("Folder %1 create failed.").arg(makeup));
        return;
    }
    const QString refused = refusedWorkFolder();
    if (!refused.isEmpty()) {
        messageBox(QMessageBox::Warning,
                   tr("The folder %1 is not a folder of the installation, nothing was made.").arg(refused));
        return;
    }
    if (!filesFitClients())
        return;
    // The list and its signature are written anew: their rows of an earlier
    // Make name bytes that are gone, and they go up last, after every file.
    // Until this Make succeeds there is nothing whole to upload.
    ui->uploadBtn->setEnabled(false);
    removeRowNamed(update_package::PlistName);
    removeRowNamed(update_package::SignatureName);
    for (const QString &path : {newPlistPath(), newSignaturePath()}) {
        if (CMwStaticClass::fileExists(path) && !QFile::remove(path)) {
            messageBox(QMessageBox::Warning,
                       tr("Remove %1 failed.").arg(path.section(QLatin1Char('/'), -1)));
            return;
        }
    }
    if (!CMwStaticClass::createFile(newPlistPath())) {
        messageBox(QMessageBox::Warning, tr("Create %1 failed.").arg(update_package::PlistName));
        return;
    }

    int count = 0;
    if (!writePlist(count)) {
        messageBox(QMessageBox::Warning, tr("Update package contents make failed."));
        return;
    }
    if (count == 0) {
        messageBox(QMessageBox::Warning, tr("Have not need to be update package."));
        return;
    }
    // Signed as written; the upload sends these very bytes.
    QString signError;
    madeSignature.clear();
    if (!signer.signList(madeList, newSignaturePath(), &madeSignature, &signError)) {
        CMwStaticClass::SWarning(signError, __FILE__, __LINE__);
        messageBox(QMessageBox::Warning, tr("Update package contents make failed."));
        return;
    }
    addFile(QDir::toNativeSeparators(newSignaturePath())); // uploaded last, after the list
    setRowDigest(update_package::SignatureName, madeSignature);
    messageBox(QMessageBox::Information, tr("Update package make succeed, can upload."));
    ui->uploadBtn->setEnabled(true);
}

bool dlgMakePlist::writePlist(int &count)
{
    const QString remote = remotePlistPath();
    if (!CMwStaticClass::fileExists(remote)) {
        CMwStaticClass::SWarning(tr("Not found RemotePlist [%1].").arg(remote), __FILE__, __LINE__);
        return false;
    }
    if (!readPlist(remote))
        return false;
    madeList.clear();
    // The copies of an earlier Make go; makeup/ is a folder of the installation.
    if (!removeStaged() || !CMwStaticClass::makeDir(stagedFolder())) {
        CMwStaticClass::SWarning(QStringLiteral("Folder %1 create failed.").arg(stagedFolder()),
                                 __FILE__, __LINE__);
        return false;
    }
    if (!writeLine(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"))
        || !writeLine(QStringLiteral("<update_store>")))
        return false;

    // A Make after an earlier one in this dialog still names the files that
    // the earlier one found unchanged and took off the table: every list is
    // whole, whatever installation its clients have.
    for (const Entry &entry : qAsConst(unchanged)) {
        if (!isListed(entry.name) && !writeEntry(entry))
            return false;
    }
    QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount();) {
        // The list names the digest of the bytes that clients get: the file's
        // own, as the server holds it, when unchanged; its copy's when it
        // changed, which the upload then sends.
        const QString name = table->item(row, NameColumn)->text();
        const QString folder = table->item(row, PathColumn)->text();
        Entry entry{name, folder, CMwStaticClass::fileMd5(update_package::localPath(folder, name))};
        const bool changed = isChanged(entry.name, entry.md5);
        if (changed && !stageFile(&entry)) // also a file that cannot be read
            return false;
        table->item(row, Md5Column)->setText(entry.md5);
        if (!writeEntry(entry))
            return false;
        if (changed) {
            ++count;
            ++row;
        } else {
            // A file added again after an earlier Make took it off: this row
            // is what later lists name, once.
            unchanged.erase(std::remove_if(unchanged.begin(), unchanged.end(),
                                           [&](const Entry &e) { return e.name == entry.name; }),
                            unchanged.end());
            unchanged.append(entry);
            removeRow(row); // the rows below move up
        }
    }
    if (!writeLine(QStringLiteral("</update_store>")))
        return false;
    if (table->rowCount() > 0) {
        addFile(QDir::toNativeSeparators(newPlistPath()));
        setRowDigest(update_package::PlistName, madeList);
    }
    return true;
}

bool dlgMakePlist::writeEntry(const Entry &entry)
{
    return writeLine(QStringLiteral("\t<update>"))
        && writeLine(QStringLiteral("\t\t<name>%1</name>").arg(escaped(entry.name)))
        && writeLine(QStringLiteral("\t\t<md5>%1</md5>").arg(escaped(entry.md5)))
        && writeLine(QStringLiteral("\t\t<path>%1</path>").arg(escaped(entry.folder)))
        && writeLine(QStringLiteral("\t</update>"));
}

bool dlgMakePlist::writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (!CMwStaticClass::writeFile(newPlistPath(), bytes)) {
        CMwStaticClass::SWarning(tr("Write %1, %2 failed.").arg(update_package::PlistName, line),
                                 __FILE__, __LINE__);
        return false;
    }
    madeList += bytes;
    return true;
}

bool dlgMakePlist::isChanged(const QString &name, const QString &digest) const
{
    for (const update_package *entry : packages) {
        if (entry->getName() == name)
            return !update_package::sameDigest(entry->getMd5(), digest);
    }
    return true;
}

bool dlgMakePlist::stageFile(Entry *entry)
{
    const QString from = update_package::localPath(entry->folder, entry->name);
    const QString to = stagedPath(entry->name);
    QFile source(from);
    if (!source.copy(to)) {
        CMwStaticClass::SWarning(QStringLiteral("Copy of %1 to %2 failed: %3.")
                                     .arg(from, to, source.errorString()),
                                 __FILE__, __LINE__);
        return false;
    }
    // A file that grew past the bound after Make checked it.
    if (QFileInfo(to).size() > FileReplacer::MaxFileBytes) {
        CMwStaticClass::SWarning(QStringLiteral("%1 is larger than the %2 bytes a client may download.")
                                     .arg(from, QString::number(FileReplacer::MaxFileBytes)),
                                 __FILE__, __LINE__);
        return false;
    }
    entry->md5 = CMwStaticClass::fileMd5(to);
    return !entry->md5.isEmpty(); // logged by fileMd5
}

QString dlgMakePlist::refusedWorkFolder() const
{
    // Make writes into makeup/ and empties makeup/files/, and the upload reads
    // from them: never anywhere a link there points to.
    for (const QString &relative : {QStringLiteral("makeup"), StagedFolder}) {
        const QString path = CMwStaticClass::appDirPath() + relative;
        if (relative == StagedFolder && !entryExists(path))
            continue; // Make makes it
        QString error;
        if (!FileReplacer::checkWorkFolder(relative, &error)) {
            CMwStaticClass::SWarning(error, __FILE__, __LINE__);
            return path;
        }
    }
    return QString();
}

bool dlgMakePlist::filesFitClients()
{
    // Only the size is looked at: such a file is never read here.
    QTableWidget *table = ui->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString folder = table->item(row, PathColumn)->text();
        if (update_package::isWorkFolder(firstFolder(folder)))
            continue; // the list and its signature of an earlier Make, written anew
        const QString path = update_package::localPath(folder, table->item(row, NameColumn)->text());
        if (QFileInfo(path).size() > FileReplacer::MaxFileBytes) {
            messageBox(QMessageBox::Warning,
                       tr("File %1 is larger than the %2 bytes a client may download, nothing was made.")
                           .arg(path, QString::number(FileReplacer::MaxFileBytes)));
            return false;
        }
    }
    return true;
}

const QByteArray *dlgMakePlist::madeBytes(int row) const
{
    const QString folder = ui->tableWidget->item(row, PathColumn)->text().trimmed();
    const QString name = ui->tableWidget->item(row, NameColumn)->text().trimmed();
    if (!update_package::isWorkFolder(firstFolder(folder)))
        return nullptr;
    if (name == update_package::PlistName)
        return &madeList;
    if (name == update_package::SignatureName)
        return &madeSignature;
    return nullptr;
}

QString dlgMakePlist::madeFileChanged() const
{
    const std::pair<QString, const QByteArray *> made[] = {{newPlistPath(), &madeList},
                                                           {newSignaturePath(), &madeSignature}};
    for (const auto &file : made) {
        if (!holdsExactly(file.first, *file.second))
            return file.first.mid(CMwStaticClass::appDirPath().size());
    }
    return QString();
}

void dlgMakePlist::setRowDigest(const QString &name, const QByteArray &bytes)
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        QTableWidgetItem *item = ui->tableWidget->item(row, NameColumn);
        if (item && item->text() == name)
            ui->tableWidget->item(row, Md5Column)
                ->setText(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    }
}

QString dlgMakePlist::uploadPath(int row) const
{
    const QString folder = ui->tableWidget->item(row, PathColumn)->text().trimmed();
    const QString name = ui->tableWidget->item(row, NameColumn)->text().trimmed();
    // No installation file lies in a work folder (addFile refuses them).
    return update_package::isWorkFolder(firstFolder(folder)) ? update_package::localPath(folder, name)
                                                             : stagedPath(name);
}

void dlgMakePlist::tableEdited()
{
    ui->uploadBtn->setEnabled(false);
}

bool dlgMakePlist::readPlist(const QString &path)
{
    const PlistReader::Result result = PlistReader::read(path, this, packages);
    return PlistReader::tellUser(result, {tr("Message"), tr("open file %1 error!").arg(path),
                                          tr("parse file failed at line row and column"),
                                          tr("document is null!")});
}

void dlgMakePlist::slotUpload()
{
    FtpAccount account;
    QString missing;
    if (!FtpAccount::load(&account, &missing)) {
        QMessageBox::warning(this, tr("Message"), FtpAccount::missingText(missing), QMessageBox::Ok);
        return;
    }
    const QString refused = refusedWorkFolder();
    if (!refused.isEmpty()) {
        QMessageBox::warning(this, tr("Message"),
                             tr("The folder %1 is not a folder of the installation, nothing was uploaded.")
                                 .arg(refused),
                             QMessageBox::Ok);
        return;
    }
    // The list and its signature go up as Make signed them, or nothing goes.
    const QString changed = madeFileChanged();
    if (!changed.isEmpty()) {
        tableEdited();
        QMessageBox::warning(this, tr("Message"),
                             tr("File %1 changed after Make, upload stopped. Please make the package again.")
                                 .arg(changed),
                             QMessageBox::Ok);
        return;
    }
    ui->uploadBtn->setEnabled(false);
    ui->makeBtn->setEnabled(false);
    uploading = true;
    ++round; // what earlier uploads sent counts only once verified on the server
    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    ftp->cd(FtpAccount::RemoteFolder);
    uploadNext();
}

void dlgMakePlist::uploadNext()
{
    // Rows go in table order (the files, then the list, its signature last),
    // each sent or verified in this upload; only then is the round complete.
    QTableWidget *table = ui->tableWidget;
    int row = 0;
    while (row < table->rowCount() && isDone(row))
        ++row;
    if (row == table->rowCount()) {
        ftp->close();
        return;
    }
    rowProgress = rowBar(row);
    const QString name = table->item(row, NameColumn)->text().trimmed();
    const QString path = uploadPath(row);
    const QByteArray *made = madeBytes(row);
    if (made == &madeList) {
        // Checked again at the list's turn: an edit while the files went up
        // stops the upload before any of the list is sent. Once the list is
        // sent, its signature follows as made, whatever its file holds.
        const QString changed = madeFileChanged();
        if (!changed.isEmpty()) {
            tableEdited();
            stopUpload(tr("File %1 changed after Make, upload stopped. Please make the package again.")
                           .arg(changed));
            return;
        }
    }
    if (isSent(row)) {
        verifyRow(made ? made->size() : QFileInfo(path).size(), name);
        return;
    }
    resetRow(row); // a file sent half-way goes again from its beginning
    if (made) {
        auto *buffer = new QBuffer;
        buffer->setData(*made);
        file = buffer;
    } else {
        file = new QFile(path);
    }
    if (!file->open(QIODevice::ReadOnly)) {
        const QString error = file->errorString();
        releaseFile();
        // Nothing can go on without this file: end the connection and let the
        // publisher try again.
        createFtp();
        uploading = false;
        ui->uploadBtn->setEnabled(true);
        QMessageBox::warning(this, tr("Message"),
                             tr("Can't readonly open file %1: %2.").arg(path, error),
                             QMessageBox::Ok);
        return;
    }
    // The put reads through the digest, which its end compares with the list.
    digestDevice = new DigestDevice(file);
    digestDevice->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    ftp->put(digestDevice, name, QFtp::Binary);
}

void dlgMakePlist::verifyRow(qint64 bytes, const QString &name)
{
    releaseFile();
    digestDevice = new DigestDevice(bytes);
    digestDevice->open(QIODevice::WriteOnly);
    ui->uploadLabel->setText(tr("Verifying %1 on the server...").arg(name));
    ftp->get(name, digestDevice, QFtp::Binary);
}

void dlgMakePlist::verifyFinished(bool error)
{
    const int row = rowOf(rowProgress);
    const QString digest = error ? QString() : digestOf(digestDevice);
    releaseFile();
    if (row < 0) {
        uploadNext();
        return;
    }
    const QString listed = ui->tableWidget->item(row, Md5Column)->text();
    if (update_package::sameDigest(listed, digest)) {
        setDone(row);
    } else {
        // Missing, cut short or changed on the server: the client leaves the
        // connection usable after a refused get, so the file goes up again.
        qWarning().noquote() << "The server does not hold"
                             << ui->tableWidget->item(row, NameColumn)->text()
                             << "as made; it is sent again." << (error ? ftp->errorString() : QString());
        resetRow(row);
    }
    uploadNext();
}

void dlgMakePlist::releaseFile()
{
    delete digestDevice;
    digestDevice = nullptr;
    if (!file)
        return;
    file->close();
    delete file;
    file = nullptr;
}

void dlgMakePlist::slotFtpCommandStarted(int)
{
    switch (ftp->currentCommand()) {
    case QFtp::ConnectToHost:
        ui->uploadLabel->setText(tr("connecting..."));
        break;
    case QFtp::Login:
        ui->uploadLabel->setText(tr("login..."));
        break;
    case QFtp::Put:
        ui->uploadLabel->setText(tr("uploading..."));
        break;
    case QFtp::Close:
        ui->uploadLabel->setText(tr("closing..."));
        break;
    default:
        break;
    }
}

void dlgMakePlist::stopUpload(const QString &text)
{
    ui->uploadLabel->setText(text);
    createFtp();
    uploading = false;
    QMessageBox::critical(this, tr("Message"), text, QMessageBox::Ok);
}

void dlgMakePlist::slotFtpCommandFinished(int, bool error)
{
    const QFtp::Command command = ftp->currentCommand();
    switch (command) {
    case QFtp::ConnectToHost:
        if (error)
            stopUpload(tr("Connect error."));
        else
            ui->uploadLabel->setText(tr("Connect succeed."));
        break;
    case QFtp::Login:
        if (error)
            stopUpload(tr("%1.").arg(ftp->errorString()));
        else
            ui->uploadLabel->setText(tr("Login succeed."));
        break;
    case QFtp::Cd:
        if (error)
            stopUpload(tr("%1.").arg(ftp->errorString()));
        break;
    case QFtp::Put: {
        const QString sent = digestOf(digestDevice);
        releaseFile();
        const int row = rowOf(rowProgress);
        if (error) {
            // Whatever part of it arrived, the row counts as not sent.
            resetRow(row);
            stopUpload(tr("%1.").arg(ftp->errorString()));
            break;
        }
        const QTableWidgetItem *listed = row < 0 ? nullptr : ui->tableWidget->item(row, Md5Column);
        if (listed && !update_package::sameDigest(listed->text(), sent)) {
            // What went up is not what the list names; the files go before the
            // list, so the list stays off the server until a new Make.
            const QString name = ui->tableWidget->item(row, NameColumn)->text();
            qWarning().noquote() << "sent" << name << "with digest" << sent << "instead of"
                                 << listed->text();
            resetRow(row);
            stopUpload(tr("File %1 changed after Make, upload stopped. Please make the package again.")
                           .arg(name));
            break;
        }
        // An empty file or a server without sizes may report no full bar.
        setDone(row);
        ui->uploadLabel->setText(tr("Upload succeed."));
        emit ftpPutFinished();
        break;
    }
    case QFtp::Get:
        verifyFinished(error);
        break;
    case QFtp::Close:
        if (error) {
            stopUpload(tr("Close error: %1.").arg(ftp->errorString()));
        } else {
            ui->uploadLabel->setText(tr("Close succeed."));
            uploading = false;
        }
        break;
    default:
        break;
    }
}

void dlgMakePlist::slotFtpTransferProgress(qint64 done, qint64 total)
{
    // A verifying get leaves the row's full bar.
    if (!rowProgress || ftp->currentCommand() == QFtp::Get)
        return;
    rowProgress->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
    rowProgress->setValue(static_cast<int>(qMin<qint64>(done, INT_MAX)));
}

void dlgMakePlist::slotFtpPutFinished()
{
    uploadNext();
}
