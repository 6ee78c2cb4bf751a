/*
 * Drives the XmlCheck singleton's semantic check and DataTypeTemplates check over fixture
 * documents and hand-built trees, captures the Qt messages they emit, and compares them line by
 * line with expected reports. Documents opened through open() are loaded with XmlReader, and the
 * XmlSchema template index and XmlCheck's logical-node index are then filled the way opening a
 * file fills them, so each check runs against that shared singleton state; cleanup() clears it
 * after every test function. Helpers list, from the document alone, every type reference that
 * names no definition, so a template removal can be shown to leave these unchanged. Saved text is
 * compared before and after a run to show a check leaves the document as it was. A small
 * translator shows finding markers pass through translation, and a data-driven test applies the
 * same invariants to any sample files found.
 */
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>

#include <tests/support/testsupport.h>
#include <tests/support/xmlfixtures.h>

#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::MessageCapture;

namespace {

using TestSupport::Document;

// Fills the indexes the way opening a file does. Only roots named SCL are looked at, and only
// their direct children: a DataTypeTemplates child goes to the schema and each IED child goes to
// the logical-node index. Without this call the checks would start from whatever the indexes held
// before.
void indexAsOpened(const QList<XmlObject *> &roots)
{
    for (XmlObject *root : roots) {
        if (root->name != QLatin1String("SCL"))
            continue;
        // qAsConst stops the range-for from detaching the shared children list.
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name == QLatin1String("DataTypeTemplates"))
                XmlSchema::instance()->setDataTemplates(child);
            else if (child->name == QLatin1String("IED"))
                XmlCheck::instance()->indexLogicalNodes(child);
        }
    }
}

// Returns the document even when loading produced no roots; callers verify roots themselves before
// running a check.
std::unique_ptr<Document> open(const QString &path)
{
    auto doc = std::make_unique<Document>();
    MessageCapture quiet; // the open's own messages are not under test
    doc->roots = XmlReader::load(path, nullptr);
    // Indexing comes after the load so that the template index and logical-node index point at the
    // objects just loaded.
    indexAsOpened(doc->roots);
    return doc;
}

QString fixture(const QString &name)
{
    // TESTDATA is a string literal joined at compile time, so fixture("clean.scd") yields TESTDATA
    // followed by "/check/clean.scd".
    return QStringLiteral(TESTDATA "/check/") + name;
}

// The check report as the check browser would receive it, with the level:
// "D|" debug, "W|" warning.
QStringList reportLines(const MessageCapture &capture)
{
    // Keeps only messages that carry one of three markers. "delete" is matched so that the "Modify
    // record ... deleted successfully." and "... delete failed." lines, which have no check
    // prefix, are kept too.
    QStringList lines;
    for (const auto &m : capture.messages()) {
        if (!m.text.contains(QLatin1String("[Semantic check]"))
            && !m.text.contains(QLatin1String("[DataTypeTemplates check]"))
            && !m.text.contains(QLatin1String("delete")))
            continue;
        // Only QtDebugMsg maps to "D|"; every other level, including critical, is written as "W|".
        lines << (m.type == QtDebugMsg ? QStringLiteral("D|") : QStringLiteral("W|")) + m.text;
    }
    return lines;
}

