#include <common/mwstaticclass.h>

#include <QtTest>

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

QTEST_GUILESS_MAIN(tst_MwStaticClass)
#include "tst_mwstaticclass.moc"
