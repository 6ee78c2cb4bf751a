/*
 * End-to-end tests of importing an ICD file into an open document through the wizard, using
 * WizardHarness to open the document and pick the ICD and IED name. Tests tick choices on the data
 * type page and move to the Finish page to check its coloured summary. After accepting, they
 * inspect the document tree, the schema's type hashes and NodeKeeper, the change lines
 * MessageCapture logs, and saved files. Helpers here check a merged document for duplicate type
 * keys and ConnectedAPs, ConnectedAPs naming no AccessPoint, unresolved type references and IED
 * references. cleanup calls NodeKeeper's release after each test.
 */
#include "wizardharness.h"

#include <common/nodekeeper.h>
#include <mainwindow/menuloader.h>
#include <model/xmlcheck.h>
#include <model/xmlreader.h>
#include <wizard/typechoice.h>
#include <wizard/xmlwizarddatatypetemplates.h>
#include <wizard/xmlwizardfinish.h>

#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

using TestSupport::MessageCapture;

namespace {

QString fixture(const QString &name)
{
    // TESTDATA is a string literal macro, joined with "/" at compile time.
    return QStringLiteral(TESTDATA "/") + name;
}

// Shows the wizard with the merge fixture's ICD chosen under the name NEW.
void chooseTypesIcd(WizardHarness &h)
{
    h.wizard->show();
    h.edit("descLineEdit")->setText("R&D <icd>");
    h.choose(fixture("merge/types.icd"), "NEW");
}

XmlWizardDataTypeTemplates *typesPage(const WizardHarness &h)
{
    // qobject_cast returns null if the page at dataTypePageId is not a data type page.
    return qobject_cast<XmlWizardDataTypeTemplates *>(h.wizard->page(h.wizard->dataTypePageId));
}

// Ticks column for every row of the data type table (ignore 2, replace 3, prefix 4).
void tickAll(XmlWizardDataTypeTemplates *page, int column)
{
    // Only unticked cells are set and signalled, so no row gets a second click on a ticked cell.
    QTableWidget *table = page->table();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, column)->checkState() != Qt::Checked) {
            table->item(row, column)->setCheckState(Qt::Checked);
            emit table->cellClicked(row, column);
        }
    }
}

void choose(XmlWizardDataTypeTemplates *page, const QString &kind, const QString &id, int column,
            const QString &prefix = QString())
{
    // Takes the first row whose kind and id match; for two LNodeTypes of one id that is the first
    // lnClass listed. Column 5 is always set, to empty when no prefix is given.
    QTableWidget *table = page->table();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == kind && table->item(row, 1)->text() == id) {
            table->item(row, column)->setCheckState(Qt::Checked);
            emit table->cellClicked(row, column);
            table->item(row, 5)->setText(prefix);
            return;
        }
    }
    QFAIL(qPrintable("no row " + kind + " " + id));
}

// Every line of the summary with the colour of its text ("#rrggbb text"), headings
// marked "H".
QStringList summary(const QTextEdit *edit)
{
    // The colour is the last fragment's. A Black font weight marks a heading as "H", and an empty
    // block gives an empty string. The merge test reads colours as blue for prefix, yellow for
    // replace, red for ignore and black for insert.
    QStringList out;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        QString colour;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            colour = format.fontWeight() == QFont::Black ? QStringLiteral("H")
                                                         : format.foreground().color().name();
        }
        out << (block.text().isEmpty() ? QString() : colour + QLatin1Char(' ') + block.text());
    }
    return out;
}

// Keeps only import messages; warnings are marked "W " so an expected list can tell them from
// records.
QStringList changeLines(const MessageCapture &log)
{
    QStringList out;
    for (const auto &m : log.messages()) {
        if (m.text.contains(QLatin1String("Import ICD file")))
            out << (m.type == QtWarningMsg ? QStringLiteral("W ") : QString()) + m.text;
    }
    return out;
}

// Labels a child as "name:id", falling back to the name attribute, with "/lnClass" when present.
// For example "IED:OLD" or "Communication".
QStringList childLabels(const XmlObject *element)
{
    QStringList out;
    for (const XmlObject *child : element->children) {
        QString id = child->attribute(QStringLiteral("id"));
        if (id.isEmpty())
            id = child->attribute(QStringLiteral("name"));
        out << child->name + (id.isEmpty() ? QString() : QLatin1Char(':') + id)
                + (child->attribute(QStringLiteral("lnClass")).isEmpty()
                       ? QString() : QLatin1Char('/') + child->attribute(QStringLiteral("lnClass")));
    }
    return out;
}

