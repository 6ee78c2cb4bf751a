/*
 * Drives the access point pages of the wizard through a test harness and checks the
 * connected-access-point page. It covers which widgets show for report controls versus GOOSE or
 * sampled value blocks, the SubNetwork combos and address defaults, the header checkbox toggle,
 * and the table delegates. It also covers the warnings that keep the wizard on a page and the
 * ConnectedAP elements the page builds without attaching them. Each test builds a WizardHarness,
 * opens an SCD fixture, loads an ICD under the name "NEW" and walks to a page id with goToPage.
 * Helpers in the anonymous namespace find the page's named child widgets and read or fill the
 * block table, whose columns 4 to 7 hold SubNetwork(A), MAC(A), SubNetwork(B) and MAC(B).
 */
#include "wizardharness.h"

#include <mainwindow/dlgproperty.h>
#include <mainwindow/startup.h>
#include <model/xmlreader.h>
#include <model/xscomplex.h>
#include <model/xscontent.h>
#include <model/xsrestriction.h>
#include <wizard/addressedititem.h>
#include <wizard/qipaddressedit.h>
#include <wizard/qmacaddressedit.h>
#include <wizard/xmlwizardconnectedaps.h>

#include "../support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegExp>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>

using TestSupport::answerNextMessageBox;
using TestSupport::onNextModal;
using Cells = QList<QStringList>; // per row: SubNetwork(A), MAC(A), SubNetwork(B), MAC(B)
// Registering Cells as a metatype lets QTest::addColumn<Cells> and QFETCH carry it as a
// data-driven column.
Q_DECLARE_METATYPE(Cells)

namespace {

QString fixture(const QString &name)
{
    // Joins a bare name to the TESTDATA directory macro; absolute sample paths are passed through
    // by the callers instead of coming here.
    return QStringLiteral(TESTDATA "/") + name;
}

// The harness on doc.scd with icd loaded as "NEW", standing on the access point
// page of that id (earlier access point pages completed on the way).
bool goToPage(WizardHarness &h, const QString &icd, int id, const QString &scd = "doc.scd")
{
    // A path starting with '/' is used as it stands, so sample files from samplesDir work
    // alongside the bundled fixtures.
    if (!h.open(scd.startsWith('/') ? scd : fixture(scd)))
        return false;
    // The wizard must be shown, because Qt reports isVisible() as false for every widget in a
    // hidden window, and the visibility checks would then always fail.
    h.wizard->show();
    h.choose(icd.startsWith('/') ? icd : fixture(icd), QStringLiteral("NEW"));
    // Leaves the load page; the loop then fills and passes each access point page until the wanted
    // id is reached.
    h.wizard->next();
    while (h.wizard->currentId() < id) {
        const int before = h.wizard->currentId();
        h.completeAccessPointPage();
        h.wizard->next();
        // A refused next() leaves the id unchanged, for example when a warning pops up; returning
        // here keeps the loop from spinning forever.
        if (h.wizard->currentId() == before)
            return false;
    }
    // False as well when the ids skip past the wanted one.
    return h.wizard->currentId() == id;
}

XmlWizardConnectedAPS *page(const WizardHarness &h)
{
    // Null when the current page is not an XmlWizardConnectedAPS, and the helpers below
    // dereference it, so they may only be used while standing on such a page.
    return qobject_cast<XmlWizardConnectedAPS *>(h.wizard->currentPage());
}

template<typename T>
T *child(const WizardHarness &h, const char *name)
{
    // findChild searches recursively by objectName, so widgets nested in group boxes are found
    // too.
    return page(h)->findChild<T *>(QLatin1String(name));
}

QTableWidget *table(const WizardHarness &h)
{
    return child<QTableWidget>(h, "gsTableWidget");
}

QCheckBox *rowBox(const WizardHarness &h, int row)
{
    // Column 0 holds a container widget with the checkbox inside it, so the box is looked up below
    // the cell widget rather than cast from it.
    return table(h)->cellWidget(row, 0)->findChild<QCheckBox *>();
}

QStringList rowTexts(QTableWidget *t, int row)
{
    QStringList texts;
    for (int column = 1; column < t->columnCount(); ++column) {
        const QTableWidgetItem *item = t->item(row, column);
        texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void setCells(QTableWidget *t, const Cells &cells)
{
    for (int row = 0; row < cells.size(); ++row) {
        // Fills columns 4 to 7 only for the rows given, and value() yields an empty string for a
        // short list; the table must already have that many rows with items, since item() is
        // dereferenced.
        for (int i = 0; i < 4; ++i)
            t->item(row, 4 + i)->setText(cells.at(row).value(i));
    }
}

void collect(XmlObject *element, const char *tag, QList<XmlObject *> &out)
{
    // Depth-first, and a matching element is still descended into, so nested elements with the
    // same tag are collected too.
    for (XmlObject *child : qAsConst(element->children)) {
        if (child->name == QLatin1String(tag))
            out << child;
        collect(child, tag, out);
    }
}

QString written(const QList<XmlObject *> &elements)
{
    QString out;
    // Each element is serialised at indent 0 and the results are concatenated, so the order of the
    // list shows in the text compared with the fixture.
    for (XmlObject *element : elements)
        XmlReader::writeElement(out, element, 0, nullptr);
    return out;
}

} // namespace

class tst_XmlWizardConnectedAPS : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void visibilityAndRows_data();
    void visibilityAndRows();
    void subNetworksAndDefaults();
    void headerToggle();
    void backAndNextKeepMaskResetTable();
    void noCommunication();
    void addedSubNetworkSurvivesCancel();
    void delegates();

    void refusals_data();
    void refusals();
    void pendingElements();
    void pValuesFitTheSchema();
    void nextTwiceFreesTheFirstSet();
};

void tst_XmlWizardConnectedAPS::initTestCase()
{
    // Test mode points QStandardPaths at test-only locations, and the organisation and application
    // names fix where they are, so the user's own settings are not touched.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_xmlwizardconnectedaps"));
    // The schema must be loaded before any wizard runs; checking for the SCL element type fails
    // early if no schema files were found.
    XmlSchema::instance()->loadSchemas();
    QVERIFY(XmlSchema::instance()->elementType(QStringLiteral("SCL")));
}

void tst_XmlWizardConnectedAPS::visibilityAndRows_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("nets");
    QTest::addColumn<bool>("blocks");
    QTest::addColumn<QString>("apName");
    QTest::addColumn<QStringList>("rows"); // tag/cbName/ldInst per row

