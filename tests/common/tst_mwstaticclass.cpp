#include <common/mwstaticclass.h>

#include <tests/support/testfiles.h>
#include <tests/support/testsupport.h>

#include <QCryptographicHash>
#include <QtTest>

#include <functional>
#include <utility>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using TestSupport::entryExists;

Q_DECLARE_METATYPE(CMwStaticClass::InPlace)
Q_DECLARE_METATYPE(CMwStaticClass::Removal)

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Runs once before the next unlinkat(2) of the program, then lets it through.
std::function<void()> &beforeNextUnlinkat()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

// Only removeTree calls unlinkat here; Qt and the sanitizers use other calls.
extern "C" int unlinkat(int fd, const char *path, int flags) noexcept
{
    if (std::function<void()> hook = std::exchange(beforeNextUnlinkat(), nullptr))
        hook();
    return int(::syscall(SYS_unlinkat, fd, path, flags));
}

class tst_MwStaticClass : public QObject
{
    Q_OBJECT

private slots:
    void countLines_data();
    void countLines();
    void countLinesUnreadable();
    void appDirPath();
    void makeDir_data();
    void makeDir();
    void appDirPathReplaced();
    void fileMd5_data();
    void fileMd5();
    void fileMd5Unreadable();
    void createFile();
    void writeFile();
    void sWarning();
    void removeTree_data();
    void removeTree();
    void removeTreeTakesALinkSwappedInAsALink();
};

void tst_MwStaticClass::countLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");

    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("one line, no break") << QByteArray("abc") << 1;
    QTest::newRow("one line with break") << QByteArray("abc\n") << 1;
    QTest::newRow("last line without break counts") << QByteArray("a\nb\nc") << 3;
    QTest::newRow("blank lines count") << QByteArray("\n\n\n") << 3;
    QTest::newRow("CRLF line ends") << QByteArray("<SCL>\r\n  <Header/>\r\n</SCL>\r\n") << 3;
    QTest::newRow("long line") << QByteArray(100000, 'x') + "\nend" << 2;
}

void tst_MwStaticClass::countLines()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("file.scd");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), qint64(content.size()));
    f.close();

    QCOMPARE(CMwStaticClass::countLines(path), lines);
}

void tst_MwStaticClass::countLinesUnreadable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(CMwStaticClass::countLines(dir.filePath("missing.scd")), 0);
    QCOMPARE(CMwStaticClass::countLines(dir.path()), 0); // a folder is not a text file
    QCOMPARE(CMwStaticClass::countLines(QString()), 0);
}

void tst_MwStaticClass::appDirPath()
{
    const QString path = CMwStaticClass::appDirPath();
    QCOMPARE(path, QCoreApplication::applicationDirPath() + "/");
    QVERIFY(!path.endsWith("//"));
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(CMwStaticClass::fileExists(path + self));
    QVERIFY(CMwStaticClass::dirExists(path));
}

void tst_MwStaticClass::makeDir_data()
{
    // Paths are relative to a fresh current folder that already holds "existing"
    // and the file "plain".
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("existsAfter"); // folder that must exist afterwards, if any
    QTest::addColumn<QString>("absentAfter"); // folder that must not exist afterwards

    QTest::newRow("new folder") << "log" << true << "log" << "";
    QTest::newRow("trailing slash") << "log/" << true << "log" << "";
    QTest::newRow("already exists") << "existing" << false << "existing" << "";
    QTest::newRow("missing parent is not made") << "a/b" << false << "" << "a";
    QTest::newRow("child of existing folder") << "existing/sub" << true << "existing/sub" << "";
    QTest::newRow("a file is in the way") << "plain" << false << "" << "";
    QTest::newRow("empty path") << "" << false << "" << "";
}

void tst_MwStaticClass::makeDir()
{
    QFETCH(QString, path);
    QFETCH(bool, made);
    QFETCH(QString, existsAfter);
    QFETCH(QString, absentAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("existing"));
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();

    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const bool result = CMwStaticClass::makeDir(path);
    QVERIFY(QDir::setCurrent(before));

    QCOMPARE(result, made);
    if (!existsAfter.isEmpty())
        QVERIFY(QFileInfo(dir.filePath(existsAfter)).isDir());
    if (!absentAfter.isEmpty())
        QVERIFY(!QFileInfo::exists(dir.filePath(absentAfter)));
    QVERIFY(QFileInfo(dir.filePath("plain")).isFile());
}

void tst_MwStaticClass::appDirPathReplaced()
{
    CMwStaticClass::setAppDirPath(QStringLiteral("/tmp/install"));
    QCOMPARE(CMwStaticClass::appDirPath(), QStringLiteral("/tmp/install/"));
    CMwStaticClass::setAppDirPath(QStringLiteral("/tmp/install/"));
    QCOMPARE(CMwStaticClass::appDirPath(), QStringLiteral("/tmp/install/"));
    CMwStaticClass::setAppDirPath(QString());
    QCOMPARE(CMwStaticClass::appDirPath(), QCoreApplication::applicationDirPath() + "/");
}

