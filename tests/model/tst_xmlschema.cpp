/*
 * Tests XmlSchema in three groups: the compiled-in schema set, the XSD reader and the
 * data-type-template index. The compiled-in set is the shared instance, loaded once in
 * initTestCase and then queried for counts, element types, attributes, children, enumerations,
 * patterns and constraints. The reader tests write small fixtures to a temporary directory through
 * parseText and check how unions, anonymous types, nested groups, unexpected model groups, foreign
 * prefixes, broken input and reference cycles are read. The template tests build XmlObject trees
 * in memory, index them with setDataTemplates, and then remove, clear, rebuild and build DOI
 * instances from them. The helpers flatten lists and trees into strings so QCOMPARE can check
 * order, and MessageCapture records log output so tests can assert on warnings.
 */
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xsattrib.h>
#include <model/xsattribgroup.h>
#include <model/xschoice.h>
#include <model/xscomplex.h>
#include <model/xscontent.h>
#include <model/xselement.h>
#include <model/xsextension.h>
#include <model/xsall.h>
#include <model/xskey.h>
#include <model/xskeyref.h>
#include <model/xsrestriction.h>
#include <model/xssequence.h>
#include <model/xssimple.h>
#include <model/xsunique.h>

#include <tests/support/testsupport.h>

#include "../support/xmlfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

using TestSupport::MessageCapture;

