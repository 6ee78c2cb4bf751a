/*
 * Unit tests for XmlTreeItem, the tree-widget row that shows one XmlObject element. The tests
 * check its icon lookup, its label text in column 0, and its value text in column 1, which
 * resolves enum ords through the parent DAI's type link. They also check that only top-level rows
 * start expanded and that rows never own their elements. Text is built once, so refresh() must be
 * called after the element changes. Each test makes its elements with the fixture helper node()
 * and keeps the root alive in a unique_ptr for the whole test.
 */
#include <model/xmlobject.h>
#include <model/xmltreeitem.h>

#include "../support/xmlfixtures.h"

#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::Attrs;
using TestSupport::node;


} // namespace

// Each data-driven slot pairs a `_data` method that declares columns and rows with a test body
// that fetches one row per run.
class tst_XmlTreeItem : public QObject
{
    Q_OBJECT

private slots:
    void icon_data();
    void icon();
    void labels_data();
    void labels();
    void valueText_data();
    void valueText();
    void expansion();
    void refreshFollowsEdits();
};

void tst_XmlTreeItem::icon_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("path");
    QTest::newRow("SCL") << "SCL" << ":/Varnel/scl";
    QTest::newRow("Header") << "Header" << ":/Varnel/header";
    // History has no icon of its own and maps to the Header resource.
    QTest::newRow("History shares Header's") << "History" << ":/Varnel/header";
    QTest::newRow("LN0") << "LN0" << ":/Varnel/ln";
    QTest::newRow("LN") << "LN" << ":/Varnel/ln";
    QTest::newRow("LNodeType") << "LNodeType" << ":/Varnel/lntype";
    QTest::newRow("DataTypeTemplates") << "DataTypeTemplates" << ":/Varnel/DataTypeTemplates";
    QTest::newRow("GSEControl") << "GSEControl" << ":/Varnel/gse";
    QTest::newRow("SampledValueControl") << "SampledValueControl" << ":/Varnel/smv";
    QTest::newRow("LogControl") << "LogControl" << ":/Varnel/lg";
    QTest::newRow("ReportControl") << "ReportControl" << ":/Varnel/report";
    QTest::newRow("DataSet") << "DataSet" << ":/Varnel/ds";
    QTest::newRow("BDA") << "BDA" << ":/Varnel/bda";
    QTest::newRow("Private") << "Private" << ":/Varnel/SclCommon";
    QTest::newRow("Val") << "Val" << ":/Varnel/SclCommon";
    QTest::newRow("Address") << "Address" << ":/Varnel/SclCommon";
    // The lookup is case-sensitive, so lowercase "ln" misses the LN entry and falls back to the
    // common icon.
    QTest::newRow("case matters") << "ln" << ":/Varnel/SclCommon";
}

void tst_XmlTreeItem::icon()
{
    QFETCH(QString, tag);
    QFETCH(QString, path);
    std::unique_ptr<XmlObject> element(node(tag));
    QTreeWidget tree;
    // The tree owns the new item and deletes it when the tree goes out of scope.
    auto *item = new XmlTreeItem(&tree, element.get());
    QCOMPARE(item->iconPath(), path);
    // The map has 29 known tags; any other tag gets the fallback that the next line supplies.
    QCOMPARE(item->icons.size(), 29);
    QCOMPARE(item->icons.value(tag, ":/Varnel/SclCommon"), path);
    // No custom item type is registered, so type() stays the base QTreeWidgetItem::Type.
    QCOMPARE(item->type(), int(QTreeWidgetItem::Type));
}

void tst_XmlTreeItem::labels_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attrs>("attributes");
    QTest::addColumn<QString>("label");
    // An IED with only a name gets "Undefined" as the second part, giving "IED1 - Undefined".
    QTest::newRow("IED") << "IED" << Attrs{{"name", "IED1"}} << "IED1 - Undefined";
    // A DA label is built as name(fc) - bType, so stVal, ST and BOOLEAN give "stVal(ST) -
    // BOOLEAN".
    QTest::newRow("DA") << "DA" << Attrs{{"name", "stVal"}, {"fc", "ST"}, {"bType", "BOOLEAN"}}
                        << "stVal(ST) - BOOLEAN";
    // Header has no labelling attribute, so the bare tag is used and the id is ignored.
    QTest::newRow("no row") << "Header" << Attrs{{"id", "h"}} << "Header";
}

void tst_XmlTreeItem::labels()
{
    QFETCH(QString, tag);
    QFETCH(Attrs, attributes);
    QFETCH(QString, label);
    std::unique_ptr<XmlObject> element(node(tag, attributes));
    // The stack parent deletes its child item when it is destroyed, so no explicit delete is
    // needed.
    QTreeWidgetItem parent;
    auto *item = new XmlTreeItem(&parent, element.get());
    QCOMPARE(item->text(0), label);
    QCOMPARE(item->text(1), QString()); // only Val labels get a value column
    QCOMPARE(item->object, element.get());
    QCOMPARE(parent.child(0), item);
}