QString fileText(const QString &path)
{
    // Yields an empty string when the file cannot be read, which is why callers also check the
    // text is non-empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// --- Checks of a merged document --------------------------------------------

QString typeKey(const XmlObject *type)
{
    // LNodeTypes are keyed by id and lnClass, as the wizard tells them apart, for example
    // "LNodeType:GG/GGIO". Other kinds use "DOType:SPS".
    QString key = type->name + QLatin1Char(':') + type->attribute(QStringLiteral("id"));
    if (type->name == QLatin1String("LNodeType"))
        key += QLatin1Char('/') + type->attribute(QStringLiteral("lnClass"));
    return key;
}

QList<XmlObject *> typesOf(const XmlObject *root)
{
    // Gathers the children of every DataTypeTemplates, so a document with two of them is scanned
    // whole.
    QList<XmlObject *> out;
    for (const XmlObject *child : root->children) {
        if (child->name == QLatin1String("DataTypeTemplates"))
            out += child->children;
    }
    return out;
}

QSet<QString> duplicateTypeKeys(const XmlObject *root)
{
    // Each key met twice or more appears once in the result.
    QSet<QString> seen, twice;
    for (const XmlObject *type : typesOf(root)) {
        const QString key = typeKey(type);
        if (seen.contains(key))
            twice.insert(key);
        seen.insert(key);
    }
    return twice;
}

QSet<QString> duplicateConnectedAps(const XmlObject *root)
{
    QSet<QString> twice;
    const XmlObject *communication = root->findChild(QStringLiteral("Communication"));
    if (!communication)
        return twice;
    // Duplicates are counted per SubNetwork; the same ConnectedAP in two nets is not a duplicate.
    for (const XmlObject *net : communication->children) {
        QSet<QString> seen;
        for (const XmlObject *ap : net->children) {
            if (ap->name != QLatin1String("ConnectedAP"))
                continue;
            const QString key = net->attribute("name") + ':' + ap->attribute("iedName") + '/'
                + ap->attribute("apName");
            if (seen.contains(key))
                twice.insert(key);
            seen.insert(key);
        }
    }
    return twice;
}

// ConnectedAPs of the IED iedName that name none of its AccessPoints ("net:apName").
QStringList foreignConnectedAps(const XmlObject *root, const QString &iedName)
{
    QStringList out;
    const XmlObject *communication = root->findChild(QStringLiteral("Communication"));
    if (!communication)
        return out;
    // With no such IED, every ConnectedAP naming it is reported as foreign.
    const XmlObject *ied = root->findChildByAttribute("IED", "name", iedName);
    for (const XmlObject *net : communication->children) {
        for (const XmlObject *ap : net->children) {
            if (ap->name != QLatin1String("ConnectedAP") || ap->attribute("iedName") != iedName)
                continue;
            const QString apName = ap->attribute("apName");
            if (!ied || !ied->findChildByAttribute("AccessPoint", "name", apName))
                out << net->attribute("name") + ':' + apName;
        }
    }
    return out;
}

void collectReferences(const XmlObject *element, QSet<QString> *refs)
{
    // Builds at most one reference per element, in the same key form as typeKey so the sets can be
    // subtracted. LN and LN0 use lnType/lnClass, DO and SDO use a non-empty type, and other
    // elements use bType Struct for a DAType or Enum for an EnumType. Children are then walked in
    // turn.
    const QString &tag = element->name;
    const QString type = element->attribute(QStringLiteral("type"));
    if (tag == QLatin1String("LN") || tag == QLatin1String("LN0"))
        refs->insert("LNodeType:" + element->attribute("lnType") + '/' + element->attribute("lnClass"));
    else if ((tag == QLatin1String("DO") || tag == QLatin1String("SDO")) && !type.isEmpty())
        refs->insert("DOType:" + type);
    else if (element->attribute("bType") == QLatin1String("Struct"))
        refs->insert("DAType:" + type);
    else if (element->attribute("bType") == QLatin1String("Enum"))
        refs->insert("EnumType:" + type);
    for (const XmlObject *child : element->children)
        collectReferences(child, refs);
}

// References below scope that no type of root's templates carries.
QSet<QString> unresolved(const XmlObject *root, const QList<XmlObject *> &scope)
{
    // Keys of all types across every DataTypeTemplates of root.
    QSet<QString> keys;
    for (const XmlObject *type : typesOf(root))
        keys.insert(typeKey(type));
    QSet<QString> refs;
    for (const XmlObject *element : scope)
        collectReferences(element, &refs);
    return refs - keys;
}

// References below scope that no type of root carries, less those that went
// unresolved already in the document before the import or in the ICD file.
QSet<QString> brokenReferences(const XmlObject *root, const QList<XmlObject *> &scope,
                               const XmlObject *original, const XmlObject *icd)
{
    // References the document's own templates already left open before the import are tolerated,
    // so the merge is not blamed for them.
    QSet<QString> allowed = unresolved(original, typesOf(original));
    QList<XmlObject *> icdScope = typesOf(icd);
    // Only the first IED of the ICD is imported, so only its references are tolerated along with
    // the ICD's templates.
    if (XmlObject *icdIed = icd->findDescendant(QStringLiteral("IED")))
        icdScope << icdIed;
    allowed += unresolved(icd, icdScope);
    return unresolved(root, scope) - allowed;
}

// Every reference to an IED below element, by path: the iedName attributes and
// the IEDName texts (trimmed, as the document reads them).
QList<QPair<QString, QString>> iedReferences(const XmlObject *element, const QString &path = QString())
{
    QList<QPair<QString, QString>> out;
    // Paths carry each child's index, so two siblings of one tag stay apart and the lists compare
    // in order. An element can add both an attribute entry and a text entry.
    for (int i = 0; i < element->children.size(); ++i) {
        const XmlObject *child = element->children.at(i);
        const QString at = path + '/' + child->name + '[' + QString::number(i) + ']';
        if (child->attributes.contains(QStringLiteral("iedName")))
            out.append({at + " iedName", child->attribute("iedName")});
        if (child->name == QLatin1String("IEDName"))
            out.append({at + " text", child->text.trimmed()});
        out += iedReferences(child, at);
    }
    return out;
}

// IEDName elements below element whose text and "value" disagree.
QStringList unevenIedNames(const XmlObject *element)
{
    QStringList out;
    for (const XmlObject *child : element->children) {
        // The text is trimmed before comparing, so padding alone is not reported.
        if (child->name == QLatin1String("IEDName") && child->text.trimmed() != child->attribute("value"))
            out << child->text + " / " + child->attribute("value");
        out += unevenIedNames(child);
    }
    return out;
}

struct Opened
{
    TestSupport::Document doc;
    // Loads a file apart from the harness, so the original, the ICD and the result can be read
    // side by side.
    explicit Opened(const QString &path) { doc.roots = XmlReader::load(path, nullptr); }
    XmlObject *root() const { return doc.root(); }
    XmlObject *ied(const QString &name) const
    {
        // Guards against a failed load before searching.
        return root() ? root()->findChildByAttribute("IED", "name", name) : nullptr;
    }
};

} // namespace

