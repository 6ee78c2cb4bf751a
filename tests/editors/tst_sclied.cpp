/*
 * Drives the IED editor window sclIed against documents that the main window opens from copied
 * fixtures. The window has eight tabs of FamilyTable subclasses, device and logical-node lists
 * that pick what those tabs show, and an RptEnabled group under the report table. Each test gets a
 * fresh main window on a writable copy in init(), builds an sclIed for one IED with open(), which
 * sets the context before loadRows, and then uses real mouse and key events, direct slot calls and
 * emitted signals. Edits, moves and deletes are checked in the model, in the Modify record log
 * lines, in tree items and in saved files; the locate tests follow how tree clicks in the main
 * window pick a tab and select a row. cleanup() clears the shared schema templates and
 * logical-node index between tests.
 */
#include <common/nodekeeper.h>
#include <editors/attribute.h>
#include <editors/familytable.h>
#include <editors/objectcombobox.h>
#include <editors/objecttablewidgetitem.h>
#include <editors/scldataset.h>
#include <editors/sclfcda.h>
#include <editors/sclgsecontrol.h>
#include <editors/sclied.h>
#include <editors/sclinputs.h>
#include <editors/scllogcontrol.h>
#include <editors/scllogicnode.h>
#include <editors/sclreportcontrol.h>
#include <editors/sclrptenabled.h>
#include <editors/sclsmvcontrol.h>
#include <mainwindow/varnel.h>
#include <model/xmlcheck.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xmltreebuilder.h>
#include <model/xmltreeitem.h>

#include "ui_sclied.h"

#include "../support/routedmessages.h"
#include "../support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTabBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWheelEvent>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::MessageCapture;
using TestSupport::answerNextMessageBox;

namespace {

// Entry texts in order; the device and node lists read like LD0 - Prot or LLN0 - general.
QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Requires a header item on every column.
QStringList headers(const QTableWidget *table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

// Null for an unknown key, where columnMap().value would fall back to column 0 and give some other
// cell.
QTableWidgetItem *cellOf(const FamilyTable *table, int row, const QString &key)
{
    const QMap<QString, int> columns = table->columnMap();
    return columns.contains(key) ? table->item(row, columns.value(key)) : nullptr;
}

QString textOf(const FamilyTable *table, int row, const QString &key)
{
    const QMap<QString, int> columns = table->columnMap();
    if (!columns.contains(key))
        return QStringLiteral("<no column>");
    if (auto *combo = dynamic_cast<objectComboBox *>(table->cellWidget(row, columns.value(key))))
        return QLatin1Char('[') + combo->currentText() + QLatin1Char(']');
    const QTableWidgetItem *item = table->item(row, columns.value(key));
    return item ? item->text() : QStringLiteral("<none>");
}

// The node an objectTableWidgetItem edits; null for a plain item and for a missing cell, since a
// dynamic_cast of null gives null.
XmlObject *boundTo(const QTableWidgetItem *item)
{
    auto *cell = dynamic_cast<const objectTableWidgetItem *>(item);
    return cell ? cell->element : nullptr;
}

// A real click in the middle of the cell.
void click(QTableWidget *table, int row, int column)
{
    // A missing cell records the failure and returns from this helper only; the caller goes on.
    QTableWidgetItem *item = table->item(row, column);
    QVERIFY2(item, qPrintable(QStringLiteral("no cell at %1,%2").arg(row).arg(column)));
    // Scrolling first keeps the cell's rectangle inside the viewport, so the click lands on it
    // even in a wide table.
    table->scrollToItem(item);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(item).center());
}

void clickTab(sclIed *window, int index)
{
    // The bar is the tab widget's own QTabBar child; clicking a tab's centre makes it current
    // through the same signals as a user's click.
    QTabBar *bar = window->form()->tabWidget->findChild<QTabBar *>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The edit road as a double-click and typing would run it.
void edit(FamilyTable *table, QTableWidgetItem *item, const QString &text)
{
    // Starts the edit road as a double-click would, then sets the text a user would type; trimming
    // and refusing are left to the table.
    table->slotItemDoubleClicked(item);
    item->setText(text);
}

// Each row once, in the order its first selected index is met, so a whole-row selection gives one
// entry.
QList<int> selectedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    return rows;
}

// Compares the three buttons' enabled states with u, d and x at once, so a test states Up, Down
// and Delete in one line.
bool buttonsAre(QPushButton *up, QPushButton *down, QPushButton *del, bool u, bool d, bool x)
{
    return up->isEnabled() == u && down->isEnabled() == d && del->isEnabled() == x;
}

// Every node a cell of table is bound to: cell items and choice cells.
QList<XmlObject *> boundNodes(const QTableWidget *table)
{
    // Collects from both kinds of binding, so a check over the result sees choice cells as well as
    // item cells.
    QList<XmlObject *> nodes;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (XmlObject *bound = boundTo(table->item(row, column)))
                nodes << bound;
            if (auto *combo = dynamic_cast<objectComboBox *>(table->cellWidget(row, column)))
                nodes << combo->element;
        }
    }
    return nodes;
}

// Keeps only the texts that hold Modify record, the lines that report a model change, so other
// debug and warning output does not disturb the counts.
QStringList changeLines(const MessageCapture &log)
{
    QStringList out;
    for (const QString &text : log.texts()) {
        if (text.contains(QLatin1String("Modify record")))
            out << text;
    }
    return out;
}

} // namespace

// One sclIed at a time lives in window; openDocument and cleanup reset it before mainWindow.
class tst_SclIed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstFill();
    void iedWithoutDevice_data();
    void iedWithoutDevice();
    void deviceWithoutNodes();
    void deviceChangeReloadsShownTab();
    void pickingCurrentNodeReloads();
    void dataSetTabEmptiesMembers();

    void deviceButtonsBySiblings();
    void deviceDownSwapsAndReloads();
    void deleteOnlyDevice();
    void deviceUnderAccessPointReloadsOwnIed();

    void nodeColumnsAndInst();
    void deletedNodeLeavesList();

    void memberReferenceColumns();
    void duValWritesEveryVal();
    void descWritesDataObject();
    void memberClickGuards();
    void memberClickFillsInstanceTree();
    void deletingShownDataSetEmptiesMembers();

    void reportShowsRptEnabled();
    void checkingAddsUncheckingRemoves();
    void maxAboveRange();
    void descLogsEachKeystroke();
    void rowOperationRestsGroup();
    void clientRows();

    void smvOptions();

    void inputDescriptions();
    void inputsReadOnlyAndGuarded();

    void locate_data();
    void locate();
    void locateSwitchesTab();
    void locateByTreeClicks();

    void removalEmptiesDetachedTables_data();
    void removalEmptiesDetachedTables();
    void tabLoadedOnceWhateverMakesItCurrent();
    void cancelAndStuckMoveKeepNodeAndRow();
    void clientButtonsAtRest();
    void deviceEditRoad();
    void hiddenWindowComesBack();
    void keyboardCloseTakesTheTabAlong();
    void panelEditThenTableStep_data();
    void panelEditThenTableStep();

private:
    void openDocument(const QString &fixture);
    // Builds a window for the named IED of the open document; the returned pointer stays owned by
    // window.
    sclIed *open(const QString &iedName);
    // Searches the first document root for a descendant of the given tag whose key attribute
    // equals value.
    XmlObject *find(const QString &tag, const QString &key, const QString &value) const;

    // Lives for the whole run and holds the writable copies and saved files; openDocument
    // overwrites a copy of the same name.
    QTemporaryDir dir;
    // Opens the document and holds the model; several tests also use its tree clicks, attribute
    // panel and MDI area.
    std::unique_ptr<Varnel> mainWindow;
    std::unique_ptr<sclIed> window;
};

void tst_SclIed::initTestCase()
{
    // Test mode sends QStandardPaths locations to test folders, and the application name keeps
    // this test's settings apart.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_sclied"));
    XmlSchema::instance()->loadSchemas();
    // ReportControl serves as the sign that the schema set loaded; without it the tests would not
    // be meaningful, so the suite is skipped.
    if (!XmlSchema::instance()->elementType(QStringLiteral("ReportControl")))
        QSKIP("the compiled-in schema set did not load");
    QVERIFY(dir.isValid());
}

void tst_SclIed::init()
{
    // Every test starts from a fresh window on ied.scd; removalEmptiesDetachedTables opens another
    // fixture over it.
    openDocument(QStringLiteral("ied.scd"));
}

// A fresh main window on a writable copy of the fixture.
void tst_SclIed::openDocument(const QString &fixture)
{
    // The editor goes before the main window whose document it shows.
    window.reset();
    mainWindow.reset();
    const QString path = dir.filePath(fixture);
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(TESTDATA "/") + fixture, path));
    // Owner read and write, so that a test's save can write the copy back whatever permissions the
    // fixture had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    mainWindow = std::make_unique<Varnel>();
    QVERIFY(mainWindow->openFile(path));
}

void tst_SclIed::cleanup()
{
    window.reset();
    mainWindow.reset();
    // Schema templates and the logical-node index live in shared singletons; clearing them keeps
    // one document's entries from reaching the next test.
    XmlSchema::instance()->clearTemplates();
    XmlCheck::instance()->logicalNodeIndex.clear();
}

XmlObject *tst_SclIed::find(const QString &tag, const QString &key, const QString &value) const
{
    return mainWindow->documentRoots().first()->findDescendantByAttribute(tag, key, value);
}

sclIed *tst_SclIed::open(const QString &iedName)
{
    // setContext comes before loadRows, and the window is sized and shown so that real clicks find
    // visible cells and tabs.
    window = std::make_unique<sclIed>();
    XmlObject *ied = find(QStringLiteral("IED"), QStringLiteral("name"), iedName);
    window->setContext(ied, mainWindow.get());
    window->loadRows(ied);
    window->resize(1400, 700);
    window->show();
    return window.get();
}

void tst_SclIed::firstFill()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    // Device entries read inst - desc; LD0 is picked first.
    QCOMPARE(entries(f->LdComboBox), (QStringList{"LD0 - Prot", "LD1 - ", "LD2 - ", "LD3 - "}));
    QCOMPARE(f->LdComboBox->currentIndex(), 0);
    // lnClass and inst joined without separator; an LN0 without inst shows its lnClass.
    QCOMPARE(entries(f->LnComboBox), (QStringList{"LLN0 - general", "GGIO1 - io", "PTRC1 - "}));
    // Four devices, four rows in the device table.
    QCOMPARE(f->LdTableWidget->rowCount(), 4);
    QCOMPARE(f->tabWidget->currentIndex(), 0);
    // On the Logic Device tab neither list is needed, so both are off; no row is current yet, so
    // the buttons are off.
    QVERIFY(!f->LdComboBox->isEnabled() && !f->LnComboBox->isEnabled());
    QVERIFY(buttonsAre(f->upBtn, f->downBtn, f->deleteBtn, false, false, false));
    // Entry data carries the element.
    QCOMPARE(reinterpret_cast<XmlObject *>(quintptr(f->LdComboBox->itemData(1).toLongLong())),
             find("LDevice", "inst", "LD1"));
    const QStringList tabs{"Logic Device", "Logic Node", "Data Set", "GSE Control",
                           "SMV Control", "Inputs", "Report Control", "Log Control"};
    // Tabs 0 to 4 carry a tool tip and tabs 5 to 7 none.
    for (int i = 0; i < tabs.size(); ++i) {
        QCOMPARE(f->tabWidget->tabText(i), tabs.at(i));
        QCOMPARE(f->tabWidget->tabToolTip(i).isEmpty(), i >= 5);
    }

    // The Logic Node tab uses the device list but not the node list, and shows the three nodes of
    // LD0.
    clickTab(w, 1);
    QVERIFY(f->LdComboBox->isEnabled() && !f->LnComboBox->isEnabled());
    QCOMPARE(f->LnTableWidget->rowCount(), 3);
    clickTab(w, 0);
    QVERIFY(!f->LdComboBox->isEnabled() && !f->LnComboBox->isEnabled());
}

