/*
 * Tests the QFtp client against two FtpTestServer instances that serve the same temporary folder,
 * one of which answers SIZE and one of which does not. Each test queues a run of commands, such as
 * connect, login, cd, get or put, and close; each call returns an id at once, and the commands run
 * later from the event loop. A Recorder attached to the client turns its signals into strings, so
 * a whole run can be compared in order. Other cases use bare QTcpServer peers that never greet or
 * never answer, and handlers that abort, delete or queue more work from inside the client's own
 * signals.
 */
#include <platform/qftp.h>

#include <tests/support/ftptestserver.h>
#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using TestSupport::writeBytes;

namespace {

QByteArray readBytes(const QString &path)
{
    return TestSupport::readBytes(path, "<unreadable>");
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    // Byte i is (i*31) XOR (i>>8), cut to a char: byte 1 is 31, and byte 256 is 0x1F00 XOR 1,
    // which gives 0x01. Without the shifted term, byte 256 would equal byte 0, so a block that was
    // repeated or moved would go unnoticed.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31) ^ (i >> 8));
    return bytes;
}

// Everything a client said, in order: "started 3 Get", "finished 3 ok Get",
// "progress 10/20"; progress lines are kept apart in `progress`.
struct Recorder
{
    explicit Recorder(QFtp *ftp)
    {
        // Besides the event, this records any case where currentId() does not match the id being
        // signalled, so the compared lists also prove that currentId is correct inside the
        // handler.
        QObject::connect(ftp, &QFtp::commandStarted, ftp, [this, ftp](int id) {
            events << QStringLiteral("started %1 %2").arg(id).arg(name(ftp->currentCommand()));
            if (ftp->currentId() != id)
                events << QStringLiteral("currentId %1 during started %2").arg(ftp->currentId()).arg(id);
        });
        QObject::connect(ftp, &QFtp::commandFinished, ftp, [this, ftp](int id, bool error) {
            // The name comes from currentCommand(), so the client must still report the finished
            // command while commandFinished runs.
            events << QStringLiteral("finished %1 %2 %3")
                          .arg(id)
                          .arg(error ? "error" : "ok")
                          .arg(name(ftp->currentCommand()));
            if (ftp->currentId() != id)
                events << QStringLiteral("currentId %1 during finished %2").arg(ftp->currentId()).arg(id);
            if (error)
                errors << ftp->errorString();
            // idle becomes true after the first finish that leaves nothing queued, and it is never
            // reset.
            if (!ftp->hasPendingCommands())
                idle = true;
        });
        QObject::connect(ftp, &QFtp::dataTransferProgress, ftp,
                         [this](qint64 done, qint64 total) { progress << qMakePair(done, total); });
    }
    static QString name(QFtp::Command c)
    {
        // QMetaEnum turns an enum value into its key, for example QFtp::Get into "Get".
        return QString::fromLatin1(QMetaEnum::fromType<QFtp::Command>().valueToKey(c));
    }
    QStringList events;
    QStringList errors;
    QList<QPair<qint64, qint64>> progress;
    bool idle = false;
};

} // namespace

class tst_QFtp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void road();
    void getIntoBuffer_data();
    void getIntoBuffer();
    void boundedGet_data();
    void boundedGet();
    void put();
    void putRefusedForReader();
    void failures_data();
    void failures();
    void closedPort();
    void queuedFromHandler();
    void abortAndDeleteFromHandler_data();
    void abortAndDeleteFromHandler();
    void lineBreakInArgument_data();
    void lineBreakInArgument();
    void deletedWhileBusy_data();
    void deletedWhileBusy();
    void silentServerTimesOut();
    void stalledReplyTimesOut();

private:
    // Queues connect and login with the reading account (or the given password).
    void open(QFtp &ftp, const QString &password = QString::fromLatin1(FtpTestServer::Password));
    // Both servers serve this folder for the whole test case, so files written here are shared
    // across tests.
    QTemporaryDir m_root;
    FtpTestServer m_server;
    FtpTestServer m_sizeless; // the same files, SIZE unanswered
};

