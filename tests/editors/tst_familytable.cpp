/*
 * Checks FamilyTable's row editing through two of its subclasses, sclGSEControl and sclLogControl,
 * on a small SCL tree that init() builds afresh for every test and shows in a QTreeWidget so that
 * the nodes carry tree-item links. A test points a table at a parent with load(), which sets
 * element and owner before loadRows(). It then drives the table by emitting its click and
 * double-click signals, or by clicking the Up, Down and Delete buttons that an Owner provides
 * under prefixed names. Results are read from the model, the cells and headers, the buttons'
 * enabled state, captured debug lines and answered message boxes. cleanup() drops the tree, then
 * the model, then what NodeKeeper holds.
 */
#include <common/nodekeeper.h>
#include <editors/objectcombobox.h>
#include <editors/objecttablewidgetitem.h>
#include <editors/sclgsecontrol.h>
#include <editors/scllogcontrol.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xmltreebuilder.h>
#include <model/xmltreeitem.h>

#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::MessageCapture;
using TestSupport::answerNextMessageBox;
using TestSupport::node;

namespace {

// Stands in for the IED window: holds the buttons the tab tables look up by name.
struct Owner
{
    // Parent of the three buttons; load() hands its address to the table as owner, and every test
    // declares its Owner before its table, so the buttons are destroyed after the table.
    QWidget widget;
    // The prefix picks the tab: Gse gives GseUpBtn, GseDownBtn and GseDeleteBtn, Log gives
    // LogUpBtn and so on, the names the tests ask for.
    explicit Owner(const QString &prefix)
    {
        for (const char *name : {"UpBtn", "DownBtn", "DeleteBtn"})
            (new QPushButton(&widget))->setObjectName(prefix + QLatin1String(name));
    }
    // findChild returns null for an unknown name, so a mistyped prefix shows up as a null button.
    QPushButton *button(const QString &name) { return widget.findChild<QPushButton *>(name); }
};

// Whether the message carries the place of the statement that logged it: the file
// name, the function, and a line of that file that logs at debug level.
bool loggedFrom(const TestSupport::LoggedMessage &message, const QString &fileName, const QString &function)
{
    // The function check is a substring test, so a message whose function is a full signature,
    // with return type and parameters around TableSupport::editCell, still matches.
    if (QFileInfo(message.file).fileName() != fileName || !message.function.contains(function))
        return false;
    // An unreadable source file counts as no match rather than as an error.
    QFile source(QStringLiteral(TESTDATA "/../../../editors/") + fileName);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QList<QByteArray> lines = source.readAll().split('\n');
    return message.line > 0 && message.line <= lines.size()
           && lines.at(message.line - 1).contains("qDebug()");
}

// Requires a header item on every column; texts come back in column order.
QStringList headers(const QTableWidget &table)
{
    QStringList out;
    for (int c = 0; c < table.columnCount(); ++c)
        out << table.horizontalHeaderItem(c)->text();
    return out;
}

// Gives one tag:name string per child in document order, e.g. GSEControl:gA, so the order after a
// move compares as one list.
QStringList childTags(const XmlObject *parent)
{
    QStringList out;
    for (const XmlObject *child : parent->children)
        out << child->name + QLatin1Char(':') + child->attribute(QStringLiteral("name"));
    return out;
}

// Whether every node below parent is shown by exactly the item its link names,
// items collapsed and in document order.
bool itemsMatch(const XmlObject *parent)
{
    // A missing item, or an item whose child count differs from the node's child count, fails the
    // whole check.
    const QTreeWidgetItem *item = parent->treeItem;
    if (!item || item->childCount() != parent->children.size())
        return false;
    for (int i = 0; i < parent->children.size(); ++i) {
        const XmlObject *child = parent->children.at(i);
        // The item at place i must be an XmlTreeItem for exactly child i, the child must link back
        // to it, and it must be collapsed; the check then recurses into the child.
        auto *childItem = dynamic_cast<const XmlTreeItem *>(item->child(i));
        if (!childItem || childItem->object != child || child->treeItem != childItem
            || childItem->isExpanded() || !itemsMatch(child))
            return false;
    }
    return true;
}

QString cellText(const QTableWidget &table, int row, const QString &key, const QMap<QString, int> &columns)
{
    if (QWidget *w = table.cellWidget(row, columns.value(key)))
        return QStringLiteral("[") + static_cast<objectComboBox *>(w)->currentText() + QLatin1Char(']');
    const QTableWidgetItem *item = table.item(row, columns.value(key));
    return item ? item->text() : QStringLiteral("<none>");
}

} // namespace

