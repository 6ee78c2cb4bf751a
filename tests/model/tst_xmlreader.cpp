/*
 * Tests XmlReader's load and save on fixtures and on files generated into a fresh temporary folder
 * for each test function. load returns the list of roots, or an empty list with one logged message
 * when the file cannot be opened or has a syntax error. save writes UTF-8 in a fixed layout,
 * returns false on failure and leaves any earlier file as it was. Most tests load a document,
 * check the tree in memory, then save and either reload it or compare bytes. Several tests pass a
 * QProgressDialog to check how far and how often it moves. The helpers compare trees by written
 * content, list folder entries to catch leftover files, and cap the file size to make writes fail.
 */
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include <tests/support/testsupport.h>
#include <tests/support/xmlfixtures.h>

#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

#include <csignal>
#include <memory>

using TestSupport::MessageCapture;

namespace {

using TestSupport::Document;

// Returns an empty array when the file cannot be opened, so a missing output never equals a
// non-empty expectation.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fails on a short write as well as on a failed open.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Attributes as saved: empty ones are kept in memory but never written.
QMap<QString, QString> written(QMap<QString, QString> attributes)
{
    // The map is taken by value so the caller's map is untouched. erase returns the next iterator,
    // so the loop advances by itself only when nothing was removed.
    for (auto it = attributes.begin(); it != attributes.end();)
        it = it.value().isEmpty() ? attributes.erase(it) : std::next(it);
    return attributes;
}

// Same element names, texts, written attributes and children, recursively; the first
// difference found, empty when equal.
QString difference(const XmlObject *a, const XmlObject *b, const QString &where = QString())
{
    // The path grows by one /name per level, for example /SCL/IED/Val, so the message shows where
    // the trees part.
    const QString here = where + QLatin1Char('/') + a->name;
    if (a->name != b->name)
        return here + QStringLiteral(": name %1 vs %2").arg(a->name, b->name);
    if (a->text != b->text)
        return here + QStringLiteral(": text [%1] vs [%2]").arg(a->text, b->text);
    // Attributes are compared as written, so an empty attribute present on only one side is no
    // difference.
    if (written(a->attributes) != written(b->attributes))
        return here + QStringLiteral(": attributes differ");
    if (a->children.size() != b->children.size())
        return here + QStringLiteral(": %1 vs %2 children").arg(a->children.size()).arg(b->children.size());
    for (int i = 0; i < a->children.size(); ++i) {
        // Parent links are checked besides content, because a tree with wrong parents would
        // otherwise compare equal.
        if (a->children.at(i)->parent != a || b->children.at(i)->parent != b)
            return here + QStringLiteral(": child %1 has a wrong parent").arg(i);
        const QString d = difference(a->children.at(i), b->children.at(i), here);
        if (!d.isEmpty())
            return d;
    }
    return QString();
}

// Compares the roots pairwise in order, and reports a different number of roots before any
// content.
QString difference(const QList<XmlObject *> &a, const QList<XmlObject *> &b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 vs %2 roots").arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i) {
        const QString d = difference(a.at(i), b.at(i));
        if (!d.isEmpty())
            return d;
    }
    return QString();
}

