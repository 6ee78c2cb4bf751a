/*
 * Checks the context menus that MenuLoader builds over a loaded SCL document: which entries appear
 * and are enabled, and what Copy, Cut, Paste, Delete, Up, Down and Insert do to the XmlObject
 * tree, the two tree widgets and the MDI sub-windows. Before each test, init() loads menu.scd,
 * registers its DataTypeTemplates with XmlSchema, builds both trees in full and gets a MenuLoader;
 * cleanup() deletes that loader and tears the rest down, so no clipboard or tree state carries
 * into the next test. Most edits go through run(), which builds the menu for a node, arms answers
 * for the dialog the entry opens and triggers the action by its visible text. Results are checked
 * with verifyTree(), which matches the SCL tree against the document, and compareSaved(), which
 * matches the saved file line by line against an expected file.
 */
#include <mainwindow/dlgproperty.h>
#include <mainwindow/menuloader.h>
#include <mainwindow/varnel.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <model/xmltreeitem.h>

#include "../support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using TestSupport::MessageCapture;
using TestSupport::answerNextMessageBox;
using TestSupport::onNextModal;
using Fill = QMap<QString, QString>;
// The alias exists because a template with a comma cannot be passed straight to this macro;
// registering it lets Fill serve as a QTest data column for QFETCH.
Q_DECLARE_METATYPE(Fill)

namespace {

// Fills the named rows of the property dialog and presses OK.
void fillAndAccept(DlgProperty *dialog, const Fill &fill)
{
    // Column 0 of each row holds an attribute name and column 1 its value; every row needs items
    // in both columns, because item() is dereferenced directly.
    auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    for (auto it = fill.cbegin(); it != fill.cend(); ++it) {
        // Each key is matched against every row, so a key with no row is ignored and leaves that
        // attribute untouched.
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == it.key())
                table->item(row, 1)->setText(it.value());
        }
    }
    // Clicking OK runs the dialog's own checks; any rows the fill does not name keep their preset
    // values.
    dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
}

// Gives one line per action: "-" for a separator, otherwise the text with "!" in front when
// disabled, so a disabled Paste reads "!Paste"; this is the format the rows in entries_data use.
QStringList menuOutline(const QMenu *menu)
{
    QStringList lines;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            lines << QStringLiteral("-");
        else
            lines << (action->isEnabled() ? QString() : QStringLiteral("!")) + action->text();
    }
    return lines;
}

// Returns the first action whose text matches exactly, or nullptr; callers that call through the
// result rely on the entry existing.
QAction *findAction(const QMenu *menu, const QString &text)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Labels below a tree item, one line per item, marking items whose node does
// not link back to them.
void treeOutline(const QTreeWidgetItem *item, int depth, QStringList &out)
{
    for (int i = 0; i < item->childCount(); ++i) {
        auto *child = dynamic_cast<const XmlTreeItem *>(item->child(i));
        // The label is read from the plain item, so a line is still produced when the cast to
        // XmlTreeItem fails.
        QString line = QString(2 * depth, QLatin1Char(' ')) + item->child(i)->text(0);
        // The back link from object to item is what the menu code reaches the tree through, so a
        // mismatch is marked and the comparison fails.
        if (!child || !child->object || child->object->treeItem != child)
            line += QStringLiteral(" [bad link]");
        out << line;
        treeOutline(item->child(i), depth + 1, out);
    }
}

// Searches depth first and stops at the first descendant at any depth that still holds a tree
// item.
bool hasLinkedDescendant(const XmlObject *node)
{
    for (const XmlObject *child : node->children) {
        if (child->treeItem || hasLinkedDescendant(child))
            return true;
    }
    return false;
}

// What the SCL tree should show below node: every child but DataTypeTemplates,
// IED contents only where the IED's subtree is built.
void documentOutline(const XmlObject *node, int depth, QStringList &out)
{
    // DataTypeTemplates is skipped because buildTrees puts it in the template tree, not the SCL
    // tree.
    for (const XmlObject *child : node->children) {
        if (child->name == QLatin1String("DataTypeTemplates"))
            continue;
        out << QString(2 * depth, QLatin1Char(' ')) + child->label();
        // An IED without child items is listed but not descended into, matching a tree where its
        // subtree has not been built.
        if (child->name == QLatin1String("IED")
            && (!child->treeItem || child->treeItem->childCount() == 0)) {
            // The marker line can never appear in treeOutline's output, so any object left
            // pointing at a tree item below an unbuilt IED fails the comparison.
            if (hasLinkedDescendant(child))
                out << QStringLiteral("[stale link below %1]").arg(child->label());
            continue;
        }
        documentOutline(child, depth + 1, out);
    }
}

} // namespace

// The window lives for the whole run, while roots, the tree contents and the menu loader are
// remade for each test by init() and cleanup().
class tst_MenuLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entries_data();
    void entries();
    void edits_data();
    void edits();
    void pasteIedTwiceGivesUniqueNames();
    void pastedSubNetworkNameUniqueAmongSiblings();
    void insertLeavesEmptyAttributesOut();
    void insertPositionByContentOrder_data();
    void insertPositionByContentOrder();
    void pasteRefused_data();
    void pasteRefused();
    void deleteAsks();
    void windowsClosed_data();
    void windowsClosed();
    void insertCancelledChangesNothing();
    void insertThroughEditors();
    void insertUnderUnbuiltIedLeavesSubtreeToMainWindow();
    void chineseEntriesFollowTheSameRules();
    void samplesPasteAndDeleteIed_data();
    void samplesPasteAndDeleteIed();