// Every test builds its own Owner and table on the stack, the Owner first; the tree and model
// fields are renewed by init() and cleanup() around each test.
class tst_FamilyTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gseColumnsAndCells();
    void logColumnsWithTriggerOptions();
    void editRoad_data();
    void editRoad();
    void buttonsByRowPlace_data();
    void buttonsByRowPlace();
    void upPassesElementOfAnotherTag();
    void deleteCancelAndOk();
    void columnsKeptAcrossLoads();
    void emptyRowsDisablesButtons();
    void rebuildGuardsAndRecurses();
    void chineseBoxTexts();

private:
    // Sets element and owner before loadRows() so that the rows come from parent and the buttons
    // are looked up under owner.widget.
    void load(FamilyTable &table, Owner &owner, XmlObject *parent);

    // Owns the whole tree; ln0, gseA, log and gseB point into it and dangle once cleanup() resets
    // it.
    std::unique_ptr<XmlObject> root; // SCL
    XmlObject *ln0 = nullptr;
    XmlObject *gseA = nullptr;
    XmlObject *log = nullptr;
    XmlObject *gseB = nullptr;
    // Holds the items built from root; the tests that check items after a move or a delete rely on
    // it.
    std::unique_ptr<QTreeWidget> tree;
};

void tst_FamilyTable::initTestCase()
{
    // The GSEControl lookup serves as the sign that the schemas loaded; without it the table tests
    // would not be meaningful, so the suite is skipped.
    XmlSchema::instance()->loadSchemas();
    if (!XmlSchema::instance()->elementType(QStringLiteral("GSEControl")))
        QSKIP("the compiled-in schema set did not load");
}

void tst_FamilyTable::init()
{
    // The children of ln0 end up in the order ds1, ds2, gA, L1, gB; the move test starts from gB
    // at index 4 and the delete tests count five children.
    root.reset(node("SCL"));
    ln0 = node("LN0", {{"lnClass", "LLN0"}, {"inst", ""}, {"lnType", "T"}}, root.get());
    node("DataSet", {{"name", "ds1"}}, ln0);
    node("DataSet", {{"name", "ds2"}}, ln0);
    // The trailing space in type lets gseColumnsAndCells check that the choice cell shows GOOSE
    // while the stored attribute keeps the space.
    gseA = node("GSEControl", {{"name", "gA"}, {"appID", "A1"}, {"datSet", "ds1"}, {"type", "GOOSE "}}, ln0);
    log = node("LogControl", {{"name", "L1"}, {"logName", "log"}, {"datSet", "ds2"}, {"logEna", "1"}}, ln0);
    node("TrgOps", {{"dchg", "true"}}, log);
    // datSet none names no DataSet of ln0, so this row's choice cell stays empty.
    gseB = node("GSEControl", {{"name", "gB"}, {"appID", "B1"}, {"datSet", "none"}, {"type", "GSSE"}}, ln0);
    tree = std::make_unique<QTreeWidget>();
    // Building the items gives the nodes their treeItem links, which the move and delete tests
    // read and itemsMatch checks.
    tree->addTopLevelItem(XmlTreeBuilder::buildItem(root.get()));
}

void tst_FamilyTable::cleanup()
{
    // The tree goes before the model; then NodeKeeper lets go of the nodes that the delete tests
    // handed to it.
    tree.reset();
    root.reset();
    NodeKeeper::instance()->release();
}

