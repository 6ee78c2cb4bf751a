/*
 * Drives the editor windows of a Varnel main window, as a user would, on sample files and on the
 * built-in new-document resource. Clicks on tree items open MDI editors. Signals emitted on their
 * tables stand in for the mouse. Edits go through a double-click and then setText. The attribute
 * panel shows the element clicked last. Many tests remove an element while a window, the panel or
 * the Instance tree still shows it, and then check that nothing detached is shown or written.
 * Removed nodes are held by NodeKeeper, so the test can still read them. A fresh window is made
 * for each test function and each data row.
 */
#include <common/nodekeeper.h>
#include <editors/attribute.h>
#include <editors/familytable.h>
#include <editors/objecttablewidgetitem.h>
#include <editors/scladdress.h>
#include <editors/sclcommunication.h>
#include <editors/sclgse.h>
#include <editors/sclhistory.h>
#include <editors/sclied.h>
#include <editors/sclsmv.h>
#include <editors/sclsubnetwork.h>
#include <mainwindow/menuloader.h>
#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>

#include "../support/messagerouting.h"
#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

using TestSupport::MessageCapture;
using TestSupport::answerNextMessageBox;
using TestSupport::node;

namespace {

// Assumes every column has a header item.
QStringList headers(const QTableWidget *table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

QString cell(const QTableWidget *table, int row, const QString &key)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == key) {
            const QTableWidgetItem *item = table->item(row, c);
            return item ? item->text() : QStringLiteral("<none>");
        }
    }
    return QStringLiteral("<no column>");
}

// Null when no header matches, or when the row has no item in that column.
QTableWidgetItem *itemAt(QTableWidget *table, int row, const QString &key)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->horizontalHeaderItem(c)->text() == key)
            return table->item(row, c);
    }
    return nullptr;
}

// Double-click then type, as the user edits a cell.
void edit(QTableWidget *table, QTableWidgetItem *item, const QString &text)
{
    // Emitting the signal runs whatever the table connected to a double-click. Closing the
    // persistent editor frees the item, so setText then emits itemChanged just as a typed commit
    // would.
    emit table->itemDoubleClicked(item);
    table->closePersistentEditor(item);
    item->setText(text);
}

// The first cell of table bound to element, in any column.
QTableWidgetItem *boundCell(QTableWidget *table, const XmlObject *element)
{
    // Scanned row by row, then column by column. The first bound cell wins.
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            auto *bound = dynamic_cast<objectTableWidgetItem *>(table->item(r, c));
            if (bound && bound->element == element)
                return bound;
        }
    }
    return nullptr;
}

int panelRow(const QTableWidget *panel, const QString &key)
{
    // Matches the column-0 key text of the panel's rows. Returns -1 when no row has it.
    for (int r = 0; r < panel->rowCount(); ++r) {
        if (panel->item(r, 0)->text() == key)
            return r;
    }
    return -1;
}

// The nodes the items of tree are bound to, in tree order.
QList<XmlObject *> boundNodes(QTreeWidget *tree)
{
    QList<XmlObject *> nodes;
    // The iterator visits all items in pre-order, collapsed ones included.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (auto *bound = dynamic_cast<XmlTreeItem *>(*it))
            nodes << bound->object;
    }
    return nodes;
}

const QString bcuSample = QStringLiteral("sampleProject/BCU_402T.scd");

// With no key, root matches by tag or the first descendant with that tag is returned. With a key,
// both tag and attribute value must match. A null root gives null.
XmlObject *findNode(XmlObject *root, const QString &tag, const QString &key = QString(),
                    const QString &value = QString())
{
    if (!root)
        return nullptr;
    if (key.isEmpty())
        return root->name == tag ? root : root->findDescendant(tag);
    if (root->name == tag && root->attribute(key) == value)
        return root;
    return root->findDescendantByAttribute(tag, key, value);
}

} // namespace

class tst_EditorWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void historyOnceAndItsRows();
    void backgroundAfterLastTab();
    void iedClickBuildsAndExpands();
    void iedPath_data();
    void iedPath();
    void communicationOnNewDocument();
    void subNetworkTabsOnGooseSample();
    void subNetworkSmvSample();
    void subNetworkRowClickEmptiesTabs();
    void subNetworkSecondDeleteAfterTheOnlyAccessPoint();
    void panelRowsOfPAndVal();
    void panelTrimmedWriteAndRefresh();
    void panelRenameReopensSubNetworkWindow();
    void panelNeverWritesIntoRemovedNode();
    void panelEmptiedWhenItsElementLeaves_data();
    void panelEmptiedWhenItsElementLeaves();
    void panelKeepsTheCellItIsDelivering_data();
    void panelKeepsTheCellItIsDelivering();
    void panelCellOutlivesItsDelivery_data();
    void panelCellOutlivesItsDelivery();
    void instanceTreeEmptiedWhenItsNodesLeave_data();
    void instanceTreeEmptiedWhenItsNodesLeave();
    void instanceClickNeverShowsDetachedNode();
    void samplesEditSaveReopen_data();
    void samplesEditSaveReopen();

private:
    bool open(const QString &relative);
    // Every message passes the main window's routing, as in the program, until the
    // returned guard goes.
    std::shared_ptr<void> routeMessages();
    // Null when no document is open, since value(0) on an empty list gives a null pointer.
    XmlObject *root() const { return window->documentRoots().value(0); }
    // Goes through the main window's slot with the element's bound item, so the element must
    // already have a treeItem.
    void click(XmlObject *element) { window->slotXmlItemClicked(element->treeItem); }
    QStringList titles() const;
    // Runs the tree's context-menu entry (its translated text) on element; a
    // Delete question is answered Ok.
    void treeMenuEntry(XmlObject *element, const QString &entry);
    // The FCDA road on BCU_402T: the IED BCU401 opened, its first FCDA clicked in
    // the tree, then that member's row in the IED window, so that the Instance tree
    // shows the data object it names. The window's editor, null on failure.
    sclIed *showFcdaReference();
    // Clicks every item of the Instance tree; the tags of the detached nodes that
    // the attribute panel then showed.
    QStringList clickInstanceItems();
    // Null when no subwindow is active or its widget is of another type.
    template<typename T> T *activeEditor() const
    {
        QMdiSubWindow *sub = window->mdiArea()->currentSubWindow();
        return sub ? qobject_cast<T *>(sub->widget()) : nullptr;
    }

    // Created in init and reset in cleanup, so each test function and each data row starts with a
    // new main window.
    std::unique_ptr<Varnel> window;
};