    // In two_aps.icd, page 2 is access point S1, with report controls only, so it shows the two
    // net groups and no table. Page 3 is G1, which shows only the block table.
    QTest::newRow("report controls only") << "two_aps.icd" << 2 << true << false << "S1"
                                          << QStringList{};
    QTest::newRow("blocks over two LDevices")
        << "two_aps.icd" << 3 << false << true << "G1"
        << QStringList{"GSEControl/gA/LD1", "SampledValueControl/sB/LD1", "GSEControl/gC/LD2"};
    QTest::newRow("sampled values only") << "smv_only.icd" << 2 << false << true << "M1"
                                         << QStringList{"SampledValueControl/sv1/MU"};

    // Sample rows are added only when a samples directory is configured; otherwise just the
    // bundled fixture rows run.
    const QString samples = TestSupport::samplesDir();
    if (samples.isEmpty())
        return;
    QTest::newRow("sample: report controls") << samples + "/libiec61850/simpleIO_direct_control.icd"
                                             << 2 << true << false << "accessPoint1" << QStringList{};
    QTest::newRow("sample: sampled values")
        << samples + "/libiec61850/sv.icd" << 2 << false << true << "accessPoint1"
        << QStringList{"SampledValueControl/MSVCB01/MUnn"};
    QTest::newRow("sample: reports and GOOSE")
        << samples + "/libiec61850/simpleIO_direct_control_goose.cid" << 2 << true << true
        << "accessPoint1"
        << QStringList{"GSEControl/gcbEvents/GenericIO", "GSEControl/gcbAnalogValues/GenericIO"};
}