namespace {

using TestSupport::node;


// Keeps list order and duplicates, so tests can check the exact merge order of allAttributes,
// including a repeated "i1".
QStringList names(const QList<XsAttrib *> &list)
{
    QStringList out;
    for (const XsAttrib *a : list)
        out << a->name;
    return out;
}

// Only the exact value "required" counts; an empty or any other use value is left out.
QStringList requiredNames(const QList<XsAttrib *> &list)
{
    QStringList out;
    for (const XsAttrib *a : list) {
        if (a->use == QLatin1String("required"))
            out << a->name;
    }
    return out;
}

// Child tags as callers take them (name, else ref), with maxOccurs when set.
QStringList tags(const QList<XsElement *> &list)
{
    QStringList out;
    for (const XsElement *e : list) {
        // A reference declaration has an empty name, so its ref stands in for the tag.
        QString tag = e->name.isEmpty() ? e->ref : e->name;
        // Elements with the default occurrence show the bare tag, so expected lists mix "Text"
        // with "DO:unbounded".
        if (!e->maxOccurs.isEmpty())
            tag += QLatin1Char(':') + e->maxOccurs;
        out << tag;
    }
    return out;
}

// Serialised instance subtree: tag[name](children) with Val's text.
QString dump(const XmlObject *n)
{
    QString s = n->name;
    if (n->attributes.contains(QStringLiteral("name")))
        s += QLatin1Char('[') + n->attribute(QStringLiteral("name")) + QLatin1Char(']');
    if (!n->text.isEmpty())
        s += QLatin1Char('=') + n->text;
    if (!n->children.isEmpty()) {
        QStringList parts;
        for (const XmlObject *c : n->children)
            parts << dump(c);
        s += QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return s;
}

// Keeps only captured texts containing " unhandled" with its leading space, the form in which the
// reader reports model groups it does not take, such as "...:3 choice unhandled".
QStringList unhandledReports(const MessageCapture &capture)
{
    QStringList out;
    for (const QString &t : capture.texts()) {
        if (t.contains(QLatin1String(" unhandled")))
            out << t;
    }
    return out;
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class tst_XmlSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // compiled-in set
    void loadCounts();
    void loadReportsIncompleteSet();
    void loadOrderDecidesSharedNames();
    void constraintFields();
    void elementAttributes_data();
    void elementAttributes();
    void elementChildren_data();
    void elementChildren();
    void elementTypeFallback();
    void enumerations();
    void patterns_data();
    void patterns();
    void uniqueNames();
    void typeList();

    // reader on fixtures
    void unionMembersAndRestrictionFields();
    void anonymousTypeWithoutName();
    void nestedAttributeGroups();
    void unexpectedModelGroups_data();
    void unexpectedModelGroups();
    void foreignPrefixVisitsChildren();
    void brokenInputEndsReading_data();
    void brokenInputEndsReading();
    void missingFile();
    void queryCyclesAreCut();

    // template index
    void lnodeTypeIndex();
    void childIndexes();
    void removeAndClear();
    void unhandledTemplateChild();
    void rebuildTemplateIndex_data();
    void rebuildTemplateIndex();
    void doiObjectPos();
    void doiObjectMissingType();
    void selfContainingTypeTerminates();
    void sampleTemplates();

private:
    // The process-wide instance, which is never deleted here; every compiled-in-set test reads the
    // state left by the single load in initTestCase.
    XmlSchema *m_set = nullptr;
    // Messages logged during that first load; loadCounts expects none.
    QStringList m_loadMessages;
    // Result of the first loadSchemas call, kept so loadCounts can check it after the fact.
    bool m_loadResult = false;
    // Holds the fixture files written by parseText and the absent path used by missingFile.
    QTemporaryDir m_dir;
    // Counter that gives each fixture a fresh name (f1.xsd, f2.xsd, ...), so no test parses a file
    // left by another.
    int m_fileNo = 0;
    bool parseText(XmlSchema &schema, const QByteArray &body, bool wrap = true);
};

// The compiled-in set comes from VARNEL_SCHEMA_DIR at configure time.
#define REQUIRE_SCHEMA_SET()                                                                  \
    do {                                                                              \
        if (m_set->schemaFilesFound() == 0)                                           \
            QSKIP("no schema files compiled in (VARNEL_SCHEMA_DIR holds no .xsd)");   \
    } while (false)

bool tst_XmlSchema::parseText(XmlSchema &schema, const QByteArray &body, bool wrap)
{
    // The counter is incremented before use, so the first fixture is f1.xsd.
    const QString path = m_dir.filePath(QStringLiteral("f%1.xsd").arg(++m_fileNo));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (wrap)
        f.write("<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                + body + "\n</xs:schema>\n");
    else
        f.write(body);
    // Closing flushes the bytes to disk before parse reopens the file by its path.
    f.close();
    return schema.parse(path);
}

// Runs once before any test; the capture is created before the load, so every message the load
// emits is recorded.
void tst_XmlSchema::initTestCase()
{
    QVERIFY(m_dir.isValid());
    MessageCapture capture;
    // All later m_set queries go to this shared object, so its state carries across tests.
    m_set = XmlSchema::instance();
    m_loadResult = m_set->loadSchemas();
    m_loadMessages = capture.texts();
}

// The expected sizes are those of the nine compiled-in files; currentXsdPath ending in
// SCL_Substation.xsd shows that this file was read last.
void tst_XmlSchema::loadCounts()
{
    REQUIRE_SCHEMA_SET();
    QVERIFY(m_loadResult);
    QCOMPARE(m_set->schemaFilesFound(), 9);
    QCOMPARE(m_set->schemaFilesRead(), 9);
    QCOMPARE(m_set->simpleTypes.size(), 60);
    QCOMPARE(m_set->attributeGroups.size(), 11);
    QCOMPARE(m_set->complexTypes.size(), 122);
    QCOMPARE(m_set->elements.size(), 14);
    QCOMPARE(m_set->attributes.size(), 0);
    QCOMPARE(m_set->elementTypes.size(), 93);
    QCOMPARE(m_set->uniques.size(), 39);
    QCOMPARE(m_loadMessages, QStringList());
    QVERIFY(m_set->currentXsdPath.endsWith(QLatin1String("SCL_Substation.xsd")));

    // A second load reads nothing more.
    XsComplex *before = m_set->complexType(QStringLiteral("tDA"));
    // Pointer equality with the record fetched before the call shows that the existing tDA record
    // was neither reread nor replaced.
    QVERIFY(m_set->loadSchemas());
    QCOMPARE(m_set->complexTypes.size(), 122);
    QCOMPARE(m_set->complexType(QStringLiteral("tDA")), before);

}

// Uses its own XmlSchema objects and directories, so it runs even without the compiled-in set.
void tst_XmlSchema::loadReportsIncompleteSet()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QVERIFY inside the lambda returns only from the lambda, so a failed open ends this write but
    // not the test.
    const auto write = [&](const QString &name, const QByteArray &body) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    const QByteArray head = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";
    // a.xsd and B.xsd both define X, each with one different enumeration; the one read later
    // replaces the earlier record.
    write(QStringLiteral("a.xsd"), head + "<xs:simpleType name=\"X\"><xs:restriction><xs:enumeration value=\"a\"/></xs:restriction></xs:simpleType></xs:schema>");
    write(QStringLiteral("B.xsd"), head + "<xs:simpleType name=\"X\"><xs:restriction><xs:enumeration value=\"B\"/></xs:restriction></xs:simpleType></xs:schema>");
    // A directory with an .xsd name is not counted as a schema file, so found stays 2.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("c.xsd"))); // not a regular file

    XmlSchema complete;
    QVERIFY(complete.loadSchemas(dir.path()));
    QCOMPARE(complete.schemaFilesFound(), 2);
    QCOMPARE(complete.schemaFilesRead(), 2);
    QCOMPARE(complete.simpleType(QStringLiteral("X"))->allEnumerations(), QStringList({"B"})); // a.xsd, then B.xsd

    // d.xsd stops inside simpleType Y; it counts as found (3) but not as read (2), and loadSchemas
    // returns false.
    write(QStringLiteral("d.xsd"), head + "<xs:simpleType name=\"Y\">");
    XmlSchema cut;
    MessageCapture capture;
    QVERIFY(!cut.loadSchemas(dir.path()));
    QCOMPARE(cut.schemaFilesFound(), 3);
    QCOMPARE(cut.schemaFilesRead(), 2);
    QVERIFY(cut.simpleType(QStringLiteral("Y"))); // what came before the cut is kept
    // A second load into the same object still returns false.
    QVERIFY(!cut.loadSchemas(dir.path()));

    QTemporaryDir emptyDir;
    XmlSchema empty;
    // An empty directory also yields false, with zero files found.
    QVERIFY(!empty.loadSchemas(emptyDir.path()));
    QCOMPARE(empty.schemaFilesFound(), 0);
}

void tst_XmlSchema::loadOrderDecidesSharedNames()
{
    REQUIRE_SCHEMA_SET();
    // elementTypes maps an element name to the name of its type.
    QCOMPARE(m_set->elementTypes.value(QStringLiteral("Header")), QStringLiteral("tHeader"));

    // SCL types replace the anonymous MICS types of the same names.
    const XsComplex *da = m_set->complexType(QStringLiteral("tDA"));
    QVERIFY(da);
    QVERIFY(names(da->allAttributes()).contains(QStringLiteral("fc")));
    const XsComplex *lnodeType = m_set->complexType(QStringLiteral("tLNodeType"));
    QVERIFY(lnodeType && lnodeType->content && lnodeType->content->extension);
    QCOMPARE(lnodeType->content->extension->base, QStringLiteral("tIDNaming"));

    // Named tLN0 replaces the anonymous type of element LN0, which extends it.
    const XsComplex *ln0 = m_set->complexType(QStringLiteral("tLN0"));
    QVERIFY(ln0 && ln0->content && ln0->content->extension);
    QCOMPARE(ln0->content->extension->base, QStringLiteral("tAnyLN"));
    // The LN0 element keeps its own type record, which is no longer the one filed under tLN0.
    QVERIFY(m_set->elements.value(QStringLiteral("LN0"))->complexType != ln0);

    // The anonymous SettingGroups type replaces the named one.
    const XsComplex *sg = m_set->complexType(QStringLiteral("tSettingGroups"));
    QVERIFY(sg && sg->all);
    QCOMPARE(tags(sg->allElements()), QStringList({"SGEdit", "ConfSG"}));

    // uniqueHitem is the record of SCL.xsd.
    const XsElement *scl = m_set->elements.value(QStringLiteral("SCL"));
    // The path runs SCL's type, then its complex content extension, then that extension's
    // sequence; Header is its first element.
    const XsElement *header = scl->complexType->content->extension->sequence->elements.first();
    QCOMPARE(header->name, QStringLiteral("Header"));
    // The element's unique pointer and the record filed under uniqueHitem are the same object.
    QCOMPARE(m_set->unique(QStringLiteral("uniqueHitem")), header->unique);
}

void tst_XmlSchema::constraintFields()
{
    REQUIRE_SCHEMA_SET();
    const XsUnique *ap = m_set->unique(QStringLiteral("uniqueConnectedAP"));
    QVERIFY(ap);
    QCOMPARE(ap->fields, QStringList({"iedName", "apName"}));

    const XsElement *scl = m_set->elements.value(QStringLiteral("SCL"));
    QVERIFY(scl);
    const XsKey *key = nullptr;
    // No break, so if two keys shared the name, the later one would be checked.
    for (const XsKey *k : scl->keys) {
        if (k->name == QLatin1String("LNodeTypeKey"))
            key = k;
    }
    QVERIFY(key);
    // Key fields keep their xpath text as written, "@" included.
    QCOMPARE(key->fields, QStringList({"@id", "@lnClass"}));
    QCOMPARE(scl->keyrefs.size(), 3);
    // refer holds the key's name as text, not a pointer to the key.
    QCOMPARE(scl->keyrefs.first()->refer, QStringLiteral("LNodeTypeKey"));
}

void tst_XmlSchema::elementAttributes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QStringList>("required");
    // The expected lists follow the merge order of allAttributes, not alphabetical order.
    QTest::newRow("DA") << "DA"
                        << QStringList{"fc", "dchg", "qchg", "dupd", "name", "sAddr",
                                       "bType", "valKind", "type", "count", "desc"}
                        << QStringList{"fc", "name", "bType"};
    QTest::newRow("LNodeType") << "LNodeType" << QStringList{"iedType", "lnClass", "id", "desc"}
                               << QStringList{"lnClass", "id"};
    QTest::newRow("SCL") << "SCL" << QStringList{"xsi:schemaLocation", "xmlns", "xmlns:xsi"}
                         << QStringList{"xsi:schemaLocation", "xmlns", "xmlns:xsi"};
    // NameSpace is among the elements the compiled-in set contains in addition to the SCL ones;
    // its attribute names are compared exactly as read.
    QTest::newRow("NameSpace (MICS)") << "NameSpace"
                                      << QStringList{"space_ID", "version", "verdor", "document", "desc"}
                                      << QStringList{"space_ID", "version"};
}

void tst_XmlSchema::elementAttributes()
{
    REQUIRE_SCHEMA_SET();
    QFETCH(QString, tag);
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, required);
    // elementType resolves a tag to its complex type record; a null result fails the row here.
    const XsComplex *type = m_set->elementType(tag);
    QVERIFY(type);
    QCOMPARE(names(type->allAttributes()), attributes);
    QCOMPARE(requiredNames(type->allAttributes()), required);
}