// An empty array means either the save or the read-back failed; callers use non-emptiness as
// success and compare the bytes of two saves to show a run changed nothing.
QByteArray savedText(const QList<XmlObject *> &roots, const QString &path)
{
    MessageCapture quiet;
    if (!XmlReader::save(path, roots, nullptr))
        return QByteArray();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A null root yields null instead of crashing, so calls can be chained on doc->root() directly.
XmlObject *find(XmlObject *root, const QString &tag, const QString &key, const QString &value)
{
    return root ? root->findDescendantByAttribute(tag, key, value) : nullptr;
}

// Detaches without deleting: the caller takes ownership, as the tests do with unique_ptr. The
// element must have a parent, since it is dereferenced unchecked.
void unlink(XmlObject *element)
{
    element->parent->children.removeOne(element);
    element->parent = nullptr;
}

// Sets the parent pointer and the child list together so the tree stays consistent in both
// directions; the child is returned so the caller can keep filling it.
XmlObject *append(XmlObject *parent, XmlObject *child)
{
    child->parent = parent;
    parent->children.append(child);
    return child;
}

// Every type reference of the document that names no definition, taken from
// the document itself (not from the schema model's index).
QStringList unresolvedReferences(const QList<XmlObject *> &roots)
{
    // An LNodeType is keyed by id and lnClass joined with a newline, so an LN matches only when
    // both its lnType and lnClass agree; an LN with lnType GGIO_1 and lnClass GGIO looks up
    // "GGIO_1\nGGIO".
    QSet<QString> lnodeTypes, doTypes, daTypes, enumTypes;
    // A std::function is used so the lambda can call itself recursively through the captured
    // reference.
    std::function<void(const XmlObject *)> collect = [&](const XmlObject *e) {
        const QString id = e->attribute("id");
        if (e->name == QLatin1String("LNodeType"))
            lnodeTypes.insert(id + '\n' + e->attribute("lnClass"));
        else if (e->name == QLatin1String("DOType"))
            doTypes.insert(id);
        else if (e->name == QLatin1String("DAType"))
            daTypes.insert(id);
        else if (e->name == QLatin1String("EnumType"))
            enumTypes.insert(id);
        for (const XmlObject *c : e->children)
            collect(c);
    };
    QStringList broken;
    std::function<void(const XmlObject *)> check = [&](const XmlObject *e) {
        const QString type = e->attribute("type");
        const QString bType = e->attribute("bType");
        // Each broken reference is written as element name, then its reference values, e.g. "LN
        // GGIO_1/GGIO" or "DA Struct Outer", so lists from different documents can be compared as
        // text.
        if (e->name == QLatin1String("LN") || e->name == QLatin1String("LN0")) {
            if (!lnodeTypes.contains(e->attribute("lnType") + '\n' + e->attribute("lnClass")))
                broken << e->name + ' ' + e->attribute("lnType") + '/' + e->attribute("lnClass");
        } else if (e->name == QLatin1String("DO") || e->name == QLatin1String("SDO")) {
            if (!doTypes.contains(type))
                broken << e->name + ' ' + type;
        } else if (e->name == QLatin1String("DA") || e->name == QLatin1String("BDA")) {
            // DA and BDA of basic types reference no definition; only Struct (DAType) and Enum
            // (EnumType) values are looked up.
            if ((bType == QLatin1String("Struct") && !daTypes.contains(type))
                || (bType == QLatin1String("Enum") && !enumTypes.contains(type)))
                broken << e->name + ' ' + bType + ' ' + type;
        }
        for (const XmlObject *c : e->children)
            check(c);
    };
    // Definitions from every root are gathered before any check, so a reference resolves whatever
    // the order of roots.
    for (const XmlObject *root : roots)
        collect(root);
    for (const XmlObject *root : roots)
        check(root);
    // Sorting makes the result independent of traversal order, so lists from before and after a
    // removal, or from a reread file, compare equal when they hold the same references.
    broken.sort();
    return broken;
}

// Keeps list order, so comparing with an expected list also checks the order the schema index
// holds its definitions in.
QStringList ids(const QList<XmlObject *> &definitions)
{
    QStringList out;
    for (const XmlObject *d : definitions)
        out << d->attribute("id");
    return out;
}

// Turns the two finding markers the way the Chinese table does, nothing else.
class MarkerTranslator : public QTranslator
{
public:
    // Returns a null string for any other context or for text without "|--", which the translation
    // lookup takes as no translation, so the source text is used unchanged. Matching text has both
    // markers swapped for their Chinese forms.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        QString text = QString::fromUtf8(source);
        if (!text.contains(QLatin1String("|--")))
            return QString();
        text.replace(QStringLiteral("|--Error"), QStringLiteral("|--错误"));
        text.replace(QStringLiteral("|--Warn"), QStringLiteral("|--告警"));
        return text;
    }
    // Reports itself non-empty because it loads no translation file, and the default isEmpty would
    // report true for it.
    bool isEmpty() const override { return false; }
};

// One banner per definition kind, in the order the template check emits them; all four come out as
// warnings.
const QString kTemplateBanners[] = {
    QStringLiteral("W|[DataTypeTemplates check]Check LNodeType ......"),
    QStringLiteral("W|[DataTypeTemplates check]Check DOType ......"),
    QStringLiteral("W|[DataTypeTemplates check]Check DAType ......"),
    QStringLiteral("W|[DataTypeTemplates check]Check EnumType ......"),
};

// The whole report the template check gives when it removes nothing: only the four banners.
QStringList allUsedTemplateReport()
{
    return {kTemplateBanners[0], kTemplateBanners[1], kTemplateBanners[2], kTemplateBanners[3]};
}

} // namespace

// Each private slot is one QtTest function. All of them share the XmlCheck and XmlSchema
// singletons, which is why cleanup() resets them.
class tst_XmlCheck : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void semanticFindings_data();
    void semanticFindings();
    void missingAncestorsInCommunication();
    void placeholdersInValuesStay();
    void fcdaRepetitionKeepsResult();
    void repeatedRunReportsTheSame();
    void emptyDocument();
    void progressCountsEveryElement();
    void markersGoThroughTranslation();
    void semanticSeesEditsSinceOpen();

    void templateCheckRemovesExactlyUnused();
    void templateCheckAllUsed();
    void templateCheckSeesEditsSinceOpen();
    void removeFromDocumentFailure();

    void samples_data();
    void samples();
};

// QtTest calls this after every test function, so indexes filled by one test's open() never reach
// the next test.
void tst_XmlCheck::cleanup()
{
    XmlSchema::instance()->clearTemplates();
    XmlCheck::instance()->logicalNodeIndex.clear();
    XmlCheck::instance()->releaseRemoved();
}