void tst_EditorWindows::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_editorwindows"));
    // The editors need the element schemas. When SCL has no element type, every test is skipped.
    XmlSchema::instance()->loadSchemas();
    if (!XmlSchema::instance()->elementType(QStringLiteral("SCL")))
        QSKIP("the compiled-in schema set did not load");
}

void tst_EditorWindows::init()
{
    window = std::make_unique<Varnel>();
}

void tst_EditorWindows::cleanup()
{
    window.reset();
}

bool tst_EditorWindows::open(const QString &relative)
{
    // A path starting with ':' is a Qt resource and is used as is. Any other path is relative to
    // the samples directory, and a missing file returns false so that the caller can skip.
    const QString path = relative.startsWith(QLatin1Char(':'))
                             ? relative
                             : QDir(TestSupport::samplesDir()).filePath(relative);
    if (!relative.startsWith(QLatin1Char(':')) && !QFile::exists(path))
        return false;
    return window->openFile(path);
}

std::shared_ptr<void> tst_EditorWindows::routeMessages()
{
    return TestSupport::routeMessages(window.get());
}

void tst_EditorWindows::treeMenuEntry(XmlObject *element, const QString &entry)
{
    MenuLoader *menu = MenuLoader::instance(window.get());
    // The menu lives only for this call and is freed on return.
    std::unique_ptr<QMenu> built(menu->createMenu(element->name, element->treeItem));
    // Menu texts are translated in the "MenuLoader" context, so the entry is translated the same
    // way before comparing. When several match, the last one is used.
    const QString text = QCoreApplication::translate("MenuLoader", entry.toLatin1().constData());
    QAction *action = nullptr;
    const QList<QAction *> actions = built->actions();
    for (QAction *candidate : actions) {
        if (candidate->text() == text)
            action = candidate;
    }
    QVERIFY2(action, qPrintable(text));
    // The answer is armed only for Delete. Other entries must not raise a message box.
    auto answer = entry == QLatin1String("Delete") ? answerNextMessageBox(QMessageBox::Ok) : nullptr;
    action->trigger();
    if (answer)
        QVERIFY(answer->seen);
}

sclIed *tst_EditorWindows::showFcdaReference()
{
    XmlObject *ied = findNode(root(), "IED", "name", "BCU401");
    if (!ied)
        return nullptr;
    // The click builds BCU401's subtree, without which the FCDA has no tree item to click.
    click(ied); // builds its subtree
    XmlObject *fcda = findNode(ied, "FCDA");
    if (!fcda || !fcda->treeItem)
        return nullptr;
    // The FCDA lies below the IED, so clicking it makes the IED's window the active one.
    click(fcda);
    auto *editor = activeEditor<sclIed>();
    auto *members = editor ? editor->findChild<QTableWidget *>(QStringLiteral("FcdaTableWidget")) : nullptr;
    QTableWidgetItem *member = members ? boundCell(members, fcda) : nullptr;
    if (!member)
        return nullptr;
    // Clicking the member's row is what fills the Instance tree with the data object the FCDA
    // names.
    emit members->itemClicked(member);
    return editor;
}

QStringList tst_EditorWindows::clickInstanceItems()
{
    QTreeWidget *tree = window->instanceTreeWidget();
    QStringList detached;
    // A click may change the tree: the next item is looked up afresh.
    for (int clicked = 0;; ++clicked) {
        // The iterator is rebuilt after each click and advanced by the number clicked so far,
        // because a click may rebuild the tree. The loop ends once that index runs past the last
        // item.
        QTreeWidgetItemIterator it(tree);
        for (int i = 0; *it && i < clicked; ++i)
            ++it;
        if (!*it)
            break;
        emit tree->itemClicked(*it, 0);
        XmlObject *shown = window->attributePanel()->xmlObject();
        // Only objects the panel shows that are not under the document roots count as detached.
        if (shown && !NodeKeeper::isInDocument(shown, window->documentRoots()))
            detached << shown->name;
    }
    return detached;
}

QStringList tst_EditorWindows::titles() const
{
    QStringList out;
    // Creation order keeps titles in the order the windows were opened, whichever is active.
    const QList<QMdiSubWindow *> windows = window->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (const QMdiSubWindow *sub : windows)
        out << sub->windowTitle();
    return out;
}

void tst_EditorWindows::historyOnceAndItsRows()
{
    if (!open("CyberRange/Roomi_EPIC_SS.scd"))
        QSKIP("sample Roomi_EPIC_SS.scd absent");
    XmlObject *history = findNode(root(), "History");
    click(history);
    // A second click on the same element must reuse the open window, not open another.
    click(history);
    QCOMPARE(titles(), QStringList{"History"});
    auto *editor = activeEditor<sclHistory>();
    QVERIFY(editor);
    QCOMPARE(editor->table()->rowCount(), 12);
    // Only the first six headers are compared. Further columns are not checked.
    QCOMPARE(headers(editor->table()).mid(0, 6),
             (QStringList{"revision", "version", "what", "when", "who", "why"}));
    QCOMPARE(window->mdiArea()->currentSubWindow()->windowIcon().isNull(), false);
}

void tst_EditorWindows::backgroundAfterLastTab()
{
    QVERIFY(open(":/Xml/init"));
    QMdiArea *area = window->mdiArea();
    click(findNode(root(), "History"));
    QVERIFY(area->styleSheet().isEmpty());
    // Closing the only tab brings the background picture back through the area's style sheet.
    window->slotCloseTab(0);
    QVERIFY(area->subWindowList().isEmpty());
    QCOMPARE(area->styleSheet(), QStringLiteral("border-image: url(:/Varnel/background);"));
    click(findNode(root(), "Header")); // wants no editor: the picture stays
    QCOMPARE(area->styleSheet(), QStringLiteral("border-image: url(:/Varnel/background);"));
    // Communication opens an editor, which clears the picture again.
    click(findNode(root(), "Communication"));
    QVERIFY(area->styleSheet().isEmpty());
}