QStringList entries(const QString &dir)
{
    // Hidden entries are included, so a leftover file whose name starts with a dot is caught too.
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Makes every file write in this process fail beyond `bytes` (as on a full disk)
// while it lives; works for root, unlike a read-only folder.
class FileSizeLimit
{
public:
    // Saves the old limits and the old SIGXFSZ handler, then lowers only the soft limit. SIGXFSZ
    // is ignored because a write beyond RLIMIT_FSIZE otherwise raises that signal, which ends the
    // process by default. While the signal is ignored, such a write fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        // m_ok records whether the limit took effect; the test checks it before relying on a
        // failed write.
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the handler, so no write can meet the low limit while the
        // default handler is back.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    // Holds both the soft and the hard limit, so the destructor restores them exactly.
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class tst_XmlReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedLayout_data();
    void savedLayout();
    void rootAttributesReplaced();
    void readRules();
    void prefixedAttributes_data();
    void prefixedAttributes();
    void equalAttributesShareUntilEdited();
    void lineNumbers();
    void encodings_data();
    void encodings();
    void writerEncodesLikeQt();
    void malformed_data();
    void malformed();
    void depthLimit();
    void missingFile_data();
    void missingFile();
    void emptyRootList();
    void count();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void failedWriteKeepsOldFile();
    void progressMovesSparingly();
    void samplesRoundTrip();
    void seedCorpus();

private:
    QString write(const QByteArray &xml, const QString &name = QStringLiteral("in.scd"));
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test function. Replacing the QTemporaryDir removes the previous folder, so
// entries() sees only what the current test made.
void tst_XmlReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns an empty path when the bytes could not be written.
QString tst_XmlReader::write(const QByteArray &xml, const QString &name)
{
    const QString path = m_dir->filePath(name);
    if (!writeAll(path, xml))
        return QString();
    return path;
}

void tst_XmlReader::savedLayout_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Root attributes, attribute order, comments, PI and DOCTYPE dropped, tabs gone.
    QTest::newRow("root attributes") << "root_attributes.scd" << "root_attributes.expected.scd";
    // Empty attributes, text with blanks, escaping, prefixes, mixed content, CDATA.
    QTest::newRow("rules") << "rules.scd" << "rules.expected.scd";
}

// Compares the saved file with an expected fixture, decoded as UTF-8 so that a failure prints
// readable text.
void tst_XmlReader::savedLayout()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/") + input, nullptr);
    QCOMPARE(doc.roots.size(), 1);
    const QString out = m_dir->filePath(QStringLiteral("out.scd"));
    QVERIFY(XmlReader::save(out, doc.roots, nullptr));
    QCOMPARE(QString::fromUtf8(readAll(out)),
             QString::fromUtf8(readAll(QStringLiteral(TESTDATA "/") + expected)));

    // The layout is a fixed point: the saved file saves to the same bytes.
    Document again;
    again.roots = XmlReader::load(out, nullptr);
    const QString out2 = m_dir->filePath(QStringLiteral("out2.scd"));
    QVERIFY(XmlReader::save(out2, again.roots, nullptr));
    QCOMPARE(readAll(out2), readAll(out));
}

void tst_XmlReader::rootAttributesReplaced()
{
    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/root_attributes.scd"), nullptr);
    QVERIFY(doc.root());
    QCOMPARE(doc.root()->name, QStringLiteral("SCL"));
    // keys() of a QMap comes back in key order, so this list is sorted rather than in file order.
    QCOMPARE(doc.root()->attributes.keys(),
             (QStringList{"xmlns", "xmlns:kvq", "xmlns:xsi", "xsi:schemaLocation"}));
    QCOMPARE(doc.root()->attribute("xmlns"), QStringLiteral("http://www.iec.ch/61850/2003/SCL"));
    QCOMPARE(doc.root()->attribute("xsi:schemaLocation"),
             QStringLiteral("http://www.iec.ch/61850/2003/SCL SCL.xsd"));
    // The comment mentioned is one between the root's two children in the fixture.
    QCOMPARE(doc.root()->children.size(), 2); // the comment between them is gone
}

void tst_XmlReader::readRules()
{
    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/rules.scd"), nullptr);
    XmlObject *ied = doc.root() ? doc.root()->findChild("IED") : nullptr;
    QVERIFY(ied);

    XmlObject *val = ied->findChild("Val");
    QVERIFY(val);
    // Val keeps its text with the blanks, while its value attribute holds the trimmed text.
    QCOMPARE(val->text, QStringLiteral("  on  "));
    QCOMPARE(val->attribute("value"), QStringLiteral("on"));

    XmlObject *text = ied->findChild("Text");
    QCOMPARE(text->text, QStringLiteral("R&D a<b \"q\" %1 %2"));

    XmlObject *mixed = ied->findChild("Mixed");
    // For Mixed, the text 'last' is kept and copied into value as well.
    QCOMPARE(mixed->text, QStringLiteral("last"));
    QCOMPARE(mixed->attribute("value"), QStringLiteral("last"));

    XmlObject *blank = ied->findChild("Blank");
    // Blank ends with empty text and with no value attribute at all, not an empty one.
    QVERIFY(blank->text.isEmpty());
    QVERIFY(!blank->attributes.contains("value"));

    // CDATA content is read back as plain, unescaped text.
    QCOMPARE(ied->findChild("Cdata")->text, QStringLiteral("x < y"));
    XmlObject *priv = ied->findChild("Private");
    QVERIFY(priv);
    QCOMPARE(priv->attribute("type"), QStringLiteral("prefixed element"));

    // Empty attributes are kept in memory and only left out when writing.
    XmlObject *header = doc.root()->findChild("Header");
    QVERIFY(header->attributes.contains("toolID"));
    QCOMPARE(header->attribute("toolID"), QString());

    XmlObject *p = doc.root()->findDescendantByAttribute("P", "type", "IP");
    QVERIFY(p);
    // P's text is copied into a value attribute, just as Val's is.
    QCOMPARE(p->text, QStringLiteral("192.168.0.10"));
    QCOMPARE(p->attribute("value"), QStringLiteral("192.168.0.10"));
}

