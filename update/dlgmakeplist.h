#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QFtp;
class QIODevice;
class QProgressBar;
class update_package;
namespace Ui { class dlgMakePlist; }

// The package maker: lists the installation's executables, libraries and XML
// files with their digests, writes a new signed package list, keeps the files
// that differ from the list of the last check and uploads them, the list and
// its signature into the server's flat update folder.
class dlgMakePlist : public QDialog
{
    Q_OBJECT
public:
    enum Column { NameColumn, PathColumn, Md5Column, ProgressColumn, DeleteColumn };

    explicit dlgMakePlist(QWidget *parent = nullptr);
    ~dlgMakePlist() override;

    // Open's file dialog; tests replace it. Returns the chosen paths.
    using FileChooser = std::function<QStringList()>;
    void setFileChooser(FileChooser chooser) { fileChooser = std::move(chooser); }

    void scanFolder(const QString &folder);
    // Adds the file unless it lies outside the installation, in the updater's
    // own folders, is refused by the entry check, cannot be read, or its name
    // is listed already. True when a row was added.
    bool addFile(const QString &path);
    // name and relative folder ("./" or "a/b/") of a file inside the
    // installation folder; false for any other path.
    bool splitPath(const QString &path, QString *name, QString *folder) const;
    bool isListed(const QString &name) const { return names.contains(name); }
    bool writePlist(int &count);
    bool writeLine(const QString &line);
    // One file of the list: name, relative folder and digest.
    struct Entry
    {
        QString name;
        QString folder;
        QString md5;
    };
    bool writeEntry(const Entry &entry);
    // Whether a file of that name and digest differs from the remote list.
    bool isChanged(const QString &name, const QString &digest) const;
    bool readPlist(const QString &path);

    static QString newPlistPath();
    static QString newSignaturePath();
    static QString remotePlistPath();
    // The copy of an installation file that Make takes and the upload sends.
    static QString stagedPath(const QString &name);
    // The folder of those copies, below the application folder.
    static const QString StagedFolder;

signals:
    void ftpPutFinished();

public slots:
    void slotOpen();
    void slotMake();
    void slotUpload();
    void slotCellClicked(int row, int column);
    void slotTableHeader(int column);
    void slotFtpCommandStarted(int id);
    void slotFtpCommandFinished(int id, bool error);
    void slotFtpTransferProgress(qint64 done, qint64 total);
    void slotFtpPutFinished();

private:
    void init();
    void initTable();
    void createFtp();
    void uploadNext();
    // The first of makeup/ and makeup/files/ that is a link or no folder
    // (logged), where Make and Upload work only in folders of the
    // installation; empty when both are usable.
    QString refusedWorkFolder() const;
    // False, told in a box, when a row's file is larger than a client may
    // download.
    bool filesFitClients();
    // Removes makeup/files/ and the copies in it; a link or file in its place
    // stays, with what it points to. False (logged) when something stays.
    bool removeStaged();
    // The list or the signature, as Make wrote them, for their rows; null
    // for the other rows.
    const QByteArray *madeBytes(int row) const;
    // The first of the list and its signature whose file in makeup/ no longer
    // holds what Make wrote, by its path below the installation; empty when
    // both do.
    QString madeFileChanged() const;
    void setRowDigest(const QString &name, const QByteArray &bytes);
    // Ends the connection and the upload with a box of text.
    void stopUpload(const QString &text);
    // Copies the file of a changed entry to stagedPath and gives the entry the
    // copy's digest; false (logged) when the copy cannot be made or read.
    bool stageFile(Entry *entry);
    // The file of a row: the copy that Make took, which the upload sends, or
    // the list and its signature in makeup/ (they go up from madeBytes).
    QString uploadPath(int row) const;
    // The rows no longer are the package that Make wrote: Upload waits for
    // the next Make.
    void tableEdited();
    // Queues a get of a row sent by an earlier upload, to compare what the
    // server holds (at most bytes) with the row's digest.
    void verifyRow(qint64 bytes, const QString &name);
    void verifyFinished(bool error);
    void removeRow(int row);
    void removeRowNamed(const QString &name);
    void clearRows();
    void releaseFile();
    QProgressBar *rowBar(int row) const;
    int rowOf(const QProgressBar *bar) const;
    // A full bar: the row's file went up whole in this or an earlier upload.
    bool isSent(int row) const;
    // The row's file is on the server as listed, for the upload under way.
    bool isDone(int row) const;
    void setDone(int row);
    void resetRow(int row);

    std::unique_ptr<Ui::dlgMakePlist> ui;
    QFtp *ftp = nullptr;         // child; replaced after every failed command
    QIODevice *file = nullptr;   // owned: the file, or the made list, the running upload reads
    QList<update_package *> packages; // children: the remote list of the last check
    QProgressBar *rowProgress = nullptr; // owned by the table
    QSet<QString> names; // the rows' names, for isListed
    QList<Entry> unchanged; // files a Make took off the table, one per name; later Makes still list them
    // The list and its signature as the last Make wrote and signed them: the
    // upload sends these bytes, never their files, which anyone may edit.
    QByteArray madeList;
    QByteArray madeSignature;
    bool uploading = false; // from Upload until the connection ends
    int round = 0; // counts the uploads; a row is done when it holds this number
    // Owned: the running put reads its file through it, a verifying get writes
    // into it; either way it takes the MD5 digest of the bytes that pass.
    QIODevice *digestDevice = nullptr;
    FileChooser fileChooser;
};
