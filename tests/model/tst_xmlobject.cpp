/*
 * Checks how XmlObject builds display labels, how the free escapeXml function escapes text, how
 * attributes are read, how child and descendant searches behave, and what the copy constructor
 * keeps. Each test builds small trees with the node fixture helper. Only the root is held by
 * unique_ptr; the other nodes are reached through it. Data-driven cases pair a tag and its
 * attributes with the expected label, or an input with its escaped form. The lookup tests pin down
 * search order, which nodes count as candidates, and how a missing attribute compares.
 */
#include <model/xmlobject.h>

#include "../support/xmlfixtures.h"

#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::node;

class tst_XmlObject : public QObject
{
    Q_OBJECT

private slots:
    void label_data();
    void label();
    void labelOfText();
    void labelPlaceholdersFilledOnce();
    void escapeXml_data();
    void escapeXml();
    void attributeNeverInserts();
    void lookups();
    void findByAttributesUnequalLists();
    void findByLnName();
    void deepCopy();
};

// Each row gives a tag, its attributes and the expected label. An absent attribute that the label
// needs shows as Undefined. For example, FCDA with ldInst LD0, lnClass GGIO and doName Ind1 gives
// LD0$UndefinedGGIO$Ind1$Undefined, with Undefined standing for the missing prefix and daName.
void tst_XmlObject::label_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attrs>("attributes");
    QTest::addColumn<QString>("label");

    // A missing desc shows as Undefined after the name.
    QTest::newRow("IED without desc") << "IED" << Attrs{{"name", "IED1"}} << "IED1 - Undefined";
    QTest::newRow("IED with desc") << "IED" << Attrs{{"name", "IED1"}, {"desc", "Bay 1 protection"}}
                                   << "IED1 - Bay 1 protection";
    QTest::newRow("FCDA partial")
        << "FCDA" << Attrs{{"ldInst", "LD0"}, {"lnClass", "GGIO"}, {"doName", "Ind1"}}
        << "LD0$UndefinedGGIO$Ind1$Undefined";
    QTest::newRow("DA") << "DA" << Attrs{{"name", "stVal"}, {"fc", "ST"}, {"bType", "BOOLEAN"}}
                        << "stVal(ST) - BOOLEAN";
    // P shows its type attribute. The next two rows separate an absent type, which falls back to
    // the tag, from an empty one, which is used as it stands and gives an empty label.
    QTest::newRow("P with type") << "P" << Attrs{{"type", "IP"}} << "IP";
    QTest::newRow("P without type") << "P" << Attrs{} << "P";
    QTest::newRow("P with empty type") << "P" << Attrs{{"type", ""}} << "";
    // DataSet labels pair the tag with desc. The name attribute is not shown.
    QTest::newRow("DataSet by desc, not name") << "DataSet" << Attrs{{"name", "ds1"}}
                                               << "DataSet - Undefined";
    QTest::newRow("DataSet desc") << "DataSet" << Attrs{{"name", "ds1"}, {"desc", "Meas"}}
                                  << "DataSet - Meas";
    // Tags without a label rule show only the tag name, whatever attributes they carry.
    QTest::newRow("no row: Header") << "Header" << Attrs{{"id", "x"}} << "Header";
    QTest::newRow("no row: Val") << "Val" << Attrs{} << "Val";
    QTest::newRow("LN0") << "LN0" << Attrs{{"lnClass", "LLN0"}} << "LLN0";
    QTest::newRow("AccessPoint") << "AccessPoint" << Attrs{{"name", "S1"}} << "AccessPoint - S1";
    QTest::newRow("DAI named Val") << "DAI" << Attrs{{"name", "Val"}} << "Val";
}

// Builds one node per row and compares its label. The unique_ptr frees the node after the check.
void tst_XmlObject::label()
{
    QFETCH(QString, tag);
    QFETCH(Attrs, attributes);
    QFETCH(QString, label);
    std::unique_ptr<XmlObject> n(node(tag, attributes));
    QCOMPARE(n->label(), label);
}