void tst_SclIed::iedWithoutDevice_data()
{
    QTest::addColumn<QString>("ied");
    // Two fixtures: an IED with no children, and one whose server holds no device.
    QTest::newRow("no children") << "Empty";
    QTest::newRow("server without devices") << "NoDevice";
}

void tst_SclIed::iedWithoutDevice()
{
    QFETCH(QString, ied);
    sclIed *w = open(ied);
    Ui::sclIed *f = w->form();
    QCOMPARE(f->LdComboBox->count(), 0);
    QCOMPARE(f->LnComboBox->count(), 0);
    QCOMPARE(f->LdTableWidget->rowCount(), 0);
    // Every tab can be made current with nothing to show.
    for (int tab = 0; tab < 8; ++tab) {
        clickTab(w, tab);
        QCOMPARE(f->tabWidget->currentIndex(), tab);
    }
    for (FamilyTable *table : {static_cast<FamilyTable *>(f->LnTableWidget), static_cast<FamilyTable *>(f->DataSetTableWidget),
                               static_cast<FamilyTable *>(f->RpTableWidget), static_cast<FamilyTable *>(f->InputTableWidget)}) {
        QCOMPARE(table->rowCount(), 0);
        // Nothing was loaded into these tables, so their element stays null.
        QVERIFY(!table->element);
    }
    w->loadRows(nullptr); // changes nothing
    QCOMPARE(f->LdComboBox->count(), 0);
}

void tst_SclIed::deviceWithoutNodes()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    QCOMPARE(f->DataSetTableWidget->rowCount(), 3);
    f->LdComboBox->setCurrentIndex(1); // LD1 has no LN0 or LN
    QCOMPARE(f->LnComboBox->count(), 0);
    // A click on the shown tab reloads it, but with no node picked the rows of LLN0 stay.
    clickTab(w, 2);
    QCOMPARE(f->DataSetTableWidget->rowCount(), 3); // kept as it was
}

void tst_SclIed::deviceChangeReloadsShownTab()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    // On the Report Control tab both lists are on, and LLN0 of LD0 shows three ReportControls.
    clickTab(w, 6);
    QCOMPARE(f->RpTableWidget->rowCount(), 3);
    QVERIFY(f->LdComboBox->isEnabled() && f->LnComboBox->isEnabled());
    XmlObject *ld2ln0 = find("LDevice", "inst", "LD2")->findChild("LN0");
    // A ReportControl added straight into the model under LD2's LN0, with no tree item; only a
    // reload can show it.
    auto *rc = new XmlObject;
    rc->name = "ReportControl";
    rc->parent = ld2ln0;
    rc->attributes.insert("name", "rpLD2");
    ld2ln0->children.append(rc);
    // Picking LD2 refills the node list, picks its first entry and reloads the shown tab with that
    // node.
    f->LdComboBox->setCurrentIndex(2);
    QCOMPARE(entries(f->LnComboBox), QStringList{"LLN0 - "});
    QCOMPARE(f->LnComboBox->currentIndex(), 0);
    QCOMPARE(f->RpTableWidget->element, ld2ln0);
    QCOMPARE(f->RpTableWidget->rowCount(), 1);
    QCOMPARE(textOf(f->RpTableWidget, 0, "name"), QStringLiteral("rpLD2"));
}

void tst_SclIed::pickingCurrentNodeReloads()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 3);
    QCOMPARE(f->GseTableWidget->rowCount(), 1);
    XmlObject *ln0 = find("LN0", "lnClass", "LLN0");
    // A GSEControl added straight into the model; the table shows one row until it is reloaded.
    auto *gse = new XmlObject;
    gse->name = "GSEControl";
    gse->parent = ln0;
    gse->attributes.insert("name", "g2");
    ln0->children.append(gse);
    // activated is emitted for the index already picked: setCurrentIndex to the same index would
    // emit no change, while a user's re-pick emits activated and must reload.
    emit f->LnComboBox->activated(f->LnComboBox->currentIndex());
    QCOMPARE(f->GseTableWidget->rowCount(), 2);
}

void tst_SclIed::dataSetTabEmptiesMembers()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    QCOMPARE(f->FcdaTableWidget->rowCount(), 0);
    // Clicking ds1 fills the members table with its three FCDAs.
    click(f->DataSetTableWidget, 0, 0);
    QCOMPARE(f->FcdaTableWidget->rowCount(), 3);
    // ds1 is the first of three sets: Up off, Down and Delete on.
    QVERIFY(buttonsAre(f->DataSetUpBtn, f->DataSetDownBtn, f->DataSetDeleteBtn, false, true, true));
    click(f->FcdaTableWidget, 1, 0);
    QVERIFY(f->FcdaDeleteBtn->isEnabled());
    QVERIFY(f->FcdaTableWidget->current);

    // Clicking the shown tab reloads the sets and empties the members table, with its current row
    // and buttons.
    clickTab(w, 2);
    QCOMPARE(f->FcdaTableWidget->rowCount(), 0);
    QVERIFY(!f->FcdaTableWidget->current);
    QVERIFY(buttonsAre(f->FcdaUpBtn, f->FcdaDownBtn, f->FcdaDeleteBtn, false, false, false));
    // Even called directly, Delete finds no member to unlink.
    MessageCapture log;
    f->FcdaTableWidget->slotDeleteBtn();
    QVERIFY(log.contains("objectItem invaild."));
    QCOMPARE(find("DataSet", "name", "ds1")->children.size(), 3);
}

void tst_SclIed::deviceButtonsBySiblings()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    // The device table is the window's own and no FamilyTable, so its columns come from the
    // window's ColumnMap.
    const int inst = w->ColumnMap.value("inst");
    struct Case { int row; bool up, down; };
    // The buttons follow each device's place among its siblings, not its table row: rows 1 and 2
    // are neighbours in the table, yet neither can move towards the other.
    for (const Case &c : {Case{0, false, true}, Case{1, true, false}, Case{2, false, true}, Case{3, true, false}}) {
        click(f->LdTableWidget, c.row, inst);
        QVERIFY2(buttonsAre(f->upBtn, f->downBtn, f->deleteBtn, c.up, c.down, true),
                 qPrintable(QString::number(c.row)));
    }
}