private:
    // Steps are separated by "/", and "Tag[n]" picks the n-th child with that tag, counting from
    // zero; an empty path gives the root.
    XmlObject *at(const QString &path) const;
    QTreeWidget *sclTree() const { return window->xmlTreeWidget(); }
    QTreeWidget *templateTree() const { return window->dataTemplateTreeWidget(); }
    void buildTrees();
    void addItems(XmlObject *node, QTreeWidgetItem *parentItem, bool sclTree);
    void verifyTree();
    void compareSaved(const QString &expectedFile);
    QMdiSubWindow *openWindow(const QString &title);
    void run(const QString &op, XmlObject *target, const Fill &fill);

    // Made once in initTestCase, after the schemas load; cleanup() empties its trees and MDI area
    // rather than replacing it.
    std::unique_ptr<Varnel> window;
    // Top-level objects of the loaded document, owned here; init() requires exactly one and
    // cleanup() deletes them.
    QList<XmlObject *> roots;
    // Obtained in init() and deleted in cleanup(), so each test starts with an empty clipboard.
    MenuLoader *menu = nullptr;
};

void tst_MenuLoader::initTestCase()
{
    // Test mode sends QStandardPaths locations to test directories, so nothing is read from or
    // written to the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    XmlSchema::instance()->loadSchemas();
    // With no SCL element type, the schema set is unusable and every menu check would fail, so the
    // whole test case is skipped instead.
    if (!XmlSchema::instance()->elementType(QStringLiteral("SCL")))
        QSKIP("the compiled-in schema set did not load");
    window = std::make_unique<Varnel>();
}

void tst_MenuLoader::init()
{
    // QCOMPARE inside init() aborts the test if the document does not load as a single root.
    roots = XmlReader::load(QStringLiteral(TESTDATA "/menu/menu.scd"), nullptr);
    QCOMPARE(roots.size(), 1);
    // Templates left over from an earlier document are dropped before this document's
    // DataTypeTemplates are registered.
    XmlSchema::instance()->clearTemplates();
    XmlSchema::instance()->setDataTemplates(roots.first()->findChild(QStringLiteral("DataTypeTemplates")));
    buildTrees();
    // The loader is fetched only after the document, templates and trees are ready; cleanup()
    // deleted the previous one, so this is a new instance.
    menu = MenuLoader::instance(window.get());
}

void tst_MenuLoader::cleanup()
{
    delete menu; // a fresh instance per test: empty clipboard
    menu = nullptr;
    // Closing alone leaves sub-windows that are not deleted on close in the list; deleting what
    // remains stops windows building up across tests.
    window->mdiArea()->closeAllSubWindows();
    qDeleteAll(window->mdiArea()->subWindowList());
    // The trees are cleared before the objects are deleted, so no tree item outlives the XmlObject
    // it refers to.
    sclTree()->clear();
    templateTree()->clear();
    XmlSchema::instance()->clearTemplates();
    qDeleteAll(roots);
    roots.clear();
}