void tst_XmlObject::labelOfText()
{
    // The ord attribute is present but ignored; the text wins and keeps its surrounding blanks
    // untrimmed.
    std::unique_ptr<XmlObject> n(node("EnumVal", {{"ord", "1"}}));
    n->text = QStringLiteral("  on ");
    QCOMPARE(n->label(), QStringLiteral("  on "));
}

void tst_XmlObject::labelPlaceholdersFilledOnce()
{
    // A value holding a placeholder must not be substituted again.
    std::unique_ptr<XmlObject> n(node("IED", {{"name", "A%2"}, {"desc", "B"}}));
    QCOMPARE(n->label(), QStringLiteral("A%2 - B"));
    // Every value here looks like a placeholder for another slot, so any second round of
    // substitution would scramble them. The label must keep each value as given.
    std::unique_ptr<XmlObject> f(node("FCDA", {{"ldInst", "%3%4"}, {"prefix", "p"}, {"lnClass", "c"},
                                               {"doName", "d"}, {"daName", "%1"}}));
    QCOMPARE(f->label(), QStringLiteral("%3%4$pc$d$%1"));
}

// The ampersand, less-than, greater-than and double quote are replaced, while the apostrophe and %
// placeholders pass through. Escaping is not idempotent: an existing &amp; is escaped again.
void tst_XmlObject::escapeXml_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("mixed") << "R&D <x>" << "R&amp;D &lt;x&gt;";
    QTest::newRow("already escaped") << "&amp;" << "&amp;amp;";
    QTest::newRow("quote") << "a\"b" << "a&quot;b";
    QTest::newRow("apostrophe kept") << "it's" << "it's";
    QTest::newRow("placeholders kept") << "%1 %2" << "%1 %2";
    QTest::newRow("empty") << "" << "";
}

void tst_XmlObject::escapeXml()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    // The leading :: selects the free function, not the test slot of the same name.
    QCOMPARE(::escapeXml(input), output);
}

void tst_XmlObject::attributeNeverInserts()
{
    std::unique_ptr<XmlObject> n(node("IED", {{"name", "A"}}));
    // attribute() only reads. An absent key yields a null QString and is not added to the map,
    // unlike QMap::operator[], which inserts.
    QVERIFY(n->attribute("desc").isNull());
    QVERIFY(!n->attributes.contains("desc"));
    QCOMPARE(n->attribute("name"), QStringLiteral("A"));
}

void tst_XmlObject::lookups()
{
    // SCL / IED(A) / AccessPoint / LDevice(LD0)
    //     / IED(B, desc="") / LDevice(LD1)
    std::unique_ptr<XmlObject> root(node("SCL"));
    XmlObject *iedA = node("IED", {{"name", "A"}}, root.get());
    XmlObject *ap = node("AccessPoint", {{"name", "S1"}}, iedA);
    XmlObject *ld0 = node("LDevice", {{"inst", "LD0"}}, ap);
    XmlObject *iedB = node("IED", {{"name", "B"}, {"desc", ""}}, root.get());
    XmlObject *ld1 = node("LDevice", {{"inst", "LD1"}}, iedB);

    // findChild looks at direct children only and returns the first match in order. No LDevice is
    // a direct child of the root, so that search finds none.
    QCOMPARE(root->findChild("IED"), iedA);
    QCOMPARE(root->findChild("LDevice"), nullptr);
    QCOMPARE(root->findChildByAttribute("IED", "name", "B"), iedB);
    QCOMPARE(root->findChildByAttribute("IED", "name", "C"), nullptr);
    // A missing attribute compares equal to the empty string.
    QCOMPARE(root->findChildByAttribute("IED", "desc", ""), iedA);
    QCOMPARE(root->findDescendant("LDevice"), ld0); // pre-order: A's subtree first
    QCOMPARE(root->findDescendantByAttribute("LDevice", "inst", "LD1"), ld1);
    // Names and values are paired by position, and every pair must match.
    QCOMPARE(root->findDescendantByAttributes("IED", {"name", "desc"}, {"B", ""}), iedB);
    QCOMPARE(iedA->findDescendant("IED"), nullptr); // the node itself is no candidate
    // Likewise the root itself is never searched, only its descendants.
    QCOMPARE(root->findDescendant("SCL"), nullptr);
}