void tst_XmlReader::prefixedAttributes_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QByteArray ns = " xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"";
    // Each row declares two namespaces on E and asks for a local name. An unprefixed attribute
    // wins over a prefixed one in either order, and between two prefixed ones the later wins.
    QTest::newRow("prefixed after unprefixed")
        << "<E" + ns + " name=\"own\" a:name=\"foreign\"/>" << "name" << "own";
    QTest::newRow("prefixed before unprefixed")
        << "<E" + ns + " a:name=\"foreign\" name=\"own\"/>" << "name" << "own";
    QTest::newRow("prefixed alone keeps local name")
        << "<E" + ns + " a:tool=\"t\"/>" << "tool" << "t";
    QTest::newRow("two prefixed: the later wins")
        << "<E" + ns + " a:tool=\"first\" b:tool=\"second\"/>" << "tool" << "second";
    // An empty unprefixed value still wins, so empty counts as present, not as absent.
    QTest::newRow("empty unprefixed still kept")
        << "<E" + ns + " a:desc=\"foreign\" desc=\"\"/>" << "desc" << "";
    QTest::newRow("empty unprefixed before prefixed")
        << "<E" + ns + " desc=\"\" a:desc=\"foreign\"/>" << "desc" << "";
}

void tst_XmlReader::prefixedAttributes()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Document doc;
    // E is wrapped in Root so that it is Root's only child.
    doc.roots = XmlReader::load(write("<Root>" + element + "</Root>"), nullptr);
    QVERIFY(doc.root());
    XmlObject *e = doc.root()->findChild("E");
    QVERIFY(e);
    QVERIFY(e->attributes.contains(key));
    QCOMPARE(e->attribute(key), value);
    QCOMPARE(e->attributes.size(), 1); // namespace declarations are not attributes
}

void tst_XmlReader::equalAttributesShareUntilEdited()
{
    const QByteArray longDesc = "a description longer than any pooled value";
    const QByteArray xml = "<SCL><IED name=\"A\">"
                           "<DAI name=\"q\"/><DAI name=\"q\"/>"
                           "<Val>false</Val><Val> false </Val>"
                           "<E value=\"own\" a=\"1\">text</E><E a=\"1\" value=\"own\">text</E>"
                           "<L d=\"" + longDesc + "\"/><L d=\"" + longDesc + "\"/>"
                           "</IED></SCL>";
    Document doc;
    doc.roots = XmlReader::load(write(xml), nullptr);
    XmlObject *ied = doc.root() ? doc.root()->findChild("IED") : nullptr;
    QVERIFY(ied);
    const QList<XmlObject *> c = ied->children;
    QCOMPARE(c.size(), 8);
    for (XmlObject *child : c)
        QCOMPARE(child->parent, ied);

    // Equal small maps are one map in memory, whatever the attribute order.
    QVERIFY(c[0]->attributes.isSharedWith(c[1]->attributes));
    // The two Val maps are shared although their texts differ, since both store the trimmed value
    // false.
    QVERIFY(c[2]->attributes.isSharedWith(c[3]->attributes));
    // The E maps are shared although the attribute order differs and value comes from both an
    // attribute and the text.
    QVERIFY(c[4]->attributes.isSharedWith(c[5]->attributes));
    QCOMPARE(c[3]->text, QStringLiteral(" false "));
    QCOMPARE(c[3]->attributes, (QMap<QString, QString>{{"value", "false"}}));
    // The text's value replaces an attribute of that name.
    QCOMPARE(c[4]->attributes, (QMap<QString, QString>{{"a", "1"}, {"value", "text"}}));
    // These long values are only checked for equality; sharing is not required of them.
    QCOMPARE(c[6]->attributes, c[7]->attributes);

    // An edit reaches its own element only, also through a copy.
    c[0]->attributes.insert(QStringLiteral("name"), QStringLiteral("t"));
    c[2]->attributes[QStringLiteral("value")] = QStringLiteral("true");
    c[4]->attributes.remove(QStringLiteral("a"));
    // QMap's implicit sharing detaches on each write here, whether through insert, operator[],
    // remove or a copied XmlObject. The partner maps therefore keep the values checked below.
    XmlObject copy(*c[1]);
    copy.attributes.insert(QStringLiteral("sAddr"), QStringLiteral("x"));
    QCOMPARE(c[1]->attributes, (QMap<QString, QString>{{"name", "q"}}));
    QCOMPARE(c[3]->attribute("value"), QStringLiteral("false"));
    QCOMPARE(c[5]->attribute("a"), QStringLiteral("1"));
    QCOMPARE(c[0]->attribute("name"), QStringLiteral("t"));
    QCOMPARE(copy.attributes.size(), 2);

    const QString out = m_dir->filePath(QStringLiteral("out.scd"));
    QVERIFY(XmlReader::save(out, doc.roots, nullptr));
    const QByteArray saved = readAll(out);
    // Each element is written from its own map, so the edited DAI and its unedited twin both
    // appear.
    QVERIFY(saved.contains("<DAI name=\"t\"/>"));
    QVERIFY(saved.contains("<DAI name=\"q\"/>"));
}