XmlObject *tst_MenuLoader::at(const QString &path) const
{
    XmlObject *node = roots.value(0);
    if (path.isEmpty())
        return node;
    const QStringList steps = path.split(QLatin1Char('/'));
    for (const QString &step : steps) {
        QString tag = step;
        int nth = 0;
        // The check is bracket > 0, so a step that begins with "[" is taken as a plain tag.
        const int bracket = step.indexOf(QLatin1Char('['));
        if (bracket > 0) {
            tag = step.left(bracket);
            // chopped(1) drops the closing bracket, so "IED[1]" gives tag IED and nth 1, the
            // second IED; a non-numeric index gives 0.
            nth = step.mid(bracket + 1).chopped(1).toInt();
        }
        XmlObject *found = nullptr;
        int seen = 0;
        for (XmlObject *child : qAsConst(node->children)) {
            // seen counts only children with a matching tag, so other tags in between do not shift
            // the index.
            if (child->name == tag && seen++ == nth) {
                found = child;
                break;
            }
        }
        // A missing step ends the walk with nullptr, not a partial match.
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

void tst_MenuLoader::addItems(XmlObject *node, QTreeWidgetItem *parentItem, bool scl)
{
    for (XmlObject *child : qAsConst(node->children)) {
        // DataTypeTemplates is left out of the SCL tree only; the template tree is built from that
        // node itself.
        if (scl && child->name == QLatin1String("DataTypeTemplates"))
            continue;
        auto *item = new XmlTreeItem(parentItem, child);
        // Each object points back at its item; verifyTree() and the menu code rely on this link.
        child->treeItem = item;
        addItems(child, item, scl);
    }
}

// Both trees fully built, IED contents included (as after opening each IED).
void tst_MenuLoader::buildTrees()
{
    XmlObject *root = roots.first();
    auto *rootItem = new XmlTreeItem(sclTree(), root);
    root->treeItem = rootItem;
    addItems(root, rootItem, true);
    // Requires the root to have a DataTypeTemplates child; samplesPasteAndDeleteIed skips files
    // without one before calling here.
    XmlObject *templates = root->findChild(QStringLiteral("DataTypeTemplates"));
    auto *templateItem = new XmlTreeItem(templateTree(), templates);
    templates->treeItem = templateItem;
    addItems(templates, templateItem, false);
}

void tst_MenuLoader::verifyTree()
{
    // Exactly one top-level item is expected; a second root item would mean an edit added an item
    // at the wrong level.
    QCOMPARE(sclTree()->topLevelItemCount(), 1);
    QStringList shown;
    treeOutline(sclTree()->topLevelItem(0), 0, shown);
    QStringList expected;
    documentOutline(roots.first(), 0, expected);
    QCOMPARE(shown, expected);
}

void tst_MenuLoader::compareSaved(const QString &expectedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.scd"));
    QVERIFY(XmlReader::save(path, roots, nullptr));
    QFile actualFile(path);
    QVERIFY(actualFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList actualLines = QString::fromUtf8(actualFile.readAll()).split(QLatin1Char('\n'));
    QFile expected(QStringLiteral(TESTDATA "/menu/") + expectedFile);
    // The open result is checked only after the actual output has been kept, so a missing expected
    // file still leaves the produced document for inspection.
    const bool found = expected.open(QIODevice::ReadOnly | QIODevice::Text);
    const QStringList expectedLines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
    if (actualLines != expectedLines) {
        // Kept for a look at the difference.
        const QString keep = QDir::temp().filePath(expectedFile + QStringLiteral(".actual"));
        // QFile::copy does not overwrite an existing file, so the copy from an earlier run is
        // removed first.
        QFile::remove(keep);
        QFile::copy(path, keep);
        qWarning().noquote() << "saved document kept as" << keep;
    }
    // Reports the missing expected file by name before the line comparison, which would otherwise
    // show only a mismatch.
    QVERIFY2(found, qPrintable(expected.fileName()));
    QCOMPARE(actualLines, expectedLines);
}

// The title doubles as the key by which windowsClosed checks which sub-windows were closed.
QMdiSubWindow *tst_MenuLoader::openWindow(const QString &title)
{
    auto *sub = new QMdiSubWindow;
    sub->setWidget(new QLabel(title));
    sub->setWindowTitle(title);
    window->mdiArea()->addSubWindow(sub);
    sub->show();
    return sub;
}

// Runs one menu entry on target through the menu built for it.
void tst_MenuLoader::run(const QString &op, XmlObject *target, const Fill &fill)
{
    // QVERIFY here returns only from run(), not from the calling test; callers that continue check
    // QTest::currentTestFailed().
    QVERIFY(target && target->treeItem);
    // The menu has no parent, so this pointer is its only owner and deletes it when run() ends.
    std::unique_ptr<QMenu> built(menu->createMenu(target->name, target->treeItem));
    QString text = op;
    std::shared_ptr<TestSupport::ModalAnswer> dialogSeen;
    std::shared_ptr<TestSupport::ModalAnswer> question;
    // Entries are matched against the translated texts, so run() also works with a translator
    // installed.
    if (op.startsWith(QCoreApplication::translate("MenuLoader", "Insert "))) {
        // The handler is armed before the trigger because the modal dialog blocks trigger() until
        // it closes.
        dialogSeen = onNextModal<DlgProperty>([fill](DlgProperty *d) { fillAndAccept(d, fill); });
    } else if (op == QCoreApplication::translate("MenuLoader", "Delete")) {
        question = answerNextMessageBox(QMessageBox::Ok);
    }
    QAction *action = findAction(built.get(), text);
    QVERIFY2(action, qPrintable(text));
    QVERIFY2(action->isEnabled(), qPrintable(text));
    // Ops other than Insert and Delete open no dialog here; Paste warnings are answered by the
    // caller, as in pasteRefused.
    action->trigger();
    // Checking seen proves the expected dialog actually appeared and was answered.
    if (dialogSeen)
        QVERIFY(dialogSeen->seen);
    if (question)
        QVERIFY(question->seen);
}

void tst_MenuLoader::entries_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("templateTreeItem");
    QTest::addColumn<bool>("withClipboard");
    QTest::addColumn<QStringList>("outline");

    // With an empty clipboard Paste is disabled; Insert entries for elements the document already
    // holds and may not repeat are disabled too.
    QTest::newRow("root") << "" << false << false
        << QStringList{"!Paste", "-", "!Insert Header", "Insert Substation",
                       "!Insert Communication", "Insert IED", "!Insert DataTypeTemplates",
                       "Insert Text", "Insert Private", "-", "Import ICD file"};
    QTest::newRow("root, clipboard full") << "" << false << true
        << QStringList{"Paste", "-", "!Insert Header", "Insert Substation",
                       "!Insert Communication", "Insert IED", "!Insert DataTypeTemplates",
                       "Insert Text", "Insert Private", "-", "Import ICD file"};
    // Header has no Up or Down entries at all, not merely disabled ones.
    QTest::newRow("Header: no moves") << "Header" << false << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-",
                       "Insert Text", "Insert History"};
    // Up is disabled on the first IED because Communication comes before it, and Down is disabled
    // on the last IED because DataTypeTemplates follows it.
    QTest::newRow("first IED: Communication before it") << "IED" << false << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-", "!Up", "Down", "-",
                       "Insert Services", "Insert AccessPoint", "Insert Text", "Insert Private"};
    QTest::newRow("last IED: DataTypeTemplates after it") << "IED[1]" << false << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-", "Up", "!Down", "-",
                       "Insert Services", "Insert AccessPoint", "Insert Text", "Insert Private"};
    QTest::newRow("LDevice: LN0 taken, LN unbounded")
        << "IED/AccessPoint/Server/LDevice" << false << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-", "Up", "!Down", "-",
                       "!Insert LN0", "Insert LN", "Insert AccessControl", "Insert Text",
                       "Insert Private"};
    // The top-level template node can be viewed and given children, but not copied, cut or
    // deleted.
    QTest::newRow("template top level: no copy, cut, delete") << "DataTypeTemplates" << true << false
        << QStringList{"View", "-", "!Copy", "!Cut", "!Paste", "!Delete", "-",
                       "Insert LNodeType", "Insert DOType", "Insert DAType", "Insert EnumType"};
    QTest::newRow("DOType: DA declared without maxOccurs in an unbounded choice")
        << "DataTypeTemplates/DOType" << true << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-", "Up", "Down", "-",
                       "Insert SDO", "!Insert DA", "Insert Text", "Insert Private"};
    // With nothing to insert, the menu still ends with a separator after Up and Down.
    QTest::newRow("EnumVal: no child elements, trailing separator")
        << "DataTypeTemplates/EnumType/EnumVal" << true << false
        << QStringList{"View", "-", "Copy", "Cut", "!Paste", "Delete", "-", "!Up", "!Down", "-"};
}

