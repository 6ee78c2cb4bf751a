/*
 * Tests how a Varnel main window fills its two trees after opening a file. The document tree binds
 * one item to each element except DataTypeTemplates, and it leaves IED items empty until they are
 * expanded. The template tree shows the definitions. Bound items are XmlTreeItem objects, and each
 * element links back through treeItem. The helpers compare these structures, read the filter combo
 * boxes and their completers, and fire context menus. Other tests cover the type links found while
 * opening, the rebuilds that refresh or a template check cause, and the process-wide indexes a
 * window fills and must empty on close.
 */
#include <mainwindow/menuloader.h>
#include <mainwindow/varnel.h>
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>

#include "../support/testsupport.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QtTest>

Q_DECLARE_METATYPE(QTreeWidgetItem *)

using TestSupport::MessageCapture;

namespace {

// TESTDATA is a compile-time path prefix for the test data files. The small document here has two
// IEDs, ProtA and ProtB, and a DataTypeTemplates section.
const QString treesFile = QStringLiteral(TESTDATA "/trees.scd");

// Null for null or unbound items, since dynamic_cast fails on any item that is not an XmlTreeItem.
XmlObject *boundElement(QTreeWidgetItem *item)
{
    auto *bound = dynamic_cast<XmlTreeItem *>(item);
    return bound ? bound->object : nullptr;
}

// The element reached from root by child indexes.
XmlObject *at(XmlObject *root, std::initializer_list<int> path)
{
    // QList::value gives null for an index out of range, so a wrong step of the path yields null
    // rather than reading past the list.
    XmlObject *node = root;
    for (int i : path)
        node = node->children.value(i);
    return node;
}

// The column-0 texts of the direct children only, in row order.
QStringList childTexts(QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// Empty when the box's line edit has no completer. Otherwise the completion words are read in
// model row order from column 0.
QStringList completerWords(const QComboBox *box)
{
    QStringList words;
    const QCompleter *completer = box->lineEdit()->completer();
    if (!completer)
        return words;
    const QAbstractItemModel *model = completer->model();
    for (int i = 0; i < model->rowCount(); ++i)
        words << model->index(i, 0).data().toString();
    return words;
}

// Searches only the direct children of top. It matches the bound element's tag and name attribute
// and ignores the item's display text.
QTreeWidgetItem *itemFor(QTreeWidgetItem *top, const QString &tag, const QString &name)
{
    for (int i = 0; i < top->childCount(); ++i) {
        XmlObject *element = boundElement(top->child(i));
        if (element && element->name == tag && element->attribute(QStringLiteral("name")) == name)
            return top->child(i);
    }
    return nullptr;
}

// Checks that item shows element and its children one to one (skipping what the
// tree leaves out), that each element links back to its item, and counts the items.
int compareSubtree(QTreeWidgetItem *item, XmlObject *element, const QStringList &skipped,
                   bool stopAtIed, QString *problem)
{
    // Three checks run before any recursion: the item is bound to this element, the element links
    // back to this item, and the item shows the element's label. The first failure fills problem
    // and returns -1.
    if (boundElement(item) != element) {
        *problem = QStringLiteral("item %1 is not bound to %2").arg(item->text(0), element->name);
        return -1;
    }
    if (element->treeItem != item) {
        *problem = QStringLiteral("%1 does not link to its item").arg(element->name);
        return -1;
    }
    if (item->text(0) != element->label()) {
        *problem = QStringLiteral("%1 shows '%2'").arg(element->label(), item->text(0));
        return -1;
    }
    // Each matched item counts 1, plus whatever its compared children return. A root with two leaf
    // children therefore returns 3.
    int count = 1;
    // With stopAtIed, an IED counts as a single item and must have no children yet. This matches a
    // tree that builds IED subtrees only on expansion.
    if (stopAtIed && element->name == QLatin1String("IED")) {
        if (item->childCount() != 0)
            *problem = QStringLiteral("IED %1 has items before it was opened").arg(item->text(0));
        return item->childCount() == 0 ? count : -1;
    }
    // row advances only for children that are not skipped. Skipped tags are left out of the tree
    // entirely, so they do not use up a row.
    int row = 0;
    for (XmlObject *child : element->children) {
        if (skipped.contains(child->name))
            continue;
        if (row >= item->childCount()) {
            *problem = QStringLiteral("%1 lacks an item for %2").arg(item->text(0), child->name);
            return -1;
        }
        const int below = compareSubtree(item->child(row++), child, skipped, stopAtIed, problem);
        if (below < 0)
            return -1;
        count += below;
    }
    // Every item row must be used up. Items with no matching element are reported here.
    if (row != item->childCount()) {
        *problem = QStringLiteral("%1 has extra items").arg(item->text(0));
        return -1;
    }
    return count;
}

} // namespace

class tst_DocumentTrees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void treesOfSmallDocument();
    void iedSubtreeBuiltOnceOnDemand();
    void refreshClearsStaleLinks();
    void iedWordsAndCompleter();
    void iedFilter_data();
    void iedFilter();
    void typeFilter_data();
    void typeFilter();
    void closeEmptiesFilters();
    void typeLinks_data();
    void typeLinks();
    void sampleTrees_data();
    void sampleTrees();
    void sampleTypeLinks();
    void contextMenuOnTrees();
    void templateCheckRebuildsTemplateTree();
    void destroyedWindowLeavesNoIndexBehind();
};

