/*
 * Checks a remote FTP folder for a signed package list, downloads the copies the user marks, and
 * puts them in place in one run. A check queues gets of the list and its signature into part files
 * under update/; the signature's finished get verifies both, and the closed connection then reads
 * the list, checks every entry, places the list and fills one row per out-of-date entry. A
 * download fetches the marked rows one at a time, each bounded by the disk's free room and checked
 * against the list's digest on arrival, then replaceFiles plans and commits a ReplacementRun over
 * the installation. remoteName tells the shared FTP slots which road is running: the list's name
 * for a check, a copy's name for a download. Nothing is changed in the installation before the
 * installation lock is held, and the updater's own executable is swapped in only by the
 * destructor.
 */
#include "update.h"

#include "dlgabout.h"
#include "dlgmakeplist.h"
#include "dlgpasswd.h"
#include "dlgsetting.h"
#include "filereplacer.h"
#include "ftpaccount.h"
#include "plistreader.h"
#include "plistsignature.h"
#include "replacementrun.h"
#include "ui_update.h"
#include "update_package.h"

#include <common/mwstaticclass.h>
#include <platform/qftp.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidgetItem>

#include <cerrno>
#include <cstdio>

namespace {

// The new item has no owner until setItem places it, and from then on the table deletes it.
QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

// init must run before createFtp: it sets ftp to null, so that createFtp does not abort and delete
// an uninitialised pointer.
Update::Update(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::UpdateClass)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setFixedSize(size());
    init();
    initTable();
    createFtp();

    connect(ui->actionCheck, &QAction::triggered, this, &Update::slotCheck);
    connect(ui->actionUpdate, &QAction::triggered, this, &Update::slotUpdate);
    connect(ui->actionMake, &QAction::triggered, this, &Update::slotMake);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionSetting, &QAction::triggered, this, &Update::slotSettng);
    connect(ui->actionAbout, &QAction::triggered, this, &Update::slotAbout);
    connect(ui->tableWidget, &QTableWidget::cellClicked, this, &Update::slotCellClicked);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Update::slotTableHeader);
    // Both signals are emitted by slotFtpCommandFinished, and they carry a finished get or a
    // closed connection on to the check and download logic.
    connect(this, &Update::ftpGetFinished, this, &Update::slotFtpGetFinished);
    connect(this, &Update::ftpCloseFinished, this, &Update::slotFtpCloseFinished);
}

// Pending FTP commands are aborted and an open download file is closed before the own executable
// is swapped in, and the swap is tried only when this updater holds the installation lock.
Update::~Update()
{
    if (ftp)
        ftp->abort();
    releaseFile();
    if (installationLock->isHeld())
        replaceSelf();
}

// Kept only for the settings dialog, which gets both values each time it opens.
void Update::setTranslator(QTranslator *appTranslator, int language)
{
    translator = appTranslator;
    languageIndex = language;
}

// The place where a list that verified is renamed to; the check writes only to the part file
// beside it.
QString Update::listPath() const
{
    return downloadPath(update_package::PlistName);
}

// installationLock is made before the folder exists, so the destructor and holdInstallation always
// find it; holdInstallation also finishes a run that an earlier session left midway.
void Update::init()
{
    ftp = nullptr;
    file = nullptr;
    const QString updateDir = CMwStaticClass::appDirPath() + QStringLiteral("update");
    installationLock = std::make_unique<InstallationLock>(updateDir);
    if (!CMwStaticClass::dirExists(updateDir))
        CMwStaticClass::makeDir(updateDir);
    // The lock is on the update folder: a refused one is told about by the
    // check, and nothing is cleaned up before.
    if (FileReplacer::checkUpdateFolder(nullptr))
        holdInstallation();

    // Update needs rows from a check, and Make needs a list that verified, so only Check starts
    // enabled.
    ui->actionCheck->setEnabled(true);
    ui->actionUpdate->setEnabled(false);
    ui->actionMake->setEnabled(false);

    statusProgress = new QProgressBar(this);
    statusProgress->setObjectName(QStringLiteral("statusProgress"));
    statusProgress->setAlignment(Qt::AlignHCenter);
    statusProgress->setFixedWidth(150);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // The label takes the status bar's width beside the 150-pixel progress bar.
    statusLabel->setFixedWidth(width() - 150);
    ui->statusBar->addWidget(statusProgress);
    ui->statusBar->addWidget(statusLabel);
    ui->statusBar->setFixedHeight(20);
}

void Update::initTable()
{
    QTableWidget *table = ui->tableWidget;
    table->setColumnWidth(0, 30);
    table->setColumnWidth(1, 150);
    table->setColumnWidth(2, 300);
    table->setColumnWidth(3, 100);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
}