class tst_XmlWizardMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void mergeTypesAndIed();
    void replaceOfAbsentKeyWarns();
    void documentWithoutTemplates();
    void twoTemplates();
    void connectedApsAndSummary();
    void connectedApsOfTheMergedIedOnly();
    void documentAsItIsNow();
    void cancelLeavesDocument_data();
    void cancelLeavesDocument();
    void backOntoTypesPage();
    void ownReferencesRenamed_data();
    void ownReferencesRenamed();
    void sampleFiles_data();
    void sampleFiles();
    void menuStartsWizard_data();
    void menuStartsWizard();
};

void tst_XmlWizardMerge::initTestCase()
{
    // Test mode sends QStandardPaths locations to test folders. The organisation and application
    // names set which settings these tests use.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_xmlwizardmerge"));
    // Schemas are loaded once for all tests; the check on SCL confirms the load worked.
    XmlSchema::instance()->loadSchemas();
    QVERIFY(XmlSchema::instance()->elementType(QStringLiteral("SCL")));
}

void tst_XmlWizardMerge::cleanup()
{
    NodeKeeper::instance()->release();
}

void tst_XmlWizardMerge::mergeTypesAndIed()
{
    QTemporaryDir dir;
    const QString scd = dir.filePath("doc.scd");
    // Works on a copy because the test saves the document at the end.
    QVERIFY(QFile::copy(fixture("merge/doc.scd"), scd));
    WizardHarness h;
    QVERIFY(h.open(scd));
    // Kept to show after the import that the replaced type was handed to the keeper and no longer
    // indexed.
    XmlObject *docGG = XmlSchema::instance()->lnodeTypeHash().value("GG/GGIO");
    QVERIFY(docGG);
    chooseTypesIcd(h);
    QVERIFY(h.nextToTypesPage());

    XmlWizardDataTypeTemplates *page = typesPage(h);
    QStringList rows;
    for (int row = 0; row < page->table()->rowCount(); ++row)
        rows << page->table()->item(row, 0)->text() + ':' + page->table()->item(row, 1)->text();
    // Only ICD types that differ from the document's get rows; the ICD's types that match or are
    // absent do not.
    QCOMPARE(rows, (QStringList{"EnumType:ModE", "DAType:Orig", "DOType:ModT", "LNodeType:LN0T",
                                "LNodeType:GG"}));
    choose(page, "EnumType", "ModE", 4, "E_");
    choose(page, "DAType", "Orig", 2);
    choose(page, "DOType", "ModT", 3);
    choose(page, "LNodeType", "LN0T", 4, "P_");
    choose(page, "LNodeType", "GG", 3);
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);

    auto *finish = qobject_cast<XmlWizardFinish *>(h.wizard->currentPage());
    // SPS appears as ignored without a row, because an unchanged type keeps op ignore. GG appears
    // twice, replaced for one lnClass and inserted for another.
    QCOMPARE(summary(finish->textEdit()),
             (QStringList{"H Load:", "#000000 " + fixture("merge/types.icd"), "",
                          "H Inspect:", "#000000 ignore check.", "",
                          "H AccessPoint:", "",
                          "H DataTypeTemplates:",
                          "#0000ff LNodeTypes: prefix:  LN0T to P_LN0T",
                          "#ffff00 LNodeTypes: replace: GG",
                          "#000000 LNodeTypes: insert:  GG", "",
                          "#ffff00 DoTypes: replace: ModT",
                          "#ff0000 DoTypes: ignore:  SPS", "",
                          "#ff0000 DaTypes: ignore:  Orig", "",
                          "#0000ff EnumTypes: prefix:  ModE to E_ModE",
                          "#000000 EnumTypes: insert:  N<&w", "", ""}));
    QVERIFY(finish->textEdit()->isReadOnly());
    // The summary opens scrolled to its start.
    QCOMPARE(finish->textEdit()->textCursor().position(), 0);

    MessageCapture log;
    h.wizard->accept();
    QCOMPARE(h.wizard->result(), int(QDialog::Accepted));
    // LN lnType rewrites are logged first, then LNodeTypes, DOTypes and EnumTypes, and the IED is
    // added last. The ignored DAType logs nothing.
    QCOMPARE(changeLines(log),
             (QStringList{"Modify record: Import ICD file, alter LN LN0T to P_LN0T.",
                          "Modify record: Import ICD file, alter LN GG to GG.",
                          "Modify record: Import ICD file, alter LN GG to GG.",
                          "Modify record: Import ICD file, add prefix LNodeType = P_LN0T.",
                          "Modify record: Import ICD file, replace LNodeType = GG.",
                          "Modify record: Import ICD file, insert LNodeType = GG.",
                          "Modify record: Import ICD file, replace DOType = ModT.",
                          "Modify record: Import ICD file, insert EnumType = E_ModE.",
                          "Modify record: Import ICD file, insert EnumType = N<&w.",
                          "Modify record: Import ICD file, add IED = NEW - R&D <icd>."}));

    // The replaced type went to the keeper; the merged IED is the document's alone.
    QVERIFY(NodeKeeper::instance()->holds(docGG));
    // With the wizard gone, whatever remains is held by the document; the IED's parent is the
    // root.
    h.wizard.reset();
    XmlObject *root = h.documentRoot();
    XmlObject *ied = root->findChildByAttribute("IED", "name", "NEW");
    QVERIFY(ied);
    QCOMPARE(ied->parent, root);
    QCOMPARE(childLabels(root), (QStringList{"Header:merge", "Communication", "IED:OLD", "IED:NEW",
                                             "DataTypeTemplates"}));
    // LNs follow a prefixed LNodeType only with its lnClass.
    XmlObject *ln0 = ied->findDescendant("LN0");
    QCOMPARE(ln0->attribute("lnType"), QStringLiteral("P_LN0T"));
    QCOMPARE(ied->findDescendantByAttribute("LN", "inst", "2")->attribute("lnType"), QStringLiteral("LN0T"));
    QCOMPARE(root->findChildByAttribute("IED", "name", "OLD")->findDescendant("LN0")->attribute("lnType"),
             QStringLiteral("LN0T"));
    // Indexes and type links know the merged types.
    QCOMPARE(XmlSchema::instance()->lnodeTypeHash().value("P_LN0T/LLN0"), ln0->typeLink);
    QVERIFY(ln0->typeLink);
    QVERIFY(ied->treeItem);
    QVERIFY(XmlSchema::instance()->enumTypeHash().contains("E_ModE"));
    QVERIFY(!XmlSchema::instance()->lnodeTypeHash().values().contains(docGG));
    // Links that reached the replaced type reach its successor.
    XmlObject *oldGgio = root->findChildByAttribute("IED", "name", "OLD")->findDescendant("LN");
    QCOMPARE(oldGgio->typeLink, XmlSchema::instance()->lnodeTypeHash().value("GG/GGIO"));
    QVERIFY(oldGgio->typeLink != docGG);

    const QString saved = dir.filePath("saved.scd");
    QVERIFY(XmlReader::save(saved, h.window->documentRoots(), nullptr));
    // Compared byte for byte with the expected fixture, so any change in order or text shows.
    QCOMPARE(fileText(saved), fileText(fixture("merge/expected.scd")));
}