void tst_EditorWindows::iedClickBuildsAndExpands()
{
    if (!open("libiec61850/simpleIO_direct_control_goose.cid"))
        QSKIP("sample simpleIO_direct_control_goose.cid absent");
    XmlObject *ied = findNode(root(), "IED");
    QTreeWidgetItem *item = ied->treeItem;
    // The IED item is empty until clicked. The click builds one item per child and expands it.
    QCOMPARE(item->childCount(), 0);
    click(ied);
    QCOMPARE(item->childCount(), ied->children.size());
    QVERIFY(item->isExpanded());
    QVERIFY(findNode(ied, "LN0")->treeItem);
    QCOMPARE(titles(), QStringList{"IED - " + ied->attribute("name")});
    auto *editor = activeEditor<sclIed>();
    QVERIFY(editor);
    QCOMPARE(editor->ied, ied);
    // An element below the IED brings that IED's window forward.
    click(findNode(ied, "FCDA")); // below the IED: brings its window forward, opens no other
    QCOMPARE(titles().size(), 1);
}

void tst_EditorWindows::iedPath_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("met");
    // Each row lists the non-null IedPath fields, in the fixed order of the fields list below.
    // From an FCDA the path goes up through DataSet, LN, LDevice and IED.
    QTest::newRow("FCDA") << "FCDA" << QStringList{"fcda", "dataSet", "ln", "ld", "ied"};
    QTest::newRow("ExtRef") << "ExtRef" << QStringList{"extRef", "inputs", "ln", "ld", "ied"};
    QTest::newRow("DOI") << "DOI" << QStringList{"ln", "ld", "ied"};
    // A DataSet outside any IED gives only its own two fields, with no ln, ld or ied.
    QTest::newRow("no IED") << "loose" << QStringList{"fcda", "dataSet"};
}

void tst_EditorWindows::iedPath()
{
    QFETCH(QString, start);
    QFETCH(QStringList, met);
    std::unique_ptr<XmlObject> scl(node("SCL"));
    // Builds SCL, IED, AccessPoint, Server, LDevice and LN0 from the inside out, each node made
    // with the one above it as its parent. The DataSet, Inputs and DOI branches then hang from
    // ln0.
    XmlObject *ln0 = node("LN0", {}, node("LDevice", {}, node("Server", {}, node("AccessPoint", {}, node("IED", {}, scl.get())))));
    XmlObject *fcda = node("FCDA", {}, node("DataSet", {}, ln0));
    XmlObject *extRef = node("ExtRef", {}, node("Inputs", {}, ln0));
    XmlObject *doi = node("DOI", {}, ln0);
    // The loose DataSet has its own root, so no IED lies above its FCDA.
    std::unique_ptr<XmlObject> loose(node("DataSet"));
    XmlObject *looseFcda = node("FCDA", {}, loose.get());
    XmlObject *from = start == "FCDA" ? fcda : start == "ExtRef" ? extRef : start == "DOI" ? doi : looseFcda;
    const IedPath path = Varnel::iedPath(from);
    const QList<QPair<QString, XmlObject *>> fields = {
        {"fcda", path.fcda}, {"extRef", path.extRef}, {"reportControl", path.reportControl},
        {"gseControl", path.gseControl}, {"smvControl", path.smvControl},
        {"logControl", path.logControl}, {"dataSet", path.dataSet}, {"inputs", path.inputs},
        {"ln", path.ln}, {"ld", path.ld}, {"ied", path.ied}};
    QStringList found;
    for (const auto &field : fields) {
        if (field.second)
            found << field.first;
    }
    QCOMPARE(found, met);
    // When an LN is found, it must be the ln0 built here.
    if (path.ln)
        QCOMPARE(path.ln, ln0);
}

void tst_EditorWindows::communicationOnNewDocument()
{
    QVERIFY(open(":/Xml/init"));
    XmlObject *communication = findNode(root(), "Communication");
    XmlObject *gooseB = findNode(root(), "SubNetwork", "name", "GOOSE-B");
    QVERIFY(gooseB);
    click(gooseB);
    click(communication);
    // GOOSE-B's window was opened first, so its title comes first in creation order.
    QCOMPARE(titles(), (QStringList{"SubNetwork - GOOSE-B", "Communication"}));
    auto *editor = activeEditor<sclCommunication>();
    FamilyTable *table = editor->table();
    QCOMPARE(table->rowCount(), 6);
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names << cell(table, r, "name");
    QCOMPARE(names, (QStringList{"MMS-A", "MMS-B", "GOOSE-A", "GOOSE-B", "SMV-A", "SMV-B"}));
    QCOMPARE(headers(table), (QStringList{"desc", "name", "type"}));
    // The yellow background is checked on row 0's name cell only.
    QCOMPARE(itemAt(table, 0, "name")->background().color(), QColor(255, 253, 176));

    // Renamed here, the SubNetwork's window keeps its old title; Delete still closes it.
    edit(table, itemAt(table, 3, "name"), "GOOSE-X");
    QCOMPARE(titles(), (QStringList{"SubNetwork - GOOSE-B", "Communication"}));
    emit table->itemClicked(itemAt(table, 3, "name"));
    MessageCapture capture;
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    // The delete acts on row 3, the row just clicked. Its window closes, and the SubNetwork leaves
    // the document but is still held by NodeKeeper.
    table->deleteButton()->click();
    QVERIFY(answer->seen);
    QCOMPARE(titles(), QStringList{"Communication"});
    QVERIFY(!communication->children.contains(gooseB));
    QVERIFY(NodeKeeper::instance()->holds(gooseB));
    // The record line shows the renamed value, GOOSE-X, so the rename reached the element before
    // the delete.
    QVERIFY(capture.contains("Modify record: SubNetwork name = GOOSE-X type = IECGOOSE, delete."));
    QCOMPARE(table->rowCount(), 5);
    // The detached SubNetwork keeps no tree item.
    QVERIFY(!gooseB->treeItem);
}