void tst_MenuLoader::entries()
{
    QFETCH(QString, path);
    QFETCH(bool, withClipboard);
    QFETCH(QStringList, outline);

    XmlObject *node = at(path);
    QVERIFY(node && node->treeItem);
    // The clipboard is filled the way the menu does it: set currentItem to the first IED's item,
    // then copy.
    if (withClipboard) {
        menu->currentItem = at(QStringLiteral("IED"))->treeItem;
        menu->onCopy();
    }
    std::unique_ptr<QMenu> built(menu->createMenu(node->name, node->treeItem));
    // createMenu records the item it was built for; the entry handlers then act on currentItem.
    QCOMPARE(menu->currentItem, node->treeItem);
    // A menu deleted on close and with no parent can be shown without an owner; here the
    // unique_ptr frees it instead.
    QVERIFY(built->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!built->parent());
    QCOMPARE(menuOutline(built.get()), outline);
}

void tst_MenuLoader::edits_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("copyFrom");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expectedFile");

    const QString ld = QStringLiteral("IED/AccessPoint/Server/LDevice");
    QTest::newRow("cut LN") << "Cut" << ld + "/LN" << "" << Fill{}
                            << "Modify record: Cut LN successfully." << "cut_ln.scd";
    QTest::newRow("delete IED") << "Delete" << "IED[1]" << "" << Fill{}
                                << "Modify record: Delete IED successfully." << "delete_ied2.scd";
    // With two IEDs, moving the second up and the first down swap the same pair, so both rows
    // expect swapped_ieds.scd.
    QTest::newRow("move last IED up") << "Up" << "IED[1]" << "" << Fill{}
                                      << "Modify record: IED move up." << "swapped_ieds.scd";
    QTest::newRow("move first IED down") << "Down" << "IED" << "" << Fill{}
                                         << "Modify record: IED move down." << "swapped_ieds.scd";
    QTest::newRow("paste SubNetwork beside one of the same name")
        << "Paste" << "Communication" << "Communication/SubNetwork" << Fill{}
        << "Modify record: Paste SubNetwork successfully." << "paste_subnetwork.scd";
    QTest::newRow("paste Substation: after Substation, before Communication")
        << "Paste" << "" << "Substation" << Fill{}
        << "Modify record: Paste Substation successfully." << "paste_substation.scd";
    QTest::newRow("paste LN after the last LN")
        << "Paste" << ld << ld + "/LN" << Fill{}
        << "Modify record: Paste LN successfully." << "paste_ln.scd";
    QTest::newRow("insert IED: before DataTypeTemplates")
        << "Insert IED" << "" << "" << Fill{{"name", "IED3"}}
        << "Modify record: Insert IED successfully." << "insert_ied.scd";
    QTest::newRow("insert LN: DOIs of its LNodeType")
        << "Insert LN" << ld << "" << Fill{{"lnClass", "GGIO"}, {"inst", "2"}, {"lnType", "GGIO_T"}}
        << "Modify record: Insert LN successfully." << "insert_ln.scd";
    // For P, the "value" row becomes the element's text, not an attribute.
    QTest::newRow("insert P: value row is the text")
        << "Insert P" << "Communication/SubNetwork/ConnectedAP/Address" << ""
        << Fill{{"type", "IP-SUBNET"}, {"value", "255.255.255.0"}}
        << "Modify record: Insert P successfully." << "insert_p.scd";
}