void tst_XmlWizardMerge::replaceOfAbsentKeyWarns()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/doc.scd")));
    chooseTypesIcd(h);
    QVERIFY(h.nextToTypesPage());
    // Ignore on every row, so only insert records would act.
    tickAll(typesPage(h), 2);
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);
    // As the Part's apply-by-id would leave it: GG/MMXU set to replace.
    TypeChoice *mmxu = h.wizard->getNodeTypes().at(2);
    QCOMPARE(mmxu->key(), QStringLiteral("GG/MMXU"));
    mmxu->op = TypeChoice::Replace;
    MessageCapture log;
    const QStringList before = childLabels(h.documentRoot()->findChild("DataTypeTemplates"));
    h.wizard->accept();
    // The failed replace is logged as a warning. The absent GG/MMXU is not inserted either; only
    // the new EnumType is added.
    QCOMPARE(changeLines(log),
             (QStringList{"W Import ICD file, replace LNodeType GG failed.",
                          "Modify record: Import ICD file, insert EnumType = N<&w.",
                          "Modify record: Import ICD file, add IED = NEW - R&D <icd>."}));
    QCOMPARE(childLabels(h.documentRoot()->findChild("DataTypeTemplates")), before + QStringList{"EnumType:N<&w"});
}

void tst_XmlWizardMerge::documentWithoutTemplates()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/notemplates.scd")));
    chooseTypesIcd(h);
    // The harness steps through to Finish; with no document templates the types step offers
    // nothing to choose.
    QVERIFY(h.nextToFinish());
    MessageCapture log;
    h.wizard->accept();
    // The IED is still added after the warning, and no DataTypeTemplates is created.
    QCOMPARE(changeLines(log),
             (QStringList{"W Import ICD file, not found SCD DataTypeTemplates.",
                          "Modify record: Import ICD file, add IED = NEW - R&D <icd>."}));
    QCOMPARE(childLabels(h.documentRoot()), (QStringList{"Header:none", "IED:OLD", "Private", "IED:NEW"}));
}

void tst_XmlWizardMerge::twoTemplates()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/twotemplates.scd")));
    chooseTypesIcd(h);
    QVERIFY(h.nextToFinish());
    h.wizard->accept();
    XmlObject *root = h.documentRoot();
    QCOMPARE(childLabels(root), (QStringList{"Header:two", "IED:OLD", "IED:NEW", "DataTypeTemplates",
                                             "DataTypeTemplates"}));
    // Types are merged into the first DataTypeTemplates only; the second stays empty.
    QCOMPARE(root->children.at(3)->children.size(), 1 + 8);
    QVERIFY(root->children.at(4)->children.isEmpty());
}

