#include "qftp.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace {

struct Queued
{
    int id = 0;
    QFtp::Command command = QFtp::None;
    QString arg;           // host, user, folder or remote file name
    QString secret;        // password; lives only as long as the command
    quint16 port = 0;
    QIODevice *device = nullptr; // not owned
    QFtp::TransferType type = QFtp::Binary;
    qint64 maxBytes = -1; // a get's bound; negative: none
};

bool hasLineBreakOrNul(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || text.contains(QChar(0));
}

// The text of an FTP reply line without its code: "550 No such file." -> "No such file".
QString replyText(const QByteArray &line)
{
    QString text = QString::fromUtf8(line.mid(4)).trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.isEmpty() ? QString::fromUtf8(line.left(3)) : text;
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct QFtp::Private
{
    explicit Private(QFtp *owner) : q(owner) {}

    QFtp *q;
    int lastId = 0;
    QList<Queued> queue;
    Queued current;          // command None when idle
    bool startScheduled = false;
    int emitting = 0;        // depth of commandFinished emissions under way
    unsigned generation = 0; // bumped by abort(): what ran before is silenced
    QString error;
    bool errorTooLarge = false; // the last failure was a get over its bound
    int connectMs = 30000;
    int stallMs = 60000;

    // Connection values, set by connectToHost, login and cd.
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    QStringList folder; // below the login folder

    // Connect check over a plain socket; curl logs in for each later command and
    // keeps the logged-in connection for the next one.
    QTcpSocket *socket = nullptr;
    QTimer connectTimer;

    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    bool transferActive = false;
    QTimer curlTimer;
    // libcurl 7.88 can leave a passive data connection unstarted when the reply
    // to EPSV/PASV arrives within the same call, with no socket or near timer
    // to wake it: a steady kick runs every transfer's state machine meanwhile.
    QTimer kickTimer;
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };
    QHash<curl_socket_t, Watch> watches;
    char curlError[CURL_ERROR_SIZE] = {};
    QByteArray lastReply;  // last reply line of 400 and above
    QStringList pendingFolder; // folder a running cd moves to
    bool deviceFailed = false;
    bool tooLarge = false;
    qint64 done = 0;
    qint64 total = 0;
    qint64 reportedDone = -1;
    qint64 reportedTotal = -1;

    int enqueue(Queued command);
    void scheduleNext();
    void startNext();
    void finish(bool failed, const QString &errorText = QString(), bool overBound = false);
    bool stillOurs(const QPointer<QFtp> &guard, unsigned gen) const
    {
        return guard && generation == gen;
    }

    void startConnect();
    void dropSocket()
    {
        if (QTcpSocket *s = socket) {
            socket = nullptr; // first: its handlers then ignore what abort() says
            s->abort();
            s->deleteLater();
        }
    }
    void startTransfer(const QStringList &path, bool directory);
    void stopTransfer();
    void closeConnection();
    void socketAction(curl_socket_t fd, int events);
    void afterAction();
    void reportProgress();
    void readDone();
    QString failureText(CURLcode code) const;

    static int onSocket(CURL *, curl_socket_t fd, int what, void *self, void *);
    static int onTimer(CURLM *, long timeoutMs, void *self);
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onWrite(char *data, size_t size, size_t count, void *self);
    static size_t onRead(char *data, size_t size, size_t count, void *self);
    static int onProgress(void *self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);
};

QFtp::QFtp(QObject *parent)
    : QObject(parent)
    , d(new Private(this))
{
    initCurlOnce();
    d->connectTimer.setSingleShot(true);
    connect(&d->connectTimer, &QTimer::timeout, this, [this] {
        d->dropSocket();
        d->finish(true, QFtp::tr("Connecting to host failed: timed out"));
    });
    d->curlTimer.setSingleShot(true);
    connect(&d->curlTimer, &QTimer::timeout, this,
            [this] { d->socketAction(CURL_SOCKET_TIMEOUT, 0); });
    d->kickTimer.setInterval(100);
    connect(&d->kickTimer, &QTimer::timeout, this, [this] {
        if (!d->multi)
            return;
        int running = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        curl_multi_socket_all(d->multi, &running);
#pragma GCC diagnostic pop
        d->afterAction();
    });
}