// Columns are the fixture file name, the expected return of semanticValidate, and the expected
// report lines in emitted order.
void tst_XmlCheck::semanticFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("lines");

    // A document that passes every rule still reports one debug banner per SubNetwork and per IED,
    // and nothing else.
    QTest::newRow("every rule passes")
        << "clean.scd" << true
        << QStringList{
               "D|[Semantic check]Check SubNetwork name = W1 type = 8-MMS ......",
               "D|[Semantic check]Check SubNetwork name = W2 type = 8-MMS ......",
               "D|[Semantic check]Check IED name = IED1 desc = bay 1 ......",
               "D|[Semantic check]Check IED name = IED2 desc =  ......",
           };

    // The same IP address is reported once for each later holder, IED2 and IED3, each time against
    // its first holder IED1.
    QTest::newRow("SubNetwork rules")
        << "communication.scd" << false
        << QStringList{
               "D|[Semantic check]Check SubNetwork name = W1 type = 8-MMS ......",
               "W|[Semantic check]|--Error: ConnectedAP iedName = NOIED is an invalid IED for "
               "reference!.",
               "W|[Semantic check]|--Error: ConnectedAP apName = NOAP in IED1 is an invalid "
               "accessPoint for reference!.",
               "D|[Semantic check]Check SubNetwork name = W2 type =  ......",
               "W|[Semantic check]|--Error: Address IP = 10.0.0.1 repetition! (SubNetwork name = "
               "W1, ConnectedAP iedName = IED1, apName = S1) and (SubNetwork name = W2, "
               "ConnectedAP iedName = IED2 apName = S1) the same.",
               "W|[Semantic check]|--Error: Address MAC-Address = 01-0C-CD-01-00-01 repetition! "
               "(SubNetwork name = W1, ConnectedAP iedName = IED1 apName = S1, GSE cbName = gcb1, "
               "ldInst = LD0) and (SubNetwork name = W2, ConnectedAP iedName = IED2 apName = S1, "
               "GSE cbName = smv1, ldInst = LD1) the same.",
               "W|[Semantic check]|--Error: Address APPID = 0001 repetition! (SubNetwork name = "
               "W1, ConnectedAP iedName = IED1 apName = S1, SMV cbName = gcb1, ldInst = LD0) and "
               "(SubNetwork name = W2, ConnectedAP iedName = IED2 apName = S1, SMV cbName = smv1, "
               "ldInst = LD1) the same.",
               "W|[Semantic check]|--Error: Address IP = 10.0.0.1 repetition! (SubNetwork name = "
               "W1, ConnectedAP iedName = IED1, apName = S1) and (SubNetwork name = W2, "
               "ConnectedAP iedName = IED3 apName = S1) the same.",
               "D|[Semantic check]Check IED name = IED1 desc =  ......",
               "D|[Semantic check]Check IED name = IED2 desc =  ......",
               "D|[Semantic check]Check IED name = IED3 desc =  ......",
           };

    // The only finding of its run: it alone must fail the result.
    QTest::newRow("duplicate MAC alone")
        << "only_mac.scd" << false
        << QStringList{
               "D|[Semantic check]Check SubNetwork name = W1 type = 8-MMS ......",
               "W|[Semantic check]|--Error: Address MAC-Address = 01-0C-CD-01-00-01 repetition! "
               "(SubNetwork name = W1, ConnectedAP iedName = IED1 apName = S1, GSE cbName = gcb1, "
               "ldInst = LD0) and (SubNetwork name = W1, ConnectedAP iedName = IED2 apName = S1, "
               "GSE cbName = gcb2, ldInst = LD0) the same.",
               "D|[Semantic check]Check IED name = IED1 desc =  ......",
               "D|[Semantic check]Check IED name = IED2 desc =  ......",
           };
    // Mirrors the MAC case above for APPID, so that a single APPID finding is also shown to fail
    // the result on its own.
    QTest::newRow("duplicate APPID alone")
        << "only_appid.scd" << false
        << QStringList{
               "D|[Semantic check]Check SubNetwork name = W1 type = 8-MMS ......",
               "W|[Semantic check]|--Error: Address APPID = 0001 repetition! (SubNetwork name = "
               "W1, ConnectedAP iedName = IED1 apName = S1, SMV cbName = gcb1, ldInst = LD0) and "
               "(SubNetwork name = W1, ConnectedAP iedName = IED2 apName = S1, SMV cbName = gcb2, "
               "ldInst = LD0) the same.",
               "D|[Semantic check]Check IED name = IED1 desc =  ......",
               "D|[Semantic check]Check IED name = IED2 desc =  ......",
           };

    // Every finding here is a Warn, yet the result is false. A repeated IED name is reported from
    // both sides, once under each IED's banner.
    QTest::newRow("IED rules")
        << "ied.scd" << false
        << QStringList{
               "D|[Semantic check]Check IED name = P1 desc = first ......",
               "W|[Semantic check]|--Warn : IED name = P1 repetition! (IED name = P1, desc = "
               "first) and (IED name = P1, desc = second) the same.",
               "W|[Semantic check]|--Warn : ConfDataSet max Value less than 10.",
               "W|[Semantic check]|--Warn : ConfReportControl max no exist or non-numeric.",
               "W|[Semantic check]|--Warn : GOOSE max no exist or non-numeric.",
               "W|[Semantic check]|--Warn : RptEnabled max Value less than 10 (AccessPoint name = "
               "S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_T, ReportControl name = "
               "rcb confRev = 1 rptID = r1).",
               "D|[Semantic check]Check IED name = P1 desc = second ......",
               "W|[Semantic check]|--Warn : IED name = P1 repetition! (IED name = P1, desc = "
               "second) and (IED name = P1, desc = first) the same.",
               "D|[Semantic check]Check IED name = Q desc =  ......",
           };

    // Context suffixes shared by the FCDA and ExtRef findings below; they name the ancestors of
    // the element found.
    const QString fcdaContext = QStringLiteral(
        " (AccessPoint name = S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_1, "
        "DataSet name = dsA).");
    const QString extRefContext = QStringLiteral(
        " (AccessPoint name = S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_1).");
    // This line is expected twice in a row in the list below.
    const QString repeatedFcda = QStringLiteral(
        "W|[Semantic check]|--Warn : FCDA LD0/LLN0/ST/Mod/stVal repetition! (AccessPoint name = "
        "S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_1 inst = , DataSet = dsA).");
    const QString error = QStringLiteral("W|[Semantic check]|--Error: ");
    // The expected lines follow the order the check walks the document in, so any change in
    // traversal order fails this row.
    QTest::newRow("logical-device rules")
        << "logicaldevices.scd" << false
        << QStringList{
               "D|[Semantic check]Check IED name = IED1 desc =  ......",
               repeatedFcda,
               repeatedFcda,
               error + "FCDA's ldInst = LDX invalid reference!" + fcdaContext,
               // resolved within the FCDA's own IED: LD1 exists in IED2 only
               error + "FCDA's ldInst = LD1 invalid reference!" + fcdaContext,
               error + "FCDA's lnClass = XCBR,lnInst = 9,prefix =  invalid reference!"
                   + fcdaContext,
               error + "FCDA's doName = NoDo invalid reference!" + fcdaContext,
               error + "FCDA's doName = Pos..x's SDO =  invalid reference!" + fcdaContext,
               error + "FCDA's daName = stVal invalid reference!" + fcdaContext,
               error + "FCDA's daName = q.validity's DA name = q fc = ST type = ENC_Mod invalid "
                       "reference!"
                   + fcdaContext,
               error + "FCDA's daName = pulseConfig.nope's BDA = nope invalid reference!"
                   + fcdaContext,
               error + "FCDA's daName = pulseConfig.onDur.x's BDA = x invalid reference!"
                   + fcdaContext,
               error + "FCDA's daName = stVal invalid reference!" + fcdaContext,
               error + "DOI (AccessPoint name = S1, LDevice inst = LD0, LN lnClass = LLN0 lnType "
                       "= LLN0_1 inst = ) DOI name = Nope invalid reference..",
               error + "ExtRef's iedName = NOIED invalid reference!" + extRefContext,
               error + "ExtRef's ldInst = LDX invalid reference!" + extRefContext,
               error + "ExtRef's lnClass = GGIO,lnInst = 7,prefix = P invalid reference!"
                   + extRefContext,
               error + "ExtRef's doName = Nope invalid reference!" + extRefContext,
               error + "ExtRef's daName = q.x's DA name = q fc =  type = SPS_1 invalid reference!"
                   + extRefContext,
               "W|[Semantic check]|--Warn : DataSet name = dsA repetition! (AccessPoint name = "
               "S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_1, desc = first) and  "
               "(AccessPoint name = S1, LDevice inst = LD0, LN lnClass = XCBR lnType = XCBR_1 "
               "inst = 1, desc = third) the same.",
               error + "DAI (AccessPoint name = S1, LDevice inst = LD0, LN lnClass = XCBR lnType "
                       "= XCBR_1 inst = 1, DOI name = Pos SDI name = pulseConfig ) DAI name = x "
                       "invalid reference.",
               error + "LN lnClass = XCBR,lnType = LLN0_1 inst = 2 is an invalid LN for "
                       "reference! (AccessPoint name = S1, LDevice inst = LD0)",
               // dsC below the reported LN was never entered; the fourth dsA is set
               // against the first again
               "W|[Semantic check]|--Warn : DataSet name = dsA repetition! (AccessPoint name = "
               "S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = LLN0_1, desc = first) and  "
               "(AccessPoint name = S1, LDevice inst = LD0, LN lnClass = GGIO lnType = GGIO_1 "
               "inst = 1, desc = fourth) the same.",
               "D|[Semantic check]Check IED name = IED2 desc =  ......",
           };

    // Root IED, LDevice directly below it, SDI without DOI: the values of
    // ancestors that do not exist are empty.
    QTest::newRow("ancestors missing")
        << "misplaced.xml" << false
        << QStringList{
               "D|[Semantic check]Check IED name = X desc =  ......",
               "W|[Semantic check]|--Warn : RptEnabled max Value less than 10 (AccessPoint name = "
               ", LDevice inst = , LN lnClass =  lnType = , ReportControl name = X confRev =  "
               "rptID = ).",
               error + "DOI (AccessPoint name = , LDevice inst = , LN lnClass =  lnType =  inst = "
                       "LD9) DOI name = Mod invalid reference..",
               error + "SDI (AccessPoint name = , LDevice inst = , LN lnClass =  lnType =  inst = "
                       ", ) SDI name = s invalid reference.",
           };
}