void tst_FamilyTable::load(FamilyTable &table, Owner &owner, XmlObject *parent)
{
    table.element = parent;
    table.owner = &owner.widget;
    table.loadRows();
}

void tst_FamilyTable::gseColumnsAndCells()
{
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln0);
    // Two rows, gA then gB: only the GSEControl children of ln0 count, though DataSets and a
    // LogControl sit between them.
    QCOMPARE(table.rowCount(), 2);
    // Headers run in alphabetical order and include confRev, which no GSEControl here carries.
    QCOMPARE(headers(table), (QStringList{"appID", "confRev", "datSet", "desc", "name", "type"}));
    const QMap<QString, int> columns = table.columnMap();
    const QColor yellow(255, 253, 176);
    // Required columns show this yellow; desc, being optional, has no brush at all.
    QCOMPARE(table.item(0, columns["appID"])->background().color(), yellow);
    QCOMPARE(table.item(0, columns["name"])->background().color(), yellow);
    QVERIFY(table.item(0, columns["desc"])->background().style() == Qt::NoBrush);
    auto *datSet = dynamic_cast<objectComboBox *>(table.cellWidget(0, columns["datSet"]));
    QVERIFY(datSet); // required, yet a combo without colour
    // One entry per DataSet of ln0, in document order.
    QCOMPARE(datSet->count(), 2);
    QCOMPARE(datSet->itemText(1), QStringLiteral("ds2"));
    QCOMPARE(cellText(table, 0, "datSet", columns), QStringLiteral("[ds1]"));
    QCOMPARE(cellText(table, 0, "type", columns), QStringLiteral("[GOOSE]"));
    QCOMPARE(cellText(table, 1, "datSet", columns), QStringLiteral("[]")); // names no DataSet
    QCOMPARE(gseA->attribute("type"), QStringLiteral("GOOSE ")); // nothing written by building
    // No row is current after a load, so all three buttons are off.
    for (const char *name : {"GseUpBtn", "GseDownBtn", "GseDeleteBtn"})
        QVERIFY(!owner.button(name)->isEnabled());
}

void tst_FamilyTable::logColumnsWithTriggerOptions()
{
    // A second LogControl whose TrgOps is empty, so the two rows differ in which option cells they
    // get.
    XmlObject *second = node("LogControl", {{"name", "L2"}, {"logName", "log2"}, {"datSet", "ds1"}}, ln0);
    node("TrgOps", {}, second); // empty: no option cells for this row
    Owner owner(QStringLiteral("Log"));
    sclLogControl table;
    load(table, owner, ln0);
    QCOMPARE(table.rowCount(), 2);
    // LogControl attributes come first in alphabetical order, then the TrgOps option columns.
    QCOMPARE(headers(table), (QStringList{"datSet", "desc", "intgPd", "logEna", "logName", "name",
                                          "reasonCode", "dchg", "dupd", "period", "qchg"}));
    const QMap<QString, int> columns = table.columnMap();
    QCOMPARE(cellText(table, 0, "logEna", columns), QStringLiteral("[]")); // "1" is no choice
    QCOMPARE(cellText(table, 0, "dchg", columns), QStringLiteral("[true]"));
    QCOMPARE(cellText(table, 0, "dupd", columns), QStringLiteral("[]"));
    auto *dchg = static_cast<objectComboBox *>(table.cellWidget(0, columns["dchg"]));
    QCOMPARE(dchg->element, log->children.first()); // bound to the TrgOps
    QCOMPARE(cellText(table, 1, "dchg", columns), QStringLiteral("<none>"));
    QCOMPARE(table.item(0, columns["logName"])->background().color(), QColor(255, 253, 176));
}

