/*
 * Tests the DataReference lookups that resolve an FCDA, an ExtRef or an intAddr string to a DOI or
 * SDI, the dU DAI search, the listing of an IED's logical devices, and the per-load Index cache.
 * Table-driven slots build a small SCL tree with makeDocument, attach a reference node inside it
 * and compare the id attribute of the result. The Walk functions restate each lookup as plain
 * subtree searches; samplesResolveAsWalks runs every reference in the sample files through the
 * walk, through an Index shared for the whole file and through no Index, and requires all three to
 * agree. indexLevels and indexFilledOncePerLoad show which candidate each Index level returns and
 * that it keeps its first answer until clear().
 */
#include <editors/datareference.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>

#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::node;

namespace {

// Two source IEDs beside the IED under test; the tests find nodes by their "id" attribute,
// which the lookups never read.
std::unique_ptr<XmlObject> makeDocument()
{
    // node() with a parent appends the new node to that parent's children, so this unique_ptr
    // frees the whole tree.
    auto scl = std::unique_ptr<XmlObject>(node("SCL"));
    // IED1 must stay the first child of SCL, because ied1() returns children.first().
    XmlObject *ied = node("IED", {{"name", "IED1"}}, scl.get());
    XmlObject *server = node("Server", {}, node("AccessPoint", {{"name", "S1"}}, ied));
    XmlObject *ld0 = node("LDevice", {{"inst", "LD0"}, {"id", "ld0"}}, server);
    // LLN0 carries no inst, which the "LLN0 without inst" row and the intAddr "LD0/LLN0.Mod"
    // depend on.
    XmlObject *lln0 = node("LN0", {{"lnClass", "LLN0"}, {"lnType", "T0"}, {"id", "lln0"}}, ld0);
    node("DOI", {{"name", "Mod"}, {"id", "lln0.Mod"}}, lln0);
    // The FCDA rows are attached under this DataSet, so they sit inside IED1.
    node("DataSet", {{"name", "ds1"}}, lln0);
    XmlObject *ggio = node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "ggio1"}}, ld0);
    XmlObject *ind1 = node("DOI", {{"name", "Ind1"}, {"desc", "Input 1"}, {"id", "Ind1"}}, ggio);
    // The dU DAI under Ind1 is what duDai expects to find.
    node("Val", {}, node("DAI", {{"name", "dU"}, {"id", "Ind1.dU"}}, ind1), "Input one");
    // Only this node has a prefix, Q0, so references to it must carry prefix Q0; an empty prefix
    // finds nothing.
    XmlObject *xcbr = node("LN", {{"prefix", "Q0"}, {"lnClass", "XCBR"}, {"inst", "1"}}, ld0);
    XmlObject *pos = node("DOI", {{"name", "Pos"}, {"id", "Pos"}}, xcbr);
    node("SDI", {{"name", "origin"}, {"id", "Pos.origin"}}, pos);
    XmlObject *a = node("DOI", {{"name", "A"}, {"id", "A"}}, xcbr);
    // DOI A with SDI B holding SDI C: doName "A.B.C" resolves only two levels and gives A.B.
    node("SDI", {{"name", "C"}, {"id", "A.C"}}, node("SDI", {{"name", "B"}, {"id", "A.B"}}, a));
    // PTRC1.Op is the target of most intAddr rows.
    XmlObject *ptrc = node("LN", {{"lnClass", "PTRC"}, {"inst", "1"}, {"id", "ptrc1"}}, ld0);
    node("DOI", {{"name", "Op"}, {"id", "Op"}}, ptrc);
    // A second device whose LN0 also carries lnClass GGIO: LN0 is preferred.
    XmlObject *ld1 = node("LDevice", {{"inst", "LD1"}},
                          node("Server", {}, node("AccessPoint", {{"name", "S2"}}, ied)));
    XmlObject *fake = node("LN0", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "ld1.ln0"}}, ld1);
    node("DOI", {{"name", "Ind1"}, {"id", "ld1.Ind1"}}, fake);
    // This LN has the same keys as the LN0 above but no DOI, so the "LN0 preferred to LN" row
    // would give none if the LN were chosen.
    node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "ld1.ln"}}, ld1);

    // IED2 gets desc "Bay 1"; IED3 gets no desc attribute at all, and its lookups must report an
    // empty description.
    for (const auto &source : {std::pair<QString, QString>{"IED2", "Bay 1"}, {"IED3", QString()}}) {
        Attrs attrs{{"name", source.first}};
        if (!source.second.isNull())
            attrs.insert("desc", source.second);
        // Source IEDs are appended after IED1, so scl->children.at(1) is IED2.
        XmlObject *sourceIed = node("IED", attrs, scl.get());
        XmlObject *ld = node("LDevice", {{"inst", "LD0"}},
                             node("Server", {}, node("AccessPoint", {{"name", "S1"}}, sourceIed)));
        XmlObject *ln = node("LN", {{"lnClass", "XCBR"}, {"inst", "1"}}, ld);
        node("DOI", {{"name", "Pos"}, {"desc", "Breaker position"}, {"id", source.first + ".Pos"}},
             ln);
    }
    return scl;
}