// The old connection is released with deleteLater, not delete, because this is also reached from
// failRoad inside slotFtpCommandFinished, while the old QFtp is still emitting.
void Update::createFtp()
{
    if (ftp) {
        ftp->abort();
        ftp->deleteLater();
        ftp = nullptr;
    }
    ui->actionCheck->setEnabled(true);
    ftp = new QFtp(this);
    ftp->setObjectName(QStringLiteral("ftp"));
    connect(ftp, &QFtp::commandStarted, this, &Update::slotFtpCommandStarted);
    connect(ftp, &QFtp::commandFinished, this, &Update::slotFtpCommandFinished);
    connect(ftp, &QFtp::dataTransferProgress, this, &Update::slotFtpTransferProgress);
}

// Ends whatever road failed: a fresh connection drops the commands still queued, a download loses
// its partial copy, and a check loses its part files.
void Update::failRoad()
{
    createFtp();
    if (downloading)
        failDownload();
    if (remoteName == update_package::PlistName)
        dropCheckFiles();
}

// The list did not verify, so its part files go and Make stays disabled until a later check
// verifies one.
void Update::refuseList()
{
    createFtp();
    dropCheckFiles();
    remoteName.clear();
    ui->actionMake->setEnabled(false);
    ui->actionCheck->setEnabled(true);
    statusLabel->setText(tr("The package list is not signed by the publisher."));
    QMessageBox::warning(this, tr("Message"), tr("The package list is not signed by the publisher."),
                         QMessageBox::Ok);
}

// file is the target of the current get, and only one is open at a time; the signature's file is
// handled apart in the check's functions.
void Update::releaseFile()
{
    if (file) {
        file->close();
        delete file;
        file = nullptr;
    }
}

// Both part files are truncated, so nothing of an earlier check can verify with this one. file has
// no parent and is deleted by releaseFile; signatureFile has the window as parent but is deleted
// here all the same, before it is made anew.
bool Update::openCheckFiles()
{
    releaseFile();
    delete signatureFile;
    file = new QFile(downloadPath(update_package::partName(update_package::PlistName)));
    signatureFile = new QFile(downloadPath(update_package::partName(update_package::SignatureName)), this);
    // If either file cannot be opened, dropCheckFiles removes both, so the check starts with
    // neither.
    for (QFile *part : {file, signatureFile}) {
        if (!part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QMessageBox::warning(this, tr("Message"),
                                 tr("Unable to save the file %1: %2.").arg(remoteName, part->errorString()),
                                 QMessageBox::Ok);
            dropCheckFiles();
            return false;
        }
    }
    return true;
}

// After placeList the list's part file has already been renamed away, so its remove finds nothing
// and only the signature goes.
void Update::dropCheckFiles()
{
    releaseFile();
    delete signatureFile;
    signatureFile = nullptr;
    QFile::remove(downloadPath(update_package::partName(update_package::PlistName)));
    QFile::remove(downloadPath(update_package::partName(update_package::SignatureName)));
}

// The list's QFile was closed when its get finished; the signature's is still open, so it is
// closed first to flush its buffered bytes before both are read back by path.
bool Update::listVerifies()
{
    signatureFile->close();
    QFile list(downloadPath(update_package::partName(update_package::PlistName)));
    QFile signature(downloadPath(update_package::partName(update_package::SignatureName)));
    // At most one byte over MaxSignatureBytes is read, so an oversized signature file is never
    // read whole.
    return list.open(QIODevice::ReadOnly) && signature.open(QIODevice::ReadOnly)
        && PlistSignature::verify(list.readAll(), signature.read(update_package::MaxSignatureBytes + 1));
}

bool Update::placeList(QString *error)
{
    // rename(2) replaces the last list in one step, the list flushed before it
    // and the folder after: the maker never reads a list that was refused, nor
    // half of one, not even after a crash.
    const QString part = downloadPath(update_package::partName(update_package::PlistName));
    if (!CMwStaticClass::syncToDisk(part, error))
        return false;
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(listPath()).constData()) != 0) {
        *error = qt_error_string(errno);
        return false;
    }
    // By this point the rename has been done, so a folder that cannot be flushed only gives a
    // warning and the list still counts as placed.
    QString unflushed;
    if (!CMwStaticClass::syncToDisk(CMwStaticClass::appDirPath() + QStringLiteral("update"), &unflushed))
        CMwStaticClass::SWarning(unflushed, __FILE__, __LINE__);
    return true;
}