void tst_MenuLoader::edits()
{
    QFETCH(QString, op);
    QFETCH(QString, target);
    QFETCH(QString, copyFrom);
    QFETCH(Fill, fill);
    QFETCH(QString, change);
    QFETCH(QString, expectedFile);

    // Copying happens before the capture starts, so only the op's own messages are searched for
    // the change record.
    if (!copyFrom.isEmpty()) {
        menu->currentItem = at(copyFrom)->treeItem;
        menu->onCopy();
    }
    MessageCapture capture;
    run(op, at(target), fill);
    // On failure, every captured message is printed to show what was logged instead.
    QVERIFY2(capture.texts(QtDebugMsg).contains(change), qPrintable(capture.texts().join('\n')));
    verifyTree();
    compareSaved(expectedFile);
}

void tst_MenuLoader::pasteIedTwiceGivesUniqueNames()
{
    menu->currentItem = at(QStringLiteral("IED"))->treeItem;
    menu->onCopy();
    // Both pastes go to the root; the second finds IED1_New taken and appends "_New" again, giving
    // IED1_New_New.
    run(QStringLiteral("Paste"), at(QString()), {});
    run(QStringLiteral("Paste"), at(QString()), {});

    QStringList tags;
    for (const XmlObject *child : qAsConst(roots.first()->children))
        tags << child->name + QLatin1Char(' ') + child->attribute(QStringLiteral("name"));
    // Pasted IEDs go after the last IED and before DataTypeTemplates.
    QCOMPARE(tags, (QStringList{"Header ", "Substation S1", "Communication ", "IED IED1", "IED IED2",
                                "IED IED1_New", "IED IED1_New_New", "DataTypeTemplates "}));
    verifyTree();
    // The clipboard keeps the original name for the next paste.
    QCOMPARE(menu->clipboardContent()->attribute(QStringLiteral("name")), QStringLiteral("IED1"));
}

void tst_MenuLoader::pastedSubNetworkNameUniqueAmongSiblings()
{
    XmlObject *communication = at(QStringLiteral("Communication"));
    menu->currentItem = at(QStringLiteral("Communication/SubNetwork"))->treeItem;
    MessageCapture capture;
    menu->onCopy();
    // Copying logs its own message but no "Modify record" line, since the document is unchanged.
    QVERIFY(capture.texts(QtDebugMsg).contains(QStringLiteral("Copy SubNetwork successfully.")));
    QVERIFY(!capture.contains(QStringLiteral("Modify record")));

    // Starting from [NET1], the two pastes give [NET1, NET1_New, NET1_New_New]; after NET1 is
    // renamed M, no sibling is called NET1, so the third paste keeps that name and goes last.
    run(QStringLiteral("Paste"), communication, {});
    run(QStringLiteral("Paste"), communication, {});
    // A sibling with another name does not rename the pasted one.
    communication->children.first()->attributes[QStringLiteral("name")] = QStringLiteral("M");
    run(QStringLiteral("Paste"), communication, {});

    QStringList names;
    for (const XmlObject *child : qAsConst(communication->children))
        names << child->attribute(QStringLiteral("name"));
    QCOMPARE(names, (QStringList{"M", "NET1_New", "NET1_New_New", "NET1"}));
}

void tst_MenuLoader::insertLeavesEmptyAttributesOut()
{
    // DOType[1] is the second DOType in the templates.
    XmlObject *doType = at(QStringLiteral("DataTypeTemplates/DOType[1]"));
    XmlObject *da = doType->children.takeFirst(); // make room: DA is limited to one
    // The tree item is deleted before the object, so no item is left pointing at freed memory.
    delete da->treeItem;
    delete da;

    // Optional attributes left empty, the number "count" among them, are not stored.
    run(QStringLiteral("Insert DA"), doType, Fill{{"name", "stVal"}, {"fc", "ST"}, {"bType", "INT32"}});
    // A failed check inside run() returns only from run(), so the test stops here instead of
    // reading a half-done insert.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(doType->children.size(), 1);
    // Only the three filled rows appear; the optional rows left empty, "count" among them, add no
    // attributes.
    QCOMPARE(doType->children.first()->attributes,
             (QMap<QString, QString>{{"bType", "INT32"}, {"fc", "ST"}, {"name", "stVal"}}));
}

void tst_MenuLoader::insertPositionByContentOrder_data()
{
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("expected");
    // DOType's SDO and DA are members of one repeated choice: either may follow the other.
    QTest::newRow("SDO after the DAs") << QStringList{"DA", "DA"} << "SDO" << 2;
    QTest::newRow("SDO after a DA that follows an SDO")
        << QStringList{"Private", "DA", "SDO", "DA"} << "SDO" << 4;
    QTest::newRow("DA after the SDOs") << QStringList{"Private", "SDO", "SDO"} << "DA" << 3;
    QTest::newRow("Private before the choice") << QStringList{"DA", "SDO"} << "Private" << 0;
}

// The DOType is built without tree items because insertPosition works on objects alone.
void tst_MenuLoader::insertPositionByContentOrder()
{
    QFETCH(QStringList, children);
    QFETCH(QString, tag);
    QFETCH(int, expected);
    // The DOType lives on the stack; its children get the DOType as parent so the position lookup
    // can read their element context.
    XmlObject doType;
    doType.name = QStringLiteral("DOType");
    for (const QString &name : children) {
        auto *child = new XmlObject;
        child->name = name;
        child->parent = &doType;
        doType.children << child;
    }
    // With ["DA","SDO"] and Private, the result is 0, because Private comes before the choice.
    QCOMPARE(MenuLoader::insertPosition(&doType, tag), expected);
}