void tst_XmlSchema::elementChildren_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("children");
    // The ":unbounded" suffixes are added by tags() from each element's maxOccurs.
    QTest::newRow("LNodeType") << "LNodeType" << QStringList{"DO:unbounded", "Text", "Private:unbounded"};
    QTest::newRow("SCL") << "SCL"
                         << QStringList{"Header", "Substation:unbounded", "Communication",
                                        "IED:unbounded", "DataTypeTemplates", "Text",
                                        "Private:unbounded"};
    QTest::newRow("DOType") << "DOType" << QStringList{"SDO", "DA", "Text", "Private:unbounded"};
}

void tst_XmlSchema::elementChildren()
{
    REQUIRE_SCHEMA_SET();
    QFETCH(QString, tag);
    QFETCH(QStringList, children);
    const XsComplex *type = m_set->elementType(tag);
    QVERIFY(type);
    QCOMPARE(tags(type->allElements()), children);
}

// Header and SCL resolve to the types named in elementTypes; an unknown tag yields null instead of
// an empty record.
void tst_XmlSchema::elementTypeFallback()
{
    REQUIRE_SCHEMA_SET();
    const XsComplex *header = m_set->elementType(QStringLiteral("Header"));
    QVERIFY(header);
    QCOMPARE(header->name, QStringLiteral("tHeader"));
    QCOMPARE(m_set->elementType(QStringLiteral("SCL"))->name, QStringLiteral("tSCL"));
    QVERIFY(!m_set->elementType(QStringLiteral("NoSuchTag")));

    const XsComplex *services = m_set->elementType(QStringLiteral("Services"));
    // Services uses an xs:all group; allElements returns that group's 24 elements in the same
    // order.
    QVERIFY(services && services->all);
    const QList<XsElement *> children = services->allElements();
    QCOMPARE(children.size(), 24);
    QCOMPARE(children, services->all->elements);
}

void tst_XmlSchema::enumerations()
{
    REQUIRE_SCHEMA_SET();
    // QVERIFY2 passes the name as the failure message, so a missing type is named in the output.
    for (const char *name : {"tFCEnum", "tLNClassEnum", "tBasicTypeEnum"})
        QVERIFY2(m_set->simpleType(QLatin1String(name)), name);
    QCOMPARE(m_set->simpleType(QStringLiteral("tFCEnum"))->allEnumerations(),
             QStringList({"ST", "MX", "CO", "SP", "SG", "SE", "SV", "CF", "DC", "EX"}));
    const QStringList lnClasses = m_set->simpleType(QStringLiteral("tLNClassEnum"))->allEnumerations();
    // tLNClassEnum is a union (see memberTypes below), so its 91 values are gathered from the
    // member types in memberTypes order.
    QCOMPARE(lnClasses.size(), 91);
    QCOMPARE(lnClasses.mid(0, 4), QStringList({"LPHD", "LLN0", "ANCR", "ARCO"}));
    QCOMPARE(m_set->simpleType(QStringLiteral("tBasicTypeEnum"))->allEnumerations().size(), 24);
    QCOMPARE(m_set->simpleType(QStringLiteral("tLNClassEnum"))->memberTypes,
             QStringList({"tPredefinedLNClassEnum", "tExtensionLNClassEnum"}));
}

// Rows check pattern(): own patterns, one taken from a base type, a union (empty), and complex
// types whose pattern comes from a restriction (present) or an extension (empty).
void tst_XmlSchema::patterns_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("complex");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("1stU") << "tRestrName1stU" << false << R"([A-Z][\d,A-Za-z]*)";
    QTest::newRow("1stL") << "tRestrName1stL" << false << R"([a-z][\d,A-Za-z]*)";
    QTest::newRow("from base") << "tExtensionAttributeNameEnum" << false << R"([a-z][\d,A-Za-z]*)";
    QTest::newRow("basic ext") << "tExtensionBasicTypeEnum" << false << R"([A-Z][A-Za-z,\d]*)";
    QTest::newRow("union") << "tAttributeNameEnum" << false << "";
    QTest::newRow("complex restriction") << "tP_VLAN-PRIORITY" << true << "[0-7]";
    QTest::newRow("complex extension") << "tP" << true << "";
}

void tst_XmlSchema::patterns()
{
    REQUIRE_SCHEMA_SET();
    QFETCH(QString, type);
    QFETCH(bool, complex);
    QFETCH(QString, pattern);
    // Simple and complex types live in separate tables, so the column picks the lookup.
    if (complex) {
        QVERIFY(m_set->complexType(type));
        QCOMPARE(m_set->complexType(type)->pattern(), pattern);
    } else {
        QVERIFY(m_set->simpleType(type));
        QCOMPARE(m_set->simpleType(type)->pattern(), pattern);
    }
}

void tst_XmlSchema::uniqueNames()
{
    REQUIRE_SCHEMA_SET();
    const XsUnique *ln = m_set->unique(QStringLiteral("uniqueLNInLDevice"));
    QVERIFY(ln);
    QCOMPARE(ln->fields, QStringList({"inst", "lnClass", "prefix"}));
    // Lookups match the exact spelling; this set files the name as "uniqueGSEinConnectedAP", with
    // a lowercase "in".
    QVERIFY(!m_set->unique(QStringLiteral("unique%1In%2").arg("GSE", "ConnectedAP")));
    QVERIFY(m_set->unique(QStringLiteral("uniqueGSEinConnectedAP")));
}