void tst_QFtp::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY2(m_server.start(m_root.path()), qPrintable(m_server.errorString()));
    // This content is 31 bytes long, which road checks as the last progress value.
    QVERIFY(writeBytes(m_server.updatePath("update_package.plist"), "<update_store>\n</update_store>\n"));
    QVERIFY(writeBytes(m_server.updatePath("empty.dll"), QByteArray()));
    // The size is 3 MiB plus 17 bytes, so the transfer ends with a partial chunk.
    QVERIFY(writeBytes(m_server.updatePath("big.dll"), pattern(3 * 1024 * 1024 + 17)));
    QVERIFY(writeBytes(m_server.updatePath("with blank #1.xml"), "blank"));
    // The second server is started over the same root, so its files are the same and only SIZE
    // goes unanswered.
    QVERIFY2(m_sizeless.start(m_root.path(), {"--no-size"}), qPrintable(m_sizeless.errorString()));
}

void tst_QFtp::open(QFtp &ftp, const QString &password)
{
    // Both calls only queue commands; nothing runs until the event loop turns.
    ftp.connectToHost(QStringLiteral("127.0.0.1"), m_server.port());
    ftp.login(QString::fromLatin1(FtpTestServer::User), password);
}

// The check's road: ids, order, current command in both signals, the file.
void tst_QFtp::road()
{
    QTemporaryDir local;
    QFile file(local.filePath("update_package.plist"));
    QVERIFY(file.open(QIODevice::WriteOnly));

    TestSupport::MessageCapture capture;
    QFtp ftp;
    Recorder r(&ftp);
    const QList<int> ids{ftp.connectToHost("127.0.0.1", m_server.port()),
                         ftp.login(FtpTestServer::User, FtpTestServer::Password),
                         ftp.cd(FtpTestServer::Folder), ftp.get("update_package.plist", &file),
                         ftp.close()};
    // Ids start at 1 and follow the order in which the commands were queued.
    QCOMPARE(ids, QList<int>({1, 2, 3, 4, 5}));
    // No signal is emitted from inside the queuing calls themselves.
    QVERIFY(r.events.isEmpty()); // nothing from inside the calls
    QTRY_VERIFY_WITH_TIMEOUT(r.events.size() >= 10 || !r.errors.isEmpty(), 20000);
    QCOMPARE(r.events, QStringList({"started 1 ConnectToHost", "finished 1 ok ConnectToHost",
                                    "started 2 Login", "finished 2 ok Login", "started 3 Cd",
                                    "finished 3 ok Cd", "started 4 Get", "finished 4 ok Get",
                                    "started 5 Close", "finished 5 ok Close"}));
    // Once the run is over, the current command goes back to None.
    QCOMPARE(ftp.currentCommand(), QFtp::None);
    QVERIFY(file.isOpen()); // left to the caller to close
    file.close();
    QCOMPARE(readBytes(file.fileName()), QByteArray("<update_store>\n</update_store>\n"));
    QVERIFY(!r.progress.isEmpty());
    // The last progress step reports the full 31 bytes, both as the count done and as the total.
    QCOMPARE(r.progress.last(), qMakePair(qint64(31), qint64(31)));
    // No Qt warning or debug message may be logged during the run.
    QVERIFY2(capture.messages().empty(), qPrintable(capture.texts().join('\n')));

    // A second road on the same client after close.
    const int next = ftp.connectToHost("127.0.0.1", m_server.port());
    // After close, ids keep counting on the same client instead of starting again at 1.
    QCOMPARE(next, 6);
    // The new connect adds one started and one finished event to the ten already recorded.
    QTRY_VERIFY(r.events.size() == 12);
    QCOMPARE(r.events.last(), QStringLiteral("finished 6 ok ConnectToHost"));
}

void tst_QFtp::getIntoBuffer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << "empty.dll" << QByteArray();
    QTest::newRow("3 MB") << "big.dll" << pattern(3 * 1024 * 1024 + 17);
    QTest::newRow("blank and # in the name") << "with blank #1.xml" << QByteArray("blank");
}

void tst_QFtp::getIntoBuffer()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QFtp ftp;
    Recorder r(&ftp);
    open(ftp);
    ftp.cd(FtpTestServer::Folder);
    ftp.get(name, &buffer);
    ftp.close();
    // Ten events are five commands, each with a started and a finished event.
    QTRY_VERIFY_WITH_TIMEOUT(r.idle && r.events.size() == 10, 20000);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
    QVERIFY(buffer.isOpen());
    QCOMPARE(buffer.data().size(), content.size());
    QVERIFY(buffer.data() == content);
    QVERIFY(!r.progress.isEmpty());
    QCOMPARE(r.progress.last(), qMakePair(qint64(content.size()), qint64(content.size())));
    for (int i = 1; i < r.progress.size(); ++i) {
        QVERIFY(r.progress.at(i).first >= r.progress.at(i - 1).first);
        // The total is either 0, when it is not known, or the full size of the file.
        QVERIFY(r.progress.at(i).second == 0 || r.progress.at(i).second == content.size());
    }
}