void tst_XmlWizardConnectedAPS::visibilityAndRows()
{
    QFETCH(QString, icd);
    QFETCH(int, id);
    QFETCH(bool, nets);
    QFETCH(bool, blocks);
    QFETCH(QString, apName);
    QFETCH(QStringList, rows);
    // Only sample paths are absolute, so only they can be missing; those rows are skipped rather
    // than failed.
    if (icd.startsWith('/') && !QFile::exists(icd))
        QSKIP(qPrintable("sample missing: " + icd));
    WizardHarness h;
    QVERIFY(goToPage(h, icd, id));
    QCOMPARE(child<QLabel>(h, "accessPointLabel")->text(), apName);
    QCOMPARE(child<QGroupBox>(h, "netAGroupBox")->isVisible(), nets);
    QCOMPARE(child<QGroupBox>(h, "netBGroupBox")->isVisible(), nets);
    // The block table and its tip label appear together, and only when the access point has GOOSE
    // or sampled value blocks.
    QCOMPARE(table(h)->isVisible(), blocks);
    QCOMPARE(child<QLabel>(h, "tipLabel")->isVisible(), blocks);
    QStringList shown;
    for (int row = 0; row < table(h)->rowCount(); ++row) {
        const QStringList texts = rowTexts(table(h), row);
        // The first three texts are joined with '/', giving strings such as "GSEControl/gA/LD1" in
        // the same form as the data column.
        shown << texts.mid(0, 3).join('/');
        QVERIFY(rowBox(h, row)->isChecked());
        // Every row starts checked, with all four address cells empty.
        QCOMPARE(texts.mid(3), QStringList({"", "", "", ""}));
        // Column 2 holds cbName and must not be editable.
        QVERIFY(!(table(h)->item(row, 2)->flags() & Qt::ItemIsEditable));
    }
    QCOMPARE(shown, rows);
}

void tst_XmlWizardConnectedAPS::subNetworksAndDefaults()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 2));
    // Unnamed and empty-named SubNetworks are not offered; no empty entry.
    QCOMPARE(comboItems(child<QComboBox>(h, "net1ComboBox")), QStringList({"NetA", "NetB"}));
    QCOMPARE(comboItems(child<QComboBox>(h, "net2ComboBox")), QStringList({"NetA", "NetB"}));
    QCOMPARE(child<QComboBox>(h, "net1ComboBox")->currentText(), QString("NetA"));
    // An empty IP edit reads as four empty octets joined by dots, hence "...".
    QCOMPARE(child<QIpAddressEdit>(h, "ip1Widget")->text(), QString("..."));
    for (const char *name : {"netmask1Widget", "netmask2Widget", "gateway1Widget", "gateway2Widget"})
        QCOMPARE(child<QIpAddressEdit>(h, name)->text(), QString("255.255.0.0"));
    // Net B's group box is checkable and starts unchecked, so its fields start out unused.
    QVERIFY(!child<QGroupBox>(h, "netBGroupBox")->isChecked());
    QVERIFY(child<QPushButton>(h, "addSubNetWorkBtn")->isEnabled());
}

void tst_XmlWizardConnectedAPS::headerToggle()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    // Collects the checked state of every row box, top to bottom.
    auto states = [&h] {
        QList<bool> out;
        for (int row = 0; row < table(h)->rowCount(); ++row)
            out << rowBox(h, row)->isChecked();
        return out;
    };
    rowBox(h, 1)->setChecked(false);
    QHeaderView *header = table(h)->horizontalHeader();
    // Only a click on section 0 toggles the boxes.
    emit header->sectionClicked(2); // another header changes nothing
    QCOMPARE(states(), QList<bool>({true, false, true}));
    // From a mixed state (true, false, true) the first click checks all; the next click, with all
    // checked, unchecks all; the third checks all again.
    emit header->sectionClicked(0);
    QCOMPARE(states(), QList<bool>({true, true, true}));
    emit header->sectionClicked(0);
    QCOMPARE(states(), QList<bool>({false, false, false}));
    emit header->sectionClicked(0);
    QCOMPARE(states(), QList<bool>({true, true, true}));
}

void tst_XmlWizardConnectedAPS::backAndNextKeepMaskResetTable()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    // Page 2 (nets) kept what was typed: back to it.
    h.wizard->back();
    QCOMPARE(h.wizard->currentId(), 2);
    child<QIpAddressEdit>(h, "netmask1Widget")->setText("255.255.255.0");
    child<QComboBox>(h, "net1ComboBox")->setCurrentIndex(1);
    // Going back to page 1 and forward again re-enters page 2; the typed mask survives, while the
    // combo is back on its first entry, NetA.
    h.wizard->back();
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 2);
    QCOMPARE(child<QIpAddressEdit>(h, "netmask1Widget")->text(), QString("255.255.255.0"));
    QCOMPARE(child<QIpAddressEdit>(h, "ip1Widget")->text(), QString("10.0.0.1"));
    QCOMPARE(child<QComboBox>(h, "net1ComboBox")->currentText(), QString("NetA"));
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 3);
    // One row is filled and row 2 is unchecked, so that the round trip below can show both are
    // discarded.
    setCells(table(h), {{"NetA", "01-0C-CD-01-00-01", "NetB", "01-0C-CD-01-00-02"}});
    rowBox(h, 2)->setChecked(false);
    h.wizard->back();
    h.wizard->next();
    // Re-entering page 3 rebuilds the table: all three rows return checked, with empty address
    // cells.
    QCOMPARE(table(h)->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QVERIFY(rowBox(h, row)->isChecked());
        QCOMPARE(rowTexts(table(h), row).mid(3), QStringList({"", "", "", ""}));
    }
}