// typeList maps an attribute name to the template records it may refer to: "lnType" to the
// LNodeTypes, DOType and DAType to their lists. EnumType and an empty name give nothing, and
// m_set, which never received templates, gives nothing either.
void tst_XmlSchema::typeList()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    node("LNodeType", {{"id", "L"}, {"lnClass", "XCBR"}}, templates.get());
    node("DOType", {{"id", "D"}}, templates.get());
    node("DAType", {{"id", "A"}}, templates.get());
    node("EnumType", {{"id", "E"}}, templates.get());
    schema.setDataTemplates(templates.get());
    QCOMPARE(schema.typeList(QStringLiteral("lnType")), schema.lnodeTypes());
    QCOMPARE(schema.typeList(QStringLiteral("DOType")).size(), 1);
    QCOMPARE(schema.typeList(QStringLiteral("DAType")).size(), 1);
    QVERIFY(schema.typeList(QStringLiteral("EnumType")).isEmpty());
    QVERIFY(schema.typeList(QString()).isEmpty());
    QVERIFY(m_set->typeList(QStringLiteral("lnType")).isEmpty());
}

void tst_XmlSchema::unionMembersAndRestrictionFields()
{
    XmlSchema schema;
    MessageCapture capture;
    // The memberTypes value has extra spaces around and between the names, which must not produce
    // empty entries.
    const bool parsed = parseText(schema, R"(
  <xs:simpleType name="u"><xs:union memberTypes="  a   b "/></xs:simpleType>
  <xs:simpleType name="a"><xs:restriction base="xs:string">
    <xs:pattern value="first"/><xs:pattern value="\p{Lu}[\p{L},\d]\p{Ll}"/>
    <xs:enumeration value="x"/><xs:enumeration value="y"/>
    <xs:minLength value="1"/><xs:maxLength value="8"/><xs:minInclusive value="0"/>
  </xs:restriction></xs:simpleType>
  <xs:simpleType name="b"><xs:restriction base="a"><xs:enumeration value="z"/></xs:restriction></xs:simpleType>
)");
    QVERIFY(parsed);
    const XsSimple *u = schema.simpleType(QStringLiteral("u"));
    QVERIFY(u);
    QCOMPARE(u->memberTypes, QStringList({"a", "b"}));
    // The union's values are x and y, taken through member a, then z from member b, with no value
    // repeated.
    QCOMPARE(u->allEnumerations(), QStringList({"x", "y", "z"}));
    QCOMPARE(u->pattern(), QString());
    const XsRestriction *r = schema.simpleType(QStringLiteral("a"))->restriction;
    // Of the two pattern facets, the record keeps the later one, unconverted.
    QCOMPARE(r->pattern, QStringLiteral(R"(\p{Lu}[\p{L},\d]\p{Ll})"));
    QCOMPARE(r->enumerations, QStringList({"x", "y"}));
    // Concatenating the three facet strings ("1" + "8" + "0") checks all of them in one compare;
    // facets are stored as text.
    QCOMPARE(r->minLength + r->maxLength + r->minInclusive, QStringLiteral("180"));
    // b has no pattern of its own, so pattern() takes a's and rewrites \p{Lu}, \p{L} and \p{Ll} as
    // the ranges [A-Z], A-Za-z and [a-z].
    QCOMPARE(schema.simpleType(QStringLiteral("b"))->pattern(), QStringLiteral(R"([A-Z][A-Za-z,\d][a-z])"));
    // None of the facets used above may cause an unhandled report.
    QCOMPARE(unhandledReports(capture), QStringList());
}

void tst_XmlSchema::anonymousTypeWithoutName()
{
    XmlSchema schema;
    const bool parsed = parseText(schema, R"(
  <xs:element><xs:complexType><xs:attribute name="a"/></xs:complexType></xs:element>
  <xs:element name="E" type="tE"/>
  <xs:complexType name="tOuter"><xs:sequence>
    <xs:element name="Inner"><xs:complexType><xs:sequence><xs:element name="Deep" type="tD"/></xs:sequence></xs:complexType></xs:element>
    <xs:element name="After"/>
  </xs:sequence></xs:complexType>
)");
    QVERIFY(parsed);
    // A nameless element's anonymous type is filed as "t" followed by the empty name, just as
    // Inner's is filed as tInner.
    const XsComplex *t = schema.complexType(QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(names(t->allAttributes()), QStringList({"a"}));
    // Local declarations file their types too; an inner element does not end the outer one.
    QCOMPARE(schema.elementTypes.value(QStringLiteral("Deep")), QStringLiteral("tD"));
    QCOMPARE(schema.elementTypes.value(QStringLiteral("E")), QStringLiteral("tE"));
    QVERIFY(schema.complexType(QStringLiteral("tInner")));
    QCOMPARE(tags(schema.complexType(QStringLiteral("tOuter"))->allElements()),
             QStringList({"Inner", "After"}));
}

void tst_XmlSchema::nestedAttributeGroups()
{
    XmlSchema schema;
    const bool parsed = parseText(schema, R"(
  <xs:attributeGroup name="outer">
    <xs:attribute name="o1"/>
    <xs:attributeGroup ref="inner"/>
    <xs:attribute name="o2"/>
  </xs:attributeGroup>
  <xs:attributeGroup name="inner"><xs:attribute name="i1"/></xs:attributeGroup>
  <xs:complexType name="tBase"><xs:attribute name="b"/></xs:complexType>
  <xs:complexType name="tT">
    <xs:complexContent><xs:extension base="tBase">
      <xs:attribute name="e"/><xs:attributeGroup ref="inner"/>
    </xs:extension></xs:complexContent>
    <xs:attribute name="own"/>
    <xs:attributeGroup ref="outer"/>
  </xs:complexType>
)");
    QVERIFY(parsed);
    const XsAttribGroup *outer = schema.attributeGroups.value(QStringLiteral("outer"));
    QVERIFY(outer);
    // attributes holds only the group's own declarations; allAttributes appends referenced groups
    // afterwards, so i1 comes after o2 even though its reference sits between them, and inner
    // resolves although it is defined later.
    QCOMPARE(names(outer->attributes), QStringList({"o1", "o2"}));
    QCOMPARE(names(outer->allAttributes()), QStringList({"o1", "o2", "i1"}));
    // A reference record gives the same list as the definition it names.
    const XsComplex *t = schema.complexType(QStringLiteral("tT"));
    QCOMPARE(names(t->attributeGroups.first()->allAttributes()), names(outer->allAttributes()));
    QCOMPARE(t->content->extension->attributeGroups, QStringList({"inner"}));
    // The merge order is the type's own attributes, then the extension's own attributes (e) and
    // groups (i1), then the base's attributes (b), then the type's groups (o1, o2, i1); duplicates
    // are kept.
    QCOMPARE(names(t->allAttributes()), QStringList({"own", "e", "i1", "b", "o1", "o2", "i1"}));
}

void tst_XmlSchema::unexpectedModelGroups_data()
{
    QTest::addColumn<QByteArray>("xsd");
    QTest::addColumn<QString>("unhandled");
    QTest::addColumn<QStringList>("typeElements");
    QTest::addColumn<QStringList>("sequenceElements");
    // A choice directly under complexType puts its elements on the type's own list and leaves it
    // with no sequence.
    QTest::newRow("choice in complexType")
        << QByteArray(R"(<xs:complexType name="tT"><xs:choice><xs:element name="A"/><xs:element name="B"/></xs:choice></xs:complexType>)")
        << "choice" << QStringList{"A", "B"} << QStringList{};
    // A choice inside a sequence adds its elements to that sequence in place.
    QTest::newRow("choice in sequence")
        << QByteArray(R"(<xs:complexType name="tT"><xs:sequence><xs:element name="A"/><xs:choice><xs:element name="B"/></xs:choice><xs:element name="C"/></xs:sequence></xs:complexType>)")
        << "choice" << QStringList{} << QStringList{"A", "B", "C"};
    // The nested end tag ends the outer sequence; the type collects the rest.
    QTest::newRow("sequence in sequence")
        << QByteArray(R"(<xs:complexType name="tT"><xs:sequence><xs:element name="A"/><xs:sequence><xs:element name="B"/></xs:sequence><xs:element name="C"/></xs:sequence></xs:complexType>)")
        << "sequence" << QStringList{"C"} << QStringList{"A", "B"};
}

void tst_XmlSchema::unexpectedModelGroups()
{
    QFETCH(QByteArray, xsd);
    QFETCH(QString, unhandled);
    QFETCH(QStringList, typeElements);
    QFETCH(QStringList, sequenceElements);
    XmlSchema schema;
    MessageCapture capture;
    const bool parsed = parseText(schema, xsd);
    QVERIFY(parsed);
    const QStringList reports = unhandledReports(capture);
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports.first().startsWith(QLatin1String("[Schema check]XSD File ")));
    QVERIFY2(reports.first().endsWith(QStringLiteral(":3 %1 unhandled").arg(unhandled)),
             qPrintable(reports.first()));
    const XsComplex *t = schema.complexType(QStringLiteral("tT"));
    QVERIFY(t);
    QCOMPARE(tags(t->elements), typeElements);
    // A type with no sequence is compared as an empty list, as in the first row.
    QCOMPARE(tags(t->sequence ? t->sequence->elements : QList<XsElement *>()), sequenceElements);
}