void tst_QFtp::boundedGet_data()
{
    QTest::addColumn<bool>("sizeTold");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("passes");

    const qint64 big = 3 * 1024 * 1024 + 17;
    for (const bool told : {true, false}) {
        const char *size = told ? "SIZE told" : "no SIZE";
        QTest::addRow("%s, larger", size) << told << "big.dll" << qint64(1024 * 1024) << false;
        // With a bound one byte below the size of the file, the get must fail; with a bound equal
        // to the size, it passes.
        QTest::addRow("%s, one byte over", size) << told << "big.dll" << big - 1 << false;
        QTest::addRow("%s, exactly the bound", size) << told << "big.dll" << big << true;
        QTest::addRow("%s, empty under bound 0", size) << told << "empty.dll" << qint64(0) << true;
        // This file is 5 bytes long, so a bound of 0 must reject it, while the empty file passes
        // under the same bound.
        QTest::addRow("%s, larger than bound 0", size) << told << "with blank #1.xml" << qint64(0) << false;
    }
}

// A get's bound stops the transfer before more than the bound is written.
void tst_QFtp::boundedGet()
{
    QFETCH(bool, sizeTold);
    QFETCH(QString, name);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, passes);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    const FtpTestServer &server = sizeTold ? m_server : m_sizeless;
    // The command count is taken beforehand, so the RETR check below looks only at commands sent
    // during this test.
    const int seenBefore = server.commands().size();
    QFtp ftp;
    Recorder r(&ftp);
    ftp.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    ftp.login(QString::fromLatin1(FtpTestServer::User), QString::fromLatin1(FtpTestServer::Password));
    ftp.cd(FtpTestServer::Folder);
    ftp.get(name, &buffer, QFtp::Binary, maxBytes);
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty() || (r.idle && r.events.size() == 10), 20000);
    // The bound holds even on failure: neither the written data nor any progress step may exceed
    // it.
    QVERIFY(buffer.data().size() <= maxBytes);
    for (const auto &step : qAsConst(r.progress))
        QVERIFY(step.first <= maxBytes);
    if (passes) {
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
        QCOMPARE(buffer.data(), readBytes(m_server.updatePath(name)));
        return;
    }
    QCOMPARE(r.errors, QStringList{QStringLiteral("Downloading file failed: %1 is larger than the %2 bytes allowed")
                                       .arg(name)
                                       .arg(maxBytes)});
    // The failed get is command 4 and is the last event, so the queued close is dropped.
    QCOMPARE(r.events.last(), QStringLiteral("finished 4 error Get"));
    QVERIFY(ftp.errorIsTooLarge());
    if (sizeTold) {
        // Refused on the SIZE answer: the file is never asked for.
        QCOMPARE(buffer.data().size(), 0);
        // With SIZE answered, the client refuses before sending RETR; without SIZE, part of the
        // file may arrive, but never more than the bound.
        QVERIFY2(!server.commands().mid(seenBefore).contains("RETR " + name),
                 qPrintable(server.commands().mid(seenBefore).join(", ")));
    }

    // A later failure of another kind is not taken for one.
    r.errors.clear();
    open(ftp, QString::fromLatin1(FtpTestServer::Password));
    ftp.cd(FtpTestServer::Folder);
    ftp.get(QStringLiteral("missing.dll"), &buffer, QFtp::Binary, maxBytes);
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 20000);
    // The too-large flag must follow the latest failure, so a missing file on the same client
    // clears it.
    QVERIFY2(!ftp.errorIsTooLarge(), qPrintable(r.errors.join('\n')));
}

void tst_QFtp::put()
{
    const QByteArray content = pattern(200000);
    QBuffer buffer;
    buffer.setData(content);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QFtp ftp;
    Recorder r(&ftp);
    ftp.connectToHost("127.0.0.1", m_server.port());
    // The publisher account is the one that may write files.
    ftp.login(FtpTestServer::Publisher, FtpTestServer::PublisherPassword);
    ftp.cd(FtpTestServer::Folder);
    ftp.put(&buffer, "uploaded.dll");
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(r.idle && r.events.size() == 10, 20000);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
    // The upload must have read the buffer to its end.
    QVERIFY(buffer.atEnd());
    QVERIFY(readBytes(m_server.updatePath("uploaded.dll")) == content);
    QCOMPARE(r.progress.last(), qMakePair(qint64(content.size()), qint64(content.size())));
    // The uploaded file is removed so that later tests see the folder as it was set up.
    QVERIFY(QFile::remove(m_server.updatePath("uploaded.dll")));
}