void tst_XmlWizardConnectedAPS::noCommunication()
{
    WizardHarness h;
    // nocomm.scd has no Communication element, so there is no SubNetwork to offer and nowhere to
    // add one.
    QVERIFY(goToPage(h, "two_aps.icd", 2, "nocomm.scd"));
    QVERIFY(!child<QPushButton>(h, "addSubNetWorkBtn")->isEnabled());
    QCOMPARE(child<QComboBox>(h, "net1ComboBox")->count(), 0);
    // The answer is armed before next() so that the modal message box raised inside next() gets Ok
    // clicked instead of blocking.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    h.completeAccessPointPage();
    h.wizard->next();
    // QTRY_VERIFY polls the event loop until the box has been seen.
    QTRY_VERIFY(answer->seen);
    QCOMPARE(answer->text, QString("Not found Communication, Please add back to the main window."));
    QCOMPARE(answer->title, QString("Message"));
    // The refusal keeps the wizard on page 2.
    QCOMPARE(h.wizard->currentId(), 2);
}

void tst_XmlWizardConnectedAPS::addedSubNetworkSurvivesCancel()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    QAction *save = h.window->findChild<QAction *>(QStringLiteral("actionSave"));
    // A freshly opened document has Save disabled, so enabling it later shows the document was
    // marked changed.
    QVERIFY(save && !save->isEnabled());
    // Change lines reach the window as they do in the program.
    setMainWindow(h.window.get());
    const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    // The guard restores the previous handler and clears the main window on every exit, including
    // early returns from a failed QCOMPARE.
    auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        setMainWindow(nullptr);
    });

    // Cancelled in the property dialog: nothing added, combos refilled.
    auto cancelled = onNextModal<DlgProperty>([](DlgProperty *dialog) { dialog->reject(); });
    child<QPushButton>(h, "addSubNetWorkBtn")->click();
    QVERIFY(cancelled->seen);
    XmlObject *comm = h.documentRoot()->findDescendant("Communication");
    // After the cancel, Communication still holds its four children.
    QCOMPARE(comm->children.size(), 4);

    // Finds the property row whose column 0 is "name", sets its value in column 1 to NetNew, and
    // confirms with the OK button.
    auto accepted = onNextModal<DlgProperty>([](DlgProperty *dialog) {
        auto *t = dialog->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        for (int row = 0; row < t->rowCount(); ++row) {
            if (t->item(row, 0)->text() == QLatin1String("name"))
                t->item(row, 1)->setText(QStringLiteral("NetNew"));
        }
        dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    child<QPushButton>(h, "addSubNetWorkBtn")->click();
    QVERIFY(accepted->seen);
    // The new SubNetwork is appended last and gets a tree item, so it is in the document's tree as
    // well as in the combos.
    QCOMPARE(comm->children.size(), 5);
    QCOMPARE(comm->children.last()->attribute("name"), QString("NetNew"));
    QVERIFY(comm->children.last()->treeItem);
    QCOMPARE(comboItems(child<QComboBox>(h, "net1ComboBox")), QStringList({"NetA", "NetB", "NetNew"}));
    QTRY_VERIFY(save->isEnabled());

    // Cancelling the wizard does not undo the SubNetwork: it stays a child, and Save stays
    // enabled.
    h.wizard->reject();
    QCOMPARE(comm->children.size(), 5);
    QVERIFY(save->isEnabled());
}

void tst_XmlWizardConnectedAPS::delegates()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    QTableWidget *t = table(h);
    XmlObject *comm = h.documentRoot()->findDescendant("Communication");
    // A SubNetwork added to the document meanwhile is offered.
    XmlObject *added = new XmlObject;
    added->name = "SubNetwork";
    added->attributes["name"] = "Later";
    added->parent = comm;
    comm->children.append(added);

    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 120, 20);
    const QModelIndex subNetwork = t->model()->index(0, 4);
    QAbstractItemDelegate *subNetworkDelegate = t->itemDelegateForColumn(4);
    // The delegate is driven directly without a view editing session; unique_ptr deletes the
    // editor at the end of the test.
    std::unique_ptr<QWidget> comboEditor(
        subNetworkDelegate->createEditor(t->viewport(), option, subNetwork));
    auto *combo = qobject_cast<QComboBox *>(comboEditor.get());
    QVERIFY(combo);
    // The combo starts with an empty entry, followed by every named SubNetwork, including the one
    // added just now.
    QCOMPARE(comboItems(combo), QStringList({"", "NetA", "NetB", "Later"}));
    subNetworkDelegate->setEditorData(combo, subNetwork);
    QCOMPARE(combo->currentIndex(), 0); // an empty cell: the empty entry
    subNetworkDelegate->updateEditorGeometry(combo, option, subNetwork);
    // updateEditorGeometry places the editor exactly on option.rect, here (3, 4, 120, 20).
    QCOMPARE(combo->geometry(), option.rect);
    // Index 3 is "Later"; setModelData writes that text into the cell.
    combo->setCurrentIndex(3);
    subNetworkDelegate->setModelData(combo, t->model(), subNetwork);
    QCOMPARE(t->item(0, 4)->text(), QString("Later"));
    combo->setCurrentIndex(0);
    // setEditorData selects the entry matching the cell text, moving the combo from index 0 back
    // to "Later".
    subNetworkDelegate->setEditorData(combo, subNetwork);
    QCOMPARE(combo->currentText(), QString("Later"));
    t->item(0, 4)->setText("nomatch");
    subNetworkDelegate->setEditorData(combo, subNetwork);
    // Cell text that matches no entry leaves no selection, index -1.
    QCOMPARE(combo->currentIndex(), -1);
    // A null editor must be tolerated without a crash.
    subNetworkDelegate->updateEditorGeometry(nullptr, option, subNetwork); // ignored

    const QModelIndex mac = t->model()->index(0, 5);
    QAbstractItemDelegate *macDelegate = t->itemDelegateForColumn(5);
    std::unique_ptr<QWidget> macEditor(macDelegate->createEditor(t->viewport(), option, mac));
    auto *edit = qobject_cast<QMacAddressEdit *>(macEditor.get());
    QVERIFY(edit);
    macDelegate->setEditorData(edit, mac);
    // An empty cell opens as six "00" groups, and writing back stores that text in the cell.
    QCOMPARE(edit->text(), QString("00-00-00-00-00-00")); // an empty cell
    macDelegate->setModelData(edit, t->model(), mac);
    QCOMPARE(t->item(0, 5)->text(), QString("00-00-00-00-00-00"));
    macDelegate->updateEditorGeometry(edit, option, mac);
    QCOMPARE(edit->geometry(), option.rect);

    // Each pair gives the cell text and what the editor opens with: short input is padded with
    // "00" groups, "-----" stays as it is, and a seventh group is dropped, keeping the first six.
    struct { const char *cell; const char *opens; } cases[] = {
        {"01-0C-CD-01-00-0A", "01-0C-CD-01-00-0A"},
        {"01-0C", "01-0C-00-00-00-00"}, // missing groups open as "00"
        {"-----", "-----"},
        {"01-02-03-04-05-06-07", "01-02-03-04-05-06"},
    };
    for (const auto &c : cases) {
        t->item(0, 5)->setText(c.cell);
        macDelegate->setEditorData(edit, mac);
        QCOMPARE(edit->text(), QString(c.opens));
    }
}