QFtp::~QFtp()
{
    if (QTcpSocket *s = d->socket) {
        d->socket = nullptr; // its handlers see a socket that is no longer ours
        delete s;
    }
    d->stopTransfer();
    d->closeConnection();
    if (d->easy)
        curl_easy_cleanup(d->easy);
}

int QFtp::connectToHost(const QString &host, quint16 port)
{
    Queued c;
    c.command = ConnectToHost;
    c.arg = host;
    c.port = port;
    return d->enqueue(c);
}

int QFtp::login(const QString &user, const QString &password)
{
    Queued c;
    c.command = Login;
    c.arg = user;
    c.secret = password;
    return d->enqueue(c);
}

int QFtp::cd(const QString &dir)
{
    Queued c;
    c.command = Cd;
    c.arg = dir;
    return d->enqueue(c);
}

int QFtp::get(const QString &file, QIODevice *device, TransferType type, qint64 maxBytes)
{
    Queued c;
    c.command = Get;
    c.arg = file;
    c.device = device;
    c.type = type;
    c.maxBytes = maxBytes;
    return d->enqueue(c);
}

int QFtp::put(QIODevice *device, const QString &file, TransferType type)
{
    Queued c;
    c.command = Put;
    c.arg = file;
    c.device = device;
    c.type = type;
    return d->enqueue(c);
}

int QFtp::close()
{
    Queued c;
    c.command = Close;
    return d->enqueue(c);
}

void QFtp::abort()
{
    ++d->generation;
    d->queue.clear();
    d->connectTimer.stop();
    d->dropSocket();
    d->stopTransfer();
    d->current = Queued();
}

int QFtp::currentId() const
{
    return d->current.id;
}

QFtp::Command QFtp::currentCommand() const
{
    return d->current.command;
}

bool QFtp::hasPendingCommands() const
{
    return !d->queue.isEmpty();
}

QString QFtp::errorString() const
{
    return d->error;
}

bool QFtp::errorIsTooLarge() const
{
    return d->errorTooLarge;
}

void QFtp::setTimeouts(int connectMs, int stallMs)
{
    d->connectMs = qMax(1, connectMs);
    d->stallMs = qMax(1000, stallMs);
}

// ---- queue -------------------------------------------------------------------

int QFtp::Private::enqueue(Queued command)
{
    command.id = ++lastId;
    queue.append(command);
    scheduleNext();
    return command.id;
}

void QFtp::Private::scheduleNext()
{
    if (startScheduled || current.command != None || queue.isEmpty())
        return;
    startScheduled = true;
    // Queued: a command never starts inside the call that queued it.
    QMetaObject::invokeMethod(q, [this] { startNext(); }, Qt::QueuedConnection);
}