void tst_XmlReader::lineNumbers()
{
    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/root_attributes.scd"), nullptr);
    QVERIFY(doc.root());
    XmlObject *header = doc.root()->findChild("Header");
    XmlObject *comm = doc.root()->findChild("Communication");
    XmlObject *sub = comm->findChild("SubNetwork");
    // Lines of the start tags in the source file.
    QCOMPARE(doc.root()->line, 5);
    QCOMPARE(header->line, 6);
    QCOMPARE(comm->line, 8);
    QCOMPARE(sub->line, 9);

    // Saving renumbers to the output lines, the declaration not counted.
    QVERIFY(XmlReader::save(m_dir->filePath("out.scd"), doc.roots, nullptr));
    // save rewrites line on the nodes in memory as a side effect.
    QCOMPARE(doc.root()->line, 1);
    QCOMPARE(header->line, 2);
    QCOMPARE(comm->line, 3);
    QCOMPARE(sub->line, 4);

    // A second root continues the count after the first one's end tag.
    auto *second = new XmlObject;
    second->name = "Extra";
    doc.roots.append(second);
    QVERIFY(XmlReader::save(m_dir->filePath("out.scd"), doc.roots, nullptr));
    QCOMPARE(second->line, 7);
}

// The same document is written three ways: UTF-8 with CR LF, Latin-1, and UTF-16 with a BOM. Each
// must decode the accented character in Header's id.
void tst_XmlReader::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\r\n"
                                       "<SCL>\r\n  <Header id=\"caf\u00e9\u4e2d\"/>\r\n</SCL>\r\n");
    QTest::newRow("UTF-8, CR LF") << xml.arg("UTF-8").toUtf8();
    QTest::newRow("ISO-8859-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                              "<SCL><Header id=\"caf\xe9\"/></SCL>\n");
    QByteArray utf16("\xff\xfe", 2); // little-endian BOM
    const QString u16 = xml.arg("UTF-16");
    // u16.size() counts UTF-16 code units, two bytes each.
    utf16.append(reinterpret_cast<const char *>(u16.utf16()), u16.size() * 2);
    QTest::newRow("UTF-16 with CR LF") << utf16;
}