void tst_SclIed::deviceDownSwapsAndReloads()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    // The server holding LD0; the checks below index its children.
    XmlObject *server = find("LDevice", "inst", "LD0")->parent;
    QTreeWidget tree;
    // An expanded item tree for the server lets the test see that the move rebuilds its children's
    // items.
    tree.addTopLevelItem(XmlTreeBuilder::buildItem(server));
    tree.topLevelItem(0)->setExpanded(true);
    const int inst = w->ColumnMap.value("inst");
    MessageCapture log;
    // Before the move LD0 is at index 1 of the server, with LD1 right after it.
    click(f->LdTableWidget, 0, inst);
    f->downBtn->click();
    QCOMPARE(server->children.at(1)->attribute("inst"), QStringLiteral("LD1"));
    QCOMPARE(server->children.at(2)->attribute("inst"), QStringLiteral("LD0"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: LDevice inst = LD0 desc = Prot, move down."});
    // The device list is refilled in the new order with the first entry picked, and the table is
    // reloaded.
    QCOMPARE(entries(f->LdComboBox), (QStringList{"LD1 - ", "LD0 - Prot", "LD2 - ", "LD3 - "}));
    QCOMPARE(f->LdComboBox->currentIndex(), 0);
    QCOMPARE(f->LdTableWidget->rowCount(), 4);
    QCOMPARE(boundTo(f->LdTableWidget->item(1, inst)), server->children.at(2));
    // The reload leaves no row current, so the buttons are off.
    QVERIFY(buttonsAre(f->upBtn, f->downBtn, f->deleteBtn, false, false, false));
    // The item at index 2 now shows LD0's label and is collapsed, though its parent was expanded.
    QCOMPARE(tree.topLevelItem(0)->child(2)->text(0), server->children.at(2)->label());
    QVERIFY(!tree.topLevelItem(0)->child(2)->isExpanded());
    // The reload connected the buttons once: one Up moves one place.
    log.clear();
    click(f->LdTableWidget, 1, inst);
    f->upBtn->click();
    QCOMPARE(changeLines(log).size(), 1);
    QCOMPARE(server->children.at(1)->attribute("inst"), QStringLiteral("LD0"));
}

void tst_SclIed::deleteOnlyDevice()
{
    sclIed *w = open(QStringLiteral("Solo"));
    Ui::sclIed *f = w->form();
    XmlObject *only = find("LDevice", "inst", "only");
    XmlObject *server = only->parent;
    click(f->LdTableWidget, 0, w->ColumnMap.value("inst"));
    // Cancel first: the device stays.
    auto cancel = answerNextMessageBox(QMessageBox::Cancel);
    f->deleteBtn->click();
    QVERIFY(cancel->seen);
    QCOMPARE(server->children.size(), 1);
    MessageCapture log;
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->deleteBtn->click();
    QVERIFY(ok->seen);
    QVERIFY(server->children.isEmpty());
    // The deleted device goes to NodeKeeper.
    QVERIFY(NodeKeeper::instance()->holds(only));
    QCOMPARE(changeLines(log), QStringList{"Modify record: LDevice inst = only desc = , delete."});
    QCOMPARE(f->LdTableWidget->rowCount(), 0);
    // With the only device gone, both lists and the table are empty and the buttons are off.
    QCOMPARE(f->LdComboBox->count(), 0);
    QCOMPARE(f->LnComboBox->count(), 0);
    QVERIFY(buttonsAre(f->upBtn, f->downBtn, f->deleteBtn, false, false, false));
}

void tst_SclIed::deviceUnderAccessPointReloadsOwnIed()
{
    sclIed *w = open(QStringLiteral("Odd"));
    Ui::sclIed *f = w->form();
    // The IED Odd places X1 and X2 under an access point rather than a server.
    QCOMPARE(entries(f->LdComboBox), (QStringList{"X1 - ", "X2 - "}));
    click(f->LdTableWidget, 0, w->ColumnMap.value("inst"));
    // X1 is the first of two siblings.
    QVERIFY(buttonsAre(f->upBtn, f->downBtn, f->deleteBtn, false, true, true));
    f->downBtn->click();
    // The device's third ancestor is the SCL root: the window's own IED is reloaded.
    QCOMPARE(entries(f->LdComboBox), (QStringList{"X2 - ", "X1 - "}));
    QCOMPARE(f->LdTableWidget->rowCount(), 2);
}

void tst_SclIed::nodeColumnsAndInst()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 1);
    sclLogicNode *t = f->LnTableWidget;
    // Logical-node columns in alphabetical order.
    QCOMPARE(headers(t), (QStringList{"desc", "inst", "lnClass", "lnType", "prefix"}));
    const QColor yellow(255, 253, 176);
    // The LN0 in row 0 has no prefix: the cell is empty and unmarked.
    QCOMPARE(textOf(t, 0, "prefix"), QString());
    QVERIFY(cellOf(t, 0, "prefix")->background().color() != yellow);
    QVERIFY(cellOf(t, 0, "inst")->background().color() != yellow); // LN0: not marked
    // In the LN row, inst and lnClass are marked required.
    QCOMPARE(cellOf(t, 1, "inst")->background().color(), yellow);
    QCOMPARE(cellOf(t, 1, "lnClass")->background().color(), yellow);

    XmlObject *ln0 = find("LN0", "lnClass", "LLN0");
    XmlObject *ggio = find("LN", "lnClass", "GGIO");
    // An LN0 inst set straight in the model and reloaded, so the table has a value to empty.
    ln0->attributes["inst"] = "5";
    t->loadRows();
    MessageCapture log;
    // The LN0's inst is not required: a blank trims to empty and is written and logged.
    edit(t, cellOf(t, 0, "inst"), " ");
    QCOMPARE(ln0->attribute("inst"), QString());
    QCOMPARE(changeLines(log), QStringList{QStringLiteral("Modify record: name = LN0->inst, Val from [5] to [].")});
    log.clear();
    auto box = answerNextMessageBox(QMessageBox::Ok);
    // The LN's inst is required: emptying it brings the refusal, keeps 1 in model and cell, and
    // logs nothing.
    edit(t, cellOf(t, 1, "inst"), "");
    QVERIFY(box->seen);
    QCOMPARE(box->text, QStringLiteral("This is required key, Value can't be empty."));
    QCOMPARE(ggio->attribute("inst"), QStringLiteral("1"));
    QCOMPARE(textOf(t, 1, "inst"), QStringLiteral("1"));
    QVERIFY(changeLines(log).isEmpty());
    // An absent attribute logs its old value as empty.
    edit(t, cellOf(t, 0, "prefix"), "P");
    QCOMPARE(ln0->attribute("prefix"), QStringLiteral("P"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = LN0->prefix, Val from [] to [P]."});
}

void tst_SclIed::deletedNodeLeavesList()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 1);
    XmlObject *ggio = find("LN", "lnClass", "GGIO");
    // Row 1 is GGIO1.
    click(f->LnTableWidget, 1, 0);
    MessageCapture log;
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->LnDeleteBtn->click();
    QVERIFY(ok->seen);
    QVERIFY(NodeKeeper::instance()->holds(ggio));
    QCOMPARE(changeLines(log), QStringList{"Modify record: LN lnClass = GGIO lnType = T1 inst = 1 desc = io, delete."});
    // The node list loses GGIO1 and the table its row.
    QCOMPARE(entries(f->LnComboBox), (QStringList{"LLN0 - general", "PTRC1 - "}));
    QCOMPARE(f->LnTableWidget->rowCount(), 2);
    // Moves refill the list as well.
    click(f->LnTableWidget, 1, 0);
    // PTRC1, now row 1, moves above LLN0 and the node list follows.
    f->LnUpBtn->click();
    QCOMPARE(entries(f->LnComboBox), (QStringList{"PTRC1 - ", "LLN0 - general"}));
}

void tst_SclIed::memberReferenceColumns()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    sclDataSet *sets = f->DataSetTableWidget;
    // DataSet columns: desc and name.
    QCOMPARE(headers(sets), (QStringList{"desc", "name"}));
    click(sets, 0, sets->columnMap().value("name"));
    sclFcda *t = f->FcdaTableWidget;
    // FCDA attributes in alphabetical order, then two reference columns, desc and dU-Val, read
    // from the data the member names.
    QCOMPARE(headers(t), (QStringList{"daName", "doName", "fc", "ldInst", "lnClass", "lnInst", "prefix",
                                      "desc", "dU-Val"}));
    // Row 0 shows the desc of the data object behind the member and the value under its dU DAI.
    QCOMPARE(textOf(t, 0, "desc"), QStringLiteral("Input 1"));
    QCOMPARE(textOf(t, 0, "dU-Val"), QStringLiteral("first"));
    // The dU-Val cell is bound to the DAI, so an edit there goes to the DAI.
    QCOMPARE(boundTo(cellOf(t, 0, "dU-Val")), find("DAI", "name", "dU"));
    // fc is marked required.
    QCOMPARE(cellOf(t, 0, "fc")->background().color(), QColor(255, 253, 176));
    QCOMPARE(textOf(t, 1, "desc"), QStringLiteral("Mode")); // LLN0 without inst
    // The data object of row 1 has no dU, so there is no cell.
    QCOMPARE(textOf(t, 1, "dU-Val"), QStringLiteral("<none>"));
    // A member whose data object is not found gets no reference cells.
    click(sets, 1, sets->columnMap().value("name"));
    QCOMPARE(t->rowCount(), 1);
    QCOMPARE(textOf(t, 0, "desc"), QStringLiteral("<none>"));
    QCOMPARE(textOf(t, 0, "dU-Val"), QStringLiteral("<none>"));
}

void tst_SclIed::duValWritesEveryVal()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    click(f->DataSetTableWidget, 0, 0);
    sclFcda *t = f->FcdaTableWidget;
    XmlObject *dai = find("DAI", "name", "dU");
    MessageCapture log;
    // Typed with spaces; the value is trimmed and written into the first two children of the DAI:
    // the text of the first and the value attribute of the second.
    edit(t, cellOf(t, 0, "dU-Val"), " both ");
    QCOMPARE(dai->children.at(0)->text, QStringLiteral("both"));
    QCOMPARE(dai->children.at(1)->attribute("value"), QStringLiteral("both"));
    // dU-Val names a column only and is not stored as an attribute.
    QVERIFY(!dai->attributes.contains("dU-Val"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = DAI->dU-Val, Val from [first] to [both]."});
}

void tst_SclIed::descWritesDataObject()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    XmlObject *ggio = find("LN", "lnClass", "GGIO");
    XmlObject *doi = ggio->findChild("DOI");
    QTreeWidget tree;
    // Items for GGIO let the test see the DOI's tree label refreshed after the edit.
    tree.addTopLevelItem(XmlTreeBuilder::buildItem(ggio));
    clickTab(w, 2);
    click(f->DataSetTableWidget, 0, 0);
    sclFcda *t = f->FcdaTableWidget;
    XmlObject *member = find("FCDA", "doName", "Ind1");
    // A copy of the member's attributes, to show the edit leaves them alone.
    const auto before = member->attributes;
    MessageCapture log;
    edit(t, cellOf(t, 0, "desc"), "Changed");
    // The desc of a member row is written to the DOI it names, and the DOI's tree item takes the
    // new label.
    QCOMPARE(doi->attribute("desc"), QStringLiteral("Changed"));
    QCOMPARE(doi->treeItem->text(0), doi->label());
    QCOMPARE(member->attributes, before);
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = DOI->desc, Val from [Input 1] to [Changed]."});
    edit(t, cellOf(t, 0, "desc"), "");
    QCOMPARE(doi->attribute("desc"), QString()); // optional: emptied without a box
}

void tst_SclIed::memberClickGuards()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    click(f->DataSetTableWidget, 2, 0); // ds3: its second member has an extra attribute
    sclFcda *t = f->FcdaTableWidget;
    // ds3's extra attribute adds zExtra after the reference columns.
    QCOMPARE(headers(t).mid(7), (QStringList{"desc", "dU-Val", "zExtra"}));
    // The reference cells are no longer the last two columns; they still make no row current.
    click(t, 1, t->columnMap().value("desc"));
    QVERIFY(!t->current);
    QVERIFY(!f->FcdaDeleteBtn->isEnabled());
    // The last two columns are ignored by place.
    click(t, 1, t->columnMap().value("zExtra"));
    QVERIFY(!t->current);
    // A plain attribute cell makes row 1 current; its fc is CO.
    click(t, 1, t->columnMap().value("fc"));
    QVERIFY(t->current);
    QCOMPARE(t->current->element->attribute("fc"), QStringLiteral("CO"));
    // The last of two members: Up and Delete on, Down off.
    QVERIFY(buttonsAre(f->FcdaUpBtn, f->FcdaDownBtn, f->FcdaDeleteBtn, true, false, true));
    // A reference cell in row 0 does not take the current row from row 1.
    click(t, 0, t->columnMap().value("dU-Val"));
    QCOMPARE(t->current->element->attribute("fc"), QStringLiteral("CO")); // unchanged
}

void tst_SclIed::memberClickFillsInstanceTree()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    // The main window's instance tree, which member clicks fill.
    QTreeWidget *instance = mainWindow->instanceTreeWidget();
    clickTab(w, 2);
    click(f->DataSetTableWidget, 0, 0);
    sclFcda *t = f->FcdaTableWidget;
    // Row 0 of ds1 names DOI Ind1.
    click(t, 0, 0);
    XmlObject *doi = find("DOI", "name", "Ind1");
    QCOMPARE(instance->topLevelItemCount(), 2); // the DOI's DAIs, not the DOI
    auto *first = dynamic_cast<XmlTreeItem *>(instance->topLevelItem(0));
    QVERIFY(first);
    QCOMPARE(first->object, doi->children.at(0));
    QVERIFY(first->isExpanded());
    // The first DAI's own children are shown, the first with value first in column 1.
    QCOMPARE(first->childCount(), 2);
    QCOMPARE(first->child(0)->text(1), QStringLiteral("first"));
    QVERIFY(!doi->children.at(0)->treeItem); // not a tree-item link
    // A member whose data object is not found keeps the tree.
    click(f->DataSetTableWidget, 1, 0);
    click(t, 0, 0);
    QCOMPARE(instance->topLevelItemCount(), 2);
    // Deleting a member keeps the tree too.
    click(f->DataSetTableWidget, 0, 0);
    click(t, 2, 0); // Ind1 again, its stVal
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->FcdaDeleteBtn->click();
    QVERIFY(ok->seen);
    // The delete leaves ds1 two members, and the instance tree is not rebuilt.
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(instance->topLevelItemCount(), 2);
    QCOMPARE(dynamic_cast<XmlTreeItem *>(instance->topLevelItem(0))->object, doi->children.at(0));
}