void QFtp::Private::startNext()
{
    startScheduled = false;
    // A handler of commandFinished that opened a dialog runs a nested event
    // loop: the next command waits until that handler has returned.
    if (emitting > 0 || current.command != None || queue.isEmpty())
        return;
    current = queue.takeFirst();
    error.clear();

    QPointer<QFtp> guard(q);
    const unsigned gen = generation;
    emit q->commandStarted(current.id);
    if (!stillOurs(guard, gen))
        return;

    const bool needsDevice = current.command == Get || current.command == Put;
    if (hasLineBreakOrNul(current.arg) || hasLineBreakOrNul(current.secret)) {
        finish(true, QFtp::tr("Invalid character in the command's argument"));
        return;
    }
    if (needsDevice) {
        const bool usable = current.device && current.device->isOpen()
            && (current.command == Get ? current.device->isWritable() : current.device->isReadable());
        if (!usable) {
            finish(true, current.command == Get ? QFtp::tr("Downloading file failed: the local file is not open for writing")
                                                : QFtp::tr("Uploading file failed: the local file is not open for reading"));
            return;
        }
        if (current.arg.isEmpty() || current.arg.contains(QLatin1Char('/'))) {
            finish(true, QFtp::tr("The remote file name must be a bare file name"));
            return;
        }
    }

    switch (current.command) {
    case ConnectToHost:
        closeConnection(); // a new host: nothing of the old connection is reused
        host = current.arg;
        port = current.port;
        folder.clear();
        startConnect();
        break;
    case Login:
        user = current.arg;
        password = current.secret;
        current.secret.clear();
        startTransfer({}, true);
        break;
    case Cd: {
        QStringList target = current.arg.startsWith(QLatin1Char('/')) ? QStringList() : folder;
        const QStringList parts = current.arg.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            if (part != QLatin1String("."))
                target.append(part);
        }
        pendingFolder = target;
        startTransfer(target, true);
        break;
    }
    case Get:
    case Put:
        startTransfer(folder + QStringList{current.arg}, false);
        break;
    case Close:
        closeConnection();
        finish(false);
        break;
    case None:
        break;
    }
}

void QFtp::Private::finish(bool failed, const QString &errorText, bool overBound)
{
    if (failed) {
        error = errorText;
        errorTooLarge = overBound;
        queue.clear(); // the rest of this road is dropped unsignalled
    }
    QPointer<QFtp> guard(q);
    const unsigned gen = generation;
    ++emitting;
    emit q->commandFinished(current.id, failed);
    if (!guard)
        return;
    --emitting;
    if (generation == gen)
        current = Queued();
    // Also after an abort: commands queued by the handler start now.
    scheduleNext();
}

// ---- connect -----------------------------------------------------------------

void QFtp::Private::startConnect()
{
    socket = new QTcpSocket(q);
    QTcpSocket *s = socket;
    // The server's greeting tells an FTP server that takes us from one that
    // refuses at once ("421 Too many connections").
    QObject::connect(s, &QTcpSocket::readyRead, q, [this, s] {
        if (s != socket || !s->canReadLine())
            return;
        const QByteArray line = s->readLine().trimmed();
        connectTimer.stop();
        dropSocket();
        if (line.startsWith("220"))
            finish(false);
        else
            finish(true, QFtp::tr("Connecting to host failed: %1").arg(replyText(line)));
    });
    QObject::connect(s, &QAbstractSocket::errorOccurred, q, [this, s](QAbstractSocket::SocketError) {
        if (s != socket)
            return;
        const QString reason = s->errorString();
        connectTimer.stop();
        dropSocket();
        finish(true, QFtp::tr("Connecting to host failed: %1").arg(reason));
    });
    connectTimer.start(connectMs);
    s->connectToHost(host, port);
}

// ---- curl transfers ------------------------------------------------------------