void tst_XmlWizardMerge::connectedApsAndSummary()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), "NEW");
    QVERIFY(h.nextToFinish());
    // The two-AP ICD yields at least one ConnectedAP page.
    QVERIFY(!h.wizard->connectedApPageIds.isEmpty());

    QStringList expected;
    for (int id : qAsConst(h.wizard->connectedApPageIds)) {
        for (const XmlObject *ap : h.wizard->accessPointPage(id)->pendingConnectedAPs) {
            // Mirrors the summary's line format: apName and iedName, then IP and MAC-Address when
            // the ConnectedAP carries them.
            QString line = "#000000 Add ConnectedAP = " + ap->attribute("apName") + " - " + ap->attribute("iedName") + ".";
            if (const XmlObject *ip = ap->findDescendantByAttribute("P", "type", "IP"))
                line += " IP: " + ip->text;
            if (const XmlObject *mac = ap->findDescendantByAttribute("P", "type", "MAC-Address"))
                line += " MAC-Address: " + mac->text;
            expected << line;
        }
    }
    QVERIFY(!expected.isEmpty());
    auto *finish = qobject_cast<XmlWizardFinish *>(h.wizard->currentPage());
    const QStringList lines = summary(finish->textEdit());
    const int at = lines.indexOf("H AccessPoint:");
    // The ConnectedAP lines follow the AccessPoint heading in page order.
    QCOMPARE(lines.mid(at + 1, expected.size()), expected);
    QVERIFY(lines.join('\n').contains(" IP: 10.0.0.1"));
    QVERIFY(lines.join('\n').contains(" MAC-Address: 01-0C-CD-01-00-00"));

    QList<XmlObject *> pending;
    for (int id : qAsConst(h.wizard->connectedApPageIds))
        pending += h.wizard->accessPointPage(id)->pendingConnectedAPs;
    MessageCapture log;
    h.wizard->accept();
    QStringList apLines = changeLines(log).filter("Add ConnectedAP");
    QCOMPARE(apLines.size(), pending.size());
    // ConnectedAPs are recorded before any other change.
    QVERIFY(changeLines(log).first().contains("Add ConnectedAP"));
    // Accepting hands the pending ConnectedAPs to the document and empties the lists.
    for (int id : qAsConst(h.wizard->connectedApPageIds))
        QVERIFY(h.wizard->accessPointPage(id)->pendingConnectedAPs.isEmpty());
    // The ConnectedAPs are checked after the wizard is destroyed, so they must be parented, listed
    // in their parent and shown in the tree.
    h.wizard.reset(); // the ConnectedAPs stay, owned by the document
    for (XmlObject *ap : qAsConst(pending)) {
        QVERIFY(ap->parent->children.contains(ap));
        QVERIFY(ap->treeItem);
        QCOMPARE(ap->attribute("iedName"), QStringLiteral("NEW"));
    }
}

void tst_XmlWizardMerge::connectedApsOfTheMergedIedOnly()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_ieds.icd"), "NEW");
    QVERIFY(h.nextToFinish());
    h.wizard->accept();
    h.wizard.reset();
    XmlObject *root = h.documentRoot();
    // From a file of two IEDs only the first one's ConnectedAPs are taken, each once and each
    // naming an AccessPoint of NEW.
    QVERIFY(duplicateConnectedAps(root).isEmpty());
    QCOMPARE(foreignConnectedAps(root, "NEW"), QStringList());
    XmlObject *netA = root->findChild("Communication")->findChildByAttribute("SubNetwork", "name", "NetA");
    const XmlObject *ap = netA->findChildByAttribute("ConnectedAP", "iedName", "NEW");
    QVERIFY(ap);
    QCOMPARE(ap->attribute("apName"), QStringLiteral("S1"));
    // The one ConnectedAP carries the first IED's net A address and its GSE.
    QCOMPARE(ap->findDescendantByAttribute("P", "type", "IP")->text, QStringLiteral("10.0.0.1"));
    QCOMPARE(ap->findDescendant("GSE")->attribute("cbName"), QStringLiteral("gA"));
}