void tst_SclIed::deletingShownDataSetEmptiesMembers()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    // A set and one of its members picked, so the member buttons are on before the delete.
    click(f->DataSetTableWidget, 0, 0);
    click(f->FcdaTableWidget, 0, 0);
    QVERIFY(f->FcdaDeleteBtn->isEnabled());
    MessageCapture log;
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->DataSetDeleteBtn->click();
    QVERIFY(ok->seen);
    // Deleting the shown set logs once, for the set only.
    QCOMPARE(changeLines(log), QStringList{"Modify record: DataSet name = ds1 desc = first, delete."});
    // Two sets remain; the members table is emptied along with its current row and buttons.
    QCOMPARE(f->DataSetTableWidget->rowCount(), 2);
    QCOMPARE(f->FcdaTableWidget->rowCount(), 0);
    QVERIFY(!f->FcdaTableWidget->current);
    QVERIFY(buttonsAre(f->FcdaUpBtn, f->FcdaDownBtn, f->FcdaDeleteBtn, false, false, false));
}

void tst_SclIed::reportShowsRptEnabled()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    // The RptEnabled group is off until a report row is clicked.
    QVERIFY(!f->RpEnableCheckBox->isEnabled() && !f->RpMaxSpinBox->isEnabled());
    sclReportControl *t = f->RpTableWidget;
    // The first eight columns are ReportControl attributes in alphabetical order; option columns
    // follow.
    QCOMPARE(headers(t).mid(0, 8), (QStringList{"bufTime", "buffered", "confRev", "datSet", "desc",
                                                "intgPd", "name", "rptID"}));
    QCOMPARE(textOf(t, 0, "buffered"), QStringLiteral("[]")); // "1" is no choice
    QCOMPARE(textOf(t, 0, "datSet"), QStringLiteral("[ds1]"));
    QCOMPARE(textOf(t, 0, "dchg"), QStringLiteral("[true]"));
    MessageCapture log;
    click(t, 0, 0);
    // rpA carries RptEnabled with max 5, desc abc and three ClientLNs, all shown in the group.
    QVERIFY(f->RpEnableCheckBox->isEnabled() && f->RpEnableCheckBox->isChecked());
    QCOMPARE(f->RpMaxSpinBox->value(), 5);
    QCOMPARE(f->RpDescLineEdit->text(), QStringLiteral("abc"));
    QCOMPARE(f->CLnTableWidget->rowCount(), 3);
    // Filling the group writes and logs nothing.
    QVERIFY(changeLines(log).isEmpty());

    click(t, 1, 0); // without RptEnabled
    QVERIFY(f->RpEnableCheckBox->isEnabled() && !f->RpEnableCheckBox->isChecked());
    // Without RptEnabled the check box stays clickable, but the spin box and line edit are off and
    // blank and the client table is empty.
    QVERIFY(!f->RpMaxSpinBox->isEnabled() && f->RpMaxSpinBox->text().isEmpty());
    QVERIFY(!f->RpDescLineEdit->isEnabled() && f->RpDescLineEdit->text().isEmpty());
    QCOMPARE(f->CLnTableWidget->rowCount(), 0);
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, false, false, false));
    QVERIFY(changeLines(log).isEmpty());
}

void tst_SclIed::checkingAddsUncheckingRemoves()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    XmlObject *rpB = find("ReportControl", "name", "rpB");
    QTreeWidget tree;
    // Items for rpB let the test see a tree item made for the new child.
    tree.addTopLevelItem(XmlTreeBuilder::buildItem(rpB));
    clickTab(w, 6);
    // rpA first, so the spin box holds 5 when rpB is picked; the new element must still get max 0.
    click(f->RpTableWidget, 0, 0); // rpA: max 5 in the spin box
    click(f->RpTableWidget, 1, 0);
    MessageCapture log;
    f->RpEnableCheckBox->click();
    // The RptEnabled is appended as rpB's last child.
    XmlObject *rpt = rpB->children.last();
    QCOMPARE(rpt->name, QStringLiteral("RptEnabled"));
    QCOMPARE(rpt->attribute("max"), QStringLiteral("0"));
    QCOMPARE(changeLines(log).last(),
             QStringLiteral("Modify record: name = ReportControl, RptEnabled effective, max = 0, desc = ."));
    QVERIFY(f->RpMaxSpinBox->isEnabled() && f->RpDescLineEdit->isEnabled());
    // Its item is rpB's second child item, after the one rpB already had.
    QCOMPARE(rpt->treeItem, static_cast<XmlTreeItem *>(tree.topLevelItem(0)->child(1)));

    const QString saved = dir.filePath(QStringLiteral("saved.scd"));
    QVERIFY(XmlReader::save(saved, mainWindow->documentRoots(), nullptr));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Saved with max only: no empty desc attribute is written.
    QVERIFY(bytes.contains("<RptEnabled max=\"0\"/>"));

    log.clear();
    // Unchecking removes the element, hands it to NodeKeeper, drops its tree item and turns the
    // fields off.
    f->RpEnableCheckBox->click();
    QVERIFY(!rpB->findChild("RptEnabled"));
    QVERIFY(NodeKeeper::instance()->holds(rpt));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = ReportControl, RptEnabled invalid."});
    QCOMPARE(tree.topLevelItem(0)->childCount(), 1);
    QVERIFY(!rpt->treeItem);
    QVERIFY(!f->RpMaxSpinBox->isEnabled() && !f->RpDescLineEdit->isEnabled());

    // Unchecking drops the ClientLNs with it.
    XmlObject *rpA = find("ReportControl", "name", "rpA");
    // Unchecking on rpA, whose RptEnabled holds ClientLNs, empties the client table too.
    click(f->RpTableWidget, 0, 0);
    f->RpEnableCheckBox->click();
    QVERIFY(!rpA->findChild("RptEnabled"));
    QCOMPARE(f->CLnTableWidget->rowCount(), 0);
}

void tst_SclIed::maxAboveRange()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    MessageCapture log;
    // rpC's RptEnabled has max 100.
    click(f->RpTableWidget, 2, 0);
    // The spin box clamps 100 to its maximum, 64, and this shown value is not written back.
    QCOMPARE(f->RpMaxSpinBox->value(), 64);
    XmlObject *rpt = find("ReportControl", "name", "rpC")->findChild("RptEnabled");
    QCOMPARE(rpt->attribute("max"), QStringLiteral("100"));
    QVERIFY(changeLines(log).isEmpty());
    // A value set after the row is shown is written and logged.
    f->RpMaxSpinBox->setValue(7);
    QCOMPARE(rpt->attribute("max"), QStringLiteral("7"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = RptEnabled->max, Val change to [7]."});
}

void tst_SclIed::descLogsEachKeystroke()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    click(f->RpTableWidget, 0, 0);
    MessageCapture log;
    // The cursor goes to the end of abc before typing.
    f->RpDescLineEdit->end(false);
    // Two keystrokes give two writes and two lines, the second with the trailing space kept.
    QTest::keyClicks(f->RpDescLineEdit, "x ");
    XmlObject *rpt = find("ReportControl", "name", "rpA")->findChild("RptEnabled");
    // The attribute keeps the space the lines show: the line edit's text is written untrimmed.
    QCOMPARE(rpt->attribute("desc"), QStringLiteral("abcx "));
    QCOMPARE(changeLines(log), (QStringList{"Modify record: name = RptEnabled->desc, Val change to [abcx].",
                                            "Modify record: name = RptEnabled->desc, Val change to [abcx ]."}));
}

void tst_SclIed::rowOperationRestsGroup()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    XmlObject *ln0 = find("LN0", "lnClass", "LLN0");
    click(f->RpTableWidget, 0, 0);
    QVERIFY(f->RpEnableCheckBox->isChecked());
    MessageCapture log;
    // Moving the shown report resets the group.
    f->RpDownBtn->click();
    QCOMPARE(changeLines(log), QStringList{"Modify record: ReportControl name = rpA datSet = ds1 rptID = r1, move down."});
    // rpA moves down to index 4 of LLN0's children.
    QCOMPARE(ln0->children.indexOf(find("ReportControl", "name", "rpA")), 4);
    // After the move the check box, spin box, line edit and client table are at rest: off, and
    // blank, zero or empty.
    QVERIFY(!f->RpEnableCheckBox->isChecked() && !f->RpEnableCheckBox->isEnabled());
    QVERIFY(!f->RpMaxSpinBox->isEnabled() && f->RpMaxSpinBox->value() == 0);
    QVERIFY(!f->RpDescLineEdit->isEnabled() && f->RpDescLineEdit->text().isEmpty());
    QCOMPARE(f->CLnTableWidget->rowCount(), 0);
    QVERIFY(buttonsAre(f->RpUpBtn, f->RpDownBtn, f->RpDeleteBtn, false, false, false));
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, false, false, false));
    // At rest the group writes nothing.
    log.clear();
    f->RpMaxSpinBox->setValue(3);
    QVERIFY(changeLines(log).isEmpty());
}