void tst_EditorWindows::subNetworkTabsOnGooseSample()
{
    if (!open("libiec61850/simpleIO_direct_control_goose.cid"))
        QSKIP("sample simpleIO_direct_control_goose.cid absent");
    click(findNode(root(), "SubNetwork"));
    auto *editor = activeEditor<sclSubNetwork>();
    QVERIFY(editor);
    FamilyTable *aps = editor->connectedApTable();
    QCOMPARE(aps->rowCount(), 1);
    QCOMPARE(headers(aps), (QStringList{"apName", "desc", "iedName"}));
    // Clicking the access point's row fills the Address, GSE and SMV tabs with what lies below it.
    emit aps->itemClicked(itemAt(aps, 0, "iedName"));
    QCOMPARE(editor->addressTable()->rowCount(), 1);
    QCOMPARE(headers(editor->addressTable()),
             (QStringList{"IP", "IP-SUBNET", "IP-GATEWAY", "OSI-TSEL", "OSI-PSEL", "OSI-SSEL"}));
    sclGSE *gse = editor->gseTable();
    QCOMPARE(gse->rowCount(), 2);
    QCOMPARE(editor->findChild<QTabWidget *>("tabWidget")->currentIndex(), 1);
    QCOMPARE(cell(gse, 0, "MinTime"), QStringLiteral("1000"));
    QCOMPARE(cell(gse, 1, "MinTime"), QStringLiteral("<none>"));
    QCOMPARE(cell(gse, 1, "APPID"), QStringLiteral("1000"));
    QCOMPARE(editor->smvTable()->rowCount(), 0);

    // A P edit writes text and value, refreshes the label and logs from the Address table.
    sclAddress *address = editor->addressTable();
    // The IP cell is bound to the P element, whose text and value attribute the edit must both
    // change.
    auto *ip = static_cast<objectTableWidgetItem *>(itemAt(address, 0, "IP"));
    XmlObject *p = ip->element;
    MessageCapture capture;
    // Padded with blanks on purpose: the value is trimmed before it is written to the text and the
    // value attribute.
    edit(address, ip, " 10.0.0.9 ");
    QCOMPARE(p->text, QStringLiteral("10.0.0.9"));
    QCOMPARE(p->attribute("value"), QStringLiteral("10.0.0.9"));
    if (p->treeItem)
        QCOMPARE(p->treeItem->text(0), p->label());
    QCOMPARE(capture.texts(QtDebugMsg),
             QStringList{"Modify record: name = P->value, Val from [10.0.0.2] to [10.0.0.9]."});
    // The place of the edit road that wrote it, not the table's.
    QVERIFY(capture.messages().front().file.endsWith(QLatin1String("tablesupport.cpp")));
    QVERIFY(capture.messages().front().function.contains(QLatin1String("TableSupport::editCell")));

    // The MaxTime cell edits the MaxTime's text only.
    auto *maxTime = static_cast<objectTableWidgetItem *>(itemAt(gse, 0, "MaxTime"));
    edit(gse, maxTime, "4000");
    QCOMPARE(maxTime->element->text, QStringLiteral("4000"));
    QCOMPARE(maxTime->element->name, QStringLiteral("MaxTime"));

    // iedName may not be emptied.
    XmlObject *ap = findNode(root(), "ConnectedAP");
    // Emptying iedName raises a message box. After it is answered, the attribute and the cell both
    // keep "simpleIO".
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    edit(aps, itemAt(aps, 0, "iedName"), "");
    QVERIFY(answer->seen);
    QCOMPARE(ap->attribute("iedName"), QStringLiteral("simpleIO"));
    QCOMPARE(cell(aps, 0, "iedName"), QStringLiteral("simpleIO"));
}

void tst_EditorWindows::subNetworkSmvSample()
{
    if (!open("libiec61850/sv.icd"))
        QSKIP("sample sv.icd absent");
    click(findNode(root(), "SubNetwork"));
    auto *editor = activeEditor<sclSubNetwork>();
    FamilyTable *aps = editor->connectedApTable();
    emit aps->itemClicked(itemAt(aps, 0, "apName"));
    sclSMV *smv = editor->smvTable();
    QCOMPARE(smv->rowCount(), 1);
    QCOMPARE(headers(smv), (QStringList{"cbName", "desc", "ldInst", "VLAN-ID", "VLAN-PRIORITY",
                                        "MAC-Address", "APPID"}));
    // Here the SMV tab is current, at index 2, while the GOOSE sample above showed index 1.
    QCOMPARE(editor->findChild<QTabWidget *>("tabWidget")->currentIndex(), 2);
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    // An emptied cbName is refused as iedName was, and the cell shows the old value again.
    edit(smv, itemAt(smv, 0, "cbName"), "");
    QVERIFY(answer->seen);
    QCOMPARE(cell(smv, 0, "cbName"), QStringLiteral("MSVCB01"));
}

void tst_EditorWindows::subNetworkRowClickEmptiesTabs()
{
    if (!open("CyberRange/Roomi_EPIC_SS.scd"))
        QSKIP("sample Roomi_EPIC_SS.scd absent");
    click(findNode(root(), "SubNetwork"));
    auto *editor = activeEditor<sclSubNetwork>();
    FamilyTable *aps = editor->connectedApTable();
    QCOMPARE(aps->rowCount(), 32);
    // Every cell of the three tabs hangs below the access point clicked last.
    const auto boundBelow = [](QTableWidget *table, const XmlObject *ap) {
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                auto *item = dynamic_cast<objectTableWidgetItem *>(table->item(r, c));
                const XmlObject *up = item ? item->element : ap;
                while (up && up != ap)
                    up = up->parent;
                if (!up)
                    return false;
            }
        }
        return true;
    };
    emit aps->itemClicked(itemAt(aps, 0, "iedName"));
    const int firstAddresses = editor->addressTable()->rowCount();
    QVERIFY(firstAddresses > 0);
    // Clicking a second row must drop every row of the first access point from all three tabs.
    emit aps->itemClicked(itemAt(aps, 1, "iedName"));
    XmlObject *second = aps->rowElement(1);
    QVERIFY(boundBelow(editor->addressTable(), second));
    QVERIFY(boundBelow(editor->gseTable(), second));
    QVERIFY(boundBelow(editor->smvTable(), second));
    int gses = 0;
    for (const XmlObject *child : second->children)
        gses += child->name == QLatin1String("GSE");
    // The GSE tab shows one row per GSE child of the clicked access point.
    QCOMPARE(editor->gseTable()->rowCount(), gses);
}