// Queues the whole check at once: connect, login, cd, get the list, get the signature, close. The
// two get ids let slotFtpCommandFinished tell the list's end from the signature's.
void Update::slotCheck()
{
    // The check's list and signature are written in update/, where a running
    // update of another updater reads and writes.
    if (!updateFolderUsable() || !holdInstallation())
        return;
    FtpAccount account;
    QString missing;
    if (!FtpAccount::load(&account, &missing)) {
        QMessageBox::warning(this, tr("Message"), FtpAccount::missingText(missing), QMessageBox::Ok);
        return;
    }

    // remoteName set to the list's name marks this road as a check for every FTP slot that
    // follows.
    remoteName = update_package::PlistName;
    if (!openCheckFiles()) {
        remoteName.clear();
        return;
    }

    ui->actionCheck->setEnabled(false);
    ui->actionUpdate->setEnabled(false);
    ui->actionMake->setEnabled(false); // until this check's list verified
    // The row bars are deleted with the rows, so rowProgress is cleared and the progress slot
    // cannot reach a deleted bar.
    ui->tableWidget->setRowCount(0);
    ui->tableWidget->clearContents();
    rowProgress = nullptr;
    qDeleteAll(packages);
    packages.clear();
    listVerified = false;

    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    ftp->cd(FtpAccount::RemoteFolder);
    // The fourth argument bounds what the server may send; a list or a signature over its bound
    // ends the get with an error.
    listGetId = ftp->get(remoteName, file, QFtp::Binary, update_package::MaxListBytes);
    signatureGetId = ftp->get(update_package::SignatureName, signatureFile, QFtp::Binary,
                              update_package::MaxSignatureBytes);
    ftp->close();
}

// Only the status text changes here; every decision is made when a command finishes.
void Update::slotFtpCommandStarted(int)
{
    switch (ftp->currentCommand()) {
    case QFtp::ConnectToHost:
        statusLabel->setText(tr("connecting..."));
        break;
    case QFtp::Login:
        statusLabel->setText(tr("login..."));
        break;
    case QFtp::Get:
        statusLabel->setText(tr("downloading..."));
        break;
    case QFtp::Close:
        statusLabel->setText(tr("closing..."));
        break;
    default:
        break;
    }
}

// A check drives the status bar and a download drives its row's bar. QProgressBar takes int, so
// both values are capped: a 3 GiB file gets a maximum of 2147483647, and its bar shows full once
// done passes that value.
void Update::slotFtpTransferProgress(qint64 done, qint64 total)
{
    QProgressBar *bar = remoteName == update_package::PlistName ? statusProgress : rowProgress;
    if (!bar)
        return;
    bar->setMaximum(int(qMin<qint64>(total, INT_MAX)));
    bar->setValue(int(qMin<qint64>(done, INT_MAX)));
}

// Inside commandFinished, currentCommand is the command that just ended, so the switch branches on
// it. Each failure goes through fail, which shows the text and ends the road with failRoad.
void Update::slotFtpCommandFinished(int id, bool error)
{
    auto fail = [this](const QString &text) {
        statusLabel->setText(text);
        QMessageBox::critical(this, tr("Message"), text, QMessageBox::Ok);
        failRoad();
    };
    // Connect, login and close report through this switch too; Get carries the decision on a
    // check's list or a download's copy.
    switch (ftp->currentCommand()) {
    case QFtp::ConnectToHost:
        if (!error)
            statusLabel->setText(tr("Connect succeed."));
        else
            fail(tr("Connect error."));
        break;
    case QFtp::Login:
    case QFtp::Cd:
        // A failed folder change ends the road like a failed login, so that
        // the check can be run again.
        if (!error) {
            if (ftp->currentCommand() == QFtp::Login)
                statusLabel->setText(tr("Login succeed."));
        } else {
            fail(tr("%1.").arg(ftp->errorString()));
        }
        break;
    case QFtp::Get:
        // The signature's get is queued after the list's, so by the time it ends the list's get
        // has already succeeded and released its file.
        if (remoteName == update_package::PlistName && id == signatureGetId) {
            // The list is whole on disk now; nothing of it counts until it verifies.
            if (error || !listVerifies()) {
                if (error)
                    qWarning().noquote() << "The package list's signature could not be fetched:"
                                         << ftp->errorString();
                refuseList();
                break;
            }
            listVerified = true;
            statusLabel->setText(tr("Download succeed."));
            emit ftpGetFinished();
            break;
        }
        // A successful download emits ftpGetFinished for the digest check in slotFtpGetFinished;
        // the list's own get stays silent.
        if (!error) {
            statusLabel->setText(tr("Download succeed."));
            releaseFile();
            // The list's get waits for its signature before anyone hears of it.
            if (!(remoteName == update_package::PlistName && id == listGetId))
                emit ftpGetFinished();
        } else {
            fail(getFailureText());
            releaseFile();
        }
        break;
    // For a download road the close is queued by downloadNext after the last get, and replaceFiles
    // has already run by the time it finishes.
    case QFtp::Close:
        if (!error) {
            statusLabel->setText(tr("Close succeed."));
            emit ftpCloseFinished();
        } else {
            fail(tr("Close error: %1.").arg(ftp->errorString()));
        }
        break;
    default:
        break;
    }
}