// The lookups as whole-subtree pre-order walks: the first match anywhere below the
// root, the IED or the logical device. The index must give the same on real files.
namespace Walk {

// Finds the first LDevice with the reference's ldInst anywhere below the IED, then prefers an LN0
// anywhere below it that matches all three keys over any LN.
const XmlObject *logicalNode(const XmlObject *ied, const XmlObject *reference)
{
    const XmlObject *ld = ied->findDescendantByAttribute("LDevice", "inst", reference->attribute("ldInst"));
    if (!ld)
        return nullptr;
    // Keys pair by position with values: the node's inst is compared with the reference's lnInst.
    const QStringList keys{"lnClass", "inst", "prefix"};
    const QStringList values{reference->attribute("lnClass"), reference->attribute("lnInst"),
                             reference->attribute("prefix")};
    if (XmlObject *ln0 = ld->findDescendantByAttributes("LN0", keys, values))
        return ln0;
    return ld->findDescendantByAttributes("LN", keys, values);
}

// Splits doName on '.', finds the DOI named by the first part and, if there is a second part, the
// SDI below it; parts after the second are ignored, e.g. "A.B.C" gives SDI B.
XmlObject *referenced(XmlObject *fcda)
{
    const XmlObject *ied = DataReference::selfOrAncestor(fcda, "IED");
    const XmlObject *ln = ied ? logicalNode(ied, fcda) : nullptr;
    if (!ln)
        return nullptr;
    // An empty doName splits to one empty part, which names no DOI.
    const QStringList parts = fcda->attribute("doName").split('.');
    XmlObject *doi = ln->findDescendantByAttribute("DOI", "name", parts.first());
    if (!doi || parts.size() < 2)
        return doi;
    return doi->findDescendantByAttribute("SDI", "name", parts.at(1));
}

// Whatever the tag.
const XmlObject *anyByLnName(const XmlObject *node, const QString &lnName)
{
    for (const XmlObject *child : node->children) {
        if (child->attribute("prefix") + child->attribute("lnClass") + child->attribute("inst") == lnName)
            return child;
        if (const XmlObject *found = anyByLnName(child, lnName))
            return found;
    }
    return nullptr;
}

// "LD0/PTRC1.Op.general" splits into device "LD0" and "PTRC1.Op.general", whose pieces give node
// PTRC1 and DOI Op; text after a second '/' and pieces after the second are ignored.
XmlObject *internal(XmlObject *start, const QString &intAddr)
{
    const QStringList parts = intAddr.split('/');
    // "1" has one part, and "LD0/" gives an empty second part whose single piece fails the next
    // check.
    if (intAddr.isEmpty() || parts.size() < 2)
        return nullptr;
    const QStringList pieces = parts.at(1).split('.');
    if (pieces.size() < 2)
        return nullptr;
    const XmlObject *ied = DataReference::selfOrAncestor(start, "IED");
    const XmlObject *ld = ied ? ied->findDescendantByAttribute("LDevice", "inst", parts.first()) : nullptr;
    const XmlObject *ln = ld ? anyByLnName(ld, pieces.first()) : nullptr;
    return ln ? ln->findDescendantByAttribute("DOI", "name", pieces.at(1)) : nullptr;
}

// The IED is searched by name anywhere below the SCL root; its desc is written as soon as it is
// found, so a later failure still reports it, and an unknown IED leaves iedDesc untouched.
XmlObject *external(XmlObject *extRef, QString *iedDesc)
{
    const XmlObject *root = DataReference::selfOrAncestor(extRef, "SCL");
    const XmlObject *ied = root ? root->findDescendantByAttribute("IED", "name", extRef->attribute("iedName"))
                                : nullptr;
    if (!ied)
        return nullptr;
    *iedDesc = ied->attribute("desc");
    const XmlObject *ln = logicalNode(ied, extRef);
    // doName is matched whole, so "Pos.stVal" finds no DOI.
    return ln ? ln->findDescendantByAttribute("DOI", "name", extRef->attribute("doName")) : nullptr;
}

} // namespace Walk