void tst_XmlReader::encodings()
{
    QFETCH(QByteArray, bytes);
    Document doc;
    doc.roots = XmlReader::load(write(bytes), nullptr);
    QVERIFY(doc.root());
    XmlObject *header = doc.root()->findChild("Header");
    QVERIFY(header);
    // Only the prefix is checked, because the Latin-1 row cannot hold the final CJK character.
    QVERIFY(header->attribute("id").startsWith(QStringLiteral("caf\u00e9")));

    // Written as UTF-8 without a byte-order mark, whatever the source encoding.
    const QString out = m_dir->filePath("out.scd");
    QVERIFY(XmlReader::save(out, doc.roots, nullptr));
    const QByteArray saved = readAll(out);
    QVERIFY(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCL "));
    QVERIFY(saved.contains(QStringLiteral("id=\"caf\u00e9").toUtf8()));
    // CR LF line ends from the source are not carried into the output.
    QVERIFY(!saved.contains('\r'));
}

// save composes UTF-8 itself; writeElement composes UTF-16. Both must give the
// bytes that QString::toUtf8() gives for the same layout.
void tst_XmlReader::writerEncodesLikeQt()
{
    std::unique_ptr<XmlObject> root(new XmlObject);
    root->name = QStringLiteral("Root");
    // The values cover plain ASCII, BMP characters, a surrogate pair, the XML specials and lone
    // surrogates at either end. These are the cases where a separate UTF-8 encoder would most
    // likely differ from toUtf8.
    const QStringList values = {
        QStringLiteral("plain"),
        QStringLiteral("caf\u00e9 \u4e2d\u6587"),
        QString::fromUcs4(U"emoji \U0001F600 end"),
        QStringLiteral("R&D <x> \"q\" 'a'"),
        QString(QChar(0xD800)) + QStringLiteral(" lone high"),
        QStringLiteral("lone low ") + QChar(0xDC00),
        QString(QChar(0xDBFF)) + QChar(0xDFFF), // U+10FFFF
    };
    for (int i = 0; i < values.size(); ++i) {
        auto *child = new XmlObject;
        // Element names carry a non-ASCII character too, so names are checked through the same
        // encoding as values.
        child->name = QStringLiteral("E\u00e9%1").arg(i);
        child->attributes.insert(QStringLiteral("v"), values.at(i));
        child->text = values.at(i);
        child->parent = root.get();
        root->children.append(child);
    }
    const QString path = m_dir->filePath("enc.scd");
    // The braces build a one-item list; the root stays owned by the unique_ptr.
    QVERIFY(XmlReader::save(path, {root.get()}, nullptr));

    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // The same document is rebuilt in a QString, declaration first, so it can be compared byte for
    // byte after toUtf8.
    XmlReader::writeElement(text, root.get(), 0, nullptr);
    QCOMPARE(readAll(path), text.toUtf8());
    // The apostrophe passes through while the double quote is escaped, in text as well as in
    // attributes.
    QVERIFY(text.contains(QStringLiteral("R&amp;D &lt;x&gt; &quot;q&quot; 'a'")));
}

void tst_XmlReader::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // expected start of the critical message
    QTest::addColumn<QString>("reason");  // expected in the parser's error text

    QTest::newRow("truncated fixture") << readAll(TESTDATA "/truncated.scd")
                                       << "Xml Syntax error at line:5, column:" << "";
    QTest::newRow("mismatched tag") << QByteArray("<SCL>\n<Header></Head>\n</SCL>")
                                    << "Xml Syntax error at line:2, column:" << "";
    // A second top-level element is a syntax error on load.
    QTest::newRow("second root") << QByteArray("<SCL/>\n<SCL/>") << "Xml Syntax error at line:2" << "";
    QTest::newRow("empty file") << QByteArray() << "Xml Syntax error at line:1, column:0" << "";
    QTest::newRow("undeclared entity") << QByteArray("<SCL>&nbsp;</SCL>") << "Xml Syntax error" << "";
    // The length is passed explicitly so the leading NUL bytes are kept; without it the array
    // would end at the first NUL.
    QTest::newRow("binary") << QByteArray("\x00\x01\x02<\xff\xfe", 6) << "Xml Syntax error" << "";
    // Names the parser lets through but that written without a prefix would not
    // read back.
    QTest::newRow("local name starts with a digit")
        << QByteArray("<SCL xmlns:e=\"urn:e\">\n<IED e:0ame=\"x\"/></SCL>")
        << "Xml Syntax error at line:2, column:" << "Invalid attribute name 'e:0ame'";
    QTest::newRow("element local name with a colon")
        << QByteArray("<SCL xmlns:a=\"urn:a\"><a:b:c/></SCL>") << "Xml Syntax error at line:1"
        << "";
    QTest::newRow("NUL in a name")
        << QByteArray("<SCL xmlns:e=\"urn:e\"><IED e:\0name=\"x\"/></SCL>", 45)
        << "Xml Syntax error" << "Invalid attribute name";

    // MaxDepth + 1 nested elements, one past the limit, whereas depthLimit loads exactly MaxDepth.
    QByteArray deep;
    for (int i = 0; i <= XmlReader::MaxDepth; ++i)
        deep += "<a>";
    for (int i = 0; i <= XmlReader::MaxDepth; ++i)
        deep += "</a>";
    QTest::newRow("nested too deep") << deep << "Xml Syntax error at line:1, column:"
                                     << "nested deeper than 1000 levels";

    // Each entity from l1 to l10 holds ten references to the one before it, so &l10; would expand
    // to 10^10 copies of laugh. The load must end with a syntax error instead.
    QByteArray laughs = "<!DOCTYPE l [<!ENTITY l0 \"laugh\">";
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \""
                  + ("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    }
    laughs += "]><SCL>&l10;</SCL>";
    QTest::newRow("entity expansion") << laughs << "Xml Syntax error" << "";
}

void tst_XmlReader::malformed()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    const QString path = write(bytes);
    // A real dialog is passed so that its cancellation on error can be checked.
    QProgressDialog progress;
    progress.setRange(0, 10);
    MessageCapture log;
    const QList<XmlObject *> roots = XmlReader::load(path, &progress);
    QVERIFY(roots.isEmpty()); // nodes built before the error are freed (ASan checks)
    const QStringList critical = log.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(message), qPrintable(critical.first()));
    // The message gives the position first, then ', error: ' and the parser's own text.
    QVERIFY(critical.first().contains(", error: "));
    QVERIFY2(critical.first().contains(reason), qPrintable(critical.first()));
    // A failed parse cancels the dialog it was given.
    QVERIFY(progress.wasCanceled());
}