// Lines are compared one by one before the sizes so that a mismatch reports the first differing
// line instead of two whole lists. semanticOk is then checked to hold the same value that was
// returned.
void tst_XmlCheck::semanticFindings()
{
    QFETCH(QString, file);
    QFETCH(bool, result);
    QFETCH(QStringList, lines);

    auto doc = open(fixture(file));
    QVERIFY(!doc->roots.isEmpty());
    MessageCapture capture;
    QCOMPARE(XmlCheck::instance()->semanticValidate(doc->roots, nullptr), result);
    const QStringList actual = reportLines(capture);
    for (int i = 0; i < qMin(actual.size(), lines.size()); ++i)
        QCOMPARE(actual.at(i), lines.at(i));
    QCOMPARE(actual.size(), lines.size());
    QCOMPARE(XmlCheck::instance()->semanticOk, result);
}

// Hand-built tree with no SCL root. Two P elements of type IP with the same text yield one
// finding, and every missing ancestor value prints as empty.
void tst_XmlCheck::missingAncestorsInCommunication()
{
    // A SubNetwork as the only root: the P elements lack Address and ConnectedAP.
    Document doc;
    auto *subNetwork = new XmlObject;
    subNetwork->name = "SubNetwork";
    doc.roots << subNetwork;
    for (int i = 0; i < 2; ++i) {
        auto *p = append(subNetwork, new XmlObject);
        p->name = "P";
        p->attributes["type"] = "IP";
        p->text = "1.1.1.1";
    }
    MessageCapture capture;
    QVERIFY(!XmlCheck::instance()->semanticValidate(doc.roots, nullptr));
    QCOMPARE(reportLines(capture),
             QStringList({"D|[Semantic check]Check SubNetwork name =  type =  ......",
                          "W|[Semantic check]|--Error: Address IP = 1.1.1.1 repetition! "
                          "(SubNetwork name = , ConnectedAP iedName = , apName = ) and "
                          "(SubNetwork name = , ConnectedAP iedName =  apName = ) the same."}));
}