void tst_EditorWindows::subNetworkSecondDeleteAfterTheOnlyAccessPoint()
{
    if (!open("libiec61850/simpleIO_direct_control_goose.cid"))
        QSKIP("sample simpleIO_direct_control_goose.cid absent");
    XmlObject *subNetwork = findNode(root(), "SubNetwork");
    click(subNetwork);
    auto *editor = activeEditor<sclSubNetwork>();
    FamilyTable *aps = editor->connectedApTable();
    emit aps->itemClicked(itemAt(aps, 0, "iedName"));
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    aps->deleteButton()->click();
    QVERIFY(answer->seen);
    // The only ConnectedAP is gone. The tables are empty, the table's current cell is cleared and
    // the delete button is disabled.
    QVERIFY(subNetwork->children.isEmpty());
    QCOMPARE(aps->rowCount(), 0);
    QCOMPARE(editor->gseTable()->rowCount(), 0);
    QVERIFY(!aps->current);
    QVERIFY(!aps->deleteButton()->isEnabled());
    MessageCapture capture;
    // Calling the slot directly once the button is disabled must only warn, with no record line.
    aps->slotDeleteBtn(); // reached anyway: no freed cell is read (ASan)
    QCOMPARE(capture.texts(QtWarningMsg), QStringList{"objectItem invaild."});
    QVERIFY(capture.texts(QtDebugMsg).isEmpty());
}

void tst_EditorWindows::panelRowsOfPAndVal()
{
    // Detached elements made in the test: the panel is fed them directly, with no document open.
    std::unique_ptr<XmlObject> p(node("P", {{"type", "IP"}, {"value", "1.2.3.4"}}, nullptr, "1.2.3.4"));
    std::unique_ptr<XmlObject> val(node("Val", {{"value", "on"}}, nullptr, "on"));
    attribute *panel = window->attributePanel();
    const QColor yellow(255, 253, 176);
    panel->setXmlObject(p.get(), window.get());
    QCOMPARE(panel->rowCount(), 2);
    QCOMPARE(panel->item(0, 0)->text(), QStringLiteral("type"));
    QCOMPARE(panel->item(1, 0)->text(), QStringLiteral("value"));
    QCOMPARE(panel->item(0, 1)->background().color(), yellow);
    QCOMPARE(panel->item(1, 1)->background().color(), yellow);
    // A Val shows two rows. The first, sGroup, has a white background and the second a yellow one.
    panel->setXmlObject(val.get(), window.get());
    QCOMPARE(panel->rowCount(), 2);
    QCOMPARE(panel->item(0, 0)->text(), QStringLiteral("sGroup"));
    QCOMPARE(panel->item(0, 1)->background().color(), QColor(255, 255, 255));
    QCOMPARE(panel->item(1, 1)->background().color(), yellow);
    // A null element empties the panel.
    panel->setXmlObject(nullptr, window.get());
    QCOMPARE(panel->rowCount(), 0);
}

void tst_EditorWindows::panelTrimmedWriteAndRefresh()
{
    QVERIFY(open(":/Xml/init"));
    XmlObject *hitem = findNode(root(), "Hitem");
    click(hitem);
    attribute *panel = window->attributePanel();
    const int whoRow = panelRow(panel, "who");
    QVERIFY(whoRow >= 0);
    const QString old = hitem->attribute("who");
    MessageCapture capture;
    // The padded text is trimmed before writing, and one record line logs the old and new values.
    edit(panel, panel->item(whoRow, 1), "  someone  ");
    QCOMPARE(hitem->attribute("who"), QStringLiteral("someone"));
    QCOMPARE(capture.texts(QtDebugMsg),
             QStringList{QStringLiteral("Modify record: name = Hitem->who, Val from [%1] to [someone].").arg(old)});
    QVERIFY(capture.messages().front().file.contains(QLatin1String("attribute")));
    // The refill that shows the new value comes later, through the event loop, so QTRY waits for
    // it.
    QTRY_COMPARE(panel->item(whoRow, 1)->text(), QStringLiteral("someone")); // shown again

    capture.clear();
    // "someone " trims to the value already stored, so nothing is written or logged.
    edit(panel, panel->item(whoRow, 1), "someone ");
    QVERIFY(capture.texts(QtDebugMsg).isEmpty()); // unchanged after trimming
}

void tst_EditorWindows::panelRenameReopensSubNetworkWindow()
{
    QVERIFY(open(":/Xml/init"));
    XmlObject *mmsA = findNode(root(), "SubNetwork", "name", "MMS-A");
    click(mmsA);
    QCOMPARE(titles(), QStringList{"SubNetwork - MMS-A"});
    attribute *panel = window->attributePanel();
    const int nameRow = panelRow(panel, "name");
    QVERIFY(nameRow >= 0);
    edit(panel, panel->item(nameRow, 1), "MMS-Z");
    // The window with the old title is closed at once. The one with the new title opens later,
    // through the event loop.
    QVERIFY(titles().isEmpty()); // the old-titled window went before the write
    QTRY_COMPARE(titles(), QStringList{"SubNetwork - MMS-Z"});
    QCOMPARE(mmsA->treeItem->text(0), mmsA->label());
    // The panel keeps showing the renamed element.
    QCOMPARE(panel->xmlObject(), mmsA);
}