void tst_MenuLoader::pasteRefused_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("warning");

    const QString ld = QStringLiteral("IED/AccessPoint/Server/LDevice");
    QTest::newRow("second Header") << "Header" << "" << "Can't copy [Header] under [SCL].";
    QTest::newRow("IED under LN") << "IED" << ld + "/LN" << "Can't copy [IED] under [LN].";
    QTest::newRow("second LN0") << ld + "/LN0" << ld << "Can't copy [LN0] under [LDevice].";
}

void tst_MenuLoader::pasteRefused()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, warning);

    menu->currentItem = at(source)->treeItem;
    menu->onCopy();
    // The node count is taken before the paste so the test can prove a refused paste adds nothing.
    const int before = XmlReader::count(roots);
    MessageCapture capture;
    // The warning box is answered with Ok and its text kept for the comparison below.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    run(QStringLiteral("Paste"), at(target), {});
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, warning);
    QCOMPARE(XmlReader::count(roots), before);
    // A refusal leaves the document unchanged, so no modify record is logged and the clipboard
    // stays filled.
    QVERIFY(!capture.contains(QStringLiteral("Modify record")));
    QVERIFY(menu->clipboardContent());
    verifyTree();
}

void tst_MenuLoader::deleteAsks()
{
    // The clipboard is filled from the Substation first, so the check after Ok shows that deleting
    // also clears a clipboard holding another element.
    XmlObject *ied = at(QStringLiteral("IED[1]"));
    menu->currentItem = at(QStringLiteral("Substation"))->treeItem;
    menu->onCopy();

    // Cancel: nothing changes, the clipboard stays.
    menu->currentItem = ied->treeItem;
    auto answer = answerNextMessageBox(QMessageBox::Cancel);
    menu->onDelete();
    QVERIFY(answer->seen);
    // The question shows the element as "[name - description]"; this IED has no description, so
    // "Undefined" is shown.
    QCOMPARE(answer->text, QStringLiteral("Do you really want to delete [IED2 - Undefined] ?"));
    QCOMPARE(ied->parent, roots.first());
    QVERIFY(roots.first()->children.contains(ied));
    QVERIFY(menu->clipboardContent());

    // Ok: the IED goes, and so does the clipboard.
    answer = answerNextMessageBox(QMessageBox::Ok);
    menu->onDelete();
    QVERIFY(answer->seen);
    QVERIFY(!roots.first()->children.contains(ied));
    // After a delete, currentItem is cleared, so later entry handlers do not act on a removed
    // item.
    QVERIFY(!menu->currentItem);
    QVERIFY(!menu->clipboardContent());
    verifyTree();
    std::unique_ptr<QMenu> rootMenu(menu->createMenu(QStringLiteral("SCL"), roots.first()->treeItem));
    // With the clipboard cleared, Paste on the root menu is disabled again.
    QVERIFY(!findAction(rootMenu.get(), QStringLiteral("Paste"))->isEnabled());
}

void tst_MenuLoader::windowsClosed_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("copyFrom");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QStringList>("closed");

    const QString ld = QStringLiteral("IED/AccessPoint/Server/LDevice");
    // Cut closes the windows of the element's ancestors too, as Delete does.
    QTest::newRow("cut LN") << "Cut" << ld + "/LN" << "" << Fill{} << QStringList{"IED - IED1"};
    QTest::newRow("delete LN") << "Delete" << ld + "/LN" << "" << Fill{} << QStringList{"IED - IED1"};
    QTest::newRow("cut SubNetwork") << "Cut" << "Communication/SubNetwork" << "" << Fill{}
                                    << QStringList{"SubNetwork - NET1", "Communication"};
    QTest::newRow("delete IED") << "Delete" << "IED" << "" << Fill{} << QStringList{"IED - IED1"};
    QTest::newRow("move IED up") << "Up" << "IED[1]" << "" << Fill{} << QStringList{"IED - IED2"};
    QTest::newRow("paste LN") << "Paste" << ld << ld + "/LN" << Fill{} << QStringList{"IED - IED1"};
    QTest::newRow("paste SubNetwork") << "Paste" << "Communication" << "Communication/SubNetwork"
                                      << Fill{} << QStringList{"Communication"};
    QTest::newRow("insert closes nothing") << "Insert LN" << ld << ""
        << Fill{{"lnClass", "GGIO"}, {"inst", "3"}, {"lnType", "GGIO_T"}} << QStringList{};
}

void tst_MenuLoader::windowsClosed()
{
    QFETCH(QString, op);
    QFETCH(QString, target);
    QFETCH(QString, copyFrom);
    QFETCH(Fill, fill);
    QFETCH(QStringList, closed);

    const QStringList titles{"Communication", "SubNetwork - NET1", "IED - IED1", "IED - IED2"};
    // QPointer turns null when its window is deleted, which tells a closed window from one that is
    // only hidden.
    QMap<QString, QPointer<QMdiSubWindow>> windows;
    for (const QString &title : titles)
        windows.insert(title, openWindow(title));
    // Paste rows need a filled clipboard; the copy itself must close nothing.
    if (!copyFrom.isEmpty()) {
        menu->currentItem = at(copyFrom)->treeItem;
        menu->onCopy();
    }
    run(op, at(target), fill);
    for (const QString &title : titles) {
        // Reopened editors are new windows: the old one must be gone.
        QCOMPARE(windows.value(title).isNull(), closed.contains(title));
    }
}

