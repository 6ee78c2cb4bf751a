/*
 * Exercises the update list reader and the update_package entry class through data-driven Qt Test
 * cases. Each case writes bytes into a QTemporaryDir. It then either parses them with
 * PlistReader::read into packages parented to a local QObject, or points the application folder at
 * the directory and checks an entry's local path and digest match. cleanup clears that shared
 * application folder so no case sees an earlier case's temporary directory. The checkEntry table
 * sorts name and path pairs into accepted, passed over and refused.
 */
#include <update/plistreader.h>
#include <update/update_package.h>

#include <common/mwstaticclass.h>

#include <tests/support/testfiles.h>

#include <QtTest>

using TestSupport::md5;
using TestSupport::writeBytes;

namespace {

using Entries = QList<QStringList>; // name, md5, path

} // namespace

// Test object whose private slots Qt Test runs in order, each xxx_data slot supplying the rows for
// the slot of the same name.
class tst_UpdatePackage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void reader_data();
    void reader();
    void readerFailures_data();
    void readerFailures();
    void readerAppends();
    void isUpToDate_data();
    void isUpToDate();
    void checkEntry_data();
    void checkEntry();
};

void tst_UpdatePackage::cleanup()
{
    // An empty string drops the temporary installation folder that isUpToDate sets through
    // CMwStaticClass.
    CMwStaticClass::setAppDirPath(QString());
}

void tst_UpdatePackage::reader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Entries>("entries");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<update_store>\n";
    const QByteArray tail = "</update_store>\n";
    const QByteArray one = "\t<update>\n\t\t<name>Update.exe</name>\n"
                           "\t\t<md5>0123456789abcdef0123456789abcdef</md5>\n"
                           "\t\t<path>./</path>\n\t</update>\n";
    // Expected triple in Entries order: name, md5, path.
    const QStringList oneEntry{"Update.exe", "0123456789abcdef0123456789abcdef", "./"};

    QTest::newRow("as written") << head + one + tail << Entries{oneEntry};
    QTest::newRow("empty list") << head + tail << Entries{};
    // Every LF becomes CRLF, yet the expected values are unchanged, so the carriage returns must
    // not reach any field.
    QTest::newRow("CRLF line ends") << QByteArray(head + one + tail).replace("\n", "\r\n") << Entries{oneEntry};
    // The reader maps children by position: first child to name, second to md5, third to path, so
    // here the name reads "lib/".
    QTest::newRow("children by position, not by name")
        << head + "<update><path>lib/</path><name>a.dll</name><md5>ff</md5></update>" + tail
        << Entries{{"lib/", "a.dll", "ff"}};
    // With only two children the third field, path, comes back empty.
    QTest::newRow("missing path") << head + "<update><name>a.dll</name><md5>ff</md5></update>" + tail
                                  << Entries{{"a.dll", "ff", ""}};
    QTest::newRow("further children ignored")
        << head + "<update><name>a</name><md5>b</md5><path>c/</path><extra>d</extra></update>" + tail
        << Entries{{"a", "b", "c/"}};
    // The comment yields its own entry with three empty fields, ahead of the real one.
    QTest::newRow("comment entry") << head + "<!-- kept by the maker -->" + one + tail
                                   << Entries{{"", "", ""}, oneEntry};
    // Leading and trailing spaces, tabs and line breaks are stripped while the inner blank of "a
    // b.dll" stays.
    QTest::newRow("blanks and line breaks trimmed")
        << head + "<update><name>\n  a b.dll \t</name><md5> ff </md5><path>\r\n lib/ </path></update>" + tail
        << Entries{{"a b.dll", "ff", "lib/"}};
    // The root element's name is not checked, and no XML declaration is needed.
    QTest::newRow("other root name") << QByteArray("<store>") + one + "</store>" << Entries{oneEntry};
    // The entity is decoded to "&" and the UTF-8 bytes to one character.
    QTest::newRow("escaped and UTF-8 text")
        << head + "<update><name>R&amp;D \xe5\x8d\x87.xml</name><md5>ff</md5><path>./</path></update>" + tail
        << Entries{{QStringLiteral("R&D \u5347.xml"), "ff", "./"}};
}

void tst_UpdatePackage::reader()
{
    QFETCH(QByteArray, content);
    QFETCH(Entries, entries);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeBytes(dir.filePath("update_package.plist"), content));
    // Parent of every package the reader creates, so they are deleted with it at the end of the
    // test.
    QObject owner;
    QList<update_package *> packages;
    const PlistReader::Result result = PlistReader::read(dir.filePath("update_package.plist"), &owner, packages);
    QVERIFY2(result.ok(), qPrintable(result.errorText));

    Entries got;
    for (update_package *p : qAsConst(packages)) {
        QCOMPARE(p->parent(), &owner);
        got << QStringList{p->getName(), p->getMd5(), p->getPath()};
    }
    // Compares order as well as content, so entries must appear in file order.
    QCOMPARE(got, entries);
}