void tst_FamilyTable::editRoad_data()
{
    // Columns: the attribute edited, the text typed, the value gA must hold afterwards, whether
    // the required-value box must show, and the one debug line expected, empty for none.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("box");
    QTest::addColumn<QString>("line");
    QTest::newRow("trimmed write") << "desc" << "  new one  " << "new one" << false
                                   << "Modify record: name = GSEControl->desc, Val from [old] to [new one].";
    // Text equal to the old value once trimmed writes nothing and logs nothing.
    QTest::newRow("unchanged after trim") << "desc" << "old " << "old" << false << "";
    // appID is required: a blank trims to empty and is refused, so A1 stays and the cell text goes
    // back.
    QTest::newRow("required emptied") << "appID" << " " << "A1" << true << "";
    QTest::newRow("optional emptied") << "desc" << "" << "" << false
                                      << "Modify record: name = GSEControl->desc, Val from [old] to [].";
}

void tst_FamilyTable::editRoad()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, box);
    QFETCH(QString, line);
    // Every row starts with desc set to old on gA, so the expected lines can quote it.
    gseA->attributes["desc"] = QStringLiteral("old");
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln0);
    QTableWidgetItem *cell = table.item(0, table.columnMap().value(key));
    const QString before = cell->text();
    // The double-click starts the edit as a user's would; its persistent editor is closed so that
    // the setText below is what lands in the cell.
    emit table.itemDoubleClicked(cell);
    table.closePersistentEditor(cell);
    // Started after the load, so no line from building the table is counted.
    MessageCapture capture;
    // Armed only when a box is due: an armed answer waits for the next box of any test.
    auto answer = box ? answerNextMessageBox(QMessageBox::Ok) : nullptr;
    cell->setText(typed);
    if (box) {
        QVERIFY(answer->seen);
        QCOMPARE(answer->text, QStringLiteral("This is required key, Value can't be empty."));
        // The refused cell returns to the text it had before the edit.
        QCOMPARE(cell->text(), before);
    }
    QCOMPARE(gseA->attribute(key), stored);
    const QStringList lines = capture.texts(QtDebugMsg);
    QCOMPARE(lines, line.isEmpty() ? QStringList() : QStringList{line});
    if (!line.isEmpty())
        QVERIFY(loggedFrom(capture.messages().front(), "tablesupport.cpp", "TableSupport::editCell"));
    // For the emptied optional attribute the saved file must carry no desc= at all: emptied means
    // removed, not written as an empty value.
    if (QTest::currentDataTag() == QLatin1String("optional emptied")) {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.scd");
        QVERIFY(XmlReader::save(path, {root.get()}, nullptr));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("desc="));
    }
}

void tst_FamilyTable::buttonsByRowPlace_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    // With one row both moves are off; Delete is on whenever a row is picked.
    QTest::newRow("only row") << 1 << 0 << false << false;
    QTest::newRow("first of three") << 3 << 0 << false << true;
    QTest::newRow("middle of three") << 3 << 1 << true << true;
    QTest::newRow("last of three") << 3 << 2 << true << false;
}

void tst_FamilyTable::buttonsByRowPlace()
{
    QFETCH(int, rows);
    QFETCH(int, clicked);
    QFETCH(bool, up);
    QFETCH(bool, down);
    // A fresh LN holding only the rows' GSEControls, so a row's place in the table and its place
    // among siblings agree.
    auto *ln = node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}}, root.get());
    for (int i = 0; i < rows; ++i)
        node("GSEControl", {{"name", QString::number(i)}, {"appID", "x"}}, ln);
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln);
    // Clicking the name cell makes that row current and sets the buttons by its place.
    emit table.itemClicked(table.item(clicked, table.columnMap().value("name")));
    QCOMPARE(owner.button("GseUpBtn")->isEnabled(), up);
    QCOMPARE(owner.button("GseDownBtn")->isEnabled(), down);
    QVERIFY(owner.button("GseDeleteBtn")->isEnabled());
}