void tst_QFtp::putRefusedForReader()
{
    QBuffer buffer;
    buffer.setData("x");
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QFtp ftp;
    Recorder r(&ftp);
    open(ftp);
    ftp.cd(FtpTestServer::Folder);
    ftp.put(&buffer, "update_package.plist");
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 20000);
    // The pause gives any events that would wrongly follow the failure time to arrive.
    QTest::qWait(300);
    QCOMPARE(r.events.last(), QStringLiteral("finished 4 error Put"));
    QVERIFY2(r.errors.first().startsWith("Uploading file failed: "), qPrintable(r.errors.first()));
    // The refused upload must leave the served file unchanged.
    QCOMPARE(readBytes(m_server.updatePath("update_package.plist")), QByteArray("<update_store>\n</update_store>\n"));
}

void tst_QFtp::failures_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("error");

    // These three events are the start that every row has in common.
    const QStringList untilLogin{"started 1 ConnectToHost", "finished 1 ok ConnectToHost", "started 2 Login"};
    QTest::newRow("wrong password") << "not the password" << QString(FtpTestServer::Folder)
                                    << "update_package.plist" << (untilLogin + QStringList{"finished 2 error Login"})
                                    << "Login failed: Authentication failed";
    // Only a prefix is expected, since the text that follows depends on the server's reply.
    QTest::newRow("missing folder")
        << QString(FtpTestServer::Password) << "Data/missing" << "update_package.plist"
        << (untilLogin + QStringList{"finished 2 ok Login", "started 3 Cd", "finished 3 error Cd"})
        << "Changing folder failed: ";
    QTest::newRow("missing file")
        << QString(FtpTestServer::Password) << QString(FtpTestServer::Folder) << "missing.plist"
        << (untilLogin + QStringList{"finished 2 ok Login", "started 3 Cd", "finished 3 ok Cd",
                                     "started 4 Get", "finished 4 error Get"})
        << "Downloading file failed: ";
}

void tst_QFtp::failures()
{
    QFETCH(QString, password);
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(QStringList, events);
    QFETCH(QString, error);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    TestSupport::MessageCapture capture;
    QFtp ftp;
    Recorder r(&ftp);
    open(ftp, password);
    ftp.cd(folder);
    ftp.get(file, &buffer);
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 20000);
    QTest::qWait(500); // the rest would come now if it were not dropped
    QCOMPARE(r.events, events);
    // After the failure, every command still queued has been dropped.
    QVERIFY(!ftp.hasPendingCommands());
    QCOMPARE(r.errors.size(), 1);
    // The error must also add text after the prefix; its length is compared with that of "Login
    // failed: ", which is 14 characters.
    QVERIFY2(r.errors.first().startsWith(error) && r.errors.first().size() > QString("Login failed: ").size(),
             qPrintable(r.errors.first()));
    // The error text must contain neither the password nor the user name.
    QVERIFY(!r.errors.first().contains(password));
    QVERIFY(!r.errors.first().contains(FtpTestServer::User));
    QVERIFY2(capture.messages().empty(), qPrintable(capture.texts().join('\n')));
}

void tst_QFtp::closedPort()
{
    quint16 port = 0;
    {
        // A server is bound and then closed, which frees a local port that is likely to have no
        // listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // Another program may take the port in between: then this is no closed port.
    QTcpSocket check;
    check.connectToHost(QHostAddress::LocalHost, port);
    if (check.waitForConnected(1000))
        QSKIP(qPrintable(QStringLiteral("port %1 was taken meanwhile by another program").arg(port)));

    QFtp ftp;
    Recorder r(&ftp);
    ftp.connectToHost("127.0.0.1", port);
    ftp.login(FtpTestServer::User, FtpTestServer::Password);
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 20000);
    QTest::qWait(300);
    // After the failed connect, the queued login and close never start.
    QCOMPARE(r.events, QStringList({"started 1 ConnectToHost", "finished 1 error ConnectToHost"}));
    QVERIFY2(r.errors.first().startsWith("Connecting to host failed: "), qPrintable(r.errors.first()));
}