void tst_XmlObject::findByAttributesUnequalLists()
{
    std::unique_ptr<XmlObject> root(node("SCL"));
    node("IED", {{"name", "A"}}, root.get());
    // A values list longer than the names list matches nothing, even though the one name that is
    // listed does match.
    QCOMPARE(root->findDescendantByAttributes("IED", {"name"}, {"A", "x"}), nullptr);
    QCOMPARE(root->findDescendantByAttributes("IED", {"name"}, {"A"}), root->children.first());
}

void tst_XmlObject::findByLnName()
{
    std::unique_ptr<XmlObject> ld(node("LDevice", {{"inst", "LD0"}}));
    // The tag is part of the search, so this LN with lnClass LLN0 is found only when LN is asked
    // for, and the LN0 only when LN0 is asked for.
    XmlObject *fakeLn = node("LN", {{"lnClass", "LLN0"}}, ld.get());
    XmlObject *ln0 = node("LN0", {{"lnClass", "LLN0"}, {"inst", ""}}, ld.get());
    XmlObject *ptrc = node("LN", {{"lnClass", "PTRC"}, {"inst", "1"}}, ld.get());
    node("LN", {{"prefix", "A"}, {"lnClass", "PTRC"}, {"inst", "1"}}, ld.get());

    QCOMPARE(ld->findDescendantByLnName("LN0", "LLN0"), ln0);
    QCOMPARE(ld->findDescendantByLnName("LN", "LLN0"), fakeLn);
    // The searched name joins prefix, lnClass and inst. PTRC1 matches the LN without a prefix, and
    // the prefixed LN answers only to APTRC1.
    QCOMPARE(ld->findDescendantByLnName("LN", "PTRC1"), ptrc);
    QCOMPARE(ld->findDescendantByLnName("LN", "APTRC1"), ld->children.last());
    // Only LN0 elements are candidates here, and none has lnClass PTRC, so the search finds
    // nothing.
    QCOMPARE(ld->findDescendantByLnName("LN0", "PTRC1"), nullptr);
}

// A copy clones the subtree with new children whose parent is the copy. It leaves parent,
// typeLink, treeItem, index and line empty or zero, detaching the copy from the tree and from the
// source position.
void tst_XmlObject::deepCopy()
{
    std::unique_ptr<XmlObject> tmpl(node("LNodeType", {{"id", "T"}}));
    std::unique_ptr<XmlObject> ld(node("LDevice"));
    XmlObject *ln = node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}}, ld.get());
    XmlObject *doi = node("DOI", {{"name", "Ind1"}}, ln);
    XmlObject *dai = node("DAI", {{"name", "stVal"}}, doi);
    XmlObject *val = node("Val", {{"value", "true"}}, dai);
    val->text = QStringLiteral(" true ");
    // These links are set on the source so that empty values on the copy show they were reset, not
    // merely never set.
    ln->typeLink = tmpl.get();
    ln->line = 42;
    ln->index.insert("x", doi);

    std::unique_ptr<XmlObject> copy(new XmlObject(*ln));
    QCOMPARE(copy->parent, nullptr);
    QCOMPARE(copy->typeLink, nullptr);
    QCOMPARE(copy->treeItem, nullptr);
    QVERIFY(copy->index.isEmpty());
    QCOMPARE(copy->line, 0);
    QCOMPARE(copy->attributes, ln->attributes);
    QCOMPARE(copy->children.size(), 1);
    XmlObject *cdoi = copy->children.first();
    QVERIFY(cdoi != doi);
    QCOMPARE(cdoi->parent, copy.get());
    // Two levels down, the text and the parent links are rebuilt as well.
    XmlObject *cval = cdoi->children.first()->children.first();
    QCOMPARE(cval->text, val->text);
    QCOMPARE(cval->parent, cdoi->children.first());

    // The source is untouched.
    QCOMPARE(ln->parent, ld.get());
    QCOMPARE(ln->typeLink, tmpl.get());
    QCOMPARE(ln->index.size(), 1);
    QCOMPARE(doi->parent, ln);
}

// QTEST_GUILESS_MAIN runs on a QCoreApplication, which is enough because no widgets are built
// here.
QTEST_GUILESS_MAIN(tst_XmlObject)
#include "tst_xmlobject.moc"