void tst_XmlWizardConnectedAPS::refusals_data()
{
    QTest::addColumn<QString>("ip1");
    QTest::addColumn<bool>("netB");
    QTest::addColumn<int>("net2"); // index of net B's SubNetwork
    QTest::addColumn<QString>("ip2");
    QTest::addColumn<QString>("mask2");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<QString>("warning");

    // Three valid rows for G1's three blocks. In refusals, a warning paired with exactly three
    // cells marks a net-level case, one raised on page 2.
    const Cells good{{"NetA", "01-0C-CD-01-00-01", "", ""}, {"NetA", "01-0C-CD-04-00-02", "", ""},
                     {"NetB", "01-0C-CD-01-00-03", "", ""}};
    QTest::newRow("ip with an empty octet") << "10.0..1" << false << 1 << "" << "" << good
                                            << "Input addr is incomplete. addr = 10.0..1.";
    // With net B unchecked, its empty IP and a SubNetwork index equal to net A's raise nothing, so
    // net B's fields are checked only when its group is on.
    QTest::newRow("net B unchecked: its fields unused")
        << "10.0.0.1" << false << 0 << "" << "" << good << "";
    QTest::newRow("net B incomplete ip") << "10.0.0.1" << true << 1 << "10.0.0." << "255.255.0.0"
                                         << good << "Input addr is incomplete. addr = 10.0.0..";
    QTest::newRow("net B incomplete mask") << "10.0.0.1" << true << 1 << "10.0.0.2" << "255..0.0"
                                           << good << "Input addr is incomplete. addr = 255..0.0.";
    QTest::newRow("net B on net A's SubNetwork") << "10.0.0.1" << true << 0 << "10.0.0.2"
                                                 << "255.255.0.0" << good
                                                 << "The subNetWork can't the same.";
    QTest::newRow("net B with net A's ip") << "10.0.0.1" << true << 1 << "10.0.0.1"
                                           << "255.255.0.0" << good
                                           << "The ip address can't the same.";
    // Row-level cases give a single row; refusals unchecks the other table rows, so only this row
    // is validated.
    QTest::newRow("row without SubNetwork(A)")
        << "10.0.0.1" << false << 1 << "" << "" << Cells{{"", "01-0C-CD-01-00-01", "", ""}}
        << "The SubNetwork(A) can't empty.";
    QTest::newRow("row on one SubNetwork twice")
        << "10.0.0.1" << false << 1 << "" << ""
        << Cells{{"NetA", "01-0C-CD-01-00-01", "NetA", "01-0C-CD-01-00-02"}}
        << "The SubNetwork can't the same.";
    QTest::newRow("row without MAC(A)") << "10.0.0.1" << false << 1 << "" << ""
                                        << Cells{{"NetA", "", "NetB", "01-0C-CD-01-00-02"}}
                                        << "The Mac-Address(A) can't empty.";
    QTest::newRow("row with one MAC twice")
        << "10.0.0.1" << false << 1 << "" << ""
        << Cells{{"NetA", "01-0C-CD-01-00-01", "NetB", "01-0C-CD-01-00-01"}}
        << "The Mac-Address can't the same.";
    QTest::newRow("row with emptied MAC(A)") << "10.0.0.1" << false << 1 << "" << ""
                                             << Cells{{"NetA", "-----", "", ""}}
                                             << "Input Mac-Address is incomplete. addr = -----.";
    QTest::newRow("row with MAC(A) of five groups")
        << "10.0.0.1" << false << 1 << "" << "" << Cells{{"NetA", "01-0C-CD-01-00", "", ""}}
        << "Input Mac-Address is incomplete. addr = 01-0C-CD-01-00.";
    QTest::newRow("row on net B without MAC(B)")
        << "10.0.0.1" << false << 1 << "" << "" << Cells{{"NetA", "01-0C-CD-01-00-01", "NetB", ""}}
        << "The Mac-Address(B) can't empty.";
    QTest::newRow("row with incomplete MAC(B)")
        << "10.0.0.1" << false << 1 << "" << ""
        << Cells{{"NetA", "01-0C-CD-01-00-01", "NetB", "01-0C-CD-01-0-02"}}
        << "Input Mac-Address is incomplete. addr = 01-0C-CD-01-0-02.";
    // A MAC(B) of "zz" passes, because MAC(B) is checked only when SubNetwork(B) is set.
    QTest::newRow("MAC(B) without SubNetwork(B) unused")
        << "10.0.0.1" << false << 1 << "" << "" << Cells{{"NetA", "01-0C-CD-01-00-01", "", "zz"}}
        << "";
}