// Pre-order collection of every descendant with the tag, not counting element itself.
void collect(XmlObject *element, const QString &tag, QList<XmlObject *> *found)
{
    for (XmlObject *child : element->children) {
        if (child->name == tag)
            found->append(child);
        collect(child, tag, found);
    }
}

// Results are compared as text holding tag, line and desc, so a different node or a different IED
// description both show as a difference in the failure message.
QString describe(const XmlObject *found, const QString &desc = QString())
{
    return found ? QStringLiteral("%1 line %2 %3").arg(found->name).arg(found->line).arg(desc)
                 : QStringLiteral("none");
}

QString idOf(const XmlObject *found)
{
    return found ? found->attribute("id") : QStringLiteral("none");
}

XmlObject *ied1(const XmlObject *scl)
{
    return scl->children.first();
}

} // namespace

class tst_DataReference : public QObject
{
    Q_OBJECT

private slots:
    void referencedDataObject_data();
    void referencedDataObject();
    void referencedDataObjectOutsideIed();
    void internalDataObject_data();
    void internalDataObject();
    void externalDataObject_data();
    void externalDataObject();
    void indexFilledOncePerLoad();
    void samplesResolveAsWalks();
    void indexLevels();
    void duDai();
    void logicalDevices();
};

void tst_DataReference::referencedDataObject_data()
{
    QTest::addColumn<Attrs>("fcda");
    QTest::addColumn<QString>("found");

    const Attrs ggio{{"ldInst", "LD0"}, {"lnClass", "GGIO"}, {"lnInst", "1"}, {"fc", "ST"}};
    // attrs is taken by value, so the base sets stay unchanged between rows.
    const auto with = [](Attrs attrs, const QString &key, const QString &value) {
        attrs.insert(key, value);
        return attrs;
    };
    const Attrs xcbr{{"ldInst", "LD0"}, {"prefix", "Q0"}, {"lnClass", "XCBR"}, {"lnInst", "1"}};

    QTest::newRow("DOI of an LN") << with(ggio, "doName", "Ind1") << "Ind1";
    QTest::newRow("LLN0 without inst") << Attrs{{"ldInst", "LD0"}, {"lnClass", "LLN0"},
                                                {"doName", "Mod"}}
                                       << "lln0.Mod";
    // Only the location attributes and doName decide the result.
    QTest::newRow("daName and fc play no part")
        << with(with(with(ggio, "doName", "Ind1"), "daName", "nothing"), "fc", "XX") << "Ind1";
    QTest::newRow("LN0 preferred to LN") << Attrs{{"ldInst", "LD1"}, {"lnClass", "GGIO"},
                                                  {"lnInst", "1"}, {"doName", "Ind1"}}
                                         << "ld1.Ind1";
    QTest::newRow("SDI of Pos.origin") << with(xcbr, "doName", "Pos.origin") << "Pos.origin";
    QTest::newRow("A.B.C gives the SDI B") << with(xcbr, "doName", "A.B.C") << "A.B";
    QTest::newRow("missing SDI") << with(xcbr, "doName", "Pos.nothing") << "none";
    QTest::newRow("empty middle part") << with(xcbr, "doName", "A..C") << "none";
    // An empty prefix does not match the node's Q0.
    QTest::newRow("prefix must match") << with(with(xcbr, "prefix", ""), "doName", "Pos") << "none";
    QTest::newRow("no such device") << with(with(ggio, "ldInst", "LDX"), "doName", "Ind1")
                                    << "none";
    QTest::newRow("no such node") << with(with(ggio, "lnInst", "2"), "doName", "Ind1") << "none";
    QTest::newRow("no such DOI") << with(ggio, "doName", "Ind2") << "none";
    QTest::newRow("empty doName") << ggio << "none";
    QTest::newRow("case-sensitive") << with(ggio, "doName", "ind1") << "none";
}