// QSignalSpy can record itemClicked's QTreeWidgetItem* argument only after the type is registered.
// Test mode points QStandardPaths at test-only locations, away from the user's own.
void tst_DocumentTrees::initTestCase()
{
    qRegisterMetaType<QTreeWidgetItem *>(); // for the spies on itemClicked
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    // Own settings file: test programs may run in parallel.
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_documenttrees"));
}

void tst_DocumentTrees::cleanup()
{
    // A window destroyed with its document open leaves the process-wide indexes
    // pointing into it.
    XmlSchema::instance()->clearTemplates();
    XmlCheck::instance()->logicalNodeIndex.clear();
}

void tst_DocumentTrees::treesOfSmallDocument()
{
    Varnel w;
    QVERIFY(w.openFile(treesFile));
    XmlObject *scl = w.documentRoots().first();

    QTreeWidget *tree = w.xmlTreeWidget();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree->topLevelItem(0);
    QVERIFY(top->isExpanded());
    // The fourth label ends in blanks: ProtA's desc is only blanks, and it is still appended after
    // " - ". ProtB shows its desc.
    QCOMPARE(childTexts(top), (QStringList{"Header", "Substation", "Communication",
                                           "ProtA -    ", "ProtB - Bay one protection"}));
    QCOMPARE(childTexts(top->child(2)), QStringList{"NetA"});
    // Both IED items start empty, yet the indicator policy keeps the expand arrow visible.
    QCOMPARE(top->child(3)->childCount(), 0);
    QCOMPARE(top->child(4)->childCount(), 0);
    // Unopened IEDs can still be expanded by the user.
    QCOMPARE(top->child(3)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QString problem;
    // DataTypeTemplates is skipped here because it has its own tree. The IEDs count one item each.
    QCOMPARE(compareSubtree(top, scl, {"DataTypeTemplates"}, true, &problem), 14);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QTreeWidget *types = w.dataTemplateTreeWidget();
    QCOMPARE(types->topLevelItemCount(), 1);
    QTreeWidgetItem *templates = types->topLevelItem(0);
    QCOMPARE(boundElement(templates)->name, QStringLiteral("DataTypeTemplates"));
    QCOMPARE(childTexts(templates), (QStringList{"LLN0_T - Undefined", "ModT - Undefined",
                                                 "SubT - Undefined", "OrigT", "ModKind",
                                                 "CatKind"}));
    // No tags are skipped in the template tree, and stopAtIed is off, so every descendant of
    // DataTypeTemplates must have its item.
    QCOMPARE(compareSubtree(templates, scl->findChild(QStringLiteral("DataTypeTemplates")), {},
                            false, &problem),
             18);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_DocumentTrees::iedSubtreeBuiltOnceOnDemand()
{
    Varnel w;
    QVERIFY(w.openFile(treesFile));
    QTreeWidgetItem *top = w.xmlTreeWidget()->topLevelItem(0);
    QTreeWidgetItem *iedItem = itemFor(top, QStringLiteral("IED"), QStringLiteral("ProtA"));
    QVERIFY(iedItem);
    XmlObject *ied = boundElement(iedItem);

    // Expanding the item builds its subtree. The comparison now recurses into the IED with
    // stopAtIed off.
    iedItem->setExpanded(true);
    QString problem;
    QCOMPARE(compareSubtree(iedItem, ied, {}, false, &problem), 20);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QTreeWidgetItem *accessPoint = iedItem->child(0);

    // Collapsing and expanding again must keep the same child item, so its pointer is compared
    // with the one taken before.
    iedItem->setExpanded(false);
    iedItem->setExpanded(true);
    QCOMPARE(iedItem->childCount(), 1);
    QCOMPARE(iedItem->child(0), accessPoint); // not built a second time

    // Linked before the subtree was built: the Val shows its enumeration literal.
    XmlObject *val = at(ied, {0, 0, 0, 0, 0, 0, 0});
    QCOMPARE(val->name, QStringLiteral("Val"));
    QCOMPARE(val->treeItem->text(1), QStringLiteral("on"));
}

void tst_DocumentTrees::refreshClearsStaleLinks()
{
    Varnel w;
    QVERIFY(w.openFile(treesFile));
    XmlObject *scl = w.documentRoots().first();
    XmlObject *ied = scl->findChild(QStringLiteral("IED"));
    // ProtA is expanded so that its LN0 has an item that refreshSclTree must then unlink.
    ied->treeItem->setExpanded(true);
    XmlObject *ln0 = ied->findDescendant(QStringLiteral("LN0"));
    QVERIFY(ln0->treeItem);

    w.refreshSclTree();
    QVERIFY(!ln0->treeItem); // its item is gone with the old tree
    // After the rebuild the IED is bound again but empty, just as on opening.
    QCOMPARE(ied->treeItem->childCount(), 0);
    QCOMPARE(boundElement(ied->treeItem), ied);
    XmlObject *templates = scl->findChild(QStringLiteral("DataTypeTemplates"));
    QCOMPARE(boundElement(templates->treeItem), templates); // the other tree is untouched

    // The template refresh must rebind the definitions to fresh items that live in the template
    // tree widget.
    XmlObject *enumType = templates->findChild(QStringLiteral("EnumType"));
    w.refreshTemplateTree();
    QCOMPARE(boundElement(enumType->treeItem), enumType);
    QCOMPARE(enumType->treeItem->treeWidget(), w.dataTemplateTreeWidget());
}

void tst_DocumentTrees::iedWordsAndCompleter()
{
    Varnel w;
    QVERIFY(w.openFile(treesFile));
    // The IED filter box is found by object name. Its completer holds one word per IED name and
    // one per desc that is not only blanks.
    const QComboBox *box = w.findChild<QComboBox *>(QStringLiteral("xmlTreeComboBox"));
    // A desc of blanks adds nothing; a desc of several words is added as it is.
    QCOMPARE(completerWords(box), (QStringList{"ProtA", "ProtB", "Bay one protection"}));
    QCOMPARE(w.documentRoots().first()->findChild(QStringLiteral("IED"))->attribute("desc"),
             QStringLiteral("   "));

    QCompleter *completer = box->lineEdit()->completer();
    QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
    // The completer matches any case, so "protb" completes to "ProtB". The filter itself is
    // case-sensitive, as the iedFilter rows show.
    completer->setCompletionPrefix(QStringLiteral("protb"));
    QCOMPARE(completer->currentCompletion(), QStringLiteral("ProtB"));

    // The template box offers every definition id in tree order, the enum types included.
    const QComboBox *typeBox = w.findChild<QComboBox *>(QStringLiteral("dataTemplateComboBox"));
    QCOMPARE(completerWords(typeBox),
             (QStringList{"LLN0_T", "ModT", "SubT", "OrigT", "ModKind", "CatKind"}));

    // A rebuild replaces the completer.
    w.refreshSclTree();
    QVERIFY(box->lineEdit()->completer() != nullptr);
    // A rebuild installs a new completer, but its word list stays the same three words.
    QCOMPARE(completerWords(box).size(), 3);
}

void tst_DocumentTrees::iedFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("clicked"); // IED names, in order
    QTest::addColumn<QString>("expanded");    // the IED left expanded, empty for none

    // The text is trimmed and matched as a substring, so "  Prot " finds both names. Each match is
    // clicked in order, and only the last match stays expanded.
    QTest::newRow("both names") << QStringLiteral("  Prot ") << QStringList{"ProtA", "ProtB"}
                                << QStringLiteral("ProtB");
    // The desc is also searched: "one prot" is a substring of ProtB's desc "Bay one protection".
    QTest::newRow("desc") << QStringLiteral("one prot") << QStringList{"ProtB"}
                          << QStringLiteral("ProtB");
    // A lower-case text matches no name, since this filter compares case-sensitively.
    QTest::newRow("case matters") << QStringLiteral("prota") << QStringList{} << QString();
    // Blanks trim to nothing, and an empty text clicks nothing.
    QTest::newRow("blank") << QStringLiteral("   ") << QStringList{} << QString();
}

void tst_DocumentTrees::iedFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, clicked);
    QFETCH(QString, expanded);

    Varnel w;
    QVERIFY(w.openFile(treesFile));
    QTreeWidget *tree = w.xmlTreeWidget();
    QSignalSpy clicks(tree, &QTreeWidget::itemClicked);
    auto *box = w.findChild<QComboBox *>(QStringLiteral("xmlTreeComboBox"));
    box->lineEdit()->setText(text);
    // Return triggers the search. Every item it selects emits itemClicked, and the spy records
    // each one.
    QTest::keyClick(box, Qt::Key_Return); // the combo box forwards keys to its line edit

    QStringList names;
    for (const QList<QVariant> &args : qAsConst(clicks))
        names << boundElement(args.at(0).value<QTreeWidgetItem *>())->attribute("name");
    QCOMPARE(names, clicked);

    QTreeWidgetItem *top = tree->topLevelItem(0);
    for (const char *name : {"ProtA", "ProtB"}) {
        QTreeWidgetItem *item = itemFor(top, QStringLiteral("IED"), QLatin1String(name));
        // Only the last match is expanded. Expanding it builds its single AccessPoint child.
        QCOMPARE(item->isExpanded(), expanded == QLatin1String(name));
        if (expanded == QLatin1String(name))
            QCOMPARE(item->childCount(), 1); // expanding built its subtree
    }
    QVERIFY(top->isExpanded()); // scrolling to a match opens its parents again
}