void tst_XmlWizardConnectedAPS::refusals()
{
    QFETCH(QString, ip1);
    QFETCH(bool, netB);
    QFETCH(int, net2);
    QFETCH(QString, ip2);
    QFETCH(QString, mask2);
    QFETCH(Cells, cells);
    QFETCH(QString, warning);

    // two_aps.icd's G1 table on page 3, with S1's nets on page 2: validate both
    // through one page each, net input on page 2 and rows on page 3.
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 2));
    child<QIpAddressEdit>(h, "ip1Widget")->setText(ip1);
    child<QGroupBox>(h, "netBGroupBox")->setChecked(netB);
    child<QComboBox>(h, "net2ComboBox")->setCurrentIndex(net2);
    // An empty IP edit is written as "...", its empty text, so the field really is cleared.
    child<QIpAddressEdit>(h, "ip2Widget")->setText(ip2.isEmpty() ? "..." : ip2);
    if (!mask2.isEmpty())
        child<QIpAddressEdit>(h, "netmask2Widget")->setText(mask2);
    // Net-level cases are those with a warning and three cells, as in good; their warning fires on
    // the first next(). Every other case goes on to page 3.
    const bool netWarning = !warning.isEmpty() && cells.size() == 3;
    std::shared_ptr<TestSupport::ModalAnswer> answer;
    if (netWarning)
        answer = answerNextMessageBox(QMessageBox::Ok);
    h.wizard->next();
    if (netWarning) {
        QTRY_VERIFY(answer->seen);
        QCOMPARE(answer->text, warning);
        // Exactly one message box is shown for the refusal.
        QCOMPARE(answer->texts.size(), 1);
        QCOMPARE(h.wizard->currentId(), 2);
        // A refused next() leaves no pending ConnectedAP elements behind.
        QVERIFY(page(h)->pendingConnectedAPs.isEmpty());
        return;
    }
    QCOMPARE(h.wizard->currentId(), 3);
    QTableWidget *t = table(h);
    setCells(t, cells);
    // Rows beyond the given cells are unchecked, and unchecked rows are not validated.
    for (int row = cells.size(); row < t->rowCount(); ++row)
        rowBox(h, row)->setChecked(false); // unchecked rows are not tested
    if (!warning.isEmpty())
        answer = answerNextMessageBox(QMessageBox::Ok);
    h.wizard->next();
    if (warning.isEmpty()) {
        // Accepted input moves the wizard on to page 4.
        QCOMPARE(h.wizard->currentId(), 4);
        return;
    }
    QTRY_VERIFY(answer->seen);
    QCOMPARE(answer->text, warning);
    QCOMPARE(answer->title, QString("Message"));
    QCOMPARE(answer->icon, QMessageBox::Warning);
    QCOMPARE(h.wizard->currentId(), 3);
    // A refusal on page 3 also leaves that page's pending list empty.
    QVERIFY(h.wizard->accessPointPage(3)->pendingConnectedAPs.isEmpty());
}