void tst_EditorWindows::panelNeverWritesIntoRemovedNode()
{
    QVERIFY(open(":/Xml/init"));
    XmlObject *history = findNode(root(), "History");
    XmlObject *hitem = findNode(root(), "Hitem");
    click(history);
    click(hitem); // the panel shows the Hitem
    auto *editor = qobject_cast<sclHistory *>(window->mdiArea()->subWindowList().first()->widget());
    FamilyTable *table = editor->table();
    // Row 0 of the History table is the Hitem the panel shows.
    emit table->itemClicked(table->item(0, 0));
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    table->deleteButton()->click();
    QVERIFY(answer->seen);
    QVERIFY(!history->children.contains(hitem));
    attribute *panel = window->attributePanel();
    // The panel still lists the removed Hitem's rows at this point.
    QVERIFY(panel->rowCount() > 0);
    const QMap<QString, QString> before = hitem->attributes;
    MessageCapture capture;
    // Connected after the panel's own slot: sees the panel as that slot left it.
    QTableWidgetItem *edited = panel->item(0, 1);
    int rowsInDelivery = -1;
    bool itemKept = false;
    // This receiver runs after the panel's own slot. It records the row count and whether the
    // edited cell is still in place during the delivery.
    const auto seen = connect(panel, &QTableWidget::itemChanged, this, [&](QTableWidgetItem *item) {
        rowsInDelivery = panel->rowCount();
        itemKept = item == edited && panel->item(0, 1) == edited;
    });
    edit(panel, edited, "changed");
    disconnect(seen);
    // The removed element's attributes must be unchanged, with no record line.
    QCOMPARE(hitem->attributes, before);
    QVERIFY(capture.texts(QtDebugMsg).isEmpty());
    // Not emptied inside the delivery of the cell being edited, but right after it.
    QVERIFY(rowsInDelivery > 0);
    QVERIFY(itemKept);
    // The panel empties only after the delivery, through the event loop.
    QTRY_COMPARE(panel->rowCount(), 0);
    QVERIFY(!panel->xmlObject());
}

void tst_EditorWindows::panelEmptiedWhenItsElementLeaves_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    const QString bcu = bcuSample;
    // Each row removes the element another way: the tree's Delete or Cut entry, the IED window's
    // LDevice table, a template check that drops an unused LNodeType, or closing the document.
    QTest::newRow("tree Delete") << bcu << "Delete" << "IED" << "BCU401";
    QTest::newRow("tree Cut") << bcu << "Cut" << "IED" << "BCU401";
    QTest::newRow("table Delete") << bcu << "table" << "LDevice" << "Control";
    QTest::newRow("template check") << QStringLiteral(TESTDATA "/shell/checks.scd") << "template"
                                    << "LNodeType" << "UNUSED_T";
    QTest::newRow("closed document") << bcu << "close" << "IED" << "BCU401";
}

// The program's road: every change line passes the main window's routing.
void tst_EditorWindows::panelEmptiedWhenItsElementLeaves()
{
    QFETCH(QString, file);
    QFETCH(QString, road);
    QFETCH(QString, tag);
    QFETCH(QString, name);
    // Rows with an absolute path are opened directly. Relative rows are skipped when the sample is
    // missing.
    if (!QFileInfo(file).isAbsolute() && !QFile::exists(QDir(TestSupport::samplesDir()).filePath(file)))
        QSKIP("sample BCU_402T.scd absent");
    const auto routed = routeMessages();
    QVERIFY(QFileInfo(file).isAbsolute() ? window->openFile(file) : open(file));
    // The attribute that identifies the element depends on the tag: inst for an LDevice, id for an
    // LNodeType, name otherwise.
    const QString key = tag == QLatin1String("LDevice") ? QStringLiteral("inst")
                        : tag == QLatin1String("LNodeType") ? QStringLiteral("id")
                                                             : QStringLiteral("name");
    XmlObject *element = findNode(root(), tag, key, name);
    QVERIFY(element);
    if (tag == QLatin1String("LDevice"))
        click(findNode(root(), "IED", "name", "BCU401")); // builds the IED's subtree
    attribute *panel = window->attributePanel();

    if (road == QLatin1String("template")) {
        // The template road shows the definition through the template tree's slot. The check then
        // removes it as unused.
        window->slotDataTemplateItemClicked(element->treeItem);
        QCOMPARE(panel->xmlObject(), element);
        window->slotCheckTemplate();
    } else if (road == QLatin1String("table")) {
        click(element); // the panel and the IED window show the device
        QCOMPARE(panel->xmlObject(), element);
        auto *editor = activeEditor<sclIed>();
        QVERIFY(editor);
        auto *table = editor->findChild<QTableWidget *>(QStringLiteral("LdTableWidget"));
        QVERIFY(table);
        QTableWidgetItem *row = boundCell(table, element);
        QVERIFY(row);
        emit table->itemClicked(row);
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        editor->slotDeleteBtn();
        QVERIFY(answer->seen);
    } else if (road == QLatin1String("close")) {
        click(element);
        QCOMPARE(panel->xmlObject(), element);
        window->slotClose();
    } else {
        // A right click shows the element and builds its menu, as on the tree.
        click(element);
        QCOMPARE(panel->xmlObject(), element);
        treeMenuEntry(element, road);
        // A failed QVERIFY inside treeMenuEntry only returns from that helper, so the test stops
        // here instead.
        if (QTest::currentTestFailed())
            return;
    }
    // After a close there are no roots at all. Otherwise the element must be outside every root.
    QVERIFY(window->documentRoots().isEmpty()
            || !NodeKeeper::isInDocument(element, window->documentRoots()));
    QCOMPARE(panel->xmlObject() == element, false);
    // When the panel still shows something, it must be another element. When it shows nothing, it
    // must have no rows.
    if (!panel->xmlObject())
        QCOMPARE(panel->rowCount(), 0);
    QCoreApplication::processEvents(); // nothing brings it back later
    QCOMPARE(panel->xmlObject() == element, false);
}