void tst_DocumentTrees::typeFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("clicked"); // ids, in order

    // The id must match whole and in the same case, after trimming. "Mod" and "modt" therefore
    // find nothing, while " CatKind " finds CatKind.
    QTest::newRow("exact id") << QStringLiteral("ModT") << QStringList{"ModT"};
    QTest::newRow("start of an id") << QStringLiteral("Mod") << QStringList{};
    QTest::newRow("other case") << QStringLiteral("modt") << QStringList{};
    QTest::newRow("enum type") << QStringLiteral(" CatKind ") << QStringList{"CatKind"};
}

void tst_DocumentTrees::typeFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, clicked);

    Varnel w;
    QVERIFY(w.openFile(treesFile));
    QTreeWidget *tree = w.dataTemplateTreeWidget();
    QSignalSpy clicks(tree, &QTreeWidget::itemClicked);
    auto *box = w.findChild<QComboBox *>(QStringLiteral("dataTemplateComboBox"));
    box->lineEdit()->setText(text);
    // Unlike the IED filter, this one is run by its search button.
    w.findChild<QAbstractButton *>(QStringLiteral("dataTemplateSearchBtn"))->click();

    QStringList ids;
    for (const QList<QVariant> &args : qAsConst(clicks)) {
        QTreeWidgetItem *item = args.at(0).value<QTreeWidgetItem *>();
        ids << boundElement(item)->attribute("id");
        // Each matched definition must also be expanded.
        QVERIFY(item->isExpanded());
    }
    QCOMPARE(ids, clicked);
}