void tst_SclIed::clientRows()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    click(f->RpTableWidget, 0, 0);
    sclRptEnabled *t = f->CLnTableWidget;
    // ClientLN columns in alphabetical order; iedName is marked required, prefix is not.
    QCOMPARE(headers(t), (QStringList{"iedName", "ldInst", "lnClass", "lnInst", "prefix"}));
    const QColor yellow(255, 253, 176);
    QCOMPARE(cellOf(t, 0, "iedName")->background().color(), yellow);
    QVERIFY(cellOf(t, 0, "prefix")->background().color() != yellow);
    // Emptying iedName is refused and C1 stays in the cell.
    auto box = answerNextMessageBox(QMessageBox::Ok);
    edit(t, cellOf(t, 0, "iedName"), "");
    QVERIFY(box->seen);
    QCOMPARE(textOf(t, 0, "iedName"), QStringLiteral("C1"));
    XmlObject *rpt = find("ReportControl", "name", "rpA")->findChild("RptEnabled");
    // Row 1 is the middle of three ClientLNs: all buttons on.
    click(t, 1, 0);
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, true, true, true));
    MessageCapture log;
    // Up swaps C2 ahead of C1 and reloads the client rows.
    f->CLnUpBtn->click();
    QCOMPARE(rpt->children.first()->attribute("iedName"), QStringLiteral("C2"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: ClientLN iedName = C2 ldInst = L1 lnClass = ITCI lnInst = 2, move up."});
    QCOMPARE(textOf(t, 0, "iedName"), QStringLiteral("C2"));
    // The report table keeps its row and the group stays shown.
    QVERIFY(f->RpEnableCheckBox->isChecked());
    QVERIFY(f->RpTableWidget->current);
}

void tst_SclIed::smvOptions()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 4);
    sclSMVControl *t = f->SmvTableWidget;
    // SampledValueControl attributes in alphabetical order, then the SmvOpts option columns.
    QCOMPARE(headers(t), (QStringList{"confRev", "datSet", "desc", "multicast", "name", "nofASDU", "smpRate",
                                      "smvID", "dataRef", "refreshTime", "sampleRate", "sampleSynchronized",
                                      "security"}));
    QCOMPARE(textOf(t, 0, "multicast"), QStringLiteral("[]"));
    QCOMPARE(textOf(t, 0, "refreshTime"), QStringLiteral("[true]"));
    QCOMPARE(textOf(t, 0, "sampleRate"), QStringLiteral("[]"));
    XmlObject *sv1 = find("SampledValueControl", "name", "sv1");
    auto *combo = dynamic_cast<objectComboBox *>(t->cellWidget(0, t->columnMap().value("sampleRate")));
    QVERIFY(combo);
    // The option cells are bound to the SmvOpts child, not to the control.
    QCOMPARE(combo->element, sv1->findChild("SmvOpts"));
    MessageCapture log;
    // Picking false in the combo writes the SmvOpts attribute and logs the change.
    combo->setCurrentText("false");
    QCOMPARE(sv1->findChild("SmvOpts")->attribute("sampleRate"), QStringLiteral("false"));
    QVERIFY(!sv1->attributes.contains("sampleRate"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = SmvOpts->sampleRate, Val change to [false]."});
    // An empty SmvOpts gets no cells in those columns.
    for (const QString &key : {"dataRef", "refreshTime", "sampleRate", "sampleSynchronized", "security"})
        QVERIFY(!t->cellWidget(1, t->columnMap().value(key)) && !t->item(1, t->columnMap().value(key)));
}

void tst_SclIed::inputDescriptions()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 5);
    sclInputs *t = f->InputTableWidget;
    // Five ExtRefs, one row each.
    QCOMPARE(t->rowCount(), 5);
    // ExtRef attributes in alphabetical order, the two description columns, then zExtra, an extra
    // attribute of some ExtRef, after them.
    QCOMPARE(headers(t), (QStringList{"daName", "doName", "iedName", "intAddr", "ldInst", "lnClass", "lnInst",
                                      "prefix", "Internal signal description", "External signal description",
                                      "zExtra"}));
    const QString in = QStringLiteral("Internal signal description");
    const QString ex = QStringLiteral("External signal description");
    struct Row { const char *internal; const char *external; };
    const Row rows[] = {
        {"Trip", "Bay 1/Breaker position"}, // dU before desc; source IED with desc
        {"<none>", "/Breaker position"},    // intAddr "1"; source IED without desc
        {"<none>", "<none>"},               // "LD0/PTRC1"; no such IED
        {"Mode", "<none>"},                 // LLN0 names the LN0; no such LN
        {"<none>", "Bay 1/Breaker position"}, // empty intAddr
    };
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(textOf(t, r, in), QString::fromLatin1(rows[r].internal));
        QCOMPARE(textOf(t, r, ex), QString::fromLatin1(rows[r].external));
    }
    // The internal description cell of row 0 is bound to the first DAI of DOI Op.
    QCOMPARE(boundTo(cellOf(t, 0, in)), find("DOI", "name", "Op")->findChild("DAI"));
    QCOMPARE(cellOf(t, 0, "iedName")->background().color(), QColor(255, 253, 176));
}

void tst_SclIed::inputsReadOnlyAndGuarded()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 5);
    sclInputs *t = f->InputTableWidget;
    XmlObject *first = find("ExtRef", "intAddr", "LD0/PTRC1.Op.general");
    // For each cell present in row 0, the editable flag is off and a real double-click opens no
    // line edit.
    for (int c = 0; c < t->columnCount(); ++c) {
        if (QTableWidgetItem *item = t->item(0, c)) {
            QVERIFY(!(item->flags() & Qt::ItemIsEditable));
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
            QVERIFY(!t->findChild<QLineEdit *>());
        }
    }
    // The attributes stay unchanged.
    QCOMPARE(first->attribute("daName"), QStringLiteral("stVal"));
    // Description cells, also away from the end, make no row current.
    t->current = nullptr;
    // current was cleared just before, so only this click could set it.
    click(t, 0, t->columnMap().value("Internal signal description"));
    QVERIFY(!t->current);
    click(t, 0, t->columnMap().value("iedName"));
    QCOMPARE(t->current->element, first);
    // First of five: Up off, Down and Delete on.
    QVERIFY(buttonsAre(f->InputUpBtn, f->InputDownBtn, f->InputDeleteBtn, false, true, true));
    MessageCapture log;
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->InputDeleteBtn->click();
    QVERIFY(ok->seen);
    // The read-only table still deletes, and the line lists the ExtRef's attributes.
    QCOMPARE(changeLines(log), QStringList{"Modify record: ExtRef iedName = IED2 ldInst = LD0 lnClass = XCBR lnInst = 1 doName = Pos daName = stVal, delete."});
    QCOMPARE(t->rowCount(), 4);
    QVERIFY(NodeKeeper::instance()->holds(first));
}

void tst_SclIed::locate_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("key");   // attribute that identifies the element
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("table"); // object name of the table with the selected row
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("ldEnabled");
    QTest::addColumn<bool>("lnEnabled");

    // Each row: the element and how to find it, the tab that must be current, the table whose row
    // is selected, that row, and whether each list is on.
    QTest::newRow("LDevice") << "LDevice" << "inst" << "LD3" << 0 << "LdTableWidget" << 3 << false << false;
    QTest::newRow("LN0") << "LN0" << "lnClass" << "LLN0" << 1 << "LnTableWidget" << 0 << true << false;
    QTest::newRow("LN") << "LN" << "lnClass" << "PTRC" << 1 << "LnTableWidget" << 2 << true << false;
    QTest::newRow("DataSet") << "DataSet" << "name" << "ds2" << 2 << "DataSetTableWidget" << 1 << true << true;
    QTest::newRow("FCDA") << "FCDA" << "fc" << "CO" << 2 << "FcdaTableWidget" << 1 << true << true;
    QTest::newRow("GSEControl") << "GSEControl" << "name" << "g1" << 3 << "GseTableWidget" << 0 << true << true;
    QTest::newRow("SampledValueControl") << "SampledValueControl" << "name" << "sv2" << 4 << "SmvTableWidget" << 1
                                         << true << true;
    QTest::newRow("ReportControl") << "ReportControl" << "name" << "rpC" << 6 << "RpTableWidget" << 2 << true << true;
    QTest::newRow("LogControl") << "LogControl" << "name" << "lc1" << 7 << "LogTableWidget" << 0 << true << true;
    // Inputs has no identifying key and no row to select: only the tab and the lists are checked.
    QTest::newRow("Inputs") << "Inputs" << "" << "" << 5 << "" << -1 << true << true;
    QTest::newRow("ExtRef") << "ExtRef" << "intAddr" << "1" << 5 << "InputTableWidget" << 1 << true << true;
}

void tst_SclIed::locate()
{
    QFETCH(QString, tag);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, tab);
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(bool, ldEnabled);
    QFETCH(bool, lnEnabled);

    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    XmlObject *clicked = key.isEmpty() ? find(tag, "x", "") : find(tag, key, value);
    // Inputs is found by tag alone.
    if (tag == QLatin1String("Inputs"))
        clicked = mainWindow->documentRoots().first()->findDescendant(tag);
    QVERIFY(clicked);
    // The ten slots as the main window's walk fills them.
    QMap<QString, XmlObject *> path;
    XmlObject *ln = nullptr;
    // Walks up to just below the IED: the first node whose name contains LN, an LN0 or LN, fills
    // the node slot, and other tags keep their nearest node. For an FCDA the walk yields FCDA,
    // DataSet, the set's node and LDevice.
    for (XmlObject *n = clicked; n && n->name != QLatin1String("IED"); n = n->parent) {
        if (n->name.contains(QLatin1String("LN")) && !ln)
            ln = n;
        else if (!path.contains(n->name))
            path.insert(n->name, n);
    }
    // Slots the walk did not fill pass null.
    w->locateElement(path.value("FCDA"), path.value("ExtRef"), path.value("ReportControl"),
                     path.value("GSEControl"), path.value("SampledValueControl"), path.value("LogControl"),
                     path.value("DataSet"), path.value("Inputs"), ln, path.value("LDevice"), tag);

    // The tab, the enabled lists and the picked entries must match the element's place.
    QCOMPARE(f->tabWidget->currentIndex(), tab);
    QCOMPARE(f->LdComboBox->isEnabled(), ldEnabled);
    QCOMPARE(f->LnComboBox->isEnabled(), lnEnabled);
    XmlObject *ld = path.value("LDevice");
    QCOMPARE(reinterpret_cast<XmlObject *>(quintptr(f->LdComboBox->currentData().toLongLong())), ld);
    if (ln)
        QCOMPARE(reinterpret_cast<XmlObject *>(quintptr(f->LnComboBox->currentData().toLongLong())), ln);
    if (table.isEmpty())
        return;
    auto *shown = w->findChild<QTableWidget *>(table);
    QVERIFY(shown);
    QCOMPARE(selectedRows(shown), QList<int>{row});
    // The whole row is selected, one index per column.
    QCOMPARE(shown->selectionModel()->selectedIndexes().size(), shown->columnCount());
    // Selection makes no row current.
    if (auto *family = dynamic_cast<FamilyTable *>(shown)) {
        QCOMPARE(boundTo(shown->item(row, family->columnMap().value(key))), clicked);
        QVERIFY(!family->current);
        QVERIFY(!family->deleteButton()->isEnabled());
    } else {
        // The device table is no FamilyTable, so its columns and current row come from the window.
        QCOMPARE(boundTo(shown->item(row, w->ColumnMap.value(key))), clicked);
        QVERIFY(!w->current);
        QVERIFY(!f->deleteBtn->isEnabled());
    }
    if (tag == QLatin1String("FCDA"))
        QCOMPARE(selectedRows(f->DataSetTableWidget), QList<int>{2});
    if (tag == QLatin1String("ReportControl") || tag == QLatin1String("ExtRef"))
        QCOMPARE(shown->currentColumn(), 0); // selected from the last column to the first
}

void tst_SclIed::locateSwitchesTab()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 6);
    XmlObject *gse = find("GSEControl", "name", "g1");
    XmlObject *ln0 = gse->parent;
    // Locating a GSEControl from the Report Control tab switches to tab 3 and selects g1's row.
    w->locateElement(nullptr, nullptr, nullptr, gse, nullptr, nullptr, nullptr, nullptr, ln0, ln0->parent,
                     QStringLiteral("GSEControl"));
    QCOMPARE(f->tabWidget->currentIndex(), 3);
    QCOMPARE(selectedRows(f->GseTableWidget), QList<int>{0});
    // A node the lists lack: later steps work with what they hold.
    auto *stray = new XmlObject;
    stray->name = "GSEControl";
    std::unique_ptr<XmlObject> owned(stray);
    // No node and no device: the tab still switches, and no row is selected.
    w->locateElement(nullptr, nullptr, nullptr, stray, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     QStringLiteral("GSEControl"));
    QCOMPARE(f->tabWidget->currentIndex(), 3);
    QVERIFY(selectedRows(f->GseTableWidget).isEmpty());
}