void tst_EditorWindows::panelKeepsTheCellItIsDelivering_data()
{
    QTest::addColumn<bool>("movedOn");
    QTest::newRow("element still shown") << false;
    QTest::newRow("another element shown meanwhile") << true;
}

// An element removed while the panel still delivers the change of one of its
// cells (here from within the refusal's message box): the cell outlives the
// delivery, and the panel empties right after it, unless it has moved on to
// another element by then.
void tst_EditorWindows::panelKeepsTheCellItIsDelivering()
{
    QFETCH(bool, movedOn);
    const auto routed = routeMessages();
    QVERIFY(open(":/Xml/init"));
    XmlObject *ied = findNode(root(), "IED");
    XmlObject *header = findNode(root(), "Header");
    click(ied);
    attribute *panel = window->attributePanel();
    const int row = panelRow(panel, "name");
    QVERIFY(row >= 0);
    // The callback runs while the refusal box is open, inside the delivery of the cell's change.
    // There it detaches the IED, keeps it alive, routes a record line and optionally shows another
    // element before closing the box with Ok.
    auto refusal = TestSupport::onNextModal<QMessageBox>([&](QMessageBox *box) {
        root()->children.removeOne(ied);
        NodeKeeper::instance()->keep(ied);
        qDebug().noquote() << QStringLiteral("Modify record: IED removed meanwhile.");
        if (movedOn)
            click(header);
        box->button(QMessageBox::Ok)->click();
    });
    edit(panel, panel->item(row, 1), QString()); // a required value emptied: refused
    QVERIFY(refusal->seen);
    QCOMPARE(ied->attribute(QStringLiteral("name")), QStringLiteral("ToDo"));
    if (!movedOn) {
        // With the IED still shown, the panel empties after the delivery.
        QTRY_COMPARE(panel->rowCount(), 0);
        QVERIFY(!panel->xmlObject());
        return;
    }
    // The short wait lets deferred work run. The panel must then still show the Header, with its
    // id in the id row.
    QTest::qWait(50); // what waited for the delivery has run
    QCOMPARE(panel->xmlObject(), header);
    QCOMPARE(panel->item(panelRow(panel, "id"), 1)->text(), header->attribute("id"));
}

void tst_EditorWindows::panelCellOutlivesItsDelivery_data()
{
    QTest::addColumn<bool>("cellEditor");
    QTest::newRow("typed into the cell editor") << true;
    QTest::newRow("setText") << false;
}

// An accepted edit shows the element again. The change line's routing processes
// events, yet the refill waits until every receiver of the cell's change has had it.
void tst_EditorWindows::panelCellOutlivesItsDelivery()
{
    QFETCH(bool, cellEditor);
    const auto routed = routeMessages();
    QVERIFY(open(":/Xml/init"));
    XmlObject *hitem = findNode(root(), "Hitem");
    click(hitem);
    attribute *panel = window->attributePanel();
    const int row = panelRow(panel, "who");
    QVERIFY(row >= 0);
    QTableWidgetItem *edited = panel->item(row, 1);
    int deliveries = 0;
    bool inTable = false;
    QString text;
    // The receiver counts deliveries of the edited cell only. It reads the text only while the
    // cell is still in the table.
    const auto receiver = connect(panel, &QTableWidget::itemChanged, this, [&](QTableWidgetItem *item) {
        if (item != edited)
            return;
        ++deliveries;
        inTable = panel->item(row, 1) == item;
        if (inTable) // a cell gone from the table may be freed: not read then
            text = item->text();
    });
    if (cellEditor) {
        // A real cell editor needs a visible, exposed window with the cell scrolled into view.
        window->resize(1600, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        panel->scrollToItem(edited);
        // The click that a double-click begins with, then the double-click.
        const QPoint at = panel->visualItemRect(edited).center();
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(panel->viewport(), Qt::LeftButton, {}, at);
        // The double-click opens a QLineEdit on the viewport. Return commits it, and the commit is
        // delivered from the event loop, so QTRY waits for it.
        auto *editor = panel->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("someone"));
        QTest::keyClick(editor, Qt::Key_Return); // commits from the event loop
        QTRY_COMPARE(deliveries, 1);
    } else {
        edit(panel, edited, QStringLiteral("someone"));
    }
    disconnect(receiver);
    QCOMPARE(deliveries, 1);
    // During the delivery the cell was still in the table and held the typed text.
    QVERIFY(inTable);
    QCOMPARE(text, QStringLiteral("someone"));
    QCOMPARE(hitem->attribute("who"), QStringLiteral("someone"));
    // Afterwards the refill replaces the cell with a new item showing the stored value.
    QTRY_VERIFY(panel->item(row, 1) != edited); // shown again after the delivery
    QCOMPARE(panel->item(row, 1)->text(), QStringLiteral("someone"));
}

void tst_EditorWindows::instanceTreeEmptiedWhenItsNodesLeave_data()
{
    QTest::addColumn<bool>("logicNodeTable");
    QTest::newRow("LN deleted through the Logic Node table") << true;
    QTest::newRow("LDevice deleted from the tree") << false;
}

void tst_EditorWindows::instanceTreeEmptiedWhenItsNodesLeave()
{
    QFETCH(bool, logicNodeTable);
    const auto routed = routeMessages();
    if (!open(bcuSample))
        QSKIP("sample BCU_402T.scd absent");
    sclIed *editor = showFcdaReference();
    QVERIFY(editor);
    QTreeWidget *instance = window->instanceTreeWidget();
    const QList<XmlObject *> shown = boundNodes(instance);
    // The two shown nodes are a DAI and its Val. The DAI's parent is the DOI, and the DOI's parent
    // is the LN.
    QCOMPARE(shown.size(), 2); // the DOI's DAI stVal and its Val
    XmlObject *ln = shown.first()->parent->parent;
    QCOMPARE(ln->attribute("lnClass"), QStringLiteral("ATCC"));

    if (logicNodeTable) {
        // Tab 1 of the IED window holds the LN table.
        editor->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *nodes = editor->findChild<QTableWidget *>(QStringLiteral("LnTableWidget"));
        QTableWidgetItem *row = boundCell(nodes, ln);
        QVERIFY(row);
        emit nodes->itemClicked(row);
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        editor->findChild<QAbstractButton *>(QStringLiteral("LnDeleteBtn"))->click();
        QVERIFY(answer->seen);
    } else {
        // The other road deletes the LN's LDevice from the tree menu.
        treeMenuEntry(ln->parent, QStringLiteral("Delete"));
        if (QTest::currentTestFailed())
            return;
    }
    const QList<XmlObject *> roots = window->documentRoots();
    QVERIFY(!NodeKeeper::isInDocument(ln, roots));
    // Clicking whatever items are left must show no detached node. Every item still bound must be
    // in the document, and in the end the tree is empty.
    QCOMPARE(clickInstanceItems(), QStringList());
    for (const XmlObject *node : boundNodes(instance))
        QVERIFY2(NodeKeeper::isInDocument(node, roots), qPrintable(node->label()));
    QCOMPARE(instance->topLevelItemCount(), 0);
}