void tst_XmlSchema::foreignPrefixVisitsChildren()
{
    XmlSchema schema;
    MessageCapture capture;
    // wrap is false because the text brings its own root. The xsd: prefix is bound to the XSD
    // namespace, yet tIgnored under that prefix is not filed, so the reader goes by the literal
    // "xs:" prefix. It descends into the unknown "other" element and finds kept, and annotation,
    // documentation and include emit no messages.
    const bool parsed = parseText(schema, R"(<?xml version="1.0"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xsd:complexType name="tIgnored"/>
  <other><xs:simpleType name="kept"/></other>
  <xs:annotation><xs:documentation>text</xs:documentation></xs:annotation>
  <xs:include schemaLocation="nothing.xsd"/>
</xsd:schema>)", false);
    QVERIFY(parsed);
    QVERIFY(!schema.complexType(QStringLiteral("tIgnored")));
    QVERIFY(schema.simpleType(QStringLiteral("kept")));
    QCOMPARE(capture.texts(), QStringList());
}

// Every row is malformed: truncated markup, a bad end tag, a broken attribute, control bytes, or
// an empty file.
void tst_XmlSchema::brokenInputEndsReading_data()
{
    QTest::addColumn<QByteArray>("xsd");
    QTest::newRow("cut inside element") << QByteArray(
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="E"><xs:complexType><xs:sequence><xs:element name="A")");
    QTest::newRow("cut inside restriction") << QByteArray(
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:simpleType name="s"><xs:restriction base="x"><xs:enumeration value="a"/>)");
    QTest::newRow("error inside group") << QByteArray(
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:attributeGroup name="g"><xs:attributeGroup ref="h"><xs:attribute name="a"/></xs:wrong></xs:attributeGroup></xs:schema>)");
    QTest::newRow("error inside unique") << QByteArray(
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="E"><xs:unique name="u"><xs:field xpath="@a" <</xs:unique></xs:element></xs:schema>)");
    QTest::newRow("not xml") << QByteArray("\x01\x02 garbage");
    QTest::newRow("empty file") << QByteArray();
}

void tst_XmlSchema::brokenInputEndsReading()
{
    QFETCH(QByteArray, xsd);
    XmlSchema schema;
    MessageCapture capture;
    // wrap is false so the malformed bytes form the whole file.
    const bool parsed = parseText(schema, xsd, false);
    QVERIFY(parsed); // returns at all; the file was opened
    const QStringList warnings = capture.texts(QtWarningMsg);
    // Exactly one warning shows that reading stops at the first error instead of reporting each
    // later problem.
    QCOMPARE(warnings.size(), 1);
    // The warning names the file by currentXsdPath, which parse sets even for input it cannot
    // read.
    QVERIFY2(warnings.first().startsWith(QStringLiteral("[Schema check]XSD File %1:").arg(schema.currentXsdPath))
                 && warnings.first().contains(QLatin1String("is not well-formed")),
             qPrintable(warnings.first()));
}

void tst_XmlSchema::missingFile()
{
    XmlSchema schema;
    MessageCapture capture;
    const QString path = m_dir.filePath(QStringLiteral("absent.xsd"));
    // A missing file makes parse return false and log a single warning naming the path.
    QVERIFY(!schema.parse(path));
    QCOMPARE(capture.texts(QtWarningMsg),
             QStringList(QStringLiteral("[Schema check]ReadOnly open file %1 failed.").arg(path)));
    // currentXsdPath is set even when opening fails.
    QCOMPARE(schema.currentXsdPath, path);
}