void tst_XmlWizardConnectedAPS::pendingElements()
{
    // One access point with reports and GOOSE: nets A and B and two rows.
    const QString cid = TestSupport::samplesDir() + "/libiec61850/simpleIO_direct_control_goose.cid";
    if (!QFile::exists(cid))
        QSKIP(qPrintable("sample missing: " + cid));
    WizardHarness h;
    QVERIFY(goToPage(h, cid, 2));
    h.edit("nameLineEdit"); // the name was stamped trimmed on the Load page
    child<QIpAddressEdit>(h, "ip1Widget")->setText("192.168.1.10");
    child<QGroupBox>(h, "netBGroupBox")->setChecked(true);
    child<QComboBox>(h, "net2ComboBox")->setCurrentIndex(1);
    child<QIpAddressEdit>(h, "ip2Widget")->setText("192.168.2.10");
    child<QIpAddressEdit>(h, "gateway2Widget")->setText("192.168.2.1");
    // Row 1 puts A on NetA and B on NetB, and row 2 puts A on NetB, so each SubNetwork gets one
    // ConnectedAP.
    setCells(table(h), {{"NetA", "01-0C-CD-01-00-0A", "NetB", "01-0C-CD-01-00-0B"},
                        {"NetB", "01-0C-CD-01-01-23", "", ""}});
    XmlObject *comm = h.documentRoot()->findDescendant("Communication");
    // NetA's child count is recorded to show later that the pending elements are not yet attached.
    const int netAChildren = comm->children.at(0)->children.size();
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 3);
    XmlWizardConnectedAPS *ap = h.wizard->accessPointPage(2);
    const QList<XmlObject *> pending = ap->pendingConnectedAPs;
    QCOMPARE(pending.size(), 2); // one per SubNetwork
    // Each pending element already points to its SubNetwork as parent, while not being among that
    // SubNetwork's children.
    QCOMPARE(pending.at(0)->parent, comm->children.at(0));
    QCOMPARE(pending.at(1)->parent, comm->children.at(1));
    QCOMPARE(comm->children.at(0)->children.size(), netAChildren); // not yet children

    QFile expected(fixture("expected_connectedaps.xml"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // The serialised pending elements must equal the expected fixture text exactly, including
    // order and indentation.
    QCOMPARE(written(pending), QString::fromUtf8(expected.readAll()));
}

void tst_XmlWizardConnectedAPS::pValuesFitTheSchema()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    // Only row 0 stays checked, with addresses on both SubNetworks.
    setCells(table(h), {{"NetA", "01-0C-CD-01-00-0A", "NetB", "01-0C-CD-04-00-0B"}});
    for (int row = 1; row < table(h)->rowCount(); ++row)
        rowBox(h, row)->setChecked(false);
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 4);
    QList<XmlObject *> ps;
    // Gathers the P elements from the pending ConnectedAPs of every access point page the wizard
    // lists.
    for (int id : qAsConst(h.wizard->connectedApPageIds)) {
        for (XmlObject *connectedAP : qAsConst(h.wizard->accessPointPage(id)->pendingConnectedAPs))
            collect(connectedAP, "P", ps);
    }
    QSet<QString> types;
    for (const XmlObject *p : qAsConst(ps)) {
        const QString type = p->attribute("type");
        types.insert(type);
        // Each P type must have a schema complex type named "tP_" plus the type, whose pattern and
        // length limits are checked below.
        const XsComplex *complex = XmlSchema::instance()->complexType("tP_" + type);
        QVERIFY2(complex, qPrintable(type));
        // The element text and its value attribute must agree.
        QCOMPARE(p->text, p->attribute("value"));
        if (type != QLatin1String("OSI-AP-Title")) { // wants literal quotes; files write "1,3,9999,33"
            // exactMatch requires the whole text to match the schema pattern, not just a part of
            // it.
            const QRegExp pattern(complex->pattern());
            QVERIFY2(pattern.exactMatch(p->text), qPrintable(type + ": " + p->text));
        }
        const XsRestriction *restriction = complex->content ? complex->content->restriction : nullptr;
        QVERIFY(restriction);
        // A length limit is checked only when the schema restriction defines one.
        if (!restriction->maxLength.isEmpty())
            QVERIFY2(p->text.size() <= restriction->maxLength.toInt(), qPrintable(type));
        if (!restriction->minLength.isEmpty())
            QVERIFY2(p->text.size() >= restriction->minLength.toInt(), qPrintable(type));
    }
    // The set must contain every one of these types, so each kind of address parameter is produced
    // at least once.
    QCOMPARE(types, QSet<QString>({"IP", "IP-SUBNET", "IP-GATEWAY", "OSI-TSEL", "OSI-SSEL",
                                   "OSI-PSEL", "OSI-AP-Title", "OSI-AE-Qualifier", "MAC-Address",
                                   "APPID", "VLAN-PRIORITY", "VLAN-ID"}));
}