void QFtp::Private::startTransfer(const QStringList &path, bool directory)
{
    if (!multi) {
        multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Private::onSocket);
        curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Private::onTimer);
        curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    }
    if (!easy)
        easy = curl_easy_init();
    else
        curl_easy_reset(easy);
    if (!multi || !easy) {
        finish(true, QFtp::tr("The FTP client could not be set up"));
        return;
    }

    // Host and path go in by parts: no text of theirs can change the URL's shape.
    CURLU *url = curl_url();
    QByteArray escapedPath = "/";
    for (int i = 0; i < path.size(); ++i) {
        const QByteArray part = path.at(i).toUtf8();
        char *escaped = curl_easy_escape(easy, part.constData(), int(part.size()));
        escapedPath += escaped;
        curl_free(escaped);
        if (i + 1 < path.size() || directory)
            escapedPath += '/';
    }
    const bool urlOk = url && curl_url_set(url, CURLUPART_SCHEME, "ftp", 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_HOST, host.toUtf8().constData(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PORT, QByteArray::number(port).constData(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PATH, escapedPath.constData(), 0) == CURLUE_OK;
    char *urlText = nullptr;
    if (!urlOk || curl_url_get(url, CURLUPART_URL, &urlText, 0) != CURLUE_OK) {
        curl_url_cleanup(url);
        finish(true, QFtp::tr("Invalid host name"));
        return;
    }
    curl_easy_setopt(easy, CURLOPT_URL, urlText);
    curl_free(urlText);
    curl_url_cleanup(url);

    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(connectMs));
    const long stallSeconds = qMax(1, stallMs / 1000);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Private::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Private::onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, current.type == Ascii ? 1L : 0L);

    if (current.command == Get) {
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Private::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Refuses at once a file whose SIZE answer passes the bound; onWrite
        // stops one whose size was not told. curl takes a limit of 0 for none:
        // under a bound of 0 a limit of 1 still refuses any file said to be
        // larger before it is asked for, and onWrite refuses its first byte.
        if (current.maxBytes >= 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             curl_off_t(qMax<qint64>(1, current.maxBytes)));
    } else if (current.command == Put) {
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Private::onRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        if (!current.device->isSequential())
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                             curl_off_t(current.device->size() - current.device->pos()));
    } else {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); // log in and change folder, nothing else
    }

    curlError[0] = 0;
    lastReply.clear();
    deviceFailed = false;
    tooLarge = false;
    done = total = 0;
    reportedDone = reportedTotal = -1;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        finish(true, QFtp::tr("The FTP client could not start the command"));
        return;
    }
    transferActive = true;
    kickTimer.start();
}

void QFtp::Private::stopTransfer()
{
    kickTimer.stop();
    if (transferActive) {
        curl_multi_remove_handle(multi, easy);
        transferActive = false;
    }
}

void QFtp::Private::closeConnection()
{
    stopTransfer();
    if (multi) {
        // Closes the cached control connection (QUIT) and unregisters its socket.
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
    for (const Watch &w : qAsConst(watches)) {
        delete w.read;
        delete w.write;
    }
    watches.clear();
    curlTimer.stop();
}

void QFtp::Private::socketAction(curl_socket_t fd, int events)
{
    if (!multi)
        return;
    int running = 0;
    curl_multi_socket_action(multi, fd, events, &running);
    afterAction();
}

void QFtp::Private::afterAction()
{
    // Signals only now, with curl out of the way: handlers may abort or delete us.
    QPointer<QFtp> guard(q);
    const unsigned gen = generation;
    reportProgress();
    if (!stillOurs(guard, gen))
        return;
    readDone();
}

void QFtp::Private::reportProgress()
{
    if (!transferActive || (current.command != Get && current.command != Put))
        return;
    if (done == reportedDone && total == reportedTotal)
        return;
    reportedDone = done;
    reportedTotal = total;
    emit q->dataTransferProgress(done, total);
}

void QFtp::Private::readDone()
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != easy)
            continue;
        const CURLcode code = message->data.result;
        stopTransfer();
        if (code == CURLE_FILESIZE_EXCEEDED)
            tooLarge = true; // refused on the SIZE answer
        if (code != CURLE_OK || deviceFailed || tooLarge) {
            finish(true, failureText(code), tooLarge);
            return;
        }
        if (current.command == Cd)
            folder = pendingFolder;
        if (current.command == Get || current.command == Put) {
            if (done != reportedDone || done != reportedTotal) {
                QPointer<QFtp> guard(q);
                const unsigned gen = generation;
                reportedDone = reportedTotal = done;
                emit q->dataTransferProgress(done, done);
                if (!stillOurs(guard, gen))
                    return;
            }
        }
        finish(false);
        return;
    }
}