// A node that leaves without a change line is never shown from the Instance tree.
void tst_EditorWindows::instanceClickNeverShowsDetachedNode()
{
    if (!open(bcuSample))
        QSKIP("sample BCU_402T.scd absent");
    QVERIFY(showFcdaReference());
    const QList<XmlObject *> shown = boundNodes(window->instanceTreeWidget());
    QCOMPARE(shown.size(), 2);
    XmlObject *dai = shown.first();
    // The DAI is detached without a record line, and NodeKeeper keeps it alive.
    dai->parent->children.removeOne(dai);
    NodeKeeper::instance()->keep(dai);
    XmlObject *before = window->attributePanel()->xmlObject();
    QCOMPARE(clickInstanceItems(), QStringList());
    // The click on the detached item must leave the panel on what it showed before.
    QCOMPARE(window->attributePanel()->xmlObject(), before);
}

void tst_EditorWindows::samplesEditSaveReopen_data()
{
    QTest::addColumn<QString>("sample");
    QTest::newRow("Roomi_EPIC_SS") << "CyberRange/Roomi_EPIC_SS.scd";
    QTest::newRow("BCU_402T") << "sampleProject/BCU_402T.scd";
}

// Every window of the document, an edit, a move and a delete in each, then the
// saved file read back.
void tst_EditorWindows::samplesEditSaveReopen()
{
    QFETCH(QString, sample);
    if (!open(sample))
        QSKIP("sample absent");
    MessageCapture capture;
    XmlObject *communication = findNode(root(), "Communication");
    QVERIFY(communication);
    QStringList subNetworks;
    // Each SubNetwork window is opened, and each access point row is clicked, so that every tab
    // gets filled.
    for (XmlObject *child : communication->children) {
        if (child->name != QLatin1String("SubNetwork"))
            continue;
        subNetworks << child->attribute("name");
        click(child);
        auto *editor = activeEditor<sclSubNetwork>();
        QVERIFY(editor);
        FamilyTable *aps = editor->connectedApTable();
        for (int r = 0; r < aps->rowCount(); ++r) {
            if (QTableWidgetItem *item = aps->item(r, 0))
                emit aps->itemClicked(item);
        }
    }
    // A P value of the last access point clicked, when it has an Address.
    auto *editor = activeEditor<sclSubNetwork>();
    QString editedIp;
    // Only the first Address cell of the last access point clicked is edited, and only when it is
    // a bound cell.
    if (editor && editor->addressTable()->rowCount() > 0) {
        auto *cellItem = dynamic_cast<objectTableWidgetItem *>(editor->addressTable()->item(0, 0));
        if (cellItem) {
            editedIp = QStringLiteral("192.0.2.77");
            edit(editor->addressTable(), cellItem, editedIp);
        }
    }
    // The first SubNetwork down one place, from the Communication window.
    click(communication);
    auto *comm = activeEditor<sclCommunication>();
    QVERIFY(comm);
    FamilyTable *subs = comm->table();
    // The move needs at least two SubNetworks. Row 0 goes down one place.
    const bool moved = subs->rowCount() >= 2;
    if (moved) {
        emit subs->itemClicked(subs->item(0, 0));
        subs->downButton()->click();
    }
    // The last Hitem deleted, from the History window.
    XmlObject *history = findNode(root(), "History");
    int hitems = 0;
    if (history) {
        click(history);
        FamilyTable *table = activeEditor<sclHistory>()->table();
        hitems = table->rowCount();
        if (hitems > 0) {
            // The last History row is deleted, and the saved file must then have one Hitem fewer.
            emit table->itemClicked(table->item(hitems - 1, 0));
            auto answer = answerNextMessageBox(QMessageBox::Ok);
            table->deleteButton()->click();
            QVERIFY(answer->seen);
        }
    }
    // Every step above must run without an "invaild" warning.
    QVERIFY(capture.texts(QtWarningMsg).filter("invaild").isEmpty());

    QTemporaryDir dir;
    const QString saved = dir.filePath("saved.scd");
    // The file chooser is replaced so that Save As writes to the temporary directory without a
    // dialog.
    window->setFileChooser([&](Varnel::FileDialog) { return saved; });
    window->slotSaveAs();
    QVERIFY(QFile::exists(saved));
    window->slotClose();
    QVERIFY(window->openFile(saved));
    XmlObject *reread = findNode(root(), "Communication");
    QStringList order;
    for (XmlObject *child : reread->children) {
        if (child->name == QLatin1String("SubNetwork"))
            order << child->attribute("name");
    }
    if (moved)
        subNetworks.move(0, 1);
    QCOMPARE(order, subNetworks);
    if (!editedIp.isEmpty())
        QVERIFY(root()->findDescendantByAttribute("P", "value", editedIp));
    if (history) {
        int left = 0;
        for (const XmlObject *child : findNode(root(), "History")->children)
            left += child->name == QLatin1String("Hitem");
        // qMax keeps the expected count at 0 when the History had no Hitem to delete.
        QCOMPARE(left, qMax(0, hitems - 1));
    }
}

QTEST_MAIN(tst_EditorWindows)
#include "tst_editorwindows.moc"