// For the check's own list the server's text is always shown.
QString Update::getFailureText() const
{
    // A listed file over a bound that the disk's free room set does not fit,
    // whatever its size.
    if (remoteName != update_package::PlistName && ftp->errorIsTooLarge()
        && FileReplacer::downloadBound(freeAtGet) < FileReplacer::MaxFileBytes)
        return noRoomText();
    return tr("%1.").arg(ftp->errorString());
}

// freeAtGet is the free room measured when the failing get was asked for, not the room now; both
// sizes are formatted for the user's locale.
QString Update::noRoomText() const
{
    const QLocale locale;
    return tr("Not enough free space for the file %1: the installation's disk has %2 free, and %3 of it must stay free.")
        .arg(remoteName, locale.formattedDataSize(freeAtGet),
             locale.formattedDataSize(FileReplacer::FreeMarginBytes));
}

// An empty name reads nothing. The entries are appended to packages, and the result is whatever
// tellUser makes of the read, which gets the titles and texts for its messages.
bool Update::readPlist(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString path = downloadPath(fileName);
    const PlistReader::Result result = PlistReader::read(path, this, packages);
    return PlistReader::tellUser(result, {tr("Message"), tr("open file %1 error!").arg(path),
                                          tr("parse file failed at line row and column"),
                                          tr("document is null!")});
}

// On a check road the list is read from its part file, and only when it verified. It is placed
// under its own name only after every entry has passed checkEntry, so a refused list never
// replaces the last one.
void Update::slotFtpCloseFinished()
{
    if (remoteName == update_package::PlistName) {
        bool read = listVerified && readPlist(update_package::partName(update_package::PlistName));
        if (read) {
            // Every entry passes the one check before any row is shown.
            for (int i = 0; i < packages.size();) {
                update_package *entry = packages.at(i);
                QString reason;
                const auto check = update_package::checkEntry(entry->getName(), entry->getPath(), &reason);
                if (check == update_package::EntryCheck::PassedOver) {
                    delete packages.takeAt(i);
                    continue;
                }
                // A single refused entry drops the whole list, and with it every entry already
                // accepted.
                if (check == update_package::EntryCheck::Refused) {
                    const QString named = entry->getPath() + entry->getName();
                    qWarning().noquote() << "Package list entry refused:" << named << "-" << reason;
                    qDeleteAll(packages);
                    packages.clear();
                    read = false;
                    QMessageBox::warning(
                        nullptr, tr("Message"),
                        tr("The package list is refused: its entry \"%1\" names no file of the installation.")
                            .arg(named),
                        QMessageBox::Ok);
                    break;
                }
                ++i;
            }
        }
        QString placeError;
        if (read && !placeList(&placeError)) {
            qDeleteAll(packages);
            packages.clear();
            read = false;
            QMessageBox::warning(this, tr("Message"),
                                 tr("Unable to save the file %1: %2.").arg(update_package::PlistName, placeError),
                                 QMessageBox::Ok);
        }
        // The part files go on every outcome: read, refused, or failed to place.
        dropCheckFiles();
        // Only entries that are not up to date get a row; column 0 starts marked "O", and column 3
        // holds the bar that isDownloaded reads later.
        if (read) {
            QTableWidget *table = ui->tableWidget;
            for (update_package *entry : qAsConst(packages)) {
                if (entry->isUpToDate())
                    continue;
                const int row = table->rowCount();
                table->insertRow(row);
                table->setItem(row, 0, centredItem(QStringLiteral("O")));
                table->setItem(row, 1, centredItem(entry->getName()));
                table->setItem(row, 2, centredItem(entry->getMd5()));
                auto *bar = new QProgressBar;
                bar->setAlignment(Qt::AlignHCenter);
                table->setCellWidget(row, 3, bar);
            }
            // Make is enabled whenever the list was read, even with nothing to update, because a
            // list that verified is now in place.
            if (table->rowCount() > 0) {
                ui->actionUpdate->setEnabled(true);
                ui->actionMake->setEnabled(true);
            } else {
                QMessageBox::warning(nullptr, tr("Message"), tr("Module already new version."),
                                     QMessageBox::Ok);
                ui->actionMake->setEnabled(true);
            }
        }
    } else {
        ui->actionUpdate->setEnabled(true);
    }
    // Clearing remoteName keeps later progress or get events from being taken for a check.
    ui->actionCheck->setEnabled(true);
    remoteName.clear();
}