QString QFtp::Private::failureText(CURLcode code) const
{
    if (tooLarge)
        return QFtp::tr("Downloading file failed: %1 is larger than the %2 bytes allowed")
            .arg(current.arg, QString::number(current.maxBytes));
    if (deviceFailed)
        return current.command == Get ? QFtp::tr("Downloading file failed: the local file could not be written")
                                      : QFtp::tr("Uploading file failed: the local file could not be read");
    // The server's reason, or curl's own words (they name host and port at
    // most, never the account), as they come.
    QString reason;
    if (!lastReply.isEmpty()) {
        reason = replyText(lastReply);
    } else {
        reason = QString::fromUtf8(curlError).trimmed();
        if (reason.isEmpty())
            reason = QString::fromUtf8(curl_easy_strerror(code));
    }
    switch (current.command) {
    case Login:
        return QFtp::tr("Login failed: %1").arg(reason);
    case Cd:
        return QFtp::tr("Changing folder failed: %1").arg(reason);
    case Get:
        return QFtp::tr("Downloading file failed: %1").arg(reason);
    case Put:
        return QFtp::tr("Uploading file failed: %1").arg(reason);
    default:
        return QFtp::tr("FTP command failed: %1").arg(reason);
    }
}

// ---- curl callbacks: no signal is emitted from here ------------------------------

int QFtp::Private::onSocket(CURL *, curl_socket_t fd, int what, void *self, void *)
{
    auto *p = static_cast<Private *>(self);
    if (what == CURL_POLL_REMOVE) {
        const Watch w = p->watches.take(fd);
        // Possibly inside this very notifier's signal: let the loop delete it.
        for (QSocketNotifier *n : {w.read, w.write}) {
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
        }
        return 0;
    }
    Watch &w = p->watches[fd];
    if (!w.read) {
        w.read = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, p->q);
        QObject::connect(w.read, &QSocketNotifier::activated, p->q,
                         [p, fd] { p->socketAction(fd, CURL_CSELECT_IN); });
        w.write = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, p->q);
        QObject::connect(w.write, &QSocketNotifier::activated, p->q,
                         [p, fd] { p->socketAction(fd, CURL_CSELECT_OUT); });
    }
    w.read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    w.write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
}

int QFtp::Private::onTimer(CURLM *, long timeoutMs, void *self)
{
    auto *p = static_cast<Private *>(self);
    if (timeoutMs < 0)
        p->curlTimer.stop();
    else
        p->curlTimer.start(int(qMin<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

size_t QFtp::Private::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *p = static_cast<Private *>(self);
    const size_t bytes = size * count;
    const QByteArray line = QByteArray(data, int(bytes)).trimmed();
    // Replies "NNN text" of 400 and above carry the server's reason.
    if (line.size() >= 3 && line.at(0) >= '4' && line.at(0) <= '5'
        && std::isdigit(static_cast<unsigned char>(line.at(1)))
        && std::isdigit(static_cast<unsigned char>(line.at(2)))
        && (line.size() == 3 || line.at(3) == ' ' || line.at(3) == '-'))
        p->lastReply = line;
    return bytes;
}

size_t QFtp::Private::onWrite(char *data, size_t size, size_t count, void *self)
{
    auto *p = static_cast<Private *>(self);
    const size_t bytes = size * count;
    if (p->current.maxBytes >= 0 && p->done + qint64(bytes) > p->current.maxBytes) {
        p->tooLarge = true;
        return 0;
    }
    const qint64 written = p->current.device->write(data, qint64(bytes));
    if (written != qint64(bytes)) {
        p->deviceFailed = true;
        return 0; // less than given: curl ends the transfer
    }
    p->done += written;
    return bytes;
}

size_t QFtp::Private::onRead(char *data, size_t size, size_t count, void *self)
{
    auto *p = static_cast<Private *>(self);
    const qint64 n = p->current.device->read(data, qint64(size * count));
    if (n < 0) {
        p->deviceFailed = true;
        return CURL_READFUNC_ABORT;
    }
    p->done += n;
    return size_t(n);
}

int QFtp::Private::onProgress(void *self, curl_off_t dlTotal, curl_off_t, curl_off_t ulTotal,
                              curl_off_t)
{
    auto *p = static_cast<Private *>(self);
    if (p->current.command == Get)
        p->total = qint64(dlTotal);
    else if (p->current.command == Put)
        p->total = qint64(ulTotal);
    return 0;
}
