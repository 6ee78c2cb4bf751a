#pragma once

#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QFtp;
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
    bool isChanged(const QString &folder, const QString &name) const;
    bool readPlist(const QString &path);

    static QString newPlistPath();
    static QString newSignaturePath();
    static QString remotePlistPath();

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
    void removeRow(int row);
    void clearRows();
    void releaseFile();
    QProgressBar *rowBar(int row) const;

    std::unique_ptr<Ui::dlgMakePlist> ui;
    QFtp *ftp = nullptr;         // child; replaced after every failed command
    QFile *file = nullptr;       // owned: the file the running upload reads
    QList<update_package *> packages; // children: the remote list of the last check
    QProgressBar *rowProgress = nullptr; // owned by the table
    QSet<QString> names; // the rows' names, for isListed
    bool uploading = false; // from Upload until the connection ends
    FileChooser fileChooser;
};