// Clicking column 0 flips the row's mark between "O" and empty; other columns do nothing.
void Update::slotCellClicked(int row, int column)
{
    if (column != 0)
        return;
    QTableWidgetItem *item = ui->tableWidget->item(row, 0);
    if (!item)
        return;
    item->setText(item->text().trimmed() == QLatin1String("O") ? QString() : QStringLiteral("O"));
}

// If every row is marked, a header click clears every mark; otherwise it marks every row. With
// three rows of which two are marked, one click marks all three, and a second click clears them.
void Update::slotTableHeader(int column)
{
    QTableWidget *table = ui->tableWidget;
    if (column != 0 || table->rowCount() == 0)
        return;
    bool allMarked = true;
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = table->item(row, 0);
        if (!item || item->text().trimmed() != QLatin1String("O"))
            allMarked = false;
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = table->item(row, 0);
        // A row without an item in column 0 gets an empty one, so the loop can always set its
        // text.
        if (!item)
            table->setItem(row, 0, item = centredItem(QString()));
        if (allMarked)
            item->setText(QString());
        else if (item->text().trimmed() != QLatin1String("O"))
            item->setText(QStringLiteral("O"));
    }
}

// ---- download run, replacement, self-replacement, dialogs ----

QString Update::downloadPath(const QString &name)
{
    // Every copy and work file lies directly in update/, under its bare name.
    return CMwStaticClass::appDirPath() + QStringLiteral("update/") + name;
}

// A linear search that returns the first entry with the name, or null when the name is not in the
// list.
update_package *Update::entryNamed(const QString &name) const
{
    for (update_package *entry : packages) {
        if (entry->getName() == name)
            return entry;
    }
    return nullptr;
}

// Null when the cell holds no widget, or a widget that is not a progress bar.
QProgressBar *Update::rowBar(int row) const
{
    return qobject_cast<QProgressBar *>(ui->tableWidget->cellWidget(row, 3));
}

bool Update::isMarked(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, 0);
    return item && item->text().trimmed() == QLatin1String("O");
}

// resetRow leaves the value at -1, which never counts. The row counts once its value reaches the
// maximum: 100 of 100 after slotFtpGetFinished, or done equal to total while the transfer still
// reports progress.
bool Update::isDownloaded(int row) const
{
    const QProgressBar *bar = rowBar(row);
    return bar && bar->value() != -1 && bar->value() == bar->maximum();
}

// The flag is set on the name item after a committed replacement, and handled rows are skipped by
// downloads, replacements and discardCopies.
bool Update::isHandled(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, 1);
    return item && item->data(Qt::UserRole).toBool();
}

QString Update::rowName(int row) const
{
    const QTableWidgetItem *item = ui->tableWidget->item(row, 1);
    return item ? item->text().trimmed() : QString();
}

// Setting the range back to 0..100 undoes a byte-count maximum left by slotFtpTransferProgress.
void Update::resetRow(int row)
{
    if (QProgressBar *bar = rowBar(row)) {
        bar->setRange(0, 100);
        bar->reset(); // value -1: not transferred
    }
}

// The grace period is handed to FileReplacer::stopRunning for every executable target.
void Update::setStopGraceMs(int graceMs)
{
    stopGraceMs = graceMs;
}

// No download starts while an earlier run is unfinished. With false, the copies left in update/
// stay, since they may belong to this session. downloading tells failRoad that a partial copy has
// to go.
void Update::slotUpdate()
{
    if (!updateFolderUsable() || !holdInstallation() || !finishInterruptedRun(false))
        return;
    FtpAccount account;
    QString missing;
    if (!FtpAccount::load(&account, &missing)) {
        QMessageBox::warning(this, tr("Message"), FtpAccount::missingText(missing), QMessageBox::Ok);
        return;
    }
    ui->actionCheck->setEnabled(false);
    ui->actionUpdate->setEnabled(false);
    downloading = true;
    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    ftp->cd(FtpAccount::RemoteFolder);
    // downloadNext queues the first get behind connect, login and cd; every later get is queued
    // from slotFtpGetFinished, so only one transfer runs at a time.
    downloadNext();
}