// With name "%2" and desc "%1 #n" the expected output keeps both markers as written, so a later
// substitution would change the text. Each IED reports the other as its repeat.
void tst_XmlCheck::placeholdersInValuesStay()
{
    // Values are filled in one pass: a name holding "%2" is not filled again.
    Document doc;
    doc.roots << new XmlObject;
    doc.root()->name = "SCL";
    for (int i = 0; i < 2; ++i) {
        auto *ied = append(doc.root(), new XmlObject);
        ied->name = "IED";
        ied->attributes["name"] = "%2";
        ied->attributes["desc"] = "%1 #" + QString::number(i);
    }
    MessageCapture capture;
    QVERIFY(!XmlCheck::instance()->semanticValidate(doc.roots, nullptr));
    // texts(QtWarningMsg) returns only warning texts, without the "D|"/"W|" prefix reportLines
    // adds.
    QCOMPARE(capture.texts(QtWarningMsg),
             QStringList({"[Semantic check]|--Warn : IED name = %2 repetition! (IED name = %2, "
                          "desc = %1 #0) and (IED name = %2, desc = %1 #1) the same.",
                          "[Semantic check]|--Warn : IED name = %2 repetition! (IED name = %2, "
                          "desc = %1 #1) and (IED name = %2, desc = %1 #0) the same."}));
}

// A copy of the Mod FCDA is appended to the same DataSet. The repetition is reported as a Warn,
// yet the result stays true, unlike the IED rules row where warnings fail the run.
void tst_XmlCheck::fcdaRepetitionKeepsResult()
{
    auto doc = open(fixture("clean.scd"));
    XmlObject *fcda = find(doc->root(), "FCDA", "doName", "Mod");
    QVERIFY(fcda);
    append(fcda->parent, new XmlObject(*fcda));

    MessageCapture capture;
    QVERIFY(XmlCheck::instance()->semanticValidate(doc->roots, nullptr));
    // filter("|--") drops the banners and keeps only findings.
    const QStringList findings = reportLines(capture).filter("|--");
    QCOMPARE(findings,
             QStringList{"W|[Semantic check]|--Warn : FCDA LD0/LLN0/ST/Mod/stVal repetition! "
                         "(AccessPoint name = S1, LDevice inst = LD0, LN lnClass = LLN0 lnType = "
                         "LLN0_1 inst = , DataSet = dsA)."});
}