void tst_UpdatePackage::readerFailures_data()
{
    QTest::addColumn<QString>("file");     // "" for an empty path
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");

    QTest::newRow("empty path") << "" << QByteArray() << int(PlistReader::EmptyPath) << 0;
    QTest::newRow("missing file") << "missing.plist" << QByteArray() << int(PlistReader::OpenFailed) << 0;
    // The mismatched closing tag on the third line gives both the failure and the reported line.
    QTest::newRow("not XML") << "update_package.plist" << QByteArray("<update_store>\n<update>\n</store>")
                             << int(PlistReader::ParseFailed) << 3;
    QTest::newRow("empty file") << "update_package.plist" << QByteArray() << int(PlistReader::ParseFailed) << 1;
}

void tst_UpdatePackage::readerFailures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, status);
    QFETCH(int, line);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The missing-file row writes nothing, so opening must fail; the empty-file row still creates
    // its file.
    if (!content.isEmpty() || file == "update_package.plist")
        QVERIFY(writeBytes(dir.filePath(file), content));
    QObject owner;
    QList<update_package *> packages;
    const PlistReader::Result result =
        PlistReader::read(file.isEmpty() ? QString() : dir.filePath(file), &owner, packages);
    QCOMPARE(int(result.status), status);
    // No partial result: a failed read adds nothing to the list and parents nothing to owner.
    QVERIFY(packages.isEmpty());
    QVERIFY(owner.children().isEmpty());
    // Zero means the row expects no particular line.
    if (line)
        QCOMPARE(result.errorLine, line);
}

void tst_UpdatePackage::readerAppends()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Element names are not checked, and a package with only one child is still accepted.
    QVERIFY(writeBytes(dir.filePath("l.plist"), "<s><u><name>a</name></u></s>"));
    QObject owner;
    QList<update_package *> packages;
    QVERIFY(PlistReader::read(dir.filePath("l.plist"), &owner, packages).ok());
    // Reading the same file a second time appends rather than replacing.
    QVERIFY(PlistReader::read(dir.filePath("l.plist"), &owner, packages).ok());
    QCOMPARE(packages.size(), 2); // callers clear the list when they need a fresh one
}

void tst_UpdatePackage::isUpToDate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("file");   // written below the installation, "" for none
    QTest::addColumn<QString>("listed"); // "{md5}" for the file's own digest
    QTest::addColumn<bool>("upToDate");

    QTest::newRow("same digest, top folder") << "./" << "Varnel.exe" << "{md5}" << true;
    QTest::newRow("same digest, sub-folder") << "lib/qt/" << "lib/qt/a.dll" << "{md5}" << true;
    QTest::newRow("other digest") << "./" << "Varnel.exe" << "0123456789abcdef0123456789abcdef" << false;
    // The digest comparison is case sensitive, so the upper-case form of the same digest counts as
    // out of date.
    QTest::newRow("upper-case digest") << "./" << "Varnel.exe" << "{MD5}" << false;
    QTest::newRow("missing file") << "./" << "" << "{md5}" << false;
    // A file that is absent is never up to date, even when no digest is listed.
    QTest::newRow("missing file, empty digest") << "./" << "" << "" << false;
}