void tst_DataReference::referencedDataObject()
{
    QFETCH(Attrs, fcda);
    QFETCH(QString, found);

    const auto scl = makeDocument();
    XmlObject *ds = ied1(scl.get())->findDescendant("DataSet");
    // The FCDA sits below the DataSet in IED1, where the lookup reaches the IED through the parent
    // chain.
    XmlObject *member = node("FCDA", fcda, ds);
    const Attrs before = member->attributes;
    QCOMPARE(idOf(DataReference::findReferencedDataObject(member)), found);
    // The lookup must not write anything onto the reference.
    QCOMPARE(member->attributes, before); // nothing added to the member
}

void tst_DataReference::referencedDataObjectOutsideIed()
{
    // A DataSet with no IED above it gives the lookup nothing to search.
    const std::unique_ptr<XmlObject> ds(node("DataSet"));
    XmlObject *member = node("FCDA", {{"ldInst", "LD0"}, {"lnClass", "LLN0"}, {"doName", "Mod"}},
                             ds.get());
    QVERIFY(!DataReference::findReferencedDataObject(member));
}

void tst_DataReference::internalDataObject_data()
{
    QTest::addColumn<QString>("intAddr");
    QTest::addColumn<QString>("found");

    QTest::newRow("LD0/PTRC1.Op.general") << "LD0/PTRC1.Op.general" << "Op";
    QTest::newRow("LD0/PTRC1.Op") << "LD0/PTRC1.Op" << "Op";
    QTest::newRow("prefix joined") << "LD0/Q0XCBR1.Pos" << "Pos";
    // LN0 has lnClass LLN0 and no prefix or inst, so its joined name is "LLN0".
    QTest::newRow("LLN0 names the LN0") << "LD0/LLN0.Mod" << "lln0.Mod";
    QTest::newRow("free text 1") << "1" << "none";
    QTest::newRow("no data object: LD0/PTRC1") << "LD0/PTRC1" << "none";
    QTest::newRow("empty") << "" << "none";
    QTest::newRow("trailing slash") << "LD0/" << "none";
    QTest::newRow("unknown device") << "LDX/PTRC1.Op" << "none";
    QTest::newRow("unknown node") << "LD0/PTRC2.Op" << "none";
    QTest::newRow("unknown data object") << "LD0/PTRC1.Str" << "none";
    QTest::newRow("later parts ignored") << "LD0/PTRC1.Op/x/y" << "Op";
}

void tst_DataReference::internalDataObject()
{
    QFETCH(QString, intAddr);
    QFETCH(QString, found);

    const auto scl = makeDocument();
    XmlObject *ln0 = ied1(scl.get())->findDescendant("LN0");
    // The ExtRef sits under Inputs of IED1's LN0; the address is passed separately from its
    // attribute.
    XmlObject *extRef = node("ExtRef", {{"intAddr", intAddr}}, node("Inputs", {}, ln0));
    QCOMPARE(idOf(DataReference::findInternalDataObject(extRef, intAddr)), found);
    // The start may be the IED itself.
    QCOMPARE(idOf(DataReference::findInternalDataObject(ied1(scl.get()), intAddr)), found);
}