// A download run queues its next get from the handler of the last one.
void tst_QFtp::queuedFromHandler()
{
    QBuffer first, second;
    QVERIFY(first.open(QIODevice::WriteOnly));
    QVERIFY(second.open(QIODevice::WriteOnly));
    QFtp ftp;
    Recorder r(&ftp);
    int getId = 0;
    bool queuedSecond = false;
    connect(&ftp, &QFtp::commandFinished, &ftp, [&](int id, bool error) {
        if (error)
            return;
        // The first get is queued from the handler once Cd finishes, so it receives id 4.
        if (ftp.currentCommand() == QFtp::Cd) {
            getId = ftp.get("update_package.plist", &first);
        } else if (id == getId && !queuedSecond) {
            queuedSecond = true;
            ftp.get("with blank #1.xml", &second);
            ftp.close();
        }
    });
    open(ftp);
    ftp.cd(FtpTestServer::Folder);
    // Twelve events are six commands: connect, login, cd, the two gets and close.
    QTRY_VERIFY_WITH_TIMEOUT(r.events.size() == 12 || !r.errors.isEmpty(), 20000);
    QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join('\n')));
    QCOMPARE(r.events.mid(6), QStringList({"started 4 Get", "finished 4 ok Get", "started 5 Get",
                                           "finished 5 ok Get", "started 6 Close", "finished 6 ok Close"}));
    QCOMPARE(second.data(), QByteArray("blank"));
}

void tst_QFtp::abortAndDeleteFromHandler_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("finished login") << "login";
    QTest::newRow("started get") << "started";
    QTest::newRow("during the transfer") << "progress";
    QTest::newRow("failed login") << "failed";
}

// What the windows' createFtp does: abort and deleteLater inside the client's own
// signal. Nothing more may be signalled, nothing touched after (ASan).
void tst_QFtp::abortAndDeleteFromHandler()
{
    QFETCH(QString, when);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // The QPointer becomes null once deleteLater has taken effect, and that is how the test knows
    // the client is gone.
    QPointer<QFtp> ftp = new QFtp;
    Recorder r(ftp);
    bool aborted = false;
    // The guard makes drop act only once, because progress and other signals can fire again before
    // the deletion takes effect.
    auto drop = [&] {
        if (aborted)
            return;
        aborted = true;
        ftp->abort();
        ftp->deleteLater();
    };
    if (when == "login" || when == "failed") {
        connect(ftp, &QFtp::commandFinished, ftp, [&](int, bool) {
            if (ftp->currentCommand() == QFtp::Login)
                drop();
        });
    } else if (when == "started") {
        connect(ftp, &QFtp::commandStarted, ftp, [&](int) {
            if (ftp->currentCommand() == QFtp::Get)
                drop();
        });
    } else {
        connect(ftp, &QFtp::dataTransferProgress, ftp, [&](qint64 done, qint64) {
            if (done > 0)
                drop();
        });
    }
    open(*ftp, when == "failed" ? QStringLiteral("wrong") : QString(FtpTestServer::Password));
    ftp->cd(FtpTestServer::Folder);
    ftp->get("big.dll", &buffer);
    ftp->close();
    // The test waits until the client has been deleted.
    QTRY_VERIFY_WITH_TIMEOUT(ftp.isNull(), 20000);
    QVERIFY(aborted);
    const int seen = r.events.size();
    QTest::qWait(300);
    // No event may be recorded after the deletion.
    QCOMPARE(r.events.size(), seen);
    // The last event may be a started event only when the drop happened in a started or progress
    // handler.
    QVERIFY(!r.events.last().startsWith("started") || when == "started" || when == "progress");
    QVERIFY(!r.events.contains("started 6 Close"));
    QVERIFY(!r.events.contains("finished 5 ok Get"));
}

void tst_QFtp::lineBreakInArgument_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::newRow("CR LF in the file name") << "x\r\nDELE update_package.plist" << QString(FtpTestServer::Password);
    QTest::newRow("LF in the file name") << "x\nDELE update_package.plist" << QString(FtpTestServer::Password);
    QTest::newRow("NUL in the file name") << QString("x") + QChar(0) + "y" << QString(FtpTestServer::Password);
    QTest::newRow("CR LF in the password") << "update_package.plist"
                                           << QString(FtpTestServer::Password) + "\r\nDELE update_package.plist";
}