void tst_SclIed::locateByTreeClicks()
{
    XmlObject *ied = find("IED", "name", "IED1");
    QVERIFY(ied->treeItem);
    mainWindow->slotXmlItemClicked(ied->treeItem); // opens the window, builds the subtree
    // Finds the IED window by its sub-window title; null when none is open.
    const auto editor = [this]() -> sclIed * {
        for (QMdiSubWindow *sub : mainWindow->mdiArea()->subWindowList()) {
            if (sub->windowTitle() == QLatin1String("IED - IED1"))
                return qobject_cast<sclIed *>(sub->widget());
        }
        return nullptr;
    };
    QVERIFY(editor());
    struct Click { const char *tag; const char *key; const char *value; int tab; };
    const Click clicks[] = {
        {"LDevice", "inst", "LD2", 0}, {"LN0", "lnClass", "LLN0", 1}, {"DataSet", "name", "ds2", 2},
        {"FCDA", "fc", "CO", 2}, {"GSEControl", "name", "g1", 3}, {"SampledValueControl", "name", "sv1", 4},
        {"ReportControl", "name", "rpB", 6}, {"LogControl", "name", "lc1", 7}, {"ExtRef", "intAddr", "1", 5},
    };
    // Each click reuses the one IED window and switches it to the element's tab.
    for (const Click &c : clicks) {
        XmlObject *element = find(c.tag, c.key, c.value);
        QVERIFY2(element && element->treeItem, c.tag);
        mainWindow->slotXmlItemClicked(element->treeItem);
        sclIed *w = editor();
        QVERIFY(w);
        QCOMPARE(w->form()->tabWidget->currentIndex(), c.tab);
        QCOMPARE(mainWindow->mdiArea()->subWindowList().size(), 1);
    }
    // The Inputs parent of ExtRef 1: clicking it shows tab 5 with all five rows.
    XmlObject *inputs = find("ExtRef", "intAddr", "1")->parent;
    mainWindow->slotXmlItemClicked(inputs->treeItem);
    QCOMPARE(editor()->form()->tabWidget->currentIndex(), 5);
    QCOMPARE(editor()->form()->InputTableWidget->rowCount(), 5);
}

void tst_SclIed::removalEmptiesDetachedTables_data()
{
    QTest::addColumn<bool>("device"); // the whole LDevice, or only its LN0
    QTest::newRow("LDevice deleted") << true;
    QTest::newRow("LN0 deleted") << false;
}

// Every tab loaded with a node, the node removed, then each tab switched to by the
// keyboard: no cell, button or box may reach the removed node, and what is edited
// after the switch is in the saved file.
void tst_SclIed::removalEmptiesDetachedTables()
{
    QFETCH(bool, device);
    openDocument(QStringLiteral("twin.scd"));
    sclIed *w = open(QStringLiteral("Twin"));
    Ui::sclIed *f = w->form();
    // Indexed by tab; tab 0's device table is no FamilyTable, hence null.
    FamilyTable *const tabs[] = {nullptr, f->LnTableWidget, f->DataSetTableWidget, f->GseTableWidget,
                                 f->SmvTableWidget, f->InputTableWidget, f->RpTableWidget, f->LogTableWidget};
    // All the window's FamilyTables, including members and clients, which have no tab of their
    // own.
    const QList<FamilyTable *> tables{f->LnTableWidget, f->DataSetTableWidget, f->FcdaTableWidget,
                                      f->GseTableWidget, f->SmvTableWidget, f->InputTableWidget,
                                      f->RpTableWidget, f->CLnTableWidget, f->LogTableWidget};
    // Loads every tab with rows, picking the first set and the first report so that the members
    // and clients tables fill too.
    for (int tab = 1; tab <= 7; ++tab) {
        clickTab(w, tab);
        QVERIFY2(tabs[tab]->rowCount() > 0, qPrintable(QString::number(tab)));
        if (tab == 2)
            click(f->DataSetTableWidget, 0, 0);
        if (tab == 6)
            click(f->RpTableWidget, 0, 0);
    }
    QCOMPARE(f->FcdaTableWidget->rowCount(), 1);
    QCOMPARE(f->CLnTableWidget->rowCount(), 1);
    QVERIFY(f->RpEnableCheckBox->isChecked());

    XmlObject *deviceA = find("LDevice", "inst", "A");
    // Either device A or only its LN0 is removed.
    XmlObject *removed = device ? deviceA : deviceA->findChild("LN0");
    MessageCapture log;
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    // The delete goes through the device table on tab 0 or the node table on tab 1, and leaves
    // that tab current.
    if (device) {
        clickTab(w, 0);
        click(f->LdTableWidget, 0, w->ColumnMap.value("inst"));
        f->deleteBtn->click();
    } else {
        clickTab(w, 1);
        click(f->LnTableWidget, 0, 0);
        f->LnDeleteBtn->click();
    }
    QVERIFY(ok->seen);
    QVERIFY(NodeKeeper::instance()->holds(removed));
    QCOMPARE(changeLines(log).size(), 1);

    const QList<XmlObject *> roots = mainWindow->documentRoots();
    // True when every node bound by a cell of the table is still in one of the document roots.
    const auto allInDocument = [&roots](const FamilyTable *table) {
        for (const XmlObject *bound : boundNodes(table)) {
            if (!NodeKeeper::isInDocument(bound, roots))
                return false;
        }
        return true;
    };
    for (FamilyTable *table : tables) {
        QVERIFY2(allInDocument(table), qPrintable(table->objectName()));
        QVERIFY2(!table->element || NodeKeeper::isInDocument(table->element, roots), qPrintable(table->objectName()));
        // Tables still holding rows are checked only for their bindings; empty ones must also have
        // no current row and all three buttons off.
        if (table->rowCount() > 0)
            continue;
        QVERIFY2(!table->current, qPrintable(table->objectName()));
        for (QAbstractButton *button : {table->upButton(), table->downButton(), table->deleteButton()})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }
    // The removed ReportControl's RptEnabled group at rest: it writes nothing.
    QVERIFY(!f->RpEnableCheckBox->isEnabled() && !f->RpEnableCheckBox->isChecked());
    QVERIFY(!f->RpMaxSpinBox->isEnabled() && !f->RpDescLineEdit->isEnabled());
    // Setting the group's fields now must log nothing.
    log.clear();
    f->RpMaxSpinBox->setValue(9);
    f->RpDescLineEdit->setText(QStringLiteral("x"));
    QVERIFY(changeLines(log).isEmpty());

    // The node the lists now pick: device B's LN0, or device A's LN.
    XmlObject *picked = reinterpret_cast<XmlObject *>(quintptr(f->LnComboBox->currentData().toLongLong()));
    QCOMPARE(picked, device ? find("LDevice", "inst", "B")->findChild("LN0") : deviceA->findChild("LN"));
    QTabBar *bar = f->tabWidget->findChild<QTabBar *>();
    QMap<int, QString> edited; // tab -> tag of the element edited there
    // Steps right by keyboard from the tab the delete left current up to tab 7, editing the first
    // row where there is one.
    for (int tab = f->tabWidget->currentIndex() + 1; tab <= 7; ++tab) {
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(f->tabWidget->currentIndex(), tab);
        FamilyTable *table = tabs[tab];
        // The Logic Node tab lists a device's nodes, so its element is the picked node's device;
        // the other tabs hold the picked node.
        QCOMPARE(table->element, tab == 1 ? picked->parent : picked);
        QVERIFY2(allInDocument(table), qPrintable(table->objectName()));
        if (table->rowCount() == 0)
            continue; // no GSE or SMV control in an LN
        if (tab == 5) {
            // Read-only: the edit there is a Delete.
            click(table, 0, table->columnMap().value("iedName"));
            auto yes = answerNextMessageBox(QMessageBox::Ok);
            f->InputDeleteBtn->click();
            QVERIFY(yes->seen);
            continue;
        }
        if (tab == 6) {
            click(table, 0, 0); // its ClientLN below
            QVERIFY(cellOf(f->CLnTableWidget, 0, "prefix"));
            edit(f->CLnTableWidget, cellOf(f->CLnTableWidget, 0, "prefix"), QStringLiteral("P6"));
        }
        QVERIFY2(cellOf(table, 0, "desc"), qPrintable(QString::number(tab)));
        edit(table, cellOf(table, 0, "desc"), QStringLiteral("edited%1").arg(tab));
        // Records the tag of the node whose desc was edited, so the saved file can be searched for
        // it.
        edited.insert(tab, boundTo(cellOf(table, 0, "desc"))->name);
    }
    // Deleting the device started the walk at tab 1, and B's LN0 has every kind of control;
    // deleting LN0 started it at tab 2, and the LN has no GSE or SMV control.
    QCOMPARE(edited.keys(), device ? (QList<int>{1, 2, 3, 4, 6, 7}) : (QList<int>{2, 6, 7}));

    // Saves back to the copy openDocument made, then reads it into a new tree.
    QVERIFY(mainWindow->slotSave());
    const QList<XmlObject *> saved = XmlReader::load(dir.filePath(QStringLiteral("twin.scd")), nullptr);
    QCOMPARE(saved.size(), 1);
    std::unique_ptr<XmlObject> root(saved.first());
    XmlObject *savedA = root->findDescendantByAttribute("LDevice", "inst", "A");
    XmlObject *savedDevice = root->findDescendantByAttribute("LDevice", "inst", device ? "B" : "A");
    // Device A is absent after its own removal and present without its LN0 otherwise.
    QCOMPARE(!savedA, device);
    if (!device)
        QVERIFY(!savedA->findChild("LN0"));
    QVERIFY(savedDevice);
    // Every edit made after the tab switches is in the saved file.
    for (auto it = edited.cbegin(); it != edited.cend(); ++it)
        QVERIFY2(savedDevice->findDescendantByAttribute(it.value(), "desc", QStringLiteral("edited%1").arg(it.key())),
                 qPrintable(it.value()));
    QVERIFY(savedDevice->findDescendantByAttribute("ClientLN", "prefix", "P6"));
    // The ExtRef deleted on the Inputs tab is absent.
    const QString deletedRef = device ? QStringLiteral("inB0") : QStringLiteral("inA1");
    QVERIFY(!root->findDescendantByAttribute("ExtRef", "intAddr", deletedRef));
}