void tst_DocumentTrees::closeEmptiesFilters()
{
    Varnel w;
    QVERIFY(w.openFile(treesFile));
    auto *box = w.findChild<QComboBox *>(QStringLiteral("xmlTreeComboBox"));
    box->lineEdit()->setText(QStringLiteral("nothing"));
    QTest::keyClick(box, Qt::Key_Return); // the combo box forwards keys to its line edit
    // Return has added the searched text to the combo's own list, so slotClose has an entry it
    // must remove.
    QCOMPARE(box->count(), 1); // Return keeps the text in the box's list

    w.slotClose();
    for (const char *name : {"xmlTreeComboBox", "dataTemplateComboBox"}) {
        auto *filter = w.findChild<QComboBox *>(QLatin1String(name));
        QCOMPARE(filter->count(), 0);
        QVERIFY(filter->currentText().isEmpty());
        QVERIFY2(completerWords(filter).isEmpty(), name);
    }

    // The next document gets its own words.
    QVERIFY(w.openFile(treesFile));
    QCOMPARE(completerWords(box).size(), 3);
}

void tst_DocumentTrees::typeLinks_data()
{
    // Child indexes in document order from the SCL root: 3 is ProtA and 4 is ProtB. Then 0,0,0
    // lead through AccessPoint, Server and LDevice, and the last 0 picks LN0.
    QTest::addColumn<QList<int>>("path"); // child indexes from the SCL root
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("type"); // "tag id" of the linked definition, empty for none

    // ln0 is the path to ProtA's LN0. mod adds its first DOI, and further indexes go on to the
    // DAIs and SDIs below it.
    const QList<int> ln0 = {3, 0, 0, 0, 0};
    const QList<int> mod = ln0 + QList<int>{0};
    QTest::newRow("LN0") << ln0 << "LN0" << "LNodeType LLN0_T";
    QTest::newRow("DOI") << mod << "DOI" << "DOType ModT";
    QTest::newRow("enum DAI") << mod + QList<int>{0} << "DAI" << "EnumType ModKind";
    // A DAI whose attribute has no enum or struct type gets no link, as for a quality value.
    QTest::newRow("quality DAI") << mod + QList<int>{1} << "DAI" << "";
    QTest::newRow("SDI of an SDO") << mod + QList<int>{2} << "SDI" << "DOType SubT";
    QTest::newRow("enum DAI in SDI") << mod + QList<int>{2, 0} << "DAI" << "EnumType ModKind";
    QTest::newRow("SDI of a struct DA") << mod + QList<int>{3} << "SDI" << "DAType OrigT";
    QTest::newRow("enum BDA") << mod + QList<int>{3, 0} << "DAI" << "EnumType CatKind";
    QTest::newRow("octet BDA") << mod + QList<int>{3, 1} << "DAI" << "";
    // LN of another class and its DOI and DAI get no link, and neither does an LN whose lnType
    // names no known definition.
    QTest::newRow("LN of other class") << QList<int>{3, 0, 0, 0, 1} << "LN" << "";
    QTest::newRow("its DOI") << QList<int>{3, 0, 0, 0, 1, 0} << "DOI" << "";
    QTest::newRow("its DAI") << QList<int>{3, 0, 0, 0, 1, 0, 0} << "DAI" << "";
    QTest::newRow("LN of unknown type") << QList<int>{3, 0, 0, 0, 2} << "LN" << "";
    QTest::newRow("LN0 of second IED") << QList<int>{4, 0, 0, 0, 0} << "LN0" << "LNodeType LLN0_T";
    // Only instance elements are linked. The LDevice that holds them is not.
    QTest::newRow("not an instance") << QList<int>{3, 0, 0, 0} << "LDevice" << "";
}