void tst_DataReference::externalDataObject_data()
{
    QTest::addColumn<Attrs>("extRef");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("iedDesc");

    const Attrs pos{{"iedName", "IED2"}, {"ldInst", "LD0"}, {"lnClass", "XCBR"},
                    {"lnInst", "1"}, {"doName", "Pos"}};
    const auto with = [](Attrs attrs, const QString &key, const QString &value) {
        attrs.insert(key, value);
        return attrs;
    };
    QTest::newRow("IED2 with desc") << pos << "IED2.Pos" << "Bay 1";
    QTest::newRow("IED3 without desc") << with(pos, "iedName", "IED3") << "IED3.Pos" << "";
    QTest::newRow("empty prefix equals absent") << with(pos, "prefix", "") << "IED2.Pos" << "Bay 1";
    QTest::newRow("whole doName with dots") << with(pos, "doName", "Pos.stVal") << "none"
                                            << "Bay 1";
    // "untouched" here checks that an unknown IED leaves the description as it was.
    QTest::newRow("unknown IED") << with(pos, "iedName", "IED9") << "none" << "untouched";
    QTest::newRow("unknown device") << with(pos, "ldInst", "LD9") << "none" << "Bay 1";
    QTest::newRow("unknown node") << with(pos, "lnInst", "2") << "none" << "Bay 1";
    // IED1 itself can be a source; it has no desc, so the description comes back empty.
    QTest::newRow("own IED") << with(with(with(pos, "iedName", "IED1"), "prefix", "Q0"), "doName",
                                     "Pos")
                             << "Pos" << "";
}

void tst_DataReference::externalDataObject()
{
    QFETCH(Attrs, extRef);
    QFETCH(QString, found);
    QFETCH(QString, iedDesc);

    const auto scl = makeDocument();
    XmlObject *ln0 = ied1(scl.get())->findDescendant("LN0");
    XmlObject *ref = node("ExtRef", extRef, node("Inputs", {}, ln0));
    // Preset so a lookup that never finds the IED is seen to leave it alone.
    QString desc = QStringLiteral("untouched");
    QCOMPARE(idOf(DataReference::findExternalDataObject(ref, &desc)), found);
    QCOMPARE(desc, iedDesc);

    DataReference::Index index;
    QString indexedDesc = QStringLiteral("untouched");
    // The same Index is used twice; the second call answers from what the first stored and must
    // agree with the call without an Index.
    QCOMPARE(idOf(DataReference::findExternalDataObject(ref, &indexedDesc, &index)), found);
    QCOMPARE(idOf(DataReference::findExternalDataObject(ref, &indexedDesc, &index)), found);
    QCOMPARE(indexedDesc, iedDesc);
}

void tst_DataReference::indexFilledOncePerLoad()
{
    const auto scl = makeDocument();
    XmlObject *inputs = node("Inputs", {}, ied1(scl.get())->findDescendant("LN0"));
    XmlObject *ref = node("ExtRef", {{"iedName", "IED2"}, {"ldInst", "LD0"}, {"lnClass", "XCBR"},
                                     {"lnInst", "1"}, {"doName", "Pos"}},
                          inputs);
    DataReference::Index index;
    QString desc;
    QVERIFY(DataReference::findExternalDataObject(ref, &desc, &index));
    // A renamed IED is not looked for again within the same load; the next load sees it.
    scl->children.at(1)->attributes["name"] = "renamed";
    // The index still answers from its earlier fill, so the renamed IED is found.
    QVERIFY(DataReference::findExternalDataObject(ref, &desc, &index));
    // Without an Index the search runs afresh and no longer finds IED2.
    QVERIFY(!DataReference::findExternalDataObject(ref, &desc));
    index.clear();
    // After clear() the index is filled again from the current names and finds nothing.
    QVERIFY(!DataReference::findExternalDataObject(ref, &desc, &index));

    // Without an SCL root there is nothing to search.
    const std::unique_ptr<XmlObject> lone(node("Inputs"));
    QVERIFY(!DataReference::findExternalDataObject(node("ExtRef", {{"iedName", "IED2"}}, lone.get()),
                                                   &desc, &index));
}