void tst_XmlWizardMerge::documentAsItIsNow()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/doc.scd")));
    XmlObject *templates = h.documentRoot()->findChild("DataTypeTemplates");
    // Deleted through the context menu before the import: the ICD's SPS counts as new.
    XmlObject *sps = templates->findChildByAttribute("DOType", "id", "SPS");
    QVERIFY(sps && sps->treeItem);
    MenuLoader *menu = MenuLoader::instance(h.window.get());
    menu->currentItem = sps->treeItem;
    // Confirms the deletion prompt that onDelete shows.
    auto answer = TestSupport::answerNextMessageBox(QMessageBox::Ok);
    menu->onDelete();
    QVERIFY(answer->seen);
    QVERIFY(!templates->children.contains(sps));

    chooseTypesIcd(h);
    QVERIFY(h.nextToTypesPage());
    QCOMPARE(h.wizard->currentPage(), typesPage(h));
    const QList<TypeChoice *> doTypes = typesPage(h)->getDoTypes();
    // The records are built from the document as it is now, so the deleted SPS counts as new.
    QCOMPARE(doTypes.at(1)->id, QStringLiteral("SPS"));
    QCOMPARE(doTypes.at(1)->op, int(TypeChoice::Insert));
    tickAll(typesPage(h), 2);
    QVERIFY(h.nextToFinish());
    h.wizard->accept();
    const int typesAfterFirst = templates->children.size();
    // The fixture's 7 types, less the deleted SPS, plus three new ones.
    QCOMPARE(typesAfterFirst, 7 - 1 + 3); // GG/MMXU, SPS and New were new

    // The same ICD again under another name: every type is there now.
    h.wizard = std::make_unique<XmlWizard>();
    h.wizard->mainWindow = h.window.get();
    h.load()->setFileChooser([&h] { return h.chosen; });
    h.wizard->show();
    h.edit("descLineEdit")->setText("R&D <icd>");
    h.choose(fixture("merge/types.icd"), "NEW2");
    QVERIFY(h.nextToTypesPage());
    // Every ICD type now exists in the document, so every record starts as ignore.
    for (const TypeChoice *r : typesPage(h)->getNodeTypes() + typesPage(h)->getDoTypes()
             + typesPage(h)->getDaTypes() + typesPage(h)->getEnumTypes())
        QVERIFY2(r->op == TypeChoice::Ignore, qPrintable(r->id));
    tickAll(typesPage(h), 2);
    QVERIFY(h.nextToFinish());
    MessageCapture log;
    h.wizard->accept();
    // Nothing is inserted the second time; only the IED is added.
    QCOMPARE(templates->children.size(), typesAfterFirst);
    QCOMPARE(changeLines(log), QStringList{"Modify record: Import ICD file, add IED = NEW2 - R&D <icd>."});
}

void tst_XmlWizardMerge::cancelLeavesDocument_data()
{
    QTest::addColumn<bool>("onFinish"); // Cancel on the Finish page, else on the data type page
    QTest::newRow("data type page") << false;
    QTest::newRow("Finish page") << true;
}

void tst_XmlWizardMerge::cancelLeavesDocument()
{
    QFETCH(bool, onFinish);
    QTemporaryDir dir;
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/doc.scd")));
    const QString before = dir.filePath("before.scd");
    // The document as saved before the wizard runs.
    QVERIFY(XmlReader::save(before, h.window->documentRoots(), nullptr));
    h.wizard->show();
    h.choose(fixture("merge/types.icd"), "NEW");
    QVERIFY(h.nextToTypesPage());
    XmlWizardDataTypeTemplates *page = typesPage(h);
    QVERIFY(page->table()->rowCount() > 0);
    // Prefix everywhere, so a cancel that leaked any rename would show in the saved text.
    tickAll(page, 4);
    for (int row = 0; row < page->table()->rowCount(); ++row)
        page->table()->item(row, 5)->setText("PX_");
    if (onFinish) {
        h.wizard->next();
        QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);
    }
    h.wizard->reject();
    QCOMPARE(h.wizard->result(), int(QDialog::Rejected));
    h.wizard.reset(); // the records and the parse go here, under LeakSanitizer's eye
    const QString after = dir.filePath("after.scd");
    QVERIFY(XmlReader::save(after, h.window->documentRoots(), nullptr));
    // The saved text must be identical; the non-empty check keeps a failed read on both sides from
    // passing.
    QCOMPARE(fileText(after), fileText(before));
    QVERIFY(!fileText(before).isEmpty());
}

void tst_XmlWizardMerge::backOntoTypesPage()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/doc.scd")));
    chooseTypesIcd(h);
    QVERIFY(h.nextToTypesPage());
    XmlWizardDataTypeTemplates *page = typesPage(h);
    QTableWidget *table = page->table();
    const int rows = table->rowCount();
    QVERIFY(rows > 0);
    tickAll(page, 4);
    for (int row = 0; row < rows; ++row)
        table->item(row, 5)->setText("PX_");
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);
    auto *finish = qobject_cast<XmlWizardFinish *>(h.wizard->currentPage());
    const QStringList first = summary(finish->textEdit());

    // Going back must show the same rows with their ticks and names kept.
    h.wizard->back();
    QCOMPARE(h.wizard->currentId(), h.wizard->dataTypePageId);
    QCOMPARE(table->rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(table->item(row, 4)->checkState(), Qt::Checked);
        QCOMPARE(table->item(row, 5)->text(), QStringLiteral("PX_"));
    }
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);
    // Passing the types page twice must give the same summary.
    QCOMPARE(summary(finish->textEdit()), first);
    QVERIFY(first.join('\n').contains("prefix:  LN0T to PX_LN0T"));

    h.wizard->accept();
    h.wizard.reset();
    XmlObject *root = h.documentRoot();
    // Two validations must not insert a type twice or prefix an id twice.
    QCOMPARE(duplicateTypeKeys(root), QSet<QString>());
    for (const XmlObject *type : typesOf(root))
        QVERIFY2(!type->attribute("id").startsWith("PX_PX_"), qPrintable(type->attribute("id")));
    XmlObject *ied = root->findChildByAttribute("IED", "name", "NEW");
    QVERIFY(ied);
    QCOMPARE(ied->findDescendant("LN0")->attribute("lnType"), QStringLiteral("PX_LN0T"));
    const Opened original(fixture("merge/doc.scd"));
    const Opened icdFile(fixture("merge/types.icd"));
    // Scopes the check to the templates and the new IED; references the inputs already left open
    // are excused.
    const QSet<QString> missing = brokenReferences(root, typesOf(root) + QList<XmlObject *>{ied},
                                                   original.root(), icdFile.root());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(", ")));
}