void Update::downloadNext()
{
    QTableWidget *table = ui->tableWidget;
    // The first row that is marked, not yet downloaded and not handled is fetched; once no row is
    // left, the connection is closed and the replacement starts.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!isMarked(row) || isDownloaded(row) || isHandled(row))
            continue;
        remoteName = rowName(row);
        rowProgress = rowBar(row);
        resetRow(row); // an interrupted transfer starts again from its beginning
        releaseFile();
        file = new QFile(downloadPath(remoteName));
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString error = file->errorString();
            releaseFile();
            // The run cannot go on: end the connection and let the user try again.
            downloading = false;
            createFtp();
            ui->actionUpdate->setEnabled(true);
            QMessageBox::warning(this, tr("Message"),
                                 tr("Unable to save the file %1: %2.").arg(remoteName, error),
                                 QMessageBox::Ok);
            remoteName.clear();
            return;
        }
        // A hostile server fills at most one bound, and never the disk's margin.
        freeAtGet = FileReplacer::availableBytes();
        // The bound comes from the free room measured now, so each get is limited by the disk as
        // it stands when that file is asked for.
        const qint64 bound = FileReplacer::downloadBound(freeAtGet);
        if (bound == 0) {
            // No room beyond the margin: the file is not even asked for, and
            // its emptied copy goes with the failed run.
            const QString text = noRoomText();
            failRoad();
            statusLabel->setText(text);
            QMessageBox::critical(this, tr("Message"), text, QMessageBox::Ok);
            return;
        }
        ftp->get(remoteName, file, QFtp::Binary, bound);
        return;
    }
    // close is only queued here, and replaceFiles runs at once without waiting for the connection
    // to end.
    ftp->close();
    downloading = false;
    slotReplaceFile();
}

// Every finished download passes through here; its digest is compared with the verified list
// before the next row is fetched.
void Update::slotFtpGetFinished()
{
    if (remoteName == update_package::PlistName)
        return; // the check's own list
    // A copy that is not what the list names ends the run at once.
    if (!copyMatches(remoteName)) {
        tellMismatch({remoteName});
        failRoad();
        return;
    }
    // Complete: also an empty file, or one whose size the server did not tell.
    if (rowProgress) {
        rowProgress->setRange(0, 100);
        rowProgress->setValue(100);
    }
    downloadNext();
}

void Update::failDownload()
{
    // A get that failed leaves no partial copy, and its row can be fetched again.
    releaseFile();
    if (!remoteName.isEmpty() && remoteName != update_package::PlistName)
        QFile::remove(downloadPath(remoteName));
    // Only the row of the failed get has its bar reset; the other rows keep their state.
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (rowBar(row) == rowProgress && rowProgress)
            resetRow(row);
    }
    downloading = false;
    remoteName.clear();
    ui->actionUpdate->setEnabled(true);
}

// Closing is refused during replaceFiles, whose dialogs run nested event loops in which a close
// request could arrive.
void Update::closeEvent(QCloseEvent *event)
{
    if (replacing)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

// The flag keeps a second replacement from starting inside the dialogs of the first one, and it
// also guards closeEvent.
void Update::slotReplaceFile()
{
    if (replacing)
        return;
    replacing = true;
    replaceFiles();
    replacing = false;
}

// Works in three passes: first every copy is verified, then every target is planned, and last the
// run is committed. A failure in any pass discards every unhandled copy, so the next try downloads
// afresh.
void Update::replaceFiles()
{
    // The folder may have been removed and made anew since the run began.
    if (!updateFolderUsable() || !holdInstallation())
        return;
    QTableWidget *table = ui->tableWidget;
    const QString self = QCoreApplication::applicationName();

    // Every copy of the run must be what the verified list names before any
    // file is replaced.
    QStringList refused;
    QString missing;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (isHandled(row))
            continue;
        const QString name = rowName(row);
        // A marked row that is not downloaded, or a downloaded copy that is gone from disk, counts
        // as missing; only the first such name is reported. Unmarked rows that were never
        // downloaded are ignored.
        if (!isDownloaded(row)) {
            if (isMarked(row) && missing.isEmpty())
                missing = name;
            continue;
        }
        if (!CMwStaticClass::fileExists(downloadPath(name))) {
            if (missing.isEmpty())
                missing = name;
            continue;
        }
        if (!copyMatches(name))
            refused << name;
    }
    // A digest mismatch is reported before a missing file.
    if (!refused.isEmpty()) {
        discardCopies();
        tellMismatch(refused);
        return;
    }
    if (!missing.isEmpty()) {
        discardCopies();
        QMessageBox::warning(nullptr, QStringLiteral("Message"),
                             tr("File [%1] update error! Update failed.").arg(missing),
                             QMessageBox::Ok);
        return;
    }

    // Every target is checked, and its old file kept, before the first rename.
    ReplacementRun run(downloadPath(update_package::KeepFolderName));
    auto refuse = [this](const QString &name, const QString &error,
                         const QList<ReplacementRun::Kept> &notPutBack) {
        CMwStaticClass::SWarning(error, __FILE__, __LINE__);
        discardCopies();
        QMessageBox::warning(
            nullptr, QStringLiteral("Message"),
            notPutBack.isEmpty()
                ? tr("File [%1] cannot be put in place, nothing was updated.").arg(name)
                : tr("File [%1] cannot be put in place, and these files replaced before it could not be put back:\n%2\nThe updater tries again when it starts next.")
                      .arg(name, keptLines(notPutBack)),
            QMessageBox::Ok);
    };
    QStringList planned;
    // Rows are planned by download alone, so a row that was downloaded and then unmarked is still
    // replaced. A name already planned is skipped, and the error text is replaced by add's reason
    // whenever an entry exists.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = rowName(row);
        // The own executable is swapped in when the program ends.
        if (isHandled(row) || !isDownloaded(row) || name == self || planned.contains(name))
            continue;
        const update_package *entry = entryNamed(name);
        QString error = QStringLiteral("%1 is not in the package list").arg(name);
        if (!entry || !run.add(downloadPath(name), entry->getPath(), name, entry->getMd5(), &error)) {
            run.discard();
            refuse(name, error, {});
            return;
        }
        planned << name;
    }
    // Running executables among the targets are stopped before any rename, so their files can be
    // replaced.
    const QStringList targets = run.targets();
    for (const QString &target : targets)
        killRunningExe(target);
    QString failed;
    QString error;
    QList<ReplacementRun::Kept> notPutBack;
    if (!run.commit(&failed, &error, &notPutBack)) {
        refuse(failed, error, notPutBack);
        return;
    }
    // The own executable's row is marked handled too, but its copy stays in update/ for
    // replaceSelf when the window is destroyed.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!isHandled(row) && isDownloaded(row))
            table->item(row, 1)->setData(Qt::UserRole, true);
    }
    ui->actionUpdate->setEnabled(false);
    QMessageBox::information(nullptr, QStringLiteral("Message"),
                             tr("All file Update succeed, please affirm update by enter check again."),
                             QMessageBox::Ok);
}