// Every FCDA and ExtRef of every sample, and an FCDA, ExtRef and intAddr naming
// each DOI of each IED, resolved through one index per document (as a table load)
// and without one: the same node as the walks, or none as with them.
void tst_DataReference::samplesResolveAsWalks()
{
    // Sample files come from an external directory; with none there is nothing to compare.
    const QStringList files = TestSupport::sampleFiles();
    if (files.isEmpty())
        QSKIP("public sample files absent (VARNEL_SAMPLES_DIR)");
    QStringList differences;
    int resolved = 0;
    int compared = 0;
    for (const QString &file : files) {
        TestSupport::Document doc;
        // A null root means the reader refused the file.
        doc.roots = XmlReader::load(file, nullptr);
        if (!doc.root())
            continue; // a sample the reader refuses has nothing to resolve
        XmlObject *root = doc.root();
        const QString name = QFileInfo(file).fileName();
        // One Index serves every lookup in the file, as a table load would share it.
        DataReference::Index index;
        const auto compare = [&](const char *what, const XmlObject *element, const QString &before,
                                 const QString &indexed, const QString &alone) {
            ++compared;
            // The bool adds 0 or 1, counting references the walk could resolve.
            resolved += before != QLatin1String("none");
            if (indexed != before || alone != before)
                differences << QStringLiteral("%1: %2 at line %3: walk %4, index %5, alone %6")
                                   .arg(name, what).arg(element->line).arg(before, indexed, alone);
        };
        const auto compareFcda = [&](XmlObject *fcda) {
            compare("FCDA", fcda, describe(Walk::referenced(fcda)),
                    describe(DataReference::findReferencedDataObject(fcda, &index)),
                    describe(DataReference::findReferencedDataObject(fcda)));
        };
        const auto compareExtRef = [&](XmlObject *extRef) {
            QString desc, indexedDesc, aloneDesc;
            const XmlObject *before = Walk::external(extRef, &desc);
            compare("ExtRef", extRef, describe(before, desc),
                    describe(DataReference::findExternalDataObject(extRef, &indexedDesc, &index), indexedDesc),
                    describe(DataReference::findExternalDataObject(extRef, &aloneDesc), aloneDesc));
        };
        const auto compareIntAddr = [&](XmlObject *start, const QString &intAddr) {
            compare("intAddr", start, describe(Walk::internal(start, intAddr)),
                    describe(DataReference::findInternalDataObject(start, intAddr, &index)),
                    describe(DataReference::findInternalDataObject(start, intAddr)));
        };

        QList<XmlObject *> fcdas, extRefs, dois;
        collect(root, "FCDA", &fcdas);
        collect(root, "ExtRef", &extRefs);
        for (XmlObject *fcda : qAsConst(fcdas))
            compareFcda(fcda);
        for (XmlObject *extRef : qAsConst(extRefs)) {
            compareExtRef(extRef);
            // ExtRefs without intAddr give an empty string, which all three paths must reject.
            compareIntAddr(extRef, extRef->attribute("intAddr"));
        }

        // References made up for each DOI below an IED, held by detached nodes whose
        // parent link alone reaches into the document.
        collect(root, "DOI", &dois);
        for (XmlObject *doi : qAsConst(dois)) {
            // The DOI's parent stands in as its logical node; DOIs outside an LDevice or IED are
            // skipped.
            XmlObject *ln = doi->parent;
            XmlObject *ld = DataReference::selfOrAncestor(ln, "LDevice");
            XmlObject *ied = DataReference::selfOrAncestor(ln, "IED");
            if (!ld || !ied)
                continue;
            const Attrs reference{{"ldInst", ld->attribute("inst")}, {"prefix", ln->attribute("prefix")},
                                  {"lnClass", ln->attribute("lnClass")}, {"lnInst", ln->attribute("inst")},
                                  {"doName", doi->attribute("name")}};
            // The made-up FCDA has no parent; setting parent without adding it to the IED's
            // children lets the lookups reach the document while the document stays unchanged, and
            // the unique_ptr frees it.
            const std::unique_ptr<XmlObject> fcda(node("FCDA", reference));
            fcda->parent = ied;
            compareFcda(fcda.get());
            Attrs external = reference;
            external.insert("iedName", ied->attribute("name"));
            const std::unique_ptr<XmlObject> extRef(node("ExtRef", external));
            extRef->parent = ied;
            compareExtRef(extRef.get());
            // Builds e.g. "LD0/Q0XCBR1.Pos" from device inst, joined node name and DOI name.
            compareIntAddr(ied, ld->attribute("inst") + '/' + ln->attribute("prefix") + ln->attribute("lnClass")
                                    + ln->attribute("inst") + '.' + doi->attribute("name"));
        }
    }
    // Only the first 20 differences are printed to keep the message readable.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 20).join('\n')));
    qInfo("%d references compared, %d resolved", compared, resolved);
    // Guards against samples that resolve nothing and so prove nothing.
    QVERIFY(resolved > 0);
}