void tst_SclIed::tabLoadedOnceWhateverMakesItCurrent()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    QTabBar *bar = f->tabWidget->findChild<QTabBar *>();
    // Sends a wheel event over the current tab; a delta of 120 moves one tab to the left, as 3 to
    // 2 and 7 to 6 show below.
    const auto wheel = [bar](int delta) {
        const QPoint at = bar->tabRect(bar->currentIndex()).center();
        QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &event);
    };
    // Data Set with LLN0, GSE Control, GGIO1 picked, the wheel back to Data Set.
    clickTab(w, 2);
    QCOMPARE(f->DataSetTableWidget->rowCount(), 3);
    clickTab(w, 3);
    // Down in the node list picks GGIO1, which reloads the shown GSE tab.
    QTest::keyClick(f->LnComboBox, Qt::Key_Down);
    XmlObject *ggio = find("LN", "lnClass", "GGIO");
    QCOMPARE(f->GseTableWidget->element, ggio);
    wheel(120);
    QCOMPARE(f->tabWidget->currentIndex(), 2);
    // The tab the wheel made current is reloaded with GGIO1, which has no DataSet.
    QCOMPARE(f->DataSetTableWidget->element, ggio);
    QCOMPARE(f->DataSetTableWidget->rowCount(), 0);
    QTest::keyClick(f->LnComboBox, Qt::Key_Up); // LLN0 again

    // One load per change, whatever makes the tab current; a click on the shown tab reloads.
    QSignalSpy loads(f->RpTableWidget->model(), &QAbstractItemModel::rowsInserted);
    XmlObject *rpB = find("ReportControl", "name", "rpB");
    // Four ways to make the Report Control tab current: a click, the wheel, the Left key and
    // locateElement. A load shows up as rowsInserted on the table's model, and the count must be 1
    // after each way.
    const std::function<void()> switches[] = {
        [&] { clickTab(w, 6); },
        [&] { wheel(120); },
        [&] { QTest::keyClick(bar, Qt::Key_Left); },
        [&] { w->locateElement(nullptr, nullptr, rpB, nullptr, nullptr, nullptr, nullptr, nullptr, rpB->parent,
                               rpB->parent->parent, QStringLiteral("ReportControl")); },
    };
    for (const auto &toReportTab : switches) {
        // Each way starts from tab 7, to the right of the Report Control tab.
        clickTab(w, 7);
        loads.clear();
        toReportTab();
        QCOMPARE(f->tabWidget->currentIndex(), 6);
        QCOMPARE(loads.count(), 1);
    }
    loads.clear();
    clickTab(w, 6);
    QCOMPARE(loads.count(), 1);
    // Made current by the keyboard, the Report Control tab edits the node picked.
    clickTab(w, 7);
    // A user's pick of GGIO1: the index change, then the activated signal.
    f->LnComboBox->setCurrentIndex(1);
    emit f->LnComboBox->activated(1);
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(f->RpTableWidget->element, ggio);
    QCOMPARE(f->RpTableWidget->rowCount(), 0);
}

void tst_SclIed::cancelAndStuckMoveKeepNodeAndRow()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    clickTab(w, 2);
    QTest::keyClick(f->LnComboBox, Qt::Key_Down);
    QTest::keyClick(f->LnComboBox, Qt::Key_Down); // PTRC1 picked
    QCOMPARE(f->LnComboBox->currentIndex(), 2);
    clickTab(w, 1);
    sclLogicNode *t = f->LnTableWidget;
    const QStringList nodes = entries(f->LnComboBox);
    // Counts the table's nodesChanged, which refills the node list.
    QSignalSpy changed(t, &sclLogicNode::nodesChanged);

    click(t, 1, 0); // GGIO1
    objectTableWidgetItem *row = t->current;
    QVERIFY(row);
    MessageCapture log;
    auto cancel = answerNextMessageBox(QMessageBox::Cancel);
    f->LnDeleteBtn->click();
    QVERIFY(cancel->seen);
    QCOMPARE(t->current, row); // the Cancel keeps the row picked
    QCOMPARE(selectedRows(t), QList<int>{1});
    QCOMPARE(entries(f->LnComboBox), nodes);
    // The move Up of the device's first child finds no place.
    click(t, 0, 0);
    objectTableWidgetItem *first = t->current;
    // clicked is emitted directly because Up is off for the first row, and click() on a disabled
    // button does nothing.
    emit f->LnUpBtn->clicked();
    QVERIFY(changeLines(log).isEmpty());
    // Nothing moved: no line and no nodesChanged, and the list, the pick, the current row and the
    // selection all stay.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(entries(f->LnComboBox), nodes);
    QCOMPARE(f->LnComboBox->currentIndex(), 2);
    QCOMPARE(t->current, first);
    QCOMPARE(selectedRows(t), QList<int>{0});
    QVERIFY(f->LnDeleteBtn->isEnabled());

    // A real move refills the list and keeps the node picked.
    click(t, 1, 0);
    f->LnDownBtn->click();
    // GGIO1 moves below PTRC1; PTRC1 stays picked though its index changes.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(entries(f->LnComboBox), (QStringList{"LLN0 - general", "PTRC1 - ", "GGIO1 - io"}));
    QCOMPARE(f->LnComboBox->currentText(), QStringLiteral("PTRC1 - "));
    // Deleting the picked node leaves the first one picked.
    click(t, 1, 0);
    auto ok = answerNextMessageBox(QMessageBox::Ok);
    f->LnDeleteBtn->click();
    QVERIFY(ok->seen);
    QCOMPARE(entries(f->LnComboBox), (QStringList{"LLN0 - general", "GGIO1 - io"}));
    // After the picked node is removed, the list's first entry is picked.
    QCOMPARE(f->LnComboBox->currentIndex(), 0);
}

void tst_SclIed::clientButtonsAtRest()
{
    XmlObject *ied = find("IED", "name", "IED1");
    mainWindow->slotXmlItemClicked(ied->treeItem); // opens the window, builds the subtree
    auto *sub = mainWindow->mdiArea()->subWindowList().value(0);
    QVERIFY(sub);
    auto *w = qobject_cast<sclIed *>(sub->widget());
    Ui::sclIed *f = w->form();
    XmlObject *rpA = find("ReportControl", "name", "rpA");
    QVERIFY(rpA->treeItem);
    // A tree click on rpA switches to tab 6 and selects row 0 without making it current, so the
    // client buttons and the check box stay off.
    mainWindow->slotXmlItemClicked(rpA->treeItem);
    QCOMPARE(f->tabWidget->currentIndex(), 6);
    QCOMPARE(selectedRows(f->RpTableWidget), QList<int>{0});
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, false, false, false));
    QVERIFY(!f->RpEnableCheckBox->isEnabled());
    // Shown by a row click, at rest again on the next load.
    click(f->RpTableWidget, 0, 0);
    // A row click fills the clients; row 1 of three has all buttons on.
    click(f->CLnTableWidget, 1, 0);
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, true, true, true));
    // Reloading the shown tab puts the client buttons back at rest.
    clickTab(w, 6);
    QVERIFY(buttonsAre(f->CLnUpBtn, f->CLnDownBtn, f->CLnDeleteBtn, false, false, false));
}

void tst_SclIed::deviceEditRoad()
{
    sclIed *w = open(QStringLiteral("IED1"));
    Ui::sclIed *f = w->form();
    XmlObject *ld0 = find("LDevice", "inst", "LD0");
    QTreeWidget tree;
    // Items for the server, so LD0 has a tree item whose label the edit must refresh.
    tree.addTopLevelItem(XmlTreeBuilder::buildItem(ld0->parent));
    QVERIFY(ld0->treeItem);
    QTableWidget *t = f->LdTableWidget;
    QTableWidgetItem *inst = t->item(0, w->ColumnMap.value("inst"));
    QTableWidgetItem *desc = t->item(0, w->ColumnMap.value("desc"));
    // inst is marked required.
    QCOMPARE(inst->background().color(), QColor(255, 253, 176));
    MessageCapture log;

    // The refusal speaks in the window's own translation context.
    QTranslator zh;
    QVERIFY(zh.load(QStringLiteral(":/Translator/zh")));
    QCoreApplication::installTranslator(&zh);
    auto box = answerNextMessageBox(QMessageBox::Ok);
    emit t->itemDoubleClicked(inst);
    inst->setText(QStringLiteral("  "));
    // Removed before the checks, so that a failing check cannot leave the translator installed.
    QCoreApplication::removeTranslator(&zh);
    QVERIFY(box->seen);
    QCOMPARE(box->title, QStringLiteral("信息"));
    QCOMPARE(box->text, QStringLiteral("此项为必需项，数据不能为空。"));
    // The refusal keeps LD0 in the cell and in the model, and logs nothing.
    QCOMPARE(inst->text(), QStringLiteral("LD0"));
    QCOMPARE(ld0->attribute("inst"), QStringLiteral("LD0"));
    QVERIFY(changeLines(log).isEmpty());

    const QString labelBefore = ld0->treeItem->text(0);
    emit t->itemDoubleClicked(desc);
    desc->setText(QStringLiteral(" Protection "));
    // desc is trimmed when written.
    QCOMPARE(ld0->attribute("desc"), QStringLiteral("Protection"));
    QCOMPARE(changeLines(log), QStringList{"Modify record: name = LDevice->desc, Val from [Prot] to [Protection]."});
    // The tree label is refreshed to the new desc.
    QCOMPARE(ld0->treeItem->text(0), ld0->label());
    QVERIFY(ld0->treeItem->text(0) != labelBefore);
    // The device list entry is not refilled by the edit and still reads the old desc.
    QCOMPARE(f->LdComboBox->itemText(0), QStringLiteral("LD0 - Prot"));
    QCOMPARE(f->LdComboBox->currentText(), QStringLiteral("LD0 - Prot"));
}

void tst_SclIed::hiddenWindowComesBack()
{
    // Shown and active so that keyboard shortcuts reach the sub-windows.
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    XmlObject *ied = find("IED", "name", "IED1");
    mainWindow->slotXmlItemClicked(ied->treeItem);
    QMdiArea *area = mainWindow->mdiArea();
    QMdiSubWindow *sub = area->subWindowList().value(0);
    QVERIFY(sub && sub->isVisible());
    auto *w = qobject_cast<sclIed *>(sub->widget());
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
    const auto closeByKeyboard = [&] {
        QTabBar *bar = w->form()->tabWidget->findChild<QTabBar *>();
        bar->setFocus(); // the shortcut acts on the sub-window that holds the focus
        // Ctrl+F4 on the focused tab bar closes the IED sub-window.
        QTest::keyClick(bar, Qt::Key_F4, Qt::ControlModifier);
    };
    closeByKeyboard();
    QVERIFY(sub->isHidden());
    QCOMPARE(area->subWindowList().size(), 1); // only hidden

    // An element below the IED brings it back, located.
    XmlObject *rpB = find("ReportControl", "name", "rpB");
    // rpB is row 1 of the Report Control tab; the click shows the hidden window again and locates
    // rpB there.
    mainWindow->slotXmlItemClicked(rpB->treeItem);
    QVERIFY(sub->isVisible());
    QVERIFY(w->isVisible());
    QCOMPARE(area->activeSubWindow(), sub);
    QCOMPARE(w->form()->tabWidget->currentIndex(), 6);
    QCOMPARE(selectedRows(w->form()->RpTableWidget), QList<int>{1});
    // So does the IED itself.
    closeByKeyboard();
    QVERIFY(sub->isHidden());
    mainWindow->slotXmlItemClicked(ied->treeItem);
    QVERIFY(sub->isVisible());
    QVERIFY(w->isVisible());
    QCOMPARE(area->activeSubWindow(), sub);
    QCOMPARE(area->subWindowList().size(), 1);
}