// Two runs over one document must report the same lines, so nothing from the first run may carry
// into the second.
void tst_XmlCheck::repeatedRunReportsTheSame()
{
    auto doc = open(fixture("logicaldevices.scd"));
    QStringList first, second;
    {
        MessageCapture capture;
        QVERIFY(!XmlCheck::instance()->semanticValidate(doc->roots, nullptr));
        first = reportLines(capture);
    }
    {
        MessageCapture capture;
        QVERIFY(!XmlCheck::instance()->semanticValidate(doc->roots, nullptr));
        second = reportLines(capture);
    }
    // Requiring more than ten lines keeps the comparison from passing on an empty or near-empty
    // report.
    QVERIFY(first.size() > 10);
    QCOMPARE(second, first);
}

// An empty root list passes, reports nothing and counts no element. An SCL root alone also passes;
// the template check then emits only its four banners.
void tst_XmlCheck::emptyDocument()
{
    XmlCheck *check = XmlCheck::instance();
    QList<XmlObject *> none;
    MessageCapture capture;
    QVERIFY(check->semanticValidate(none, nullptr));
    QVERIFY(reportLines(capture).isEmpty());
    QCOMPARE(check->progressCount, 0);

    // An SCL root without Communication, IEDs or DataTypeTemplates.
    Document doc;
    doc.roots << new XmlObject;
    doc.root()->name = "SCL";
    QVERIFY(check->semanticValidate(doc.roots, nullptr));
    QVERIFY(reportLines(capture).isEmpty());
    QVERIFY(check->checkTemplate(doc.roots));
    QCOMPARE(reportLines(capture), allUsedTemplateReport());
}

// Auto reset and auto close are turned off so that the dialog keeps its value once it reaches the
// maximum. The run must count every element XmlReader::count sees and move the dialog to exactly
// that count.
void tst_XmlCheck::progressCountsEveryElement()
{
    auto doc = open(fixture("logicaldevices.scd"));
    const int count = XmlReader::count(doc->roots);
    QProgressDialog progress;
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setRange(0, count);
    MessageCapture capture;
    XmlCheck::instance()->semanticValidate(doc->roots, &progress);
    QCOMPARE(XmlCheck::instance()->progressCount, count);
    QCOMPARE(progress.value(), count);
}

void tst_XmlCheck::markersGoThroughTranslation()
{
    auto doc = open(fixture("logicaldevices.scd"));
    MarkerTranslator translator;
    // The translator is installed only for the run. Every warning must then start with one of the
    // two translated markers, so each finding goes through translation.
    QCoreApplication::installTranslator(&translator);
    MessageCapture capture;
    XmlCheck::instance()->semanticValidate(doc->roots, nullptr);
    QCoreApplication::removeTranslator(&translator);

    const QStringList findings = capture.texts(QtWarningMsg);
    QVERIFY(!findings.isEmpty());
    for (const QString &line : findings) {
        QVERIFY2(line.startsWith(QStringLiteral("[Semantic check]|--错误: "))
                     || line.startsWith(QStringLiteral("[Semantic check]|--告警 : ")),
                 qPrintable(line));
    }
}

void tst_XmlCheck::semanticSeesEditsSinceOpen()
{
    // Edits after opening do not reach the template index; the run must see them.
    auto doc = open(fixture("clean.scd"));
    // GGIO_1 is unlinked and freed when the test ends, and the Mod DO is taken out of LLN0_1. The
    // index filled on opening still held both, so the findings below can only come from the
    // document as it is now.
    XmlObject *ggio = find(doc->root(), "LNodeType", "id", "GGIO_1");
    XmlObject *lln0 = find(doc->root(), "LNodeType", "id", "LLN0_1");
    QVERIFY(ggio && lln0);
    unlink(ggio);
    std::unique_ptr<XmlObject> deleted(ggio);
    XmlObject *beh = lln0->findChildByAttribute("DO", "name", "Mod");
    unlink(beh);
    std::unique_ptr<XmlObject> deletedDo(beh);

    MessageCapture capture;
    QVERIFY(!XmlCheck::instance()->semanticValidate(doc->roots, nullptr));
    const QStringList lines = reportLines(capture);
    QVERIFY2(lines.contains("W|[Semantic check]|--Error: LN lnClass = GGIO,lnType = GGIO_1 inst = "
                            "1 is an invalid LN for reference! (AccessPoint name = S1, LDevice "
                            "inst = LD1)"),
             qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains("W|[Semantic check]|--Error: DOI (AccessPoint name = S1, LDevice inst "
                            "= LD0, LN lnClass = LLN0 lnType = LLN0_1 inst = ) DOI name = Mod "
                            "invalid reference.."),
             qPrintable(lines.join('\n')));
    // After the run the schema index no longer holds the unlinked GGIO_1 pointer.
    QVERIFY(XmlSchema::instance()->lnodeTypes().indexOf(ggio) < 0);
}