// Cancelling Insert must neither add nodes nor log any debug message.
void tst_MenuLoader::insertCancelledChangesNothing()
{
    XmlObject *root = roots.first();
    const int before = XmlReader::count(roots);
    std::unique_ptr<QMenu> built(menu->createMenu(root->name, root->treeItem));
    MessageCapture capture;
    auto seen = onNextModal<DlgProperty>([](DlgProperty *d) {
        // The dialog title names the element type being inserted.
        QCOMPARE(d->windowTitle(), QStringLiteral("Property Editor - IED"));
        d->reject();
    });
    findAction(built.get(), QStringLiteral("Insert IED"))->trigger();
    QVERIFY(seen->seen);
    QCOMPARE(XmlReader::count(roots), before);
    QVERIFY2(capture.texts(QtDebugMsg).isEmpty(), qPrintable(capture.texts().join('\n')));
}

// The user's path: OK refused while a required value is empty, then the
// pattern-validated name typed into its editor and the type picked from the
// document's DOTypes.
void tst_MenuLoader::insertThroughEditors()
{
    XmlObject *lnodeType = at(QStringLiteral("DataTypeTemplates/LNodeType"));
    std::unique_ptr<QMenu> built(menu->createMenu(lnodeType->name, lnodeType->treeItem));
    auto warning = std::make_shared<QString>();
    auto seen = onNextModal<DlgProperty>([warning](DlgProperty *dialog) {
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("okBtn"));
        // The box warning about the empty required name is answered before OK is clicked, since
        // the box blocks the click.
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        ok->click();
        *warning = answer->text;
        // Rows are found by their attribute names, not by fixed positions.
        int nameRow = -1;
        int typeRow = -1;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (table->item(row, 0)->text() == QLatin1String("name"))
                nameRow = row;
            else if (table->item(row, 0)->text() == QLatin1String("type"))
                typeRow = row;
        }
        table->setCurrentCell(nameRow, 1);
        table->editItem(table->item(nameRow, 1));
        // editItem opens an editor widget inside the viewport; it is found there as the only line
        // edit.
        auto *edit = table->viewport()->findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("pos")); // must begin upper case
        QTest::keyClicks(edit, QStringLiteral("Pos1"));
        table->setCurrentCell(typeRow, 1); // commits the name
        table->editItem(table->item(typeRow, 1));
        auto *combo = table->viewport()->findChild<QComboBox *>();
        // The type editor offers the document's DOTypes, and SPS_T is picked from that list.
        combo->setCurrentIndex(combo->findText(QStringLiteral("SPS_T")));
        table->setCurrentCell(nameRow, 0); // commits the type
        ok->click();
    });
    findAction(built.get(), QStringLiteral("Insert DO"))->trigger();
    QVERIFY(seen->seen);
    QCOMPARE(*warning, QStringLiteral("[name] is required key, Value can't be empty."));
    // The LNodeType had three children; the new DO is the fourth.
    QCOMPARE(lnodeType->children.size(), 4);
    XmlObject *added = lnodeType->children.last();
    QCOMPARE(added->attributes, (QMap<QString, QString>{{"name", "Pos1"}, {"type", "SPS_T"}}));
    QCOMPARE(added->treeItem->parent(), lnodeType->treeItem);
    // The new item is added as the last child of the LNodeType's item, matching its place in the
    // document.
    QCOMPARE(lnodeType->treeItem->indexOfChild(added->treeItem), 3);
}

void tst_MenuLoader::insertUnderUnbuiltIedLeavesSubtreeToMainWindow()
{
    XmlObject *ied = at(QStringLiteral("IED"));
    // Removing the IED's child items and clearing every pointer below it leaves an IED whose
    // subtree has not been built.
    qDeleteAll(ied->treeItem->takeChildren()); // as after a tree refresh
    for (XmlObject *child : qAsConst(ied->children))
        child->treeItem = nullptr;
    // Deeper objects are cleared one by one; verifyTree's stale-link check would flag any that
    // still held an item.
    for (XmlObject *n : {at("IED/AccessPoint"), at("IED/AccessPoint/Server"),
                         at("IED/AccessPoint/Server/Authentication"),
                         at("IED/AccessPoint/Server/LDevice"),
                         at("IED/AccessPoint/Server/LDevice/LN0"),
                         at("IED/AccessPoint/Server/LDevice/LN")})
        n->treeItem = nullptr;

    run(QStringLiteral("Insert AccessPoint"), ied, Fill{{"name", "S2"}});
    QCOMPARE(ied->children.size(), 2);
    QCOMPARE(ied->children.last()->attribute(QStringLiteral("name")), QStringLiteral("S2"));
    // One item would make the IED look built; its subtree comes whole when opened.
    QCOMPARE(ied->treeItem->childCount(), 0);
    // documentOutline stops at an IED without child items, so the tree matches only if no item was
    // added below it.
    verifyTree();
}