void tst_MwStaticClass::fileMd5_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("md5");

    QTest::newRow("empty") << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << QByteArray("abc") << "900150983cd24fb0d6963f7d28e17f72";
    // 4096 + 4096 + 1808: the last block is the remainder.
    QByteArray tenThousand(10000, '\0');
    for (int i = 0; i < tenThousand.size(); ++i)
        tenThousand[i] = char(i * 7 + i / 251);
    QTest::newRow("10,000 bytes")
        << tenThousand
        << QString::fromLatin1(QCryptographicHash::hash(tenThousand, QCryptographicHash::Md5).toHex());
    QTest::newRow("exactly one block") << QByteArray(4096, 'x')
        << QString::fromLatin1(QCryptographicHash::hash(QByteArray(4096, 'x'), QCryptographicHash::Md5).toHex());
}

void tst_MwStaticClass::fileMd5()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, md5);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath("f.bin"), content));
    QCOMPARE(CMwStaticClass::fileMd5(dir.filePath("f.bin")), md5);
}

void tst_MwStaticClass::fileMd5Unreadable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath("missing.dll");
    TestSupport::MessageCapture capture;
    QCOMPARE(CMwStaticClass::fileMd5(missing), QString());
    const QStringList warnings = capture.texts(QtWarningMsg);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith("File:(") && warnings.first().endsWith(
                 QStringLiteral("): Md5 file [%1] open error.").arg(missing)),
             qPrintable(warnings.first()));
    QVERIFY(warnings.first().contains("mwstaticclass"));
}

void tst_MwStaticClass::createFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.plist");
    QVERIFY(CMwStaticClass::createFile(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(writeBytes(path, "old content"));
    QVERIFY(CMwStaticClass::createFile(path));
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(!CMwStaticClass::createFile(dir.path())); // a folder
    QVERIFY(!CMwStaticClass::createFile(dir.filePath("missing/list.plist")));
}

void tst_MwStaticClass::writeFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("list.plist");
    QVERIFY(CMwStaticClass::writeFile(path, "<a>\n"));
    QVERIFY(CMwStaticClass::writeFile(path, "</a>\n"));
    QVERIFY(CMwStaticClass::writeFile(path, QByteArray()));
    QCOMPARE(readBytes(path), QByteArray("<a>\n</a>\n"));

    // A parent that is a file: nothing can be made below it.
    QVERIFY(writeBytes(dir.filePath("plain"), "x"));
    QVERIFY(!CMwStaticClass::writeFile(dir.filePath("plain/list.plist"), "abc"));
    QCOMPARE(readBytes(dir.filePath("plain")), QByteArray("x"));

    if (::geteuid() == 0)
        QSKIP("root writes into read-only files");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QVERIFY(!CMwStaticClass::writeFile(path, "more"));
    QCOMPARE(readBytes(path), QByteArray("<a>\n</a>\n"));
}

void tst_MwStaticClass::sWarning()
{
    TestSupport::MessageCapture capture;
    CMwStaticClass::SWarning(QStringLiteral("Remove file [C:/\u5347\u7EA7/a.dll] failed."), "update.cpp", 42);
    CMwStaticClass::SWarning(QStringLiteral("caf\u00E9"), "d\u00E9f.cpp", 7);
    QCOMPARE(capture.texts(QtWarningMsg),
             QStringList({"File:(update.cpp) Line:(42): Remove file [C:/??/a.dll] failed.",
                          QStringLiteral("File:(d\u00E9f.cpp) Line:(7): caf\u00E9")}));
}

void tst_MwStaticClass::removeTree_data()
{
    QTest::addColumn<QString>("placed");   // what stands at base/work
    QTest::addColumn<QString>("relative"); // given to removeTree
    QTest::addColumn<CMwStaticClass::InPlace>("inPlace");
    QTest::addColumn<CMwStaticClass::Removal>("removal");
    QTest::addColumn<bool>("stays"); // base/work, or what stands on the way to it
    using P = CMwStaticClass::InPlace;
    using R = CMwStaticClass::Removal;
    QTest::newRow("a folder with links, a FIFO and folders inside")
        << "tree" << "work" << P::Refuse << R::Removed << false;
    QTest::newRow("a link to a folder, removed") << "link" << "work" << P::Remove << R::Removed << false;
    QTest::newRow("a link to a folder, refused") << "link" << "work" << P::Refuse << R::Refused << true;
    QTest::newRow("a dangling link, refused") << "dangling" << "work" << P::Refuse << R::Refused << true;
    QTest::newRow("a file, removed") << "file" << "work" << P::Remove << R::Removed << false;
    QTest::newRow("a file, refused") << "file" << "work" << P::Refuse << R::Refused << true;
    QTest::newRow("a FIFO, refused") << "fifo" << "work" << P::Refuse << R::Refused << true;
    QTest::newRow("a FIFO, removed") << "fifo" << "work" << P::Remove << R::Removed << false;
    QTest::newRow("a link on the way") << "link" << "work/inner" << P::Remove << R::Refused << true;
    QTest::newRow("a FIFO on the way") << "fifo" << "work/inner" << P::Remove << R::Refused << true;
    QTest::newRow("a file on the way") << "file" << "work/inner" << P::Remove << R::Refused << true;
    QTest::newRow("below a folder") << "tree" << "work/sub" << P::Refuse << R::Removed << true;
    QTest::newRow("missing") << "" << "work" << P::Remove << R::Absent << false;
    QTest::newRow("missing on the way") << "" << "work/inner" << P::Remove << R::Absent << false;
    QTest::newRow("dot-dot") << "tree" << "work/../.." << P::Remove << R::Failed << true;
}