// Each kind in templates.scd has definitions nothing uses, and all of them must be removed in the
// order expected here. The check returns false and clears templateOk when it removes anything.
void tst_XmlCheck::templateCheckRemovesExactlyUnused()
{
    QTemporaryDir dir;
    auto doc = open(fixture("templates.scd"));
    const QStringList brokenBefore = unresolvedReferences(doc->roots);
    // The pointer is kept so the test can show afterwards that the definition was detached but is
    // still readable.
    XmlObject *orphan = find(doc->root(), "DAType", "id", "Orphan");

    MessageCapture capture;
    QVERIFY(!XmlCheck::instance()->checkTemplate(doc->roots));
    // Each removal gives a warning and a debug record. removed("DOType", "CycA") yields "...DOType
    // id = CycA unused, this DOType will be deleted." and "D|Modify record: DOType = CycA deleted
    // successfully.".
    const auto removed = [](const QString &kind, const QString &id) {
        return QStringList{QStringLiteral("W|[DataTypeTemplates check]%1 id = %2 unused, this %1 "
                                          "will be deleted.")
                               .arg(kind, id),
                           QStringLiteral("D|Modify record: %1 = %2 deleted successfully.")
                               .arg(kind, id)};
    };
    QStringList expected{kTemplateBanners[0]};
    expected << removed("LNodeType", "LLN0_A") << removed("LNodeType", "XCBR_1")
             << kTemplateBanners[1] << removed("DOType", "DPC_Only") << removed("DOType", "CycA")
             << removed("DOType", "CycB") << removed("DOType", "SelfRef") << kTemplateBanners[2]
             << removed("DAType", "CfgOnly") << removed("DAType", "Orphan") << kTemplateBanners[3]
             << removed("EnumType", "CtlOnly") << removed("EnumType", "NoBType");
    QCOMPARE(reportLines(capture), expected);
    QVERIFY(!XmlCheck::instance()->templateOk);

    // Gone from the document and the index alike; detached, not freed.
    XmlObject *templates = doc->root()->findChild("DataTypeTemplates");
    QStringList left;
    for (const XmlObject *definition : qAsConst(templates->children))
        left << definition->attribute("id");
    QCOMPARE(left, QStringList({"LLN0_1", "ENC_Mod", "SubDO", "SubSubDO", "Outer", "Middle",
                                "Inner", "ModKind", "InnerEnum"}));
    XmlSchema *schema = XmlSchema::instance();
    QCOMPARE(ids(schema->lnodeTypes()), QStringList{"LLN0_1"});
    QCOMPARE(ids(schema->doTypes()), QStringList({"ENC_Mod", "SubDO", "SubSubDO"}));
    QCOMPARE(ids(schema->daTypes()), QStringList({"Outer", "Middle", "Inner"}));
    QCOMPARE(ids(schema->enumTypes()), QStringList({"ModKind", "InnerEnum"}));
    QVERIFY(!schema->daTypeHash().contains("Orphan"));
    QCOMPARE(orphan->parent, nullptr);
    QCOMPARE(orphan->attribute("id"), QString("Orphan"));

    // Removal must not add or resolve any dangling reference; brokenBefore may hold references the
    // fixture already left unresolved.
    QCOMPARE(unresolvedReferences(doc->roots), brokenBefore);

    // The written file resolves what it resolved before and holds nothing unused.
    const QString path = dir.filePath("out.scd");
    // The saved file is loaded with XmlReader::load directly, not through open(). It must resolve
    // the same references, and a second check must find nothing more to remove.
    QVERIFY(!savedText(doc->roots, path).isEmpty());
    Document reread;
    reread.roots = XmlReader::load(path, nullptr);
    QCOMPARE(unresolvedReferences(reread.roots), brokenBefore);
    capture.clear();
    QVERIFY(XmlCheck::instance()->checkTemplate(reread.roots));
    QCOMPARE(reportLines(capture), allUsedTemplateReport());
}

// When every definition is used, the check returns true, emits only the banners and no Modify
// record, and the saved bytes are the same as before the run.
void tst_XmlCheck::templateCheckAllUsed()
{
    QTemporaryDir dir;
    auto doc = open(fixture("clean.scd"));
    const QByteArray before = savedText(doc->roots, dir.filePath("before.scd"));
    MessageCapture capture;
    QVERIFY(XmlCheck::instance()->checkTemplate(doc->roots));
    QCOMPARE(reportLines(capture), allUsedTemplateReport());
    QVERIFY(!capture.contains("Modify record"));
    QCOMPARE(savedText(doc->roots, dir.filePath("after.scd")), before);
}