void tst_DocumentTrees::typeLinks()
{
    QFETCH(QList<int>, path);
    QFETCH(QString, tag);
    QFETCH(QString, type);

    Varnel w;
    QVERIFY(w.openFile(treesFile));
    XmlObject *node = w.documentRoots().first();
    for (int i : path)
        node = node->children.value(i);
    QVERIFY(node);
    QCOMPARE(node->name, tag);
    const XmlObject *link = node->typeLink;
    // The link is shown as the definition's tag and id joined by a space. An empty string means no
    // link.
    QCOMPARE(link ? link->name + QLatin1Char(' ') + link->attribute("id") : QString(), type);
}

void tst_DocumentTrees::sampleTrees_data()
{
    QTest::addColumn<QString>("path");
    // The test rows come from public sample files. When none are found, the whole test is skipped.
    const QStringList files = TestSupport::sampleFiles();
    if (files.isEmpty())
        QSKIP("no public sample files found");
    for (const QString &file : files)
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

void tst_DocumentTrees::sampleTrees()
{
    QFETCH(QString, path);
    Varnel w;
    QVERIFY(w.openFile(path));
    XmlObject *root = w.documentRoots().first();

    QTreeWidget *tree = w.xmlTreeWidget();
    // Each document root gets one top-level item. Only the first root is compared here.
    QCOMPARE(tree->topLevelItemCount(), w.documentRoots().size());
    QString problem;
    QVERIFY2(compareSubtree(tree->topLevelItem(0), root, {"DataTypeTemplates"}, true, &problem) > 0,
             qPrintable(problem));

    QTreeWidget *types = w.dataTemplateTreeWidget();
    // The template tree holds one top-level item for each root child outside these five tags, in
    // document order, so row walks the two in step.
    const QStringList skipped = {"Header", "Substation", "Communication", "IED", "Private"};
    int row = 0;
    for (XmlObject *child : root->children) {
        if (skipped.contains(child->name))
            continue;
        QVERIFY2(compareSubtree(types->topLevelItem(row++), child, {}, false, &problem) > 0,
                 qPrintable(problem));
    }
    QCOMPARE(types->topLevelItemCount(), row);

    // Every IED opens to its whole subtree.
    const QStringList iedWords = completerWords(w.findChild<QComboBox *>("xmlTreeComboBox"));
    for (XmlObject *child : root->children) {
        if (child->name != QLatin1String("IED"))
            continue;
        QVERIFY(iedWords.contains(child->attribute("name")));
        child->treeItem->setExpanded(true);
        QVERIFY2(compareSubtree(child->treeItem, child, {}, false, &problem) > 0,
                 qPrintable(problem));
    }
}

void tst_DocumentTrees::sampleTypeLinks()
{
    const QString path = TestSupport::samplesDir()
                         + QStringLiteral("/libiec61850/simpleIO_direct_control.icd");
    // The test is skipped when no samples directory is set or this file is missing from it.
    if (TestSupport::samplesDir().isEmpty() || !QFileInfo::exists(path))
        QSKIP("sample libiec61850/simpleIO_direct_control.icd not found");

    Varnel w;
    QVERIFY(w.openFile(path));
    XmlObject *ied = w.documentRoots().first()->findChild(QStringLiteral("IED"));
    XmlObject *ln0 = ied->findDescendant(QStringLiteral("LN0"));
    // On this sample the LN0, its Mod and its ctlModel resolve along LNodeType, DOType and
    // EnumType.
    QVERIFY(ln0->typeLink);
    QCOMPARE(ln0->typeLink->attribute("id"), QStringLiteral("LLN01"));

    XmlObject *mod = ln0->findChildByAttribute(QStringLiteral("DOI"), "name", "Mod");
    QVERIFY(mod && mod->typeLink);
    QCOMPARE(mod->typeLink->attribute("id"), QStringLiteral("ENC_1_Mod"));
    XmlObject *ctlModel = mod->findChildByAttribute(QStringLiteral("DAI"), "name", "ctlModel");
    QVERIFY(ctlModel && ctlModel->typeLink);
    QCOMPARE(ctlModel->typeLink->name, QStringLiteral("EnumType"));
    QCOMPARE(ctlModel->typeLink->attribute("id"), QStringLiteral("CtlModels"));

    XmlObject *namPlt = ln0->findChildByAttribute(QStringLiteral("DOI"), "name", "NamPlt");
    QVERIFY(namPlt && namPlt->typeLink);
    XmlObject *vendor = namPlt->findChildByAttribute(QStringLiteral("DAI"), "name", "vendor");
    QVERIFY(vendor);
    // A DAI whose data attribute has a plain type, such as a string, stays unlinked.
    QVERIFY(!vendor->typeLink); // a plain string attribute has no type to link

    // Every LN of the sample names an LNodeType of its class.
    int lns = 0;
    // The lambda calls itself, so it is held in a std::function that it captures by reference. A
    // failed QVERIFY inside only returns from that one call.
    std::function<void(XmlObject *)> walk = [&](XmlObject *node) {
        if (node->name == QLatin1String("LN") || node->name == QLatin1String("LN0")) {
            ++lns;
            QVERIFY2(node->typeLink && node->typeLink->attribute("lnClass") == node->attribute("lnClass"),
                     qPrintable(node->attribute("lnType")));
        }
        for (XmlObject *child : node->children)
            walk(child);
    };
    walk(ied);
    // The count guards against a walk that found no LN at all and so checked nothing.
    QVERIFY(lns >= 3);
}

namespace {

// Right-clicks the tree at pos (viewport coordinates); returns the titles of the
// popup menu that opened, empty when none did. The popup is closed again.
QStringList rightClick(QTreeWidget *tree, const QPoint &pos)
{
    // The event carries the viewport position and the same point in global coordinates. A Mouse
    // reason stands for a right click.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, tree->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(tree->viewport(), &event);
    QStringList titles;
    // The menu is read from the application's active popup after the event returns. Separators are
    // dropped, and the popup is closed so that the next click starts clean.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                titles << action->text();
        }
        menu->close();
    }
    return titles;
}

} // namespace