void tst_FamilyTable::upPassesElementOfAnotherTag()
{
    // Expanded items here let itemsMatch show that the rebuild leaves the moved children
    // collapsed.
    ln0->treeItem->setExpanded(true);
    ln0->children.first()->treeItem->setExpanded(true);
    // Known again by a mark, never by the address of an item the rebuild freed.
    gseB->treeItem->setData(0, Qt::UserRole, QStringLiteral("before the move"));
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln0);
    // Row 1 is gB, which sits at index 4 of ln0, behind L1.
    emit table.itemClicked(table.item(1, table.columnMap().value("name")));
    MessageCapture capture;
    // One Up passes the LogControl and lands gB right after gA, so the rows keep their order while
    // the document changes.
    owner.button("GseUpBtn")->click();
    QCOMPARE(childTags(ln0), (QStringList{"DataSet:ds1", "DataSet:ds2", "GSEControl:gA",
                                          "GSEControl:gB", "LogControl:L1"}));
    QCOMPARE(cellText(table, 0, "name", table.columnMap()), QStringLiteral("gA"));
    QCOMPARE(cellText(table, 1, "name", table.columnMap()), QStringLiteral("gB"));
    QCOMPARE(capture.texts(QtDebugMsg),
             QStringList{"Modify record: GSEControl name = gB datSet = none type = GSSE appID = B1 "
                         "confRev = , move up."});
    // The line comes from a qDebug statement in FamilyTable::move.
    QVERIFY(loggedFrom(capture.messages().front(), "familytable.cpp", "FamilyTable::move"));
    QVERIFY(itemsMatch(ln0)); // rebuilt, collapsed, links renewed
    QVERIFY(!gseB->treeItem->data(0, Qt::UserRole).isValid()); // a new item
    QVERIFY(ln0->treeItem->isExpanded()); // the parent's own item is left as it was
    // After the move no row is current and the buttons go off.
    QVERIFY(!table.current);
    for (const char *name : {"GseUpBtn", "GseDownBtn", "GseDeleteBtn"})
        QVERIFY(!owner.button(name)->isEnabled());
}

void tst_FamilyTable::deleteCancelAndOk()
{
    Owner owner(QStringLiteral("Log"));
    sclLogControl table;
    load(table, owner, ln0);
    emit table.itemClicked(table.item(0, table.columnMap().value("name")));
    MessageCapture capture;
    // Cancel is answered first: the question shows, and neither the children nor the log change.
    auto cancel = answerNextMessageBox(QMessageBox::Cancel);
    owner.button("LogDeleteBtn")->click();
    QVERIFY(cancel->seen);
    QCOMPARE(cancel->text, QStringLiteral("Delete the element, whether to continue ?"));
    QCOMPARE(ln0->children.size(), 5);
    QVERIFY(capture.texts(QtDebugMsg).isEmpty());

    auto ok = answerNextMessageBox(QMessageBox::Ok);
    owner.button("LogDeleteBtn")->click();
    QVERIFY(ok->seen);
    QVERIFY(!ln0->children.contains(log));
    // The removed node is handed to NodeKeeper and unlinked from its items, down to its TrgOps
    // child.
    QVERIFY(NodeKeeper::instance()->holds(log));
    QVERIFY(!log->treeItem);
    QVERIFY(!log->children.first()->treeItem);
    QVERIFY(itemsMatch(ln0));
    QCOMPARE(capture.texts(QtDebugMsg),
             QStringList{"Modify record: LogControl name = L1 datSet = ds2 logName = log desc = , delete."});
    QVERIFY(loggedFrom(capture.messages().back(), "familytable.cpp", "FamilyTable::deleteCurrent"));
    // ln0 held a single LogControl, so the table is now empty and Delete is off.
    QCOMPARE(table.rowCount(), 0);
    QVERIFY(!owner.button("LogDeleteBtn")->isEnabled());
}