void tst_XmlTreeItem::valueText_data()
{
    QTest::addColumn<QString>("tag");   // of the element under the DAI
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("linked");   // the DAI has the EnumType as type link
    QTest::addColumn<QString>("shown");
    QTest::newRow("no type link") << "Val" << "2" << false << "2";
    QTest::newRow("ord resolved") << "Val" << "2" << true << "trip";
    QTest::newRow("literal unchanged") << "Val" << "trip" << true << "trip";
    // Ord 7 is not in the index, so the raw text is shown unchanged.
    QTest::newRow("unknown ord") << "Val" << "7" << true << "7";
    // Value text is not trimmed.
    QTest::newRow("blanks kept") << "Val" << " 2 " << false << " 2 ";
}

void tst_XmlTreeItem::valueText()
{
    QFETCH(QString, tag);
    QFETCH(QString, text);
    QFETCH(bool, linked);
    QFETCH(QString, shown);

    // EnumType indexed by hand as the template index does: by text and by ord.
    std::unique_ptr<XmlObject> enumType(node("EnumType", {{"id", "Trip"}}));
    XmlObject *none = node("EnumVal", {{"ord", "1"}}, enumType.get(), "off");
    XmlObject *trip = node("EnumVal", {{"ord", "2"}}, enumType.get(), "trip");
    // Keying both the ord and the literal to the same EnumVal lets a value written either way
    // resolve to "trip".
    enumType->index.insert("1", none);
    enumType->index.insert("off", none);
    enumType->index.insert("2", trip);
    enumType->index.insert("trip", trip);

    std::unique_ptr<XmlObject> dai(node("DAI", {{"name", "setVal"}}));
    // With no type link, the value is shown as written and no index lookup takes place.
    dai->typeLink = linked ? enumType.get() : nullptr;
    XmlObject *val = node(tag, {}, dai.get(), text);

    QTreeWidget tree;
    // The value is written into column 1, so the tree needs a second column.
    tree.setColumnCount(2);
    auto *daiItem = new XmlTreeItem(&tree, dai.get());
    auto *item = new XmlTreeItem(daiItem, val);
    QCOMPARE(item->valueText(), shown);
    QCOMPARE(item->text(0), QStringLiteral("Val"));
    QCOMPARE(item->text(1), shown);
}

void tst_XmlTreeItem::expansion()
{
    std::unique_ptr<XmlObject> scl(node("SCL"));
    XmlObject *ied = node("IED", {{"name", "A"}}, scl.get());
    XmlObject *ld = node("LDevice", {{"inst", "LD0"}}, ied);
    // A DAI named Val has the label Val and so gets a value column as well.
    std::unique_ptr<XmlObject> doi(node("DOI", {{"name", "Mod"}}));
    XmlObject *dai = node("DAI", {{"name", "Val"}}, doi.get(), "on");

    QTreeWidget tree;
    auto *top = new XmlTreeItem(&tree, scl.get());
    auto *child = new XmlTreeItem(top, ied);
    auto *grandChild = new XmlTreeItem(child, ld);
    new XmlTreeItem(grandChild, node("LN0", {{"lnClass", "LLN0"}}, ld));
    // Only the item attached directly to the QTreeWidget starts expanded; nested items stay
    // collapsed.
    QVERIFY(top->isExpanded());
    QVERIFY(!child->isExpanded());
    QVERIFY(!grandChild->isExpanded());
    QCOMPARE(tree.topLevelItemCount(), 1);
    QCOMPARE(child->text(0), QStringLiteral("A - Undefined"));

    // The cast picks the QTreeWidget* constructor, since a bare nullptr would be ambiguous with
    // the parent-item overload.
    auto *loose = new XmlTreeItem(static_cast<QTreeWidget *>(nullptr), dai);
    QVERIFY(!loose->isExpanded());
    QCOMPARE(loose->text(0), QStringLiteral("Val"));
    QCOMPARE(loose->text(1), QStringLiteral("on"));
    // This item belongs to no tree, so the test deletes it itself.
    delete loose;

    // Items never own their elements: the tree goes first, the nodes stay usable.
    tree.clear();
    QCOMPARE(ied->label(), QStringLiteral("A - Undefined"));
    QCOMPARE(dai->text, QStringLiteral("on"));
}

void tst_XmlTreeItem::refreshFollowsEdits()
{
    std::unique_ptr<XmlObject> sub(node("SubNetwork", {{"name", "S1"}}));
    QTreeWidget tree;
    auto *item = new XmlTreeItem(&tree, sub.get());
    QCOMPARE(item->text(0), QStringLiteral("S1"));
    const QString subNetworkIcon = item->iconPath();
    sub->attributes["name"] = "Station";
    // Text is computed at construction, so editing the attribute alone changes nothing on screen.
    QCOMPARE(item->text(0), QStringLiteral("S1")); // shown as built until refreshed
    item->refresh();
    QCOMPARE(item->text(0), QStringLiteral("Station"));
    QCOMPARE(item->iconPath(), subNetworkIcon);
    // Changing the tag changes both the label and the icon on refresh; Private is not a mapped
    // tag, so the icon falls back to the common one.
    sub->name = "Private";
    item->refresh();
    QCOMPARE(item->text(0), QStringLiteral("Private"));
    QCOMPARE(item->iconPath(), QStringLiteral(":/Varnel/SclCommon"));
}

QTEST_MAIN(tst_XmlTreeItem)
#include "tst_xmltreeitem.moc"
