#pragma once

#include "installationlock.h"
#include "replacementrun.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

class QCloseEvent;
class QFile;
class QFtp;
class QLabel;
class QProgressBar;
class QTranslator;
class update_package;
namespace Ui { class UpdateClass; }

// The updater's main window: fetches the signed package list over FTP, shows
// the files whose digest differs, and starts their download.
class Update : public QMainWindow
{
    Q_OBJECT
public:
    explicit Update(QWidget *parent = nullptr);
    ~Update() override;

    // Not owned: the application's installed translator, and its language.
    void setTranslator(QTranslator *appTranslator, int language);

    // Reads "update/<fileName>" below the application folder into packages;
    // tells the user why when it cannot.
    bool readPlist(const QString &fileName);

    // How long a program running a file to be replaced gets to end (tests
    // shorten it); after that its file is replaced while it keeps running.
    void setStopGraceMs(int graceMs);

protected:
    // Ignored while files are being replaced: that step is never cut short.
    void closeEvent(QCloseEvent *event) override;

signals:
    void ftpGetFinished();
    void ftpCloseFinished();

public slots:
    void slotCheck();
    void slotUpdate();
    void slotMake();
    void slotSettng();
    void slotAbout();
    void slotCellClicked(int row, int column);
    void slotTableHeader(int column);
    void slotFtpCommandStarted(int id);
    void slotFtpCommandFinished(int id, bool error);
    void slotFtpTransferProgress(qint64 done, qint64 total);
    void slotFtpCloseFinished();
    void slotFtpGetFinished();
    void slotReplaceFile();

private:
    void init();
    void initTable();
    // Drops the current client (abort, deleteLater) and makes a new one.
    void createFtp();
    // A road that fails ends here: a new client, and a check's unverified list
    // never stays on disk.
    void failRoad();
    // The list did not verify: nothing of it stays, nothing of it is shown.
    void refuseList();
    void releaseFile();
    // The check's list and signature, fetched under temporary names in update/
    // beside the last accepted list (listPath, where the maker reads it).
    QString listPath() const;
    bool openCheckFiles();
    void dropCheckFiles();
    bool listVerifies();
    // Renames the fetched list over listPath once it verified and every entry
    // passed; false with the reason when that fails.
    bool placeList(QString *error);

    // Download run and replacement.
    void downloadNext();
    void failDownload();
    // The failed get's text for the user.
    QString getFailureText() const;
    // The file remoteName has no room on the disk beyond the margin.
    QString noRoomText() const;
    void replaceFiles();
    // The copy of name in update/ is what the list names (a digest, and equal).
    bool copyMatches(const QString &name) const;
    void tellMismatch(const QStringList &names);
    // A run that failed leaves no copy behind: every row not yet handled is
    // downloaded again by the next run.
    void discardCopies();
    // The update folder is sound; tells the user when it is not.
    bool updateFolderUsable();
    // This window holds the installation's lock, taking it now when another
    // updater held it before or the update folder was made anew since, and
    // then first does what a start does. Tells the user when another updater
    // holds it: nothing may be changed then.
    bool holdInstallation();
    // Finishes a replacement that ended midway; tells the user when it cannot,
    // and then nothing may be replaced. atStart: the program's start, which
    // also removes the copies an earlier session left in update/.
    bool finishInterruptedRun(bool atStart);
    static QString keptLines(const QList<ReplacementRun::Kept> &kept);
    bool killRunningExe(const QString &target);
    // At exit, with the lock held: the new own executable, unless a run is
    // not finished.
    void replaceSelf();
    static QString downloadPath(const QString &name);
    update_package *entryNamed(const QString &name) const;
    QProgressBar *rowBar(int row) const;
    QString rowName(int row) const;
    bool isMarked(int row) const;
    bool isDownloaded(int row) const;
    bool isHandled(int row) const; // replaced in this session, or pending for exit
    void resetRow(int row);

    std::unique_ptr<Ui::UpdateClass> ui;
    QFtp *ftp = nullptr;       // child of the window, replaced after every failure
    QFile *file = nullptr;     // owned: the local file of the running get
    QString remoteName;
    QList<update_package *> packages; // children of the window
    QLabel *statusLabel = nullptr;
    QProgressBar *statusProgress = nullptr;
    QProgressBar *rowProgress = nullptr; // the row's cell widget, owned by the table
    QTranslator *translator = nullptr;
    int languageIndex = 0;

    QFile *signatureFile = nullptr; // child: the file of the signature's get during a check
    int listGetId = 0;
    int signatureGetId = 0;
    bool listVerified = false;

    // Held from the start's clean-up until the window is gone: only its holder
    // replaces, recovers or deletes anything in the installation, and each road
    // checks first that it still holds it.
    std::unique_ptr<InstallationLock> installationLock;
    bool replacing = false; // inside slotReplaceFile, also while waiting for a program to end
    bool downloading = false; // from slotUpdate until the last get finished or failed
    qint64 freeAtGet = -1; // bytes free on the installation's disk when the file's get began
    int stopGraceMs = 30000;
};