void tst_XmlWizardMerge::ownReferencesRenamed_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("count");
    // count is how many references the fixture's IED makes to itself. Keeping the name renames
    // nothing and logs no rename line.
    QTest::newRow("fixture") << fixture("merge/self.icd") << "SELF" << "NEW" << 5;
    QTest::newRow("fixture, name kept") << fixture("merge/self.icd") << "SELF" << "SELF" << 0;
    const QString dir = TestSupport::samplesDir();
    // An empty sample directory gives an empty path, which the test skips.
    QTest::newRow("open_substation.scd")
        << (dir.isEmpty() ? QString() : dir + "/iec61850_open_server/open_substation.scd")
        << "IED1_XCBR" << "NEWB" << 7;
}

// An IED that subscribes to itself keeps doing so under the typed name; its
// references to other IEDs stay. The summary and the change lines say so.
void tst_XmlWizardMerge::ownReferencesRenamed()
{
    QFETCH(QString, icd);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, count);
    if (!QFile::exists(icd))
        QSKIP("public sample iec61850_open_server/open_substation.scd not found");
    const Opened source(icd);
    const XmlObject *sourceIed = source.root() ? source.root()->findDescendant("IED") : nullptr;
    QVERIFY(sourceIed);
    QCOMPARE(sourceIed->attribute("name"), oldName);
    // Expected references after the import: each one naming the old name is changed to the new
    // name, and the others stay.
    QList<QPair<QString, QString>> expected = iedReferences(sourceIed);
    int own = 0;
    QSet<QString> others;
    for (auto &reference : expected) {
        if (reference.second == oldName) {
            reference.second = newName;
            ++own;
        } else {
            others.insert(reference.second);
        }
    }
    if (newName != oldName)
        QCOMPARE(own, count);
    // Each source also refers to some other IED, and those references must survive as they are.
    QVERIFY(!others.isEmpty());

    QTemporaryDir dir;
    const QString scd = dir.filePath("doc.scd");
    QVERIFY(QFile::copy(fixture("merge/doc.scd"), scd));
    WizardHarness h;
    QVERIFY(h.open(scd));
    h.wizard->show();
    h.choose(icd, newName);
    QVERIFY(h.nextToFinish());
    auto *finish = qobject_cast<XmlWizardFinish *>(h.wizard->currentPage());
    QStringList head{"H Load:", "#000000 " + icd};
    // The rename line appears in the summary only when something is renamed.
    if (count)
        head << QStringLiteral("#000000 Rename the IED's references to itself from %1 to %2: %3.")
                    .arg(oldName, newName).arg(count);
    head << QString() << "H Inspect:";
    QCOMPARE(summary(finish->textEdit()).mid(0, head.size()), head);

    MessageCapture log;
    h.wizard->accept();
    const QStringList lines = changeLines(log);
    // No description is set in this test, hence the empty text before the final period.
    const QString addLine = "Modify record: Import ICD file, add IED = " + newName + " - .";
    QVERIFY2(lines.contains(addLine), qPrintable(lines.join('\n')));
    const QStringList renameLines = lines.filter("references to itself");
    if (count)
        QCOMPARE(renameLines, QStringList{QStringLiteral("Modify record: Import ICD file, rename IED's "
                                                         "references to itself from %1 to %2: %3.")
                                              .arg(oldName, newName).arg(count)});
    else
        QCOMPARE(renameLines, QStringList());
    // The add-IED line is the last change line, or the last but one when the rename line follows
    // it.
    QCOMPARE(lines.indexOf(addLine) + (count ? 1 : 0), lines.size() - 1);

    h.wizard.reset();
    XmlObject *ied = h.documentRoot()->findChildByAttribute("IED", "name", newName);
    QVERIFY(ied);
    QCOMPARE(iedReferences(ied), expected);
    // Both the IEDName text and its value attribute must carry the new name.
    QCOMPARE(unevenIedNames(ied), QStringList());
    QVERIFY(h.documentRoot()->findChildByAttribute("IED", "name", "OLD"));

    // Saved and opened again, the semantic check finds every renamed reference.
    const QString saved = dir.filePath("saved.scd");
    QVERIFY(XmlReader::save(saved, h.window->documentRoots(), nullptr));
    // The window is destroyed before reopening, so the check reads only the saved file.
    h.window.reset();
    const Opened reopened(saved);
    QVERIFY(reopened.ied(newName));
    QCOMPARE(iedReferences(reopened.ied(newName)), expected);
    MessageCapture check;
    XmlCheck::instance()->semanticValidate(reopened.doc.roots, nullptr);
    // Only references to an IED that the document lacks may fail.
    QStringList invalid;
    for (const QString &line : check.texts().filter("invalid reference")) {
        bool absentIed = false;
        for (const QString &other : qAsConst(others))
            absentIed = absentIed || (!reopened.ied(other) && line.contains("iedName = " + other + " invalid"));
        if (!absentIed)
            invalid << line;
    }
    QVERIFY2(invalid.isEmpty(), qPrintable(invalid.join('\n')));
}