void tst_XmlReader::depthLimit()
{
    // As deep as allowed still loads (and saves: every walk is recursive).
    QByteArray xml;
    for (int i = 0; i < XmlReader::MaxDepth; ++i)
        xml += "<a>";
    for (int i = 0; i < XmlReader::MaxDepth; ++i)
        xml += "</a>";
    Document doc;
    doc.roots = XmlReader::load(write(xml), nullptr);
    // count includes every element, so a single chain of MaxDepth elements counts MaxDepth.
    QCOMPARE(XmlReader::count(doc.roots), XmlReader::MaxDepth);
    QVERIFY(XmlReader::save(m_dir->filePath("deep.scd"), doc.roots, nullptr));
}

void tst_XmlReader::missingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("absent") << "absent.scd";
    QTest::newRow("a folder") << "folder.scd";
}

void tst_XmlReader::missingFile()
{
    QFETCH(QString, name);
    // The folder is made for both rows; only the second row loads it.
    QVERIFY(QDir(m_dir->path()).mkdir("folder.scd"));
    QProgressDialog progress;
    progress.setRange(0, 10);
    progress.setValue(3);
    MessageCapture log;
    const QString path = m_dir->filePath(name);
    QVERIFY(XmlReader::load(path, &progress).isEmpty());
    // Both an absent path and a folder fail at open and log one warning. Unlike a syntax error,
    // this leaves the dialog neither canceled nor moved from 3.
    QCOMPARE(log.texts(QtWarningMsg), QStringList(QStringLiteral("ReadOnly open file %1 failed.").arg(path)));
    QVERIFY(!progress.wasCanceled());
    QCOMPARE(progress.value(), 3);
}

void tst_XmlReader::emptyRootList()
{
    const QString out = m_dir->filePath("empty.scd");
    // Saving no roots writes only the declaration line.
    QVERIFY(XmlReader::save(out, {}, nullptr));
    QCOMPARE(readAll(out), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"));
}

void tst_XmlReader::count()
{
    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/rules.scd"), nullptr);
    QVERIFY(doc.root());
    // SCL Header Communication SubNetwork ConnectedAP Address P P IED Private Val Text
    // Mixed Child Both Inner Empty Cdata Blank
    QCOMPARE(XmlReader::count(doc.roots), 19);
    // countNodes counts the node and its descendants: Communication, SubNetwork, ConnectedAP,
    // Address and two P make 6.
    QCOMPARE(XmlReader::countNodes(doc.root()->findChild("Communication")), 6);
    // A null node and an empty list both count 0.
    QCOMPARE(XmlReader::countNodes(nullptr), 0);
    QCOMPARE(XmlReader::count({}), 0);

    auto *extra = new XmlObject;
    extra->name = "Extra";
    doc.roots.append(extra);
    QCOMPARE(XmlReader::count(doc.roots), 20);

    // Save moves its dialog to the element count it was sized by.
    QProgressDialog progress;
    // With autoReset off, the dialog keeps its final value on reaching the maximum instead of
    // resetting, so value() can be read afterwards.
    progress.setAutoReset(false);
    progress.setRange(0, XmlReader::count(doc.roots));
    QVERIFY(XmlReader::save(m_dir->filePath("out.scd"), doc.roots, &progress));
    QCOMPARE(progress.value(), 20);
}

void tst_XmlReader::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("target"); // relative to the temporary folder
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("folder gone") << "gone/file.scd";
    QTest::newRow("parent is a file") << "old.scd/file.scd";
}