void tst_FamilyTable::columnsKeptAcrossLoads()
{
    // An extra attribute on gA adds a column zz, placed last.
    gseA->attributes["zz"] = QStringLiteral("extra");
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln0);
    const QStringList first = headers(table);
    QCOMPARE(first.last(), QStringLiteral("zz"));
    QCOMPARE(table.item(1, table.columnMap().value("zz")), nullptr); // gB lacks it: no cell

    auto *ln = node("LN", {{"lnClass", "GGIO"}, {"inst", "1"}}, root.get());
    node("GSEControl", {{"name", "g3"}}, ln);
    // Loading another parent keeps the header set of the first load, zz included, though g3 has no
    // zz.
    load(table, owner, ln);
    QCOMPARE(headers(table), first);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.item(0, table.columnMap().value("zz")), nullptr);

    auto *lonely = node("LN", {{"lnClass", "GGIO"}, {"inst", "2"}}, root.get());
    node("DataSet", {{"name", "d"}}, lonely);
    // A parent without any GSEControl gives no rows and still keeps the headers.
    load(table, owner, lonely);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(headers(table), first);
}

void tst_FamilyTable::emptyRowsDisablesButtons()
{
    Owner owner(QStringLiteral("Gse"));
    sclGSEControl table;
    load(table, owner, ln0);
    // Clicking row 0 makes it current and turns Delete on.
    emit table.itemClicked(table.item(0, 0));
    QVERIFY(table.current);
    QVERIFY(owner.button("GseDeleteBtn")->isEnabled());
    const int columns = table.columnCount();
    // emptyRows clears the rows and the current row but leaves the columns.
    table.emptyRows();
    QVERIFY(!table.current);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(table.columnCount(), columns);
    QVERIFY(!owner.button("GseDeleteBtn")->isEnabled());
    MessageCapture capture;
    owner.button("GseDeleteBtn")->click(); // disabled: no question, no change
    QVERIFY(capture.texts(QtWarningMsg).isEmpty());
    table.slotDeleteBtn(); // reached anyway: warns, changes nothing
    QCOMPARE(capture.texts(QtWarningMsg), QStringList{"objectItem invaild."});
    // All five children of ln0 stay.
    QCOMPARE(ln0->children.size(), 5);
}

void tst_FamilyTable::rebuildGuardsAndRecurses()
{
    // A node never built into a tree has no item, and rebuildTreeChildren returns without making
    // any.
    std::unique_ptr<XmlObject> loose(node("LN0"));
    node("DOI", {}, loose.get());
    XmlTreeBuilder::rebuildTreeChildren(loose.get()); // no item: nothing
    QVERIFY(!loose->children.first()->treeItem);

    auto *doi = node("DOI", {{"name", "Mod"}}, ln0);
    auto *dai = node("DAI", {{"name", "stVal"}}, doi);
    // DOI, DAI and a Val with text on, three levels below ln0, check that the rebuild recurses.
    node("Val", {}, dai, QStringLiteral("on"));
    XmlTreeBuilder::rebuildTreeChildren(ln0);
    QVERIFY(itemsMatch(ln0));
    QVERIFY(dai->children.first()->treeItem);
}

void tst_FamilyTable::chineseBoxTexts()
{
    // The zh translation comes from the resources; the question's title and text are taken from
    // it.
    QTranslator zh;
    QVERIFY(zh.load(QStringLiteral(":/Translator/zh")));
    QCoreApplication::installTranslator(&zh);
    Owner owner(QStringLiteral("Log"));
    sclLogControl table;
    load(table, owner, ln0);
    emit table.itemClicked(table.item(0, table.columnMap().value("name")));
    auto answer = answerNextMessageBox(QMessageBox::Cancel);
    owner.button("LogDeleteBtn")->click();
    // Removed before the checks, so that a failing QCOMPARE, which returns at once, cannot leave
    // the translator installed for later tests.
    QCoreApplication::removeTranslator(&zh);
    QVERIFY(answer->seen);
    QCOMPARE(answer->title, QStringLiteral("Varnel SCL配置工具"));
    QCOMPARE(answer->text, QStringLiteral("删除此项，是否继续？"));
    // Cancel leaves the LogControl in place.
    QVERIFY(ln0->children.contains(log));
}

QTEST_MAIN(tst_FamilyTable)
#include "tst_familytable.moc"