// The platform's close keys (Ctrl+W under X11) reach the sub-window that holds
// the focus after a click in its logical-device table, which takes none.
void tst_SclIed::keyboardCloseTakesTheTabAlong()
{
    // The platform's bindings for Close; the first one is the sequence sent below.
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (closeKeys.isEmpty())
        QSKIP("this platform binds no key to close a window");
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    mainWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
    XmlObject *ied1 = find("IED", "name", "IED1");
    XmlObject *ied2 = find("IED", "name", "IED2");
    mainWindow->slotXmlItemClicked(ied1->treeItem);
    mainWindow->slotXmlItemClicked(ied2->treeItem);
    QMdiArea *area = mainWindow->mdiArea();
    const QList<QMdiSubWindow *> subs = area->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(subs.size(), 2);
    // The MDI area's own tab bar, one tab per sub-window.
    auto *bar = area->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(bar);
    QCOMPARE(bar->count(), 2);
    const auto closeByKeyboard = [&](QMdiSubWindow *sub) {
        // Clicks a device cell, presses Escape, then sends the close keys to the widget holding
        // the focus.
        QTableWidget *devices = qobject_cast<sclIed *>(sub->widget())->form()->LdTableWidget;
        click(devices, 0, 0);
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keySequence(QApplication::focusWidget(), closeKeys.first());
    };
    const auto shownWhole = [&](int index) {
        QMdiSubWindow *sub = subs.at(index);
        QVERIFY(sub->isVisible());
        QVERIFY(sub->widget()->isVisible());
        QCOMPARE(area->activeSubWindow(), sub);
        QVERIFY(bar->isVisible());
        QVERIFY(bar->isTabVisible(index));
        QCOMPARE(bar->currentIndex(), index);
    };

    // The other window's tab is selected over its own content.
    closeByKeyboard(subs.at(1));
    QVERIFY(subs.at(1)->isHidden());
    QVERIFY(!bar->isTabVisible(1));
    // Sub-window 0 becomes active and is shown whole, with its tab current.
    shownWhole(0);
    // The last one leaves no tab at all.
    closeByKeyboard(subs.at(0));
    QVERIFY(subs.at(0)->isHidden());
    QVERIFY(!bar->isTabVisible(0));
    QVERIFY(!bar->isVisible());
    // Both sub-windows still exist, only hidden, and the bar is hidden with them.
    QCOMPARE(area->subWindowList().size(), 2); // only hidden

    // Clicking IED2 shows sub-window 1 alone; IED1 stays hidden until it is clicked.
    mainWindow->slotXmlItemClicked(ied2->treeItem);
    shownWhole(1);
    QVERIFY(subs.at(0)->isHidden());
    QVERIFY(!bar->isTabVisible(0));
    mainWindow->slotXmlItemClicked(ied1->treeItem);
    shownWhole(0);
    QVERIFY(bar->isTabVisible(1));
}

void tst_SclIed::panelEditThenTableStep_data()
{
    QTest::addColumn<QString>("tag");      // the element, clicked in the tree
    QTest::addColumn<QString>("key");      // found by it...
    QTest::addColumn<QString>("value");    // ...and this value
    QTest::addColumn<QString>("panelKey"); // edited in the panel first
    QTest::addColumn<QString>("table");    // the IED window's table that shows it
    QTest::addColumn<QString>("required"); // emptied there, or empty: its Delete
    QTest::addColumn<bool>("cellEditor");  // typed into the real cell editor, left by Tab
    // Five elements, one per table kind, each with a panel attribute to edit first and a required
    // attribute to empty.
    struct Case
    {
        const char *name, *tag, *key, *value, *panelKey, *table, *required;
    };
    const Case cases[] = {
        {"Logic Node", "LN", "lnClass", "GGIO", "desc", "LnTableWidget", "lnClass"},
        {"Data Set", "DataSet", "name", "ds1", "desc", "DataSetTableWidget", "name"},
        {"FCDA", "FCDA", "fc", "CO", "prefix", "FcdaTableWidget", "fc"},
        {"GSE Control", "GSEControl", "name", "g1", "desc", "GseTableWidget", "appID"},
        {"Report Control", "ReportControl", "name", "rpA", "desc", "RpTableWidget", "name"},
    };
    // Three rows per element: setText, the real cell editor, and Delete, whose required column is
    // left empty.
    for (const Case &c : cases) {
        const auto row = [&](const char *road, const char *required, bool cellEditor) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(road))))
                << c.tag << c.key << c.value << c.panelKey << c.table << required << cellEditor;
        };
        row("setText", c.required, false);
        row("cell editor", c.required, true);
        row("Delete", "", false);
    }
}

// A panel edit posts the panel's refill, which locates the element in the IED
// window again and so reloads its tables. Right after it (no event loop between)
// the element's own table refuses an emptied required value, or asks its delete
// question: the table keeps the cell it is changing and its current row through
// its box, and the refill comes once that is over.
void tst_SclIed::panelEditThenTableStep()
{
    QFETCH(QString, tag);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, panelKey);
    QFETCH(QString, table);
    QFETCH(QString, required);
    QFETCH(bool, cellEditor);
    // Messages go to the main window's routing for the length of the test.
    const auto routed = TestSupport::routeMessagesTo(mainWindow.get());
    mainWindow->resize(1600, 1000);
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    XmlObject *ied = find("IED", "name", "IED1");
    mainWindow->slotXmlItemClicked(ied->treeItem); // builds its subtree
    XmlObject *element = find(tag, key, value);
    QVERIFY(element && element->treeItem);
    // The element's tree click fills the attribute panel and locates the element in the IED
    // window.
    mainWindow->slotXmlItemClicked(element->treeItem);
    auto *sub = mainWindow->mdiArea()->currentSubWindow();
    auto *w = sub ? qobject_cast<sclIed *>(sub->widget()) : nullptr;
    QVERIFY(w);
    auto *rows = w->findChild<FamilyTable *>(table);
    QVERIFY(rows);
    // The cell of the element's row in key's column, looked up afresh each time.
    const auto cellFor = [&](const QString &column) -> QTableWidgetItem * {
        for (int row = 0; row < rows->rowCount(); ++row) {
            QTableWidgetItem *cell = cellOf(rows, row, column);
            if (boundTo(cell) == element)
                return cell;
        }
        return nullptr;
    };
    // The element's row must be in the located table.
    QVERIFY(cellFor(key));

    attribute *panel = mainWindow->attributePanel();
    QCOMPARE(panel->xmlObject(), element);
    int panelRow = -1;
    // The panel row whose key column reads panelKey.
    for (int row = 0; row < panel->rowCount(); ++row) {
        if (panel->item(row, 0)->text() == panelKey)
            panelRow = row;
    }
    QVERIFY(panelRow >= 0);
    const QString edited = QStringLiteral("edited");
    // The panel's own edit road: the double-click, then the typed text.
    panel->slotItemDoubleClicked(panel->item(panelRow, 1));
    panel->item(panelRow, 1)->setText(edited);
    QCOMPARE(element->attribute(panelKey), edited);
    // The panel's tool tip tells whether it was shown again: only a fill sets it.
    const auto refilled = [&] { return panel->item(panelRow, 1)->toolTip() == edited; };
    QVERIFY(!refilled());
    // Answers the table's box with Ok, noting whether the refill came inside it.
    bool refilledInBox = true;
    // refilledInBox starts true, so a box that never shows also fails the check below.
    const auto answerOk = [&] {
        return TestSupport::onNextModal<QMessageBox>([&](QMessageBox *box) {
            refilledInBox = refilled();
            box->button(QMessageBox::Ok)->click();
        });
    };

    MessageCapture log(false); // and on to the main window's routing
    if (required.isEmpty()) {
        // A click on the element's key cell makes its row current and turns Delete on.
        click(rows, cellFor(key)->row(), cellFor(key)->column());
        QVERIFY(rows->deleteButton()->isEnabled());
        XmlObject *parent = element->parent;
        auto question = answerOk();
        rows->deleteButton()->click();
        QVERIFY(question->seen);
        // The panel refill had not come while the delete question was open.
        QVERIFY(!refilledInBox);
        QCOMPARE(question->text, QStringLiteral("Delete the element, whether to continue ?"));
        QVERIFY(!parent->children.contains(element));
        // Removed from its parent and from the whole document.
        QVERIFY(!NodeKeeper::isInDocument(element, mainWindow->documentRoots()));
        QCOMPARE(changeLines(log).filter(QStringLiteral(", delete.")).size(), 1);
        // No warning of an invalid item arose during the delete.
        QVERIFY(log.texts(QtWarningMsg).filter(QStringLiteral("invaild")).isEmpty());
        QVERIFY(!cellFor(key));
        // The panel shows no removed element, and the refill brings none back.
        QTRY_VERIFY(!panel->xmlObject());
        // A short extra wait, so that a late refill would have time to show the element again.
        QTest::qWait(50);
        QVERIFY(!panel->xmlObject());
        QVERIFY(!cellFor(key));
        return;
    }

    QTableWidgetItem *cell = cellFor(required);
    QVERIFY(cell);
    // The required value before the attempt; it must be non-empty for the refusal to mean
    // anything.
    const QString old = cell->text();
    QVERIFY(!old.isEmpty());
    auto refusal = answerOk();
    if (cellEditor) {
        rows->scrollToItem(cell);
        const QPoint at = rows->visualItemRect(cell).center();
        // The click that a double-click begins with, then the double-click.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
        auto *editor = rows->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        // Clears the editor so that the commit carries an empty value.
        editor->clear();
        // Tab commits at once; Return would commit from the event loop.
        QTest::keyClick(editor, Qt::Key_Tab);
    } else {
        edit(rows, cell, QString());
    }
    QVERIFY(refusal->seen);
    QCOMPARE(refusal->text, QStringLiteral("This is required key, Value can't be empty."));
    QVERIFY(!refilledInBox);
    QCOMPARE(element->attribute(required), old);
    // The cell is looked up again, because the table may have been reloaded.
    QVERIFY(cellFor(required));
    QCOMPARE(cellFor(required)->text(), old);
    QVERIFY(changeLines(log).isEmpty());
    // The refill came afterwards: the panel shows the element again, with the edit.
    QTRY_VERIFY(refilled());
    // After the refill the panel shows the element with the panel edit kept, and the table still
    // holds the old required value.
    QCOMPARE(panel->xmlObject(), element);
    QCOMPARE(element->attribute(panelKey), edited);
    QVERIFY(cellFor(required));
    QCOMPARE(cellFor(required)->text(), old);
}

QTEST_MAIN(tst_SclIed)
#include "tst_sclied.moc"