void tst_UpdatePackage::isUpToDate()
{
    QFETCH(QString, path);
    QFETCH(QString, file);
    QFETCH(QString, listed);
    QFETCH(bool, upToDate);

    QTemporaryDir install;
    QVERIFY(install.isValid());
    // localPath and isUpToDate resolve entries against this folder.
    CMwStaticClass::setAppDirPath(install.path());
    const QByteArray content = "MZ content";
    if (!file.isEmpty())
        QVERIFY(writeBytes(install.filePath(file), content));
    // Replaces the placeholders with the real digest of content, or its upper-case form.
    listed.replace("{md5}", md5(content)).replace("{MD5}", md5(content).toUpper());
    // When no file is written the entry still names Varnel.exe, which then is absent.
    const QString name = file.isEmpty() ? QStringLiteral("Varnel.exe") : QFileInfo(file).fileName();

    update_package entry(nullptr);
    entry.setName(name);
    entry.setMd5(listed);
    entry.setPath(path);
    // "./" adds no folder; for example "lib/qt/" with a.dll gives <install>/lib/qt/a.dll.
    QCOMPARE(entry.localPath(), install.path() + "/" + (path == "./" ? QString() : path) + name);
    if (file.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Md5 file \\[.*Varnel.exe\\] open error\\."));
    QCOMPARE(entry.isUpToDate(), upToDate);
}

void tst_UpdatePackage::checkEntry_data()
{
    using Check = update_package::EntryCheck;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("check");

    // Integer forms of the three outcomes, so rows can hold them in an int column.
    const int ok = int(Check::Accepted), over = int(Check::PassedOver), bad = int(Check::Refused);
    QTest::newRow("top folder") << "Varnel.exe" << "./" << ok;
    QTest::newRow("sub-folders") << "a.dll" << "lib/qt5/" << ok;
    QTest::newRow("blank and dots in names") << "my lib..dll" << "plug ins/x.y/" << ok;
    QTest::newRow("Chinese name") << QStringLiteral("\u5347\u7EA7.xml") << "./" << ok;
    // Work folder names are refused only at the top level; below lib/ they are ordinary folders.
    QTest::newRow("folder named like a work folder below") << "a.dll" << "lib/update/" << ok;
    // Matching is case sensitive: "Update/" is not the "update/" work folder.
    QTest::newRow("work folder name in another case") << "a.dll" << "Update/" << ok;

    // The list file itself is passed over rather than refused, at the top level and in makeup/.
    QTest::newRow("the list") << "update_package.plist" << "./" << over;
    QTest::newRow("the list in makeup") << "update_package.plist" << "makeup/" << over;
    QTest::newRow("the signature") << "update_package.plist.sig" << "./" << over;

    QTest::newRow("empty name") << "" << "./" << bad;
    QTest::newRow("dot") << "." << "./" << bad;
    QTest::newRow("dot dot") << ".." << "lib/" << bad;
    QTest::newRow("slash in name") << "../Varnel.exe" << "./" << bad;
    QTest::newRow("backslash in name") << "..\\Varnel.exe" << "./" << bad;
    QTest::newRow("colon in name") << "C:Varnel.exe" << "./" << bad;
    QTest::newRow("line feed in name") << "a\n.dll" << "./" << bad;
    QTest::newRow("tab in name") << "a\t.dll" << "./" << bad;
    // Control characters, DEL included, are refused in names as well as in paths.
    QTest::newRow("DEL in name") << "a\x7f.dll" << "./" << bad;
    QTest::newRow("empty path") << "a.dll" << "" << bad;
    QTest::newRow("parent folder") << "a.dll" << "../" << bad;
    // A ".." part anywhere in the path is refused, not only at its start.
    QTest::newRow("parent inside") << "a.dll" << "lib/../../" << bad;
    QTest::newRow("dot part") << "a.dll" << "lib/./" << bad;
    QTest::newRow("dot path without slash") << "a.dll" << "." << bad;
    QTest::newRow("empty part") << "a.dll" << "lib//" << bad;
    QTest::newRow("absolute") << "passwd" << "/etc/" << bad;
    QTest::newRow("root") << "a.dll" << "/" << bad;
    // A path must be relative, slash-separated, end in "/" and have no empty, "." or ".." parts.
    QTest::newRow("no trailing slash") << "a.dll" << "lib" << bad;
    QTest::newRow("backslash in path") << "a.dll" << "lib\\qt\\" << bad;
    QTest::newRow("drive in path") << "a.dll" << "C:/lib/" << bad;
    QTest::newRow("control character in path") << "a.dll" << "li\rb/" << bad;
    // Entries may not write into the top-level update/, makeup/ or log/ folders or anything below
    // them.
    QTest::newRow("into update/") << "a.dll" << "update/" << bad;
    QTest::newRow("into makeup/") << "a.dll" << "makeup/x/" << bad;
    QTest::newRow("into log/") << "log.txt" << "log/" << bad;
    // Nor may a top-level file take the name of the update or log folder.
    QTest::newRow("over the update folder") << "update" << "./" << bad;
    QTest::newRow("over the log folder") << "log" << "./" << bad;
    // Every listed file is fetched into update/ under its bare name first.
    for (const char *work : {".old", "replacement.run", ".lock", "update_package.plist.part",
                             "update_package.plist.sig.part"}) {
        // These names are refused in every folder, since the bare name would collide in update/.
        QTest::addRow("work file %s", work) << work << "./" << bad;
        QTest::addRow("work file %s in a folder", work) << work << "lib/" << bad;
    }
    // The bridge name derives from the running application's name, so it changes with the test
    // binary.
    const QString bridge = QCoreApplication::applicationName() + ".tmp";
    QTest::newRow("the updater's bridge") << bridge << "./" << bad;
    // Only the top-level bridge is refused; the same name in a folder is accepted.
    QTest::newRow("named like the bridge in a folder") << bridge << "lib/" << ok;
    // ".older" is accepted, showing that ".old" is refused by exact name, not by prefix.
    QTest::newRow("other hidden file") << ".older" << "./" << ok;
}

void tst_UpdatePackage::checkEntry()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(int, check);
    QString reason;
    QCOMPARE(int(update_package::checkEntry(name, path, &reason)), check);
    // A reason is filled in exactly when the entry is refused and left empty otherwise.
    QCOMPARE(reason.isEmpty(), check != int(update_package::EntryCheck::Refused));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(tst_UpdatePackage)
#include "tst_update_package.moc"