void tst_XmlReader::saveFailureKeepsOldFile()
{
    QFETCH(QString, target);
    // A folder holding a file and an older file are placed first, so each failing target can be
    // shown to leave them unchanged.
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(writeAll(m_dir->filePath("folder/inside.txt"), "keep"));
    QVERIFY(writeAll(m_dir->filePath("old.scd"), "old content"));
    const QStringList before = entries(m_dir->path());

    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/rules.scd"), nullptr);
    QVERIFY(doc.root());
    const QString path = m_dir->filePath(target);
    MessageCapture log;
    // Each target fails at open: it is an existing folder, lies in a folder that does not exist,
    // or lies under a regular file.
    QVERIFY(!XmlReader::save(path, doc.roots, nullptr));
    const QStringList critical = log.texts(QtCriticalMsg);
    QCOMPARE(critical.size(), 1);
    QVERIFY2(critical.first().startsWith(QStringLiteral("Save file %1 open operate failed.").arg(path)),
             qPrintable(critical.first()));

    QCOMPARE(entries(m_dir->path()), before); // no temporary left behind
    QCOMPARE(readAll(m_dir->filePath("old.scd")), QByteArray("old content"));
    QCOMPARE(readAll(m_dir->filePath("folder/inside.txt")), QByteArray("keep"));
}