// False when the name is not in the list; otherwise the file's MD5 is compared with the list's
// digest through sameDigest.
bool Update::copyMatches(const QString &name) const
{
    const update_package *entry = entryNamed(name);
    return entry && update_package::sameDigest(entry->getMd5(), CMwStaticClass::fileMd5(downloadPath(name)));
}

// The names are logged and shown joined by commas in one message.
void Update::tellMismatch(const QStringList &names)
{
    const QString joined = names.join(QStringLiteral(", "));
    CMwStaticClass::SWarning(QStringLiteral("Downloaded files differ from the package list: %1.").arg(joined),
                             __FILE__, __LINE__);
    QMessageBox::warning(nullptr, QStringLiteral("Message"),
                         tr("File [%1] does not match the package list, nothing was updated.").arg(joined),
                         QMessageBox::Ok);
}

// Every unhandled row loses its copy, marked or not, and its bar is reset so the row must be
// fetched again; a copy that is already gone leaves the row's state the same.
void Update::discardCopies()
{
    for (int row = 0; row < ui->tableWidget->rowCount(); ++row) {
        if (isHandled(row))
            continue;
        QFile::remove(downloadPath(rowName(row)));
        resetRow(row);
    }
}

// The error is logged with its detail, while the user is told only that the folder is not the
// installation's.
bool Update::updateFolderUsable()
{
    QString error;
    if (FileReplacer::checkUpdateFolder(&error))
        return true;
    CMwStaticClass::SWarning(error, __FILE__, __LINE__);
    QMessageBox::warning(this, tr("Message"),
                         tr("The folder %1 is not a folder of the installation.")
                             .arg(CMwStaticClass::appDirPath() + QStringLiteral("update")),
                         QMessageBox::Ok);
    return false;
}

// Once the lock is held, later calls return true at once. Only the first success removes the
// bridge executable left by the last self-replacement and finishes an interrupted run.
bool Update::holdInstallation()
{
    if (installationLock->isHeld())
        return true;
    QString error;
    switch (installationLock->tryLock(&error)) {
    case InstallationLock::State::Held:
        break;
    case InstallationLock::State::HeldElsewhere:
        qWarning().noquote() << "Another updater holds" << installationLock->path()
                             << "- this one changes nothing in the installation";
        QMessageBox::warning(nullptr, tr("Message"),
                             tr("Another updater is working on this installation. This updater changes nothing in it until that one is closed; then check again."),
                             QMessageBox::Ok);
        return false;
    case InstallationLock::State::Failed:
        CMwStaticClass::SWarning(QStringLiteral("cannot lock %1: %2").arg(installationLock->path(), error),
                                 __FILE__, __LINE__);
        QMessageBox::warning(nullptr, tr("Message"),
                             tr("The updater cannot lock the installation and changes nothing in it: %1: %2.")
                                 .arg(installationLock->path(), error),
                             QMessageBox::Ok);
        return false;
    }
    // The executable left over from replacing ourselves at the last exit.
    const QString leftOver =
        update_package::bridgeName(CMwStaticClass::appDirPath() + QCoreApplication::applicationName());
    if (CMwStaticClass::fileExists(leftOver))
        QFile::remove(leftOver);
    // A replacement that ended midway is finished before anything else.
    finishInterruptedRun(true);
    return true;
}