void tst_DocumentTrees::contextMenuOnTrees()
{
    Varnel w;
    // The window is shown so that visualItemRect returns real geometry for the clicks.
    w.show();
    QVERIFY(w.openFile(treesFile));
    QTreeWidget *tree = w.xmlTreeWidget();
    QTreeWidgetItem *communication = tree->topLevelItem(0)->child(2);
    QCOMPARE(boundElement(communication)->name, QStringLiteral("Communication"));

    // Communication is the third child of the SCL item, and it offers Copy and Delete.
    const QStringList entries = rightClick(tree, tree->visualItemRect(communication).center());
    QVERIFY2(entries.contains(QStringLiteral("Copy")), qPrintable(entries.join(", ")));
    QVERIFY(entries.contains(QStringLiteral("Delete")));

    // Below the last item there is nothing to act on.
    QCOMPARE(rightClick(tree, QPoint(5, tree->viewport()->height() - 2)), QStringList());

    // The template tree is shown too. Its fifth definition is an EnumType, and it must also offer
    // a menu.
    QTreeWidget *types = w.dataTemplateTreeWidget();
    types->show();
    QTreeWidgetItem *enumType = types->topLevelItem(0)->child(4);
    QCOMPARE(boundElement(enumType)->name, QStringLiteral("EnumType"));
    QVERIFY(!rightClick(types, types->visualItemRect(enumType).center()).isEmpty());
}