void tst_QFtp::lineBreakInArgument()
{
    QFETCH(QString, file);
    QFETCH(QString, password);

    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QFtp ftp;
    Recorder r(&ftp);
    ftp.connectToHost("127.0.0.1", m_server.port());
    // The publisher account may change files, so a smuggled DELE line would show up as a missing
    // file. The password row logs in with its own text.
    ftp.login(FtpTestServer::Publisher, password == FtpTestServer::Password ? QString(FtpTestServer::PublisherPassword) : password);
    ftp.cd(FtpTestServer::Folder);
    ftp.get(file, &buffer);
    ftp.close();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 20000);
    QTest::qWait(300);
    // The run has to end in a failed command.
    QVERIFY(r.events.last().startsWith("finished") && r.events.last().contains("error"));
    QVERIFY(!r.errors.first().contains("DELE"));
    // The file that the smuggled line names must still exist.
    QVERIFY(QFile::exists(m_server.updatePath("update_package.plist")));
}

void tst_QFtp::deletedWhileBusy_data()
{
    QTest::addColumn<bool>("transferring");
    QTest::newRow("connecting") << false;
    QTest::newRow("transferring") << true;
}

// A window closed mid-road destroys its client at once: nothing signalled after.
void tst_QFtp::deletedWhileBusy()
{
    QFETCH(bool, transferring);
    // This peer accepts connections but never sends anything.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    auto *ftp = new QFtp;
    Recorder r(ftp);
    bool busy = false;
    if (transferring) {
        // In the transferring case, busy is set once the first bytes of the file have arrived.
        connect(ftp, &QFtp::dataTransferProgress, ftp, [&](qint64 done, qint64) { busy = busy || done > 0; });
        open(*ftp);
        ftp->cd(FtpTestServer::Folder);
        ftp->get("big.dll", &buffer);
    } else {
        // In the connecting case, busy is set as soon as ConnectToHost starts.
        connect(ftp, &QFtp::commandStarted, ftp, [&](int) { busy = true; });
        ftp->connectToHost("127.0.0.1", silent.serverPort());
    }
    ftp->close();
    QTRY_VERIFY_WITH_TIMEOUT(busy, 20000);
    const int seen = r.events.size();
    // The client is deleted directly, not with deleteLater, while a command is still running.
    delete ftp;
    QTest::qWait(300);
    QCOMPARE(r.events.size(), seen);
}

// A peer that takes the connection and never greets.
void tst_QFtp::silentServerTimesOut()
{
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QFtp ftp;
    ftp.setTimeouts(300, 1000);
    Recorder r(&ftp);
    ftp.connectToHost("127.0.0.1", silent.serverPort());
    ftp.login("u", "p");
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 10000);
    // The failure must come within 5 seconds of queuing.
    QVERIFY(clock.elapsed() < 5000);
    // The queued login is dropped once the connect fails.
    QCOMPARE(r.events, QStringList({"started 1 ConnectToHost", "finished 1 error ConnectToHost"}));
}

// A peer that greets, then answers nothing: the login fails after the stall time.
void tst_QFtp::stalledReplyTimesOut()
{
    QTcpServer mute;
    QVERIFY(mute.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> peers;
    connect(&mute, &QTcpServer::newConnection, &mute, [&] {
        while (QTcpSocket *s = mute.nextPendingConnection()) {
            // The greeting lets the connect succeed, and after it the peer answers nothing.
            s->write("220 hello\r\n");
            // The sockets are kept so the connections stay open while the client waits for an
            // answer.
            peers << s;
        }
    });
    QFtp ftp;
    ftp.setTimeouts(2000, 1000);
    Recorder r(&ftp);
    ftp.connectToHost("127.0.0.1", mute.serverPort());
    ftp.login("u", "p");
    ftp.close();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!r.errors.isEmpty(), 15000);
    QVERIFY(clock.elapsed() < 10000);
    // The connect succeeds, the login fails on the stall, and the queued close never starts.
    QCOMPARE(r.events, QStringList({"started 1 ConnectToHost", "finished 1 ok ConnectToHost",
                                    "started 2 Login", "finished 2 error Login"}));
    QVERIFY2(r.errors.first().startsWith("Login failed: "), qPrintable(r.errors.first()));
}

QTEST_GUILESS_MAIN(tst_QFtp)
#include "tst_qftp.moc"