// tA and tB extend each other, g1 and g2 reference each other, u1 and u2 list each other as
// members, and p1 and p2 restrict each other; each query below must finish.
void tst_XmlSchema::queryCyclesAreCut()
{
    XmlSchema schema;
    const bool parsed = parseText(schema, R"(
  <xs:complexType name="tA"><xs:complexContent><xs:extension base="tB">
    <xs:sequence><xs:element name="ea"/></xs:sequence><xs:attribute name="a"/>
  </xs:extension></xs:complexContent></xs:complexType>
  <xs:complexType name="tB"><xs:complexContent><xs:extension base="tA">
    <xs:sequence><xs:element name="eb"/></xs:sequence><xs:attribute name="b"/>
    <xs:attributeGroup ref="g1"/>
  </xs:extension></xs:complexContent></xs:complexType>
  <xs:attributeGroup name="g1"><xs:attribute name="x"/><xs:attributeGroup ref="g2"/></xs:attributeGroup>
  <xs:attributeGroup name="g2"><xs:attribute name="y"/><xs:attributeGroup ref="g1"/></xs:attributeGroup>
  <xs:simpleType name="u1"><xs:union memberTypes="e u2"/></xs:simpleType>
  <xs:simpleType name="u2"><xs:union memberTypes="u1"/></xs:simpleType>
  <xs:simpleType name="e"><xs:restriction base="xs:string"><xs:enumeration value="v"/></xs:restriction></xs:simpleType>
  <xs:simpleType name="p1"><xs:restriction base="p2"/></xs:simpleType>
  <xs:simpleType name="p2"><xs:restriction base="p1"/></xs:simpleType>
)");
    QVERIFY(parsed);
    // Created after parsing, so it catches whatever the queries log without any assertion on it.
    MessageCapture capture;
    // From tA: its own a, then base tB's b, then tB's group g1 (x), then g2 (y); the walk stops
    // when it comes back to tA and g1.
    QCOMPARE(names(schema.complexType(QStringLiteral("tA"))->allAttributes()),
             QStringList({"a", "b", "x", "y"}));
    QCOMPARE(tags(schema.complexType(QStringLiteral("tA"))->allElements()), QStringList({"ea", "eb"}));
    // Starting at g2, the order is y and then x from g1, which leads back to g2 and stops.
    QCOMPARE(names(schema.attributeGroups.value(QStringLiteral("g2"))->allAttributes()),
             QStringList({"y", "x"}));
    // u1 yields v through e; its member u2 leads back to u1 and adds nothing.
    QCOMPARE(schema.simpleType(QStringLiteral("u1"))->allEnumerations(), QStringList({"v"}));
    // Neither p1 nor p2 has a pattern, so pattern() returns an empty string after the loop is cut.
    QCOMPARE(schema.simpleType(QStringLiteral("p1"))->pattern(), QString());
}

void tst_XmlSchema::lnodeTypeIndex()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    XmlObject *first = node("LNodeType", {{"id", "L1"}, {"lnClass", "XCBR"}}, templates.get());
    XmlObject *second = node("LNodeType", {{"id", "L1"}, {"lnClass", "XCBR"}}, templates.get());
    XmlObject *other = node("LNodeType", {{"id", "L2"}, {"lnClass", "CSWI"}}, templates.get());
    XmlObject *otherClass = node("LNodeType", {{"id", "L2"}, {"lnClass", "XSWI"}}, templates.get());
    schema.setDataTemplates(templates.get());

    QCOMPARE(schema.dataTypeTemplates, templates.get());
    const QHash<QString, XmlObject *> hash = schema.lnodeTypeHash();
    // The hash key is "id/lnClass"; the two L1/XCBR entries share a key, so the later one, second,
    // wins and four types give three keys.
    QCOMPARE(hash.size(), 3);
    QCOMPARE(hash.value(QStringLiteral("L1/XCBR")), second);
    QCOMPARE(hash.value(QStringLiteral("L2/CSWI")), other);
    QCOMPARE(hash.value(QStringLiteral("L2/XSWI")), otherClass);
    // The list keeps every LNodeType in document order, duplicates included.
    QCOMPARE(schema.lnodeTypes(), QList<XmlObject *>({first, second, other, otherClass}));
    // findLNodeType matches the id alone and returns the first match in the list, so L1 gives
    // first although the hash holds second.
    QCOMPARE(schema.findLNodeType(QStringLiteral("L1")), first);
    QCOMPARE(schema.findLNodeType(QStringLiteral("L2")), other);
    // The combined "id/lnClass" form is not accepted as an id.
    QVERIFY(!schema.findLNodeType(QStringLiteral("L2/CSWI")));

    // Copies: changing one leaves the index alone.
    QList<XmlObject *> copy = schema.lnodeTypes();
    copy.clear();
    QCOMPARE(schema.lnodeTypes().size(), 4);
}

void tst_XmlSchema::childIndexes()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    XmlObject *ln = node("LNodeType", {{"id", "L"}, {"lnClass", "XCBR"}}, templates.get());
    XmlObject *mod = node("DO", {{"name", "Mod"}, {"type", "myMod"}}, ln);
    XmlObject *beh = node("DO", {{"name", "Beh"}, {"type", "myMod"}}, ln);
    XmlObject *untyped = node("DO", {{"name", "NoType"}}, ln);
    XmlObject *dot = node("DOType", {{"id", "D"}}, templates.get());
    XmlObject *stVal = node("DA", {{"name", "stVal"}}, dot);
    XmlObject *q = node("DA", {{"name", "q"}, {"type", "Q"}}, dot);
    XmlObject *en = node("EnumType", {{"id", "E"}}, templates.get());
    XmlObject *on = node("EnumVal", {{"ord", "1"}}, en);
    on->text = QStringLiteral("on");
    XmlObject *one = node("EnumVal", {{"ord", "2"}}, en);
    one->text = QStringLiteral("1");
    schema.setDataTemplates(templates.get());

    // Each child is filed under its name and, if it has one, its type; a later child overwrites an
    // earlier entry with the same key.
    QCOMPARE(ln->index.value(QStringLiteral("Mod")), mod);
    QCOMPARE(ln->index.value(QStringLiteral("myMod")), beh); // the later DO of the type
    QCOMPARE(ln->index.value(QString()), untyped);
    // The keys are Mod, Beh and NoType by name, myMod by type, and the empty key for the untyped
    // DO: five.
    QCOMPARE(ln->index.size(), 5);
    QCOMPARE(dot->index.value(QStringLiteral("stVal")), stVal);
    QCOMPARE(dot->index.value(QStringLiteral("Q")), q);
    // An untyped DA gets no empty-type entry, unlike the untyped DO above.
    QVERIFY(!dot->index.contains(QString()));
    // EnumVal entries are keyed by text and by ord: "on" and "1" point to on first; then "2" and
    // the text "1" point to one.
    QCOMPARE(en->index.value(QStringLiteral("on")), on);
    QCOMPARE(en->index.value(QStringLiteral("2")), one);
    QCOMPARE(en->index.value(QStringLiteral("1")), one); // a later text "1" takes ord 1's entry
    QCOMPARE(schema.enumTypeHash().value(QStringLiteral("E")), en);
}