void tst_XmlWizardConnectedAPS::nextTwiceFreesTheFirstSet()
{
    WizardHarness h;
    QVERIFY(goToPage(h, "two_aps.icd", 3));
    // Completing page 3 and passing it builds the first pending set.
    h.completeAccessPointPage();
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 4);
    const QList<XmlObject *> first = h.wizard->accessPointPage(3)->pendingConnectedAPs;
    QCOMPARE(first.size(), 1); // all three rows on NetA share one ConnectedAP
    QStringList children;
    for (const XmlObject *child : qAsConst(first.first()->children))
        children << child->name + ':' + child->attribute("cbName");
    QCOMPARE(children, QStringList({"GSE:gA", "GSE:gC", "SMV:sB"})); // schema order
    // Back on page 3 the table is rebuilt, so it is completed again, and row 0 (gA) is unchecked
    // before the second next() replaces the first set.
    h.wizard->back();
    h.completeAccessPointPage();
    rowBox(h, 0)->setChecked(false);
    h.wizard->next();
    const QList<XmlObject *> second = h.wizard->accessPointPage(3)->pendingConnectedAPs;
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.first()->children.size(), 2); // the unchecked row is gone
    // The first set was freed (LeakSanitizer and AddressSanitizer watch it).
}

// QTEST_MAIN creates the application object and runs the private slots in order; the .moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_XmlWizardConnectedAPS)
#include "tst_xmlwizardconnectedaps.moc"