// Nothing outside base is ever removed, whatever stands in the tree.
void tst_MwStaticClass::removeTree()
{
    QFETCH(QString, placed);
    QFETCH(QString, relative);
    QFETCH(CMwStaticClass::InPlace, inPlace);
    QFETCH(CMwStaticClass::Removal, removal);
    QFETCH(bool, stays);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outside = dir.filePath("outside");
    const QString base = dir.filePath("base");
    const QString work = base + "/work";
    for (const char *name : {"mine.txt", "work/inner/mine.txt", "deep/mine.txt"})
        QVERIFY(TestSupport::writeBytes(outside + '/' + name, name));
    QVERIFY(QDir().mkpath(base));
    if (placed == "tree") {
        QVERIFY(TestSupport::writeBytes(work + "/a.dll", "a"));
        QVERIFY(TestSupport::writeBytes(work + "/sub/deeper/b.dll", "b"));
        QVERIFY(QFile::link(outside, work + "/folder link"));
        QVERIFY(QFile::link(outside + "/mine.txt", work + "/file link"));
        QVERIFY(QFile::link(outside + "/deep", work + "/sub/deep link"));
        QVERIFY(QFile::link(outside + "/missing", work + "/sub/deeper/dangling"));
        QCOMPARE(::mkfifo(QFile::encodeName(work + "/sub/fifo").constData(), 0600), 0);
    } else if (placed == "link") {
        QVERIFY(QFile::link(outside + "/work", work));
    } else if (placed == "dangling") {
        QVERIFY(QFile::link(outside + "/missing", work));
    } else if (placed == "file") {
        QVERIFY(TestSupport::writeBytes(work, "a file"));
    } else if (placed == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(work).constData(), 0600), 0);
    }
    const auto outsideBefore = TestSupport::treeSnapshot(outside);
    const auto baseBefore = TestSupport::treeSnapshot(base);

    QString why;
    QCOMPARE(CMwStaticClass::removeTree(base, relative, inPlace, &why), removal);
    QCOMPARE(TestSupport::treeSnapshot(outside), outsideBefore);
    QCOMPARE(entryExists(work), stays);
    if (removal == CMwStaticClass::Removal::Refused || removal == CMwStaticClass::Removal::Failed) {
        QCOMPARE(TestSupport::treeSnapshot(base), baseBefore);
        // Names what it refused; a path it would not walk, as given.
        QVERIFY2(why.contains(removal == CMwStaticClass::Removal::Failed ? relative : work), qPrintable(why));
    }
    if (relative == "work/sub")
        QVERIFY(!entryExists(work + "/sub") && entryExists(work + "/a.dll"));
}

// A folder swapped for a link while the tree is walked: the link goes, not
// what it points to.
void tst_MwStaticClass::removeTreeTakesALinkSwappedInAsALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString outside = dir.filePath("outside");
    const QString work = dir.filePath("base/work");
    QVERIFY(TestSupport::writeBytes(outside + "/mine.txt", "mine"));
    QVERIFY(TestSupport::writeBytes(outside + "/deep/mine.txt", "mine too"));
    QVERIFY(TestSupport::writeBytes(work + "/a.dll", "a"));
    QVERIFY(TestSupport::writeBytes(work + "/sub/b.dll", "b"));
    QVERIFY(TestSupport::writeBytes(work + "/sub/c.dll", "c"));
    const auto outsideBefore = TestSupport::treeSnapshot(outside);
    // Before the first removal, whichever entry it is: when that is one in
    // sub/, sub was opened already and is moved away under the walk.
    bool swapped = false;
    beforeNextUnlinkat() = [&] {
        swapped = ::rename(QFile::encodeName(work + "/sub").constData(),
                           QFile::encodeName(dir.filePath("base/moved")).constData())
                == 0
            && QFile::link(outside, work + "/sub");
    };
    QString why;
    QCOMPARE(CMwStaticClass::removeTree(dir.filePath("base"), "work", CMwStaticClass::InPlace::Refuse,
                                        &why),
             CMwStaticClass::Removal::Removed);
    beforeNextUnlinkat() = nullptr;
    QVERIFY(swapped);
    QCOMPARE(TestSupport::treeSnapshot(outside), outsideBefore);
    QVERIFY(!entryExists(work));
}

QTEST_GUILESS_MAIN(tst_MwStaticClass)
#include "tst_mwstaticclass.moc"