void tst_XmlWizardMerge::sampleFiles_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<bool>("prefix");
    QStringList files;
    const QStringList samples = TestSupport::sampleFiles();
    for (const QString &file : samples) {
        if (file.endsWith(".icd") || file.endsWith(".cid"))
            files << file;
    }
    // Files of several IEDs, of which the import takes the first.
    const QString dir = TestSupport::samplesDir();
    // Multi-IED files, used only when the samples are present.
    for (const char *multi : {"open-scd/multipleied.scd", "sampleProject/BCU_402T.scd",
                              "iec61850_open_server/open_substation.scd",
                              "CyberRange/Roomi_EPIC_SS.scd"}) {
        const QString file = dir + '/' + QLatin1String(multi);
        if (!dir.isEmpty() && QFile::exists(file))
            files << file;
    }
    for (const QString &file : qAsConst(files)) {
        const QString name = QFileInfo(file).fileName();
        // Each file runs twice: ignoring everything across two imports, and prefixing everything
        // in a single import.
        QTest::newRow(qPrintable(name + ", ignore, twice")) << file << false;
        QTest::newRow(qPrintable(name + ", prefix")) << file << true;
    }
}

void tst_XmlWizardMerge::sampleFiles()
{
    QFETCH(QString, icd);
    QFETCH(bool, prefix);
    const QString scdSample = TestSupport::samplesDir() + "/open-scd/valid2003.scd";
    if (!QFile::exists(scdSample))
        QSKIP("public sample open-scd/valid2003.scd not found");
    QTemporaryDir dir;
    const QString scd = dir.filePath("doc.scd");
    QVERIFY(QFile::copy(scdSample, scd));
    const Opened original(scd);
    const Opened icdFile(icd);
    QVERIFY(original.root() && icdFile.root());

    WizardHarness h;
    QVERIFY(h.open(scd));
    const QStringList names = prefix ? QStringList{"IMP1"} : QStringList{"IMP1", "IMP2"};
    for (const QString &name : names) {
        // The loop destroys the wizard after each import, so every import after the first needs a
        // new one set up like the harness's.
        if (!h.wizard) {
            h.wizard = std::make_unique<XmlWizard>();
            h.wizard->mainWindow = h.window.get();
            h.load()->setFileChooser([&h] { return h.chosen; });
        }
        h.wizard->show();
        h.choose(icd, name);
        QVERIFY(h.nextToTypesPage());
        XmlWizardDataTypeTemplates *page = typesPage(h);
        if (prefix) {
            tickAll(page, 4);
            // Prefix once only, since a second import with the same prefix would meet its own ids.
            for (int row = 0; row < page->table()->rowCount(); ++row)
                page->table()->item(row, 5)->setText("PX_");
        } else {
            tickAll(page, 2);
        }
        h.wizard->next();
        QCOMPARE(h.wizard->currentId(), h.wizard->finishPageId);
        h.wizard->accept();
        h.wizard.reset();
    }
    const QString saved = dir.filePath("saved.scd");
    QVERIFY(XmlReader::save(saved, h.window->documentRoots(), nullptr));
    h.window.reset();

    const Opened result(saved);
    QVERIFY(result.root());
    // Only duplicates the original file already had are tolerated.
    QVERIFY(duplicateTypeKeys(result.root()).subtract(duplicateTypeKeys(original.root())).isEmpty());
    QVERIFY(duplicateConnectedAps(result.root()).subtract(duplicateConnectedAps(original.root())).isEmpty());
    for (const QString &name : names)
        QCOMPARE(foreignConnectedAps(result.root(), name), QStringList());
    const XmlObject *icdIed = icdFile.root()->findDescendant("IED");
    QList<XmlObject *> scope = typesOf(result.root());
    for (const QString &name : names) {
        // Samples without an IED add no IED to check.
        if (icdIed) {
            XmlObject *ied = result.ied(name);
            QVERIFY2(ied, qPrintable(name));
            scope << ied;
        }
    }
    const QSet<QString> missing = brokenReferences(result.root(), scope, original.root(), icdFile.root());
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(", ")));
}

void tst_XmlWizardMerge::menuStartsWizard_data()
{
    QTest::addColumn<bool>("action"); // the main window's Import ICD action, else the context menu
    QTest::newRow("context menu") << false;
    QTest::newRow("Import ICD action") << true;
}

void tst_XmlWizardMerge::menuStartsWizard()
{
    QFETCH(bool, action);
    WizardHarness h;
    QVERIFY(h.open(fixture("merge/doc.scd")));
    // The harness's own wizard is dropped so that the only wizard afterwards is the one the menu
    // opens.
    h.wizard.reset();
    bool seen = false;
    QString title;
    // The wizard runs modally, so the timer checks its window link and title and then rejects it.
    QTimer::singleShot(100, qApp, [&] {
        if (auto *wizard = qobject_cast<XmlWizard *>(QApplication::activeModalWidget())) {
            seen = wizard->mainWindow == h.window.get();
            title = wizard->windowTitle();
            wizard->reject();
        }
    });
    if (action) {
        auto *importIcd = h.window->findChild<QAction *>(QStringLiteral("actionImportICD"));
        QVERIFY(importIcd);
        QVERIFY(importIcd->isEnabled());
        importIcd->trigger();
    } else {
        // The context-menu entry is reached through its translated label.
        MenuLoader::instance(h.window.get())->slotMapped(MenuLoader::tr("Import ICD file"));
    }
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Import ICD file Wizard"));
    // The closed wizard must not remain as a child of the main window.
    QVERIFY(h.window->findChildren<XmlWizard *>().isEmpty());
}

QTEST_MAIN(tst_XmlWizardMerge)
#include "tst_xmlwizardmerge.moc"