void tst_XmlSchema::removeAndClear()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    XmlObject *d1 = node("DOType", {{"id", "D"}}, templates.get());
    XmlObject *d2 = node("DOType", {{"id", "D"}}, templates.get());
    XmlObject *ln = node("LNodeType", {{"id", "L"}, {"lnClass", "XCBR"}}, templates.get());
    XmlObject *da = node("DAType", {{"id", "A"}}, templates.get());
    XmlObject *en = node("EnumType", {{"id", "E"}}, templates.get());
    schema.setDataTemplates(templates.get());

    schema.removeDOType(d1);
    // Removing d1 drops the "D" hash entry entirely, although d2 has the same id.
    QVERIFY(!schema.doTypeHash().contains(QStringLiteral("D")));
    QCOMPARE(schema.doTypes(), QList<XmlObject *>({d2}));
    // findDOType still finds d2 because it searches the list, not the hash.
    QCOMPARE(schema.findDOType(QStringLiteral("D")), d2);
    QCOMPARE(templates->children.size(), 5); // the element itself stays in the document
    schema.removeLNodeType(ln);
    schema.removeDAType(da);
    schema.removeEnumType(en);
    QVERIFY(schema.lnodeTypeHash().isEmpty() && schema.lnodeTypes().isEmpty());
    QVERIFY(schema.daTypeHash().isEmpty() && schema.daTypes().isEmpty());
    QVERIFY(schema.enumTypeHash().isEmpty() && schema.enumTypes().isEmpty());

    // A second setDataTemplates adds; clearTemplates empties everything.
    schema.setDataTemplates(templates.get());
    // After the removal the list held d2; indexing again adds d1 and d2 once more, giving three.
    QCOMPARE(schema.doTypes().size(), 3);
    schema.clearTemplates();
    QVERIFY(!schema.dataTypeTemplates);
    QVERIFY(schema.lnodeTypeHash().isEmpty() && schema.doTypeHash().isEmpty()
            && schema.daTypeHash().isEmpty() && schema.enumTypeHash().isEmpty());
    QVERIFY(schema.lnodeTypes().isEmpty() && schema.doTypes().isEmpty()
            && schema.daTypes().isEmpty() && schema.enumTypes().isEmpty());
    QVERIFY(!schema.findDOType(QStringLiteral("D")));

    std::unique_ptr<XmlObject> next(node("DataTypeTemplates"));
    XmlObject *n = node("DAType", {{"id", "N"}}, next.get());
    schema.setDataTemplates(next.get());
    // A fresh DataTypeTemplates after clearTemplates starts from an empty index, so only its own
    // type appears.
    QCOMPARE(schema.daTypes(), QList<XmlObject *>({n}));
    QVERIFY(!schema.findDOType(QStringLiteral("D")));
}

void tst_XmlSchema::unhandledTemplateChild()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    // A child that is no type definition triggers the warning and is skipped, and indexing goes
    // on.
    node("Private", {}, templates.get());
    XmlObject *dot = node("DOType", {{"id", "D"}}, templates.get());
    MessageCapture capture;
    schema.setDataTemplates(templates.get());
    QCOMPARE(capture.texts(), QStringList(QStringLiteral("[Schema check]Warning: Unhandled type")));
    // The DOType after the Private child is still indexed.
    QCOMPARE(schema.doTypes(), QList<XmlObject *>({dot}));
}

void tst_XmlSchema::rebuildTemplateIndex_data()
{
    QTest::addColumn<bool>("report");
    QTest::newRow("document open") << true;
    QTest::newRow("check or import") << false;
}

// The rebuild starts from nothing, child indexes included, and reports a child
// that is no type definition only when asked to (once, at the document open).
void tst_XmlSchema::rebuildTemplateIndex()
{
    QFETCH(bool, report);
    XmlSchema schema;
    std::unique_ptr<XmlObject> scl(node("SCL"));
    XmlObject *templates = node("DataTypeTemplates", {}, scl.get());
    node("Private", {}, templates);
    XmlObject *dot = node("DOType", {{"id", "D"}}, templates);
    node("DA", {{"name", "stVal"}}, dot);
    XmlObject *gone = node("DA", {{"name", "q"}}, dot);
    std::unique_ptr<XmlObject> elsewhere(node("DataTypeTemplates")); // no SCL root above it
    node("DOType", {{"id", "X"}}, elsewhere.get());
    // Indexing a second, unrelated DataTypeTemplates first gives the rebuild state it must
    // discard.
    schema.setDataTemplates(elsewhere.get());
    schema.setDataTemplates(templates);
    QVERIFY(dot->index.contains(QStringLiteral("q")));
    // Removing q from the tree directly leaves the child index pointing at a deleted object until
    // the rebuild.
    dot->children.removeOne(gone);
    delete gone;

    MessageCapture capture;
    // Only the DataTypeTemplates under an SCL root is indexed, so the X type from elsewhere
    // disappears.
    schema.rebuildTemplateIndex({scl.get(), elsewhere.get()},
                                report ? XmlSchema::UnhandledTypes::Report
                                       : XmlSchema::UnhandledTypes::Silent);
    QCOMPARE(capture.texts(), report ? QStringList(QStringLiteral("[Schema check]Warning: Unhandled type"))
                                     : QStringList());
    QCOMPARE(schema.doTypes(), QList<XmlObject *>({dot}));
    // The rebuild also repoints dataTypeTemplates to the template block it indexed.
    QCOMPARE(schema.dataTypeTemplates, templates);
    // The child index is rebuilt, so the deleted q no longer appears.
    QCOMPARE(dot->index.keys(), QStringList({"stVal"}));
}

void tst_XmlSchema::doiObjectPos()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    XmlObject *pos = node("DOType", {{"id", "PosType"}}, templates.get());
    node("SDO", {{"name", "pulse"}, {"type", "PulseType"}}, pos);
    node("DA", {{"name", "stVal"}, {"bType", "Enum"}, {"type", "DbPos"}}, pos);
    node("Private", {}, pos);
    XmlObject *pulse = node("DOType", {{"id", "PulseType"}}, templates.get());
    node("DA", {{"name", "q"}, {"bType", "Quality"}}, pulse);
    node("EnumType", {{"id", "DbPos"}}, templates.get());
    schema.setDataTemplates(templates.get());

    std::unique_ptr<XmlObject> doi(schema.doiObject(QStringLiteral("Pos"), QStringLiteral("PosType")));
    QVERIFY(doi);
    QVERIFY(!doi->parent);
    // The DOI gets a desc of a single space.
    QCOMPARE(doi->attribute(QStringLiteral("desc")), QStringLiteral(" "));
    // Even the Private child of the DOType becomes a DAI, with an empty name attribute, hence
    // "DAI[]".
    QCOMPARE(dump(doi.get()), QStringLiteral("DOI[Pos](SDI[pulse](DAI[q](Val=ToDo)) DAI[stVal](Val=ToDo) DAI[](Val=ToDo))"));
    const XmlObject *dai = doi->children.at(1);
    QCOMPARE(dai->parent, doi.get());
    QCOMPARE(dai->attributes.keys(), QStringList({"name"}));
    QVERIFY(dai->children.first()->attributes.isEmpty());
    // The built elements are not linked to a type or a tree item.
    QVERIFY(!dai->typeLink && !dai->treeItem);

    // A DAType id serves as well; a struct DA becomes an SDI.
    XmlObject *da = node("DAType", {{"id", "Origin"}}, templates.get());
    node("BDA", {{"name", "orCat"}}, da);
    node("BDA", {{"name", "sub"}, {"type", "Origin2"}}, da);
    node("BDA", {{"name", "x"}}, node("DAType", {{"id", "Origin2"}}, templates.get()));
    // The DATypes were added after indexing, so the index is cleared and rebuilt before they can
    // be found.
    schema.clearTemplates();
    schema.setDataTemplates(templates.get());
    std::unique_ptr<XmlObject> fromDa(schema.doiObject(QStringLiteral("o"), QStringLiteral("Origin")));
    QVERIFY(fromDa);
    // An untyped BDA becomes a DAI; a BDA typed as a known DAType becomes an SDI with that type's
    // BDAs inside.
    QCOMPARE(dump(fromDa.get()), QStringLiteral("DOI[o](DAI[orCat](Val=ToDo) SDI[sub](DAI[x](Val=ToDo)))"));

    // Without a parent nothing is built (nothing would own it).
    schema.buildInstance(pos, nullptr);
}