// left empty on failure means the record itself could not be used; otherwise left names the files
// that stay as they are.
bool Update::finishInterruptedRun(bool atStart)
{
    const QString keepFolder = downloadPath(update_package::KeepFolderName);
    QList<ReplacementRun::Kept> left;
    QString error;
    if (ReplacementRun::finishLeftOver(keepFolder, &left, &error)) {
        // What a run or a download of an earlier session left in update/;
        // later, the copies there are this session's.
        if (atStart)
            ReplacementRun::removeLeftCopies(keepFolder, QCoreApplication::applicationName());
        return true;
    }
    CMwStaticClass::SWarning(error, __FILE__, __LINE__);
    QMessageBox::warning(
        nullptr, QStringLiteral("Message"),
        left.isEmpty()
            ? tr("An interrupted update could not be finished, and no file is replaced until it is: its record %1 cannot be used.")
                  .arg(keepFolder + QLatin1Char('/') + update_package::RecordName)
            : tr("An interrupted update could not be finished, and no file is replaced until it is. These files could not be put back:\n%1")
                  .arg(keptLines(left)),
        QMessageBox::Ok);
    return false;
}

// One line per file: one the run added that could not be removed, one whose kept old copy is
// missing, or one whose old copy is still kept.
QString Update::keptLines(const QList<ReplacementRun::Kept> &kept)
{
    QStringList lines;
    for (const ReplacementRun::Kept &k : kept) {
        if (k.kept.isEmpty())
            lines << tr("%1, which the update added and which could not be removed").arg(k.target);
        else if (k.keptMissing)
            lines << tr("%1, whose old copy %2 is missing").arg(k.target, k.kept);
        else
            lines << tr("%1, whose old copy is kept as %2").arg(k.target, k.kept);
    }
    return lines.join(QLatin1Char('\n'));
}

// Only a target whose text after the last dot is exactly "exe" is stopped: "a/tool.exe" is,
// "a/readme" is not. The result is always true, and an executable that keeps running is only
// logged.
bool Update::killRunningExe(const QString &target)
{
    if (target.section(QLatin1Char('.'), -1) != QLatin1String("exe"))
        return true;
    if (!FileReplacer::stopRunning(target, stopGraceMs))
        CMwStaticClass::SWarning(
            QStringLiteral("%1 still runs; it runs the old version until it is restarted.").arg(target),
            __FILE__, __LINE__);
    return true;
}

// The swap needs a copy of the own executable in update/ and no unfinished run. The digest comes
// from this session's list, or is empty when no list holding the name was read.
void Update::replaceSelf()
{
    const QString name = QCoreApplication::applicationName();
    const QString copy = downloadPath(name);
    if (!CMwStaticClass::fileExists(copy))
        return;
    // Nothing is replaced while a run is unfinished, this executable neither:
    // the copy waits for the session that finishes the run.
    if (ReplacementRun::isUnfinished(downloadPath(update_package::KeepFolderName))) {
        qWarning().noquote() << copy << "waits until the interrupted update is finished";
        return;
    }
    const update_package *entry = entryNamed(name);
    QString error;
    if (!FileReplacer::replaceSelf(copy, CMwStaticClass::appDirPath() + name,
                                   entry ? entry->getMd5() : QString(), &error))
        CMwStaticClass::SWarning(error, __FILE__, __LINE__);
}

// The list maker opens only after the password dialog is accepted.
void Update::slotMake()
{
    dlgPasswd password(this);
    if (password.exec() != QDialog::Accepted)
        return;
    dlgMakePlist maker(this);
    maker.exec();
}

// The chosen language index is kept for the next time the dialog opens, and the window's texts are
// retranslated only after the dialog is accepted.
void Update::slotSettng()
{
    dlgSetting setting(this);
    setting.setTranslator(translator);
    setting.setLanguageIndex(languageIndex);
    if (setting.exec() != QDialog::Accepted)
        return;
    languageIndex = setting.getLanguageIndex();
    ui->retranslateUi(this);
}

void Update::slotAbout()
{
    dlgAbout about(this);
    about.exec();
}