// Which of several candidates each level of the index answers with.
void tst_DataReference::indexLevels()
{
    const std::unique_ptr<XmlObject> scl(node("SCL"));
    XmlObject *first = node("IED", {{"name", "A"}, {"id", "first A"}}, scl.get());
    XmlObject *ld = node("LDevice", {{"inst", "LD"}, {"id", "first LD"}},
                         node("Server", {}, node("AccessPoint", {{"name", "S1"}}, first)));
    // An LN with the same keys comes before the LN0 in document order.
    node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "LN before LN0"}}, ld);
    node("LN0", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "LN0"}}, ld);
    node("LN", {{"prefix", "P"}, {"lnClass", "GGIO"}, {"inst", "1"}, {"id", "prefixed"}}, ld);
    node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}, {"id", "second LN"}}, ld);
    // Child 1 of ld is the LN0, after "LN before LN0".
    XmlObject *ln0 = ld->children.at(1);
    // A node nested inside LN0 is not among the device's logical nodes, so inst 7 finds none.
    node("LN", {{"lnClass", "GGIO"}, {"inst", "7"}, {"id", "inside LN0"}}, ln0);
    // A second LDevice with inst "LD" in another access point; the device lookup returns the first
    // one.
    XmlObject *second = node("LDevice", {{"inst", "LD"}, {"id", "second LD"}},
                             node("Server", {}, node("AccessPoint", {{"name", "S2"}}, first)));
    node("LN", {{"lnClass", "GGIO"}, {"inst", "2"}}, second);
    // A second IED named "A" loses to the first, and it has no devices of its own.
    XmlObject *duplicate = node("IED", {{"name", "A"}, {"id", "second A"}}, scl.get());
    // An IED below Private is not a direct child of SCL.
    node("IED", {{"name", "Hidden"}}, node("Private", {}, scl.get()));

    DataReference::Index index;
    QCOMPARE(idOf(index.ied(scl.get(), "A")), QStringLiteral("first A"));
    QCOMPARE(idOf(index.ied(scl.get(), "X")), QStringLiteral("none"));
    // The schema puts every IED right below SCL; one elsewhere is no source.
    QCOMPARE(idOf(index.ied(scl.get(), "Hidden")), QStringLiteral("none"));

    QCOMPARE(idOf(index.logicalDevice(first, "LD")), QStringLiteral("first LD"));
    QCOMPARE(idOf(index.logicalDevice(first, "LX")), QStringLiteral("none"));
    QCOMPARE(idOf(index.logicalDevice(duplicate, "LD")), QStringLiteral("none"));

    // LN0 wins over the earlier LN with the same keys.
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "1", "")), QStringLiteral("LN0"));
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "1", "P")), QStringLiteral("prefixed"));
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "2", "")), QStringLiteral("none"));
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "7", "")), QStringLiteral("none"));
    QCOMPARE(idOf(index.logicalNode(second, "GGIO", "1", "")), QStringLiteral("none"));
    // Renaming the tag after the fill does not change the stored answer.
    ln0->name = "LN";
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "1", "")), QStringLiteral("LN0")); // filled once
    index.clear();
    // After clear() the renamed node counts as an LN, and the first LN in document order wins.
    QCOMPARE(idOf(index.logicalNode(ld, "GGIO", "1", "")), QStringLiteral("LN before LN0"));
    ln0->name = "LN0";

    // By name the first child in document order, LN0 or LN.
    QCOMPARE(idOf(index.logicalNodeByName(ld, "GGIO1")), QStringLiteral("LN before LN0"));
    QCOMPARE(idOf(index.logicalNodeByName(ld, "PGGIO1")), QStringLiteral("prefixed"));
    // The joined name includes inst, so "GGIO" alone names no node.
    QCOMPARE(idOf(index.logicalNodeByName(ld, "GGIO")), QStringLiteral("none"));
    QCOMPARE(idOf(index.logicalNodeByName(ld, "")), QStringLiteral("none"));
}