void tst_XmlSchema::doiObjectMissingType()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    // No id; its DA has a type, since an untyped child would name this very DOType.
    node("DA", {{"name", "a"}, {"type", "INT32"}}, node("DOType", {}, templates.get()));
    schema.setDataTemplates(templates.get());
    MessageCapture capture;
    // An unknown type id returns null and logs "Fail to find DOType" with the id.
    QVERIFY(!schema.doiObject(QStringLiteral("Pos"), QStringLiteral("Nowhere")));
    QCOMPARE(capture.texts(), QStringList(QStringLiteral("Fail to find DOType Nowhere")));
    // An empty type id finds the DOType that has no id.
    std::unique_ptr<XmlObject> anonymous(schema.doiObject(QStringLiteral("X"), QString()));
    QVERIFY(anonymous);
    QCOMPARE(dump(anonymous.get()), QStringLiteral("DOI[X](DAI[a](Val=ToDo))"));
}

void tst_XmlSchema::selfContainingTypeTerminates()
{
    XmlSchema schema;
    std::unique_ptr<XmlObject> templates(node("DataTypeTemplates"));
    XmlObject *a = node("DOType", {{"id", "A"}}, templates.get());
    node("DA", {{"name", "stVal"}}, a);
    node("SDO", {{"name", "self"}, {"type", "A"}}, a);
    node("SDO", {{"name", "viaB"}, {"type", "B"}}, a);
    XmlObject *b = node("DOType", {{"id", "B"}}, templates.get());
    node("SDO", {{"name", "back"}, {"type", "A"}}, b);
    node("DA", {{"name", "q"}}, b);
    schema.setDataTemplates(templates.get());

    MessageCapture capture;
    // The SDO self (type A) and, inside B, the SDO back (type A again) are both left out, and
    // exactly one warning is logged.
    std::unique_ptr<XmlObject> doi(schema.doiObject(QStringLiteral("D"), QStringLiteral("A")));
    QVERIFY(doi);
    QCOMPARE(dump(doi.get()), QStringLiteral("DOI[D](DAI[stVal](Val=ToDo) SDI[viaB](DAI[q](Val=ToDo)))"));
    QCOMPARE(capture.texts(QtWarningMsg).size(), 1);
    QVERIFY(capture.texts(QtWarningMsg).first().contains(QLatin1String("Type A contains itself")));
}

void tst_XmlSchema::sampleTemplates()
{
    // Skips when there are no sample files; each file gets its own schema and is freed before the
    // next one.
    const QStringList files = TestSupport::sampleFiles();
    if (files.isEmpty())
        QSKIP("no public SCL samples found");
    for (const QString &path : files) {
        // Held in a unique_ptr so reset can end the capture before the summary line, letting that
        // line reach the output.
        auto capture = std::make_unique<MessageCapture>();
        const QList<XmlObject *> roots = XmlReader::load(path, nullptr);
        XmlSchema schema;
        int dois = 0;
        for (XmlObject *root : roots) {
            // Every DataTypeTemplates under every root is indexed into the same schema.
            for (XmlObject *child : qAsConst(root->children)) {
                if (child->name == QLatin1String("DataTypeTemplates"))
                    schema.setDataTemplates(child);
            }
        }
        for (const XmlObject *ln : schema.lnodeTypes()) {
            for (const XmlObject *dataObject : ln->children) {
                const QString name = dataObject->attribute(QStringLiteral("name"));
                const QString typeId = dataObject->attribute(QStringLiteral("type"));
                std::unique_ptr<XmlObject> doi(schema.doiObject(name, typeId));
                XmlObject *type = schema.findDOType(typeId);
                if (!type)
                    type = schema.findDAType(typeId);
                // A DOI must exist exactly when the type id names a known DOType or DAType.
                QCOMPARE(bool(doi), bool(type));
                if (!doi)
                    continue;
                ++dois;
                QCOMPARE(doi->name, QStringLiteral("DOI"));
                QCOMPARE(doi->attribute(QStringLiteral("name")), name);
                QVERIFY(!doi->parent);
                // One SDI (typed child) or DAI per child of the type, in its order;
                // a child of the type's own type is left out.
                int k = 0;
                for (const XmlObject *child : type->children) {
                    const QString childTypeId = child->attribute(QStringLiteral("type"));
                    XmlObject *childType = schema.findDOType(childTypeId);
                    if (!childType)
                        childType = schema.findDAType(childTypeId);
                    // A child typed as its own parent type is left out of the DOI, so it is
                    // skipped here to keep k aligned.
                    if (childType == type)
                        continue;
                    // Guards at() so a DOI with too few children fails instead of reading out of
                    // range.
                    QVERIFY(k < doi->children.size());
                    const XmlObject *element = doi->children.at(k++);
                    QCOMPARE(element->parent, doi.get());
                    QCOMPARE(element->attribute(QStringLiteral("name")),
                             child->attribute(QStringLiteral("name")));
                    QCOMPARE(element->name, childType ? QStringLiteral("SDI") : QStringLiteral("DAI"));
                }
                // Equal counts show that the DOI has no extra children.
                QCOMPARE(k, doi->children.size());
            }
        }
        capture.reset();
        qInfo().noquote() << QFileInfo(path).fileName() << schema.lnodeTypes().size() << "LNodeTypes,"
                          << schema.doTypes().size() << "DOTypes," << dois << "DOIs";
        // Cleared before the roots are deleted so the index never holds deleted objects; the check
        // after qDeleteAll confirms the lists are empty.
        schema.clearTemplates();
        qDeleteAll(roots);
        if (!schema.lnodeTypes().isEmpty())
            QFAIL("index survived clearTemplates");
    }
}

// Supplies main with a non-GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_XmlSchema)
#include "tst_xmlschema.moc"