void tst_XmlCheck::templateCheckSeesEditsSinceOpen()
{
    // After opening, the user adds GGIO_2 (using the existing SPS_1) and an
    // imported IED3 whose GGIO names it; IED2's GGIO moves to GGIO_2 as well.
    // GGIO_1 is then unused; SPS_1 is used through GGIO_2 only and must stay.
    auto doc = open(fixture("clean.scd"));
    XmlObject *ggio1 = find(doc->root(), "LNodeType", "id", "GGIO_1");
    auto *ggio2 = new XmlObject(*ggio1);
    ggio2->attributes["id"] = "GGIO_2";
    append(ggio1->parent, ggio2);
    XmlObject *ied2 = find(doc->root(), "IED", "name", "IED2");
    auto *ied3 = new XmlObject(*ied2);
    ied3->attributes["name"] = "IED3";
    // Inserted by hand right after IED2 instead of through append(), which would put IED3 at the
    // end of the root's children.
    doc->root()->children.insert(doc->root()->children.indexOf(ied2) + 1, ied3);
    ied3->parent = doc->root();
    find(ied2, "LN", "lnClass", "GGIO")->attributes["lnType"] = "GGIO_2";
    find(ied3, "LN", "lnClass", "GGIO")->attributes["lnType"] = "GGIO_2";

    MessageCapture capture;
    QVERIFY(!XmlCheck::instance()->checkTemplate(doc->roots));
    QCOMPARE(reportLines(capture),
             QStringList({kTemplateBanners[0],
                          "W|[DataTypeTemplates check]LNodeType id = GGIO_1 unused, this "
                          "LNodeType will be deleted.",
                          "D|Modify record: LNodeType = GGIO_1 deleted successfully.",
                          kTemplateBanners[1], kTemplateBanners[2], kTemplateBanners[3]}));
    QVERIFY(find(doc->root(), "DOType", "id", "SPS_1"));
    QVERIFY(find(doc->root(), "LNodeType", "id", "GGIO_2"));
    // The check's logical-node index holds the added type under the key lnType/lnClass, here
    // "GGIO_2/GGIO".
    QVERIFY(XmlCheck::instance()->logicalNodeIndex.contains("GGIO_2/GGIO"));
    QVERIFY(unresolvedReferences(doc->roots).isEmpty());
}

// Both objects live on the stack and are never freed by the call. Removal fails for an element its
// parent does not hold and for one with no parent, and each failure logs "<name> = <id> delete
// failed." at debug level.
void tst_XmlCheck::removeFromDocumentFailure()
{
    XmlCheck *check = XmlCheck::instance();
    XmlObject parent;
    parent.name = "DataTypeTemplates";
    XmlObject stray; // claims a parent that does not hold it
    stray.name = "DOType";
    stray.attributes["id"] = "D1";
    stray.parent = &parent;
    XmlObject orphan;
    orphan.name = "LNodeType";
    orphan.attributes["id"] = "L1";

    MessageCapture capture;
    QVERIFY(!check->removeFromDocument(&stray));
    QVERIFY(!check->removeFromDocument(&orphan));
    QCOMPARE(reportLines(capture),
             QStringList({"D|DOType = D1 delete failed.", "D|LNodeType = L1 delete failed."}));
}

// With no sample files, one row with an empty path is added so the test is reported as skipped
// instead of having no rows.
void tst_XmlCheck::samples_data()
{
    QTest::addColumn<QString>("path");
    const QStringList files = TestSupport::sampleFiles();
    if (files.isEmpty())
        QTest::newRow("no samples") << QString();
    for (const QString &path : files)
        QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
}

// For each sample, the semantic check must leave the saved text unchanged and count every element.
// The template check must not change which references are unresolved, and after saving and
// rereading the result a second template check must pass.
void tst_XmlCheck::samples()
{
    QFETCH(QString, path);
    if (path.isEmpty())
        QSKIP("public samples absent (VARNEL_SAMPLES_DIR)");
    QTemporaryDir dir;
    auto doc = open(path);
    QVERIFY2(!doc->roots.isEmpty(), qPrintable(path));

    const QByteArray before = savedText(doc->roots, dir.filePath("before.scd"));
    {
        MessageCapture capture;
        XmlCheck::instance()->semanticValidate(doc->roots, nullptr);
        QCOMPARE(XmlCheck::instance()->progressCount, XmlReader::count(doc->roots));
    }
    QCOMPARE(savedText(doc->roots, dir.filePath("after.scd")), before);

    const QStringList brokenBefore = unresolvedReferences(doc->roots);
    {
        MessageCapture capture;
        XmlCheck::instance()->checkTemplate(doc->roots);
    }
    QCOMPARE(unresolvedReferences(doc->roots), brokenBefore);
    Document reread;
    {
        MessageCapture quiet;
        QVERIFY(!savedText(doc->roots, dir.filePath("checked.scd")).isEmpty());
        reread.roots = XmlReader::load(dir.filePath("checked.scd"), nullptr);
        QVERIFY(XmlCheck::instance()->checkTemplate(reread.roots));
    }
    QCOMPARE(unresolvedReferences(reread.roots), brokenBefore);
}

// QTEST_MAIN creates the application object and runs each private slot in turn; QProgressDialog
// needs a QApplication, which QTEST_MAIN uses when QtWidgets is linked.
QTEST_MAIN(tst_XmlCheck)
#include "tst_xmlcheck.moc"