void tst_XmlReader::failedWriteKeepsOldFile()
{
    const QString path = m_dir->filePath("doc.scd");
    const QByteArray old = readAll(TESTDATA "/root_attributes.scd");
    // The target starts as a copy of a different fixture, so its bytes after the failed save show
    // it was not replaced.
    QVERIFY(writeAll(path, old));

    Document doc;
    doc.roots = XmlReader::load(QStringLiteral(TESTDATA "/rules.scd"), nullptr);
    QVERIFY(doc.root());
    MessageCapture log;
    // saved is declared outside the block, so the limit ends with the block before the checks and
    // before the later save.
    bool saved = true;
    {
        FileSizeLimit limit(100); // the saved document is about 1 KB
        QVERIFY(limit.ok());
        saved = XmlReader::save(path, doc.roots, nullptr);
    }
    QVERIFY(!saved);
    QCOMPARE(log.texts(QtCriticalMsg).size(), 1);
    QVERIFY(log.texts(QtCriticalMsg).first().startsWith(
        QStringLiteral("Save file %1 open operate failed.").arg(path)));
    QCOMPARE(readAll(path), old);
    // After the failed write, no file other than the target remains in the folder.
    QCOMPARE(entries(m_dir->path()), QStringList("doc.scd"));

    // With room again the same call succeeds, and the replaced file keeps the
    // permissions it had.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(XmlReader::save(path, doc.roots, nullptr));
    QCOMPARE(readAll(path), readAll(TESTDATA "/rules.expected.scd"));
    // The User bits describe the running user's access and can vary, so they are masked out and
    // only owner and group bits are compared.
    const QFile::Permissions notUser = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QCOMPARE(QFile::permissions(path) & notUser,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(entries(m_dir->path()), QStringList("doc.scd"));
}

void tst_XmlReader::progressMovesSparingly()
{
    // 20000 elements on 20002 lines.
    QByteArray xml = "<?xml version=\"1.0\"?>\n<SCL>\n";
    for (int i = 0; i < 20000; ++i)
        xml += "<DAI name=\"d" + QByteArray::number(i) + "\"/>\n";
    xml += "</SCL>\n";
    const QString path = write(xml);

    QProgressDialog progress;
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setRange(0, 20003);
    auto *bar = progress.findChild<QProgressBar *>();
    QVERIFY(bar);
    int changes = 0;
    // Counts every value change the bar reports, during both load and save.
    connect(bar, &QProgressBar::valueChanged, this, [&] { ++changes; });

    Document doc;
    doc.roots = XmlReader::load(path, &progress);
    // 20001 is the SCL root plus 20000 DAI elements.
    QCOMPARE(XmlReader::count(doc.roots), 20001);
    QCOMPARE(progress.value(), 20003); // the line of the last token, as read
    // Far fewer updates than tokens; the bound leaves room for the 50 ms updates of
    // a slow (sanitizer) build.
    QVERIFY2(changes > 10 && changes < 1000, qPrintable(QString::number(changes)));

    changes = 0;
    // For saving, the range is the element count, and the dialog ends exactly at it.
    progress.setRange(0, XmlReader::count(doc.roots));
    QVERIFY(XmlReader::save(m_dir->filePath("out.scd"), doc.roots, &progress));
    QCOMPARE(progress.value(), 20001);
    QVERIFY2(changes > 10 && changes < 1000, qPrintable(QString::number(changes)));

    // A file whose line count came out as 0 gets a busy dialog: nothing to show,
    // so it is only moved now and then to keep the window alive.
    changes = 0;
    // A range of 0 to 0 turns Qt's progress dialog into a busy indicator.
    progress.setRange(0, 0);
    Document again;
    again.roots = XmlReader::load(path, &progress);
    QCOMPARE(XmlReader::count(again.roots), 20001);
    QVERIFY2(changes < 200, qPrintable(QString::number(changes)));
}

void tst_XmlReader::samplesRoundTrip()
{
    const QStringList files = TestSupport::sampleFiles();
    // Skips when no sample files are configured.
    if (files.isEmpty())
        QSKIP("public sample files absent (VARNEL_SAMPLES_DIR)");
    for (const QString &file : files) {
        Document first;
        first.roots = XmlReader::load(file, nullptr);
        QVERIFY2(first.roots.size() == 1, qPrintable(file));
        QCOMPARE(first.root()->name, QStringLiteral("SCL"));
        const QString out = m_dir->filePath("sample.scd");
        QVERIFY2(XmlReader::save(out, first.roots, nullptr), qPrintable(file));
        Document second;
        second.roots = XmlReader::load(out, nullptr);
        const QString diff = difference(first.roots, second.roots);
        // difference() reports the first mismatch between the loaded and reloaded trees, and names
        // it in the failure text.
        QVERIFY2(diff.isEmpty(), qPrintable(file + QStringLiteral(": ") + diff));
        QCOMPARE(XmlReader::count(second.roots), XmlReader::count(first.roots));
    }
}

// The fuzzer's seeds (fixtures, the inputs it found faults with, the samples) go
// through the reader as it does: a document or the messages, and whatever loads
// saves and loads again.
void tst_XmlReader::seedCorpus()
{
    QStringList seeds;
    QDirIterator it(QStringLiteral(TESTDATA), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        seeds << it.next();
    // At least five fixtures must be found, so a wrong data path cannot pass with nothing
    // replayed.
    QVERIFY(seeds.size() >= 5);
    const QStringList samples = TestSupport::sampleFiles();
    if (samples.isEmpty())
        qInfo("public sample files absent: replaying the fixtures only");
    seeds += samples;

    for (const QString &seed : qAsConst(seeds)) {
        MessageCapture log;
        Document doc;
        doc.roots = XmlReader::load(seed, nullptr);
        if (doc.roots.isEmpty()) {
            // A seed that does not load is accepted only with exactly one critical syntax message,
            // the way malformed inputs are reported.
            QVERIFY2(log.texts(QtCriticalMsg).size() == 1
                         && log.texts(QtCriticalMsg).first().startsWith("Xml Syntax error at line:"),
                     qPrintable(seed));
            continue;
        }
        // A seed that loads must log nothing at all.
        QVERIFY2(log.messages().empty(), qPrintable(seed));
        const QString out = m_dir->filePath("seed.scd");
        QVERIFY2(XmlReader::save(out, doc.roots, nullptr), qPrintable(seed));
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        for (XmlObject *root : qAsConst(doc.roots))
            XmlReader::writeElement(text, root, 0, nullptr);
        // The saved bytes must equal writeElement's output for every root, the writerEncodesLikeQt
        // check applied to real inputs.
        QVERIFY2(text.toUtf8() == readAll(out), qPrintable(seed));
        Document again;
        again.roots = XmlReader::load(out, nullptr);
        QVERIFY2(!again.roots.isEmpty(), qPrintable(seed));
        // Reloading the saved file must give the same element count as the first load.
        QCOMPARE(XmlReader::count(again.roots), XmlReader::count(doc.roots));
    }
}

// QTEST_MAIN sets up an application object that can host the QProgressDialog widgets these tests
// create.
QTEST_MAIN(tst_XmlReader)
#include "tst_xmlreader.moc"