void tst_DataReference::duDai()
{
    const auto scl = makeDocument();
    XmlObject *ind1 = ied1(scl.get())->findDescendantByAttribute("DOI", "name", "Ind1");
    // The dU DAI is found below Ind1's DOI.
    QCOMPARE(idOf(DataReference::findDuDai(ind1)), QStringLiteral("Ind1.dU"));
    XmlObject *pos = ied1(scl.get())->findDescendantByAttribute("DOI", "name", "Pos");
    QVERIFY(!DataReference::findDuDai(pos));
    // Found at any depth, below an SDI too.
    XmlObject *nested = node("DAI", {{"name", "dU"}, {"id", "deep"}},
                             pos->findChild("SDI"));
    QCOMPARE(DataReference::findDuDai(pos), nested);
}

void tst_DataReference::logicalDevices()
{
    const std::unique_ptr<XmlObject> ied(node("IED", {{"name", "I"}}));
    XmlObject *ap1 = node("AccessPoint", {{"name", "A1"}}, ied.get());
    XmlObject *s1 = node("Server", {}, ap1);
    node("LDevice", {{"id", "a"}}, s1);
    XmlObject *b = node("LDevice", {{"id", "b"}}, s1);
    // An LDevice nested inside another LDevice's LN0 is not listed.
    node("LDevice", {{"id", "inside b"}}, node("LN0", {}, b)); // not looked at
    // An LDevice right under an AccessPoint is listed in order with those under a Server.
    node("LDevice", {{"id", "c"}}, ap1); // right under its access point
    XmlObject *s2 = node("Server", {}, node("AccessPoint", {{"name", "A2"}}, ied.get()));
    // Non-LDevice children of a Server are skipped.
    node("Authentication", {}, s2);
    node("LDevice", {{"id", "d"}}, s2);

    QStringList ids;
    for (const XmlObject *ld : DataReference::logicalDevices(ied.get()))
        ids << ld->attribute("id");
    QCOMPARE(ids, (QStringList{"a", "b", "c", "d"}));
    // The node passed need not be an IED: the LN0 holding one LDevice yields one.
    QVERIFY(DataReference::logicalDevices(b->children.first()).size() == 1);
    const std::unique_ptr<XmlObject> empty(node("IED"));
    // An IED with no children yields an empty list.
    QVERIFY(DataReference::logicalDevices(empty.get()).isEmpty());
}

QTEST_GUILESS_MAIN(tst_DataReference)
#include "tst_datareference.moc"