namespace {

// Adds element and all its descendants in pre-order, element first.
void collect(XmlObject *element, QList<XmlObject *> *out)
{
    out->append(element);
    for (XmlObject *child : element->children)
        collect(child, out);
}

} // namespace

// A template check that removes definitions leaves no item, and no type link, on
// a node that is no longer in the document; the menu on the new tree works.
void tst_DocumentTrees::templateCheckRebuildsTemplateTree()
{
    Varnel w;
    w.show();
    QVERIFY(w.openFile(QStringLiteral(TESTDATA "/templatecheck.scd")));
    XmlObject *scl = w.documentRoots().first();
    XmlObject *templates = scl->findChild(QStringLiteral("DataTypeTemplates"));
    // The GGIO LN, its first DOI and that DOI's first DAI are all linked at opening. The LN is
    // linked to OLD_T.
    XmlObject *ln = scl->findDescendantByAttribute(QStringLiteral("LN"), QStringLiteral("lnClass"),
                                                   QStringLiteral("GGIO"));
    XmlObject *doi = ln->findChild(QStringLiteral("DOI"));
    XmlObject *dai = doi->findChild(QStringLiteral("DAI"));
    QVERIFY(ln->typeLink && doi->typeLink && dai->typeLink);
    QCOMPARE(ln->typeLink->attribute(QStringLiteral("id")), QStringLiteral("OLD_T"));

    // As an editor would: the LN names another type, and OLD_T with the DOType and
    // EnumType below it is used no more.
    ln->attributes[QStringLiteral("lnType")] = QStringLiteral("NEW_T");
    // The capture keeps the check's messages out of the test output while it runs.
    MessageCapture capture;
    w.slotCheckTemplate();
    // The removed definitions are sorted by id, because a QSet has no fixed order.
    const QSet<const XmlObject *> removed = XmlCheck::instance()->removedDefinitions();
    QStringList removedIds;
    for (const XmlObject *definition : removed)
        removedIds << definition->attribute(QStringLiteral("id"));
    removedIds.sort();
    QCOMPARE(removedIds, (QStringList{"BehKind", "BehT", "OLD_T"}));

    QTreeWidget *types = w.dataTemplateTreeWidget();
    QCOMPARE(types->topLevelItemCount(), 1);
    QString problem;
    // The rebuilt template tree must match the remaining definitions one to one.
    QCOMPARE(compareSubtree(types->topLevelItem(0), templates, {}, false, &problem), 9);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // No node of a removed definition may keep its treeItem. const_cast is needed only because
    // collect takes non-const pointers.
    for (const XmlObject *definition : removed) {
        QList<XmlObject *> nodes;
        collect(const_cast<XmlObject *>(definition), &nodes);
        for (const XmlObject *node : nodes)
            QVERIFY2(!node->treeItem, qPrintable(node->label()));
    }
    QList<XmlObject *> document;
    collect(scl, &document);
    // No node anywhere in the document may still link to a removed definition.
    for (const XmlObject *node : document)
        QVERIFY2(!removed.contains(node->typeLink), qPrintable(node->label()));
    QVERIFY(!ln->typeLink && !doi->typeLink && !dai->typeLink);
    // ProtA's LN0 names a type the check kept, so it keeps its link.
    QVERIFY(scl->findChild(QStringLiteral("IED"))->findDescendant(QStringLiteral("LN0"))->typeLink);

    // Every item of the new tree offers its menu; Delete acts on the document.
    for (int i = 0; i < types->topLevelItem(0)->childCount(); ++i) {
        QTreeWidgetItem *item = types->topLevelItem(0)->child(i);
        QVERIFY(!rightClick(types, types->visualItemRect(item).center()).isEmpty());
    }
    // Child 1 of the rebuilt tree is NEW_T. Its menu is built straight from MenuLoader, as a right
    // click would build it.
    auto *newType = static_cast<XmlTreeItem *>(types->topLevelItem(0)->child(1));
    QCOMPARE(newType->object->attribute(QStringLiteral("id")), QStringLiteral("NEW_T"));
    std::unique_ptr<QMenu> menu(MenuLoader::instance(&w)->createMenu(newType->object->name, newType));
    QAction *remove = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QLatin1String("Delete"))
            remove = action;
    }
    QVERIFY(remove && remove->isEnabled());
    // The Delete confirmation is answered Ok. After that the document and the tree are each one
    // definition shorter, which leaves 3.
    auto answer = TestSupport::answerNextMessageBox(QMessageBox::Ok);
    remove->trigger();
    QVERIFY(answer->seen);
    QCOMPARE(templates->children.size(), 3);
    QCOMPARE(types->topLevelItem(0)->childCount(), 3);
}

void tst_DocumentTrees::destroyedWindowLeavesNoIndexBehind()
{
    {
        Varnel w;
        QVERIFY(w.openFile(treesFile));
        QVERIFY(!XmlSchema::instance()->lnodeTypes().isEmpty());
        QVERIFY(!XmlCheck::instance()->logicalNodeIndex.isEmpty());
    }
    QVERIFY(XmlSchema::instance()->lnodeTypes().isEmpty());
    QVERIFY(XmlSchema::instance()->enumTypeHash().isEmpty());
    QVERIFY(XmlCheck::instance()->logicalNodeIndex.isEmpty());
}

QTEST_MAIN(tst_DocumentTrees)
#include "tst_documenttrees.moc"
