#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QIODevice;

// An FTP client in the GUI thread, over libcurl's multi interface.
//
// Every call queues one command and returns its id (ids rise from 1). Commands
// run one at a time in the order queued, also those queued from this client's
// own signal handlers. Each is reported by commandStarted(id) and then
// commandFinished(id, error); during both signals currentCommand() and
// currentId() name that command. A failed command drops every command queued
// before it failed, without signalling them; errorString() then holds the
// server's reply (or the transport's reason). Signals come only from the event
// loop, never from inside a call.
//
// Transfers are passive and binary; folders are relative to the login folder.
// get() writes into the open device and leaves it open; put() reads it to its
// end. A get given maxBytes (0 or more) fails as soon as the file is known to be
// larger, from the server's SIZE answer or while it arrives, having written at
// most maxBytes; its error names the file, and errorIsTooLarge() tells it.
// dataTransferProgress ends with (n, n), (0, 0) for an empty file; the total is
// 0 while unknown.
//
// abort() drops the running and the queued commands without signalling them;
// abort() followed by deleteLater() from inside a handler is safe. A connect
// that takes longer than the connect timeout, or a transfer or reply that stalls
// longer than the stall timeout, fails its command.
//
// Nothing is logged. Credentials never enter a URL or an error text. An argument
// holding CR, LF or NUL fails its command. Error texts pass through the
// translation tables (context QFtp); the server's or the transfer library's
// reason after the colon stays as it comes.
class QFtp : public QObject
{
    Q_OBJECT
public:
    enum Command {
        None,
        ConnectToHost,
        Login,
        Close,
        Cd,
        Get,
        Put,
    };
    Q_ENUM(Command)
    enum TransferType {
        Binary,
        Ascii,
    };

    explicit QFtp(QObject *parent = nullptr);
    ~QFtp() override;

    int connectToHost(const QString &host, quint16 port = 21);
    int login(const QString &user, const QString &password);
    int cd(const QString &dir);
    int get(const QString &file, QIODevice *device, TransferType type = Binary,
            qint64 maxBytes = -1);
    int put(QIODevice *device, const QString &file, TransferType type = Binary);
    int close();
    void abort();

    int currentId() const;
    Command currentCommand() const;
    bool hasPendingCommands() const;
    QString errorString() const;
    // Whether the last failed command was a get that failed on its maxBytes.
    bool errorIsTooLarge() const;

    // Defaults: 30 s to connect, 60 s without progress or reply.
    void setTimeouts(int connectMs, int stallMs);

signals:
    void commandStarted(int id);
    void commandFinished(int id, bool error);
    void dataTransferProgress(qint64 done, qint64 total);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