void tst_MenuLoader::chineseEntriesFollowTheSameRules()
{
    QTranslator translator;
    // The translation is loaded from the application's resources; the test cannot go on without
    // it.
    QVERIFY(translator.load(QStringLiteral(":/Translator/zh")));
    QCoreApplication::installTranslator(&translator);
    // The scope guard removes the translator even when a check below returns early, so later tests
    // see English texts.
    const auto restore = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

    XmlObject *root = roots.first();
    std::unique_ptr<QMenu> rootMenu(menu->createMenu(root->name, root->treeItem));
    const QStringList outline = menuOutline(rootMenu.get());
    // Comparing with the English "!Paste" as well proves a translation is really in use.
    QCOMPARE(outline.first(), QStringLiteral("!") + QCoreApplication::translate("MenuLoader", "Paste"));
    QVERIFY(outline.first() != QStringLiteral("!Paste"));
    const QString insert = QCoreApplication::translate("MenuLoader", "Insert %1");
    QVERIFY(outline.contains(QStringLiteral("!") + insert.arg("Header")));
    QVERIFY(outline.contains(insert.arg("IED")));

    MessageCapture capture;
    run(QCoreApplication::translate("MenuLoader", "Copy"), at(QStringLiteral("IED")), {});
    run(QCoreApplication::translate("MenuLoader", "Paste"), root, {});
    run(insert.arg("Substation"), root, Fill{{"name", "S2"}});
    // The root had six children; one pasted IED and one inserted Substation make eight.
    QCOMPARE(root->children.size(), 8);
    // The new Substation goes right after the existing one, at index 2.
    QCOMPARE(root->children.at(2)->attribute(QStringLiteral("name")), QStringLiteral("S2"));
    const QString pasted =
        QCoreApplication::translate("MenuLoader", "Modify record: Paste %1 successfully.").arg("IED");
    // The change record is translated too, so it is matched in its translated form.
    QVERIFY(!pasted.contains(QStringLiteral("Modify record")));
    QVERIFY(capture.texts(QtDebugMsg).contains(pasted));
}

void tst_MenuLoader::samplesPasteAndDeleteIed_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = TestSupport::sampleFiles();
    // Without sample files there is no data, and the test is skipped as a whole.
    if (files.isEmpty())
        QSKIP("public sample files not found");
    for (const QString &file : files)
        QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
}

// On real files: a pasted IED lands right after the last IED, a delete takes it
// out again, and the result saves and reads back.
void tst_MenuLoader::samplesPasteAndDeleteIed()
{
    QFETCH(QString, file);
    // Clears the state init() built, but keeps the menu loader, whose clipboard is still empty.
    sclTree()->clear();
    templateTree()->clear();
    XmlSchema::instance()->clearTemplates();
    qDeleteAll(roots);
    roots = XmlReader::load(file, nullptr);
    QVERIFY(!roots.isEmpty());
    XmlObject *root = roots.first();
    XmlObject *templates = root->findChild(QStringLiteral("DataTypeTemplates"));
    XmlObject *ied = root->findChild(QStringLiteral("IED"));
    // Only SCL files with both an IED and DataTypeTemplates can be used; cleanup() frees the
    // loaded roots when the test is skipped.
    if (root->name != QLatin1String("SCL") || !templates || !ied)
        QSKIP("no IED and DataTypeTemplates in this file");
    XmlSchema::instance()->setDataTemplates(templates);
    buildTrees();
    const int before = XmlReader::count(roots);
    // The index of the last IED tells where the pasted copy should appear.
    int lastIed = -1;
    for (int i = 0; i < root->children.size(); ++i) {
        if (root->children.at(i)->name == QLatin1String("IED"))
            lastIed = i;
    }

    menu->currentItem = ied->treeItem;
    menu->onCopy();
    menu->currentItem = root->treeItem;
    // onPaste is called directly, without a menu, with currentItem set to the root.
    menu->onPaste();
    QCOMPARE(root->children.size() > lastIed + 1, true);
    XmlObject *pasted = root->children.at(lastIed + 1);
    QCOMPARE(pasted->name, QStringLiteral("IED"));
    QVERIFY(pasted->attribute(QStringLiteral("name")).endsWith(QLatin1String("_New")));
    // Growing by exactly the node count of the copied IED shows the whole subtree was copied once.
    QCOMPARE(XmlReader::count(roots), before + XmlReader::countNodes(ied));
    verifyTree();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pasted.scd"));
    QVERIFY(XmlReader::save(path, roots, nullptr));
    // Reading the saved file back must give the same count, showing the pasted subtree saves and
    // loads intact.
    const QList<XmlObject *> reread = XmlReader::load(path, nullptr);
    const int rereadCount = XmlReader::count(reread);
    qDeleteAll(reread);
    QCOMPARE(rereadCount, before + XmlReader::countNodes(ied));

    menu->currentItem = pasted->treeItem;
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    menu->onDelete();
    QVERIFY(answer->seen);
    // Deleting the pasted IED must bring the count back to its value before the paste.
    QCOMPARE(XmlReader::count(roots), before);
    verifyTree();
}

// QTEST_MAIN supplies main() and the application object that the widgets in these tests need.
QTEST_MAIN(tst_MenuLoader)
#include "tst_menuloader.moc"
