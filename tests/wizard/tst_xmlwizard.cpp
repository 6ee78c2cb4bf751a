/*
 * Tests the ICD import wizard. A fresh wizard has only a load page and a check page. Next from the
 * load page parses the chosen file and stamps the typed IED name and description into it. It then
 * appends one ConnectedAPS page per access point that has control blocks, followed by a
 * DataTypeTemplates page and a Finish page. WizardHarness opens a base SCD document and simulates
 * choosing a file, filling pages and stepping through them. The tests cover the page order,
 * rebuilding versus keeping pages when the load page is visited again, and where the parsed
 * objects go: freed on cancel, handed to the document on accept.
 */
#include "wizardharness.h"

#include <wizard/xmlwizardcheck.h>
#include <wizard/xmlwizardconnectedaps.h>
#include <wizard/xmlwizarddatatypetemplates.h>
#include <wizard/xmlwizardfinish.h>

#include "../support/testsupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QStandardPaths>
#include <QTextEdit>

using TestSupport::answerNextMessageBox;

namespace {

QString fixture(const char *name)
{
    // TESTDATA is a compile-time directory prefix for the fixture files.
    return QStringLiteral(TESTDATA "/") + QLatin1String(name);
}

// Each page is written as its id and its class name without "XmlWizard", and access-point pages
// add the access point's name. For example, an XmlWizardConnectedAPS page with id 2 for access
// point S1 gives "2 ConnectedAPS:S1".
QStringList pageKinds(const XmlWizard *wizard)
{
    QStringList kinds;
    const QList<int> ids = wizard->pageIds();
    for (int id : ids) {
        const QWizardPage *page = wizard->page(id);
        QString kind = QString::fromLatin1(page->metaObject()->className());
        kind.remove(QStringLiteral("XmlWizard"));
        if (auto *ap = qobject_cast<const XmlWizardConnectedAPS *>(page))
            kind += QLatin1Char(':') + ap->getAccessPoint()->attribute(QStringLiteral("name"));
        kinds << QStringLiteral("%1 %2").arg(id).arg(kind);
    }
    return kinds;
}

class CloseCounter : public QObject
{
public:
    int closes = 0;
    // The event is only counted, never consumed, so the close goes on as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        return false;
    }
};

} // namespace

class tst_XmlWizard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void frame();
    void pageOrder_data();
    void pageOrder();
    void anotherFileRebuilds();
    void sameFileKeepsPages();
    void cancelFreesEverything_data();
    void cancelFreesEverything();
    void finishRunsNoCloseHandling();

    void nameFromFile_data();
    void nameFromFile();
    void cancelledDialogKeepsChoice();
    void nameRules_data();
    void nameRules();
    void failedLoadKeepsPreviousParse();
    void icdWithoutIed();
};

// Test mode keeps QStandardPaths away from the user's real locations. The schemas are loaded once
// for all tests, and the SCL element type has to be present before any file is parsed.
void tst_XmlWizard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Varnel-tst_xmlwizard"));
    XmlSchema::instance()->loadSchemas();
    QVERIFY(XmlSchema::instance()->elementType(QStringLiteral("SCL")));
}

// Before any file is chosen, the page-id bookkeeping is zero or empty and no main window is set.
void tst_XmlWizard::frame()
{
    XmlWizard wizard;
    QCOMPARE(wizard.objectName(), QString("XmlWizard"));
    QCOMPARE(wizard.windowTitle(), QString("Import ICD file Wizard"));
    QCOMPARE(wizard.wizardStyle(), QWizard::ClassicStyle);
    QCOMPARE(wizard.size(), QSize(700, 600));
    QCOMPARE(wizard.pageIds(), QList<int>({0, 1}));
    QVERIFY(qobject_cast<XmlWizardLoad *>(wizard.page(0)));
    QVERIFY(qobject_cast<XmlWizardCheck *>(wizard.page(1)));
    QCOMPARE(wizard.startId(), 0);
    QVERIFY(!wizard.icdFileChanged);
    QCOMPARE(wizard.dataTypePageId, 0);
    QCOMPARE(wizard.finishPageId, 0);
    QVERIFY(wizard.connectedApPageIds.isEmpty());
    QVERIFY(!wizard.mainWindow);
}

// Every order ends with DataTypeTemplates and Finish as the last two ids, and pageOrder checks
// dataTypePageId and finishPageId against that. A file without control blocks gets no access-point
// pages.
void tst_XmlWizard::pageOrder_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("two access points with control blocks")
        << "two_aps.icd"
        << QStringList{"0 Load", "1 Check", "2 ConnectedAPS:S1", "3 ConnectedAPS:G1",
                       "4 DataTypeTemplates", "5 Finish"};
    QTest::newRow("only a SampledValueControl")
        << "smv_only.icd"
        << QStringList{"0 Load", "1 Check", "2 ConnectedAPS:M1", "3 DataTypeTemplates",
                       "4 Finish"};
    QTest::newRow("no control blocks")
        << "none.icd" << QStringList{"0 Load", "1 Check", "2 DataTypeTemplates", "3 Finish"};
    QTest::newRow("several IEDs: the first one's access points only")
        << "two_ieds.icd"
        << QStringList{"0 Load", "1 Check", "2 ConnectedAPS:S1", "3 DataTypeTemplates", "4 Finish"};
    QTest::newRow("no IED: every access point below the root")
        << "noied_ap.icd"
        << QStringList{"0 Load", "1 Check", "2 ConnectedAPS:A1", "3 DataTypeTemplates", "4 Finish"};
}

void tst_XmlWizard::pageOrder()
{
    QFETCH(QString, icd);
    QFETCH(QStringList, kinds);
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    // icd is turned back into a const char * because fixture takes one.
    h.choose(fixture(icd.toLatin1().constData()), QStringLiteral("NEW"));
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 1);
    QCOMPARE(pageKinds(h.wizard.get()), kinds);
    QVERIFY(!h.wizard->icdFileChanged);
    auto *check = h.wizard->findChild<QTextEdit *>(QStringLiteral("checkTextEdit"));
    QCOMPARE(check->toPlainText(), QString("Ignored schema check!"));
    QCOMPARE(h.wizard->dataTypePageId, kinds.size() - 2);
    QCOMPARE(h.wizard->finishPageId, kinds.size() - 1);
    // Of a file with IEDs, the pages stand for access points of the one the merge takes.
    if (const XmlObject *ied = h.wizard->getIcdObjects().first()->findDescendant("IED")) {
        for (int id : qAsConst(h.wizard->connectedApPageIds))
            QCOMPARE(h.wizard->accessPointPage(id)->getAccessPoint()->parent, ied);
    }
}

// Choosing another file and pressing Next again rebuilds every page after Check, with ids that
// start again at 2. The visited history follows the new order.
void tst_XmlWizard::anotherFileRebuilds()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), QStringLiteral("NEW"));
    h.wizard->next();
    QPointer<QWizardPage> oldAp = h.wizard->page(2);
    QPointer<QWizardPage> oldFinish = h.wizard->page(h.wizard->finishPageId);
    // Two Back presses lead from the first access-point page to the load page.
    h.wizard->back();
    h.wizard->back();
    QCOMPARE(h.wizard->currentId(), 0);
    h.choose(fixture("smv_only.icd"));
    h.wizard->next();
    QCOMPARE(pageKinds(h.wizard.get()),
             QStringList({"0 Load", "1 Check", "2 ConnectedAPS:M1", "3 DataTypeTemplates",
                          "4 Finish"}));
    QCOMPARE(h.wizard->connectedApPageIds, QList<int>({2}));
    // The old pages are out of the order but still alive, hidden, as children.
    QVERIFY(oldAp && oldFinish);
    const QList<int> ids = h.wizard->pageIds();
    for (int id : ids)
        QVERIFY(h.wizard->page(id) != oldAp.data() && h.wizard->page(id) != oldFinish.data());
    QVERIFY(oldAp->isHidden());
    QVERIFY(h.nextToFinish());
    QCOMPARE(h.wizard->currentId(), 4);
    QCOMPARE(h.wizard->visitedIds(), QList<int>({0, 1, 2, 3, 4}));
}

// Pressing Next again on the same file re-parses it into new objects stamped with the name, but
// keeps every page object at its id.
void tst_XmlWizard::sameFileKeepsPages()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), QStringLiteral("NEW"));
    h.wizard->next();
    const QList<int> ids = h.wizard->pageIds();
    QList<QWizardPage *> pages;
    for (int id : ids)
        pages << h.wizard->page(id);
    const QList<XmlObject *> firstParse = h.wizard->getIcdObjects();
    h.wizard->back();
    h.wizard->next();
    QCOMPARE(h.wizard->pageIds(), ids);
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(h.wizard->page(ids.at(i)), pages.at(i));
    const QList<XmlObject *> secondParse = h.wizard->getIcdObjects();
    QCOMPARE(secondParse.size(), 1);
    QVERIFY(secondParse.first() != firstParse.first());
    QCOMPARE(secondParse.first()->findDescendant("IED")->attribute("name"), QString("NEW"));
    // The kept pages still read their access points from the first parse.
    auto *ap = qobject_cast<XmlWizardConnectedAPS *>(h.wizard->page(2));
    QCOMPARE(ap->getAccessPoint()->attribute("name"), QString("S1"));
}

void tst_XmlWizard::cancelFreesEverything_data()
{
    // The number of Next presses decides the page: 3 is the second access-point page.
    QTest::addColumn<int>("steps"); // Next presses before Cancel
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("load page, nothing parsed") << 0 << false;
    QTest::newRow("check page") << 1 << false;
    QTest::newRow("first access point page") << 2 << false;
    QTest::newRow("second access point page") << 3 << false;
    QTest::newRow("close button on the access point page") << 3 << true;
}

void tst_XmlWizard::cancelFreesEverything()
{
    QFETCH(int, steps);
    QFETCH(bool, closeButton);
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    const int childrenBefore = h.documentRoot()->children.size();
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), QStringLiteral("NEW"));
    for (int i = 0; i < steps; ++i) {
        // Each access-point page is completed first, so that Next is allowed to leave it.
        h.completeAccessPointPage();
        h.wizard->next();
    }
    QCOMPARE(h.wizard->currentId(), steps);
    if (steps >= 3)
        QVERIFY(!h.wizard->accessPointPage(2)->pendingConnectedAPs.isEmpty());
    if (closeButton)
        h.wizard->close();
    else
        h.wizard->reject();
    QVERIFY(!h.wizard->isVisible());
    QCOMPARE(h.wizard->result(), int(QDialog::Rejected));
    QVERIFY(h.wizard->getIcdObjects().isEmpty());
    for (int id : qAsConst(h.wizard->connectedApPageIds))
        QVERIFY(h.wizard->accessPointPage(id)->pendingConnectedAPs.isEmpty());
    // Cancelling at any step leaves the document's children as they were.
    QCOMPARE(h.documentRoot()->children.size(), childrenBefore);
    // Whatever else the wizard held, LeakSanitizer sees when it goes.
}

// accept() sends no Close event, so the close handling that frees pending objects does not run.
// The merge has already handed the new IED and the pending access points to the document. Deleting
// the wizard afterwards leaves each of them attached to its parent.
void tst_XmlWizard::finishRunsNoCloseHandling()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    CloseCounter counter;
    h.wizard->installEventFilter(&counter);
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), QStringLiteral("NEW"));
    QVERIFY(h.nextToFinish());
    QVERIFY(qobject_cast<XmlWizardFinish *>(h.wizard->currentPage()));
    QCOMPARE(h.wizard->visitedIds(), QList<int>({0, 1, 2, 3, 4, 5}));
    QList<XmlObject *> pending;
    for (int id : qAsConst(h.wizard->connectedApPageIds))
        pending += h.wizard->accessPointPage(id)->pendingConnectedAPs;
    QVERIFY(!pending.isEmpty());

    h.wizard->accept();
    QCOMPARE(h.wizard->result(), int(QDialog::Accepted));
    QVERIFY(!h.wizard->isVisible());
    QCOMPARE(counter.closes, 0);
    // The close handling would have freed them; the merge gave them to the document.
    XmlObject *ied = h.documentRoot()->findChildByAttribute("IED", "name", "NEW");
    QVERIFY(ied);
    // The wizard is destroyed before the ownership checks, so any object it freed would fail them.
    h.wizard.reset();
    QCOMPARE(ied->parent, h.documentRoot());
    for (XmlObject *ap : qAsConst(pending))
        QVERIFY(ap->parent->children.contains(ap));
}

// Every ".icd" is removed from the file name, matched without regard to case, and the rest is
// kept. So "x.icd.icd" gives "x", and "b.cid.icd" gives "b.cid". A name already typed is left
// unchanged.
void tst_XmlWizard::nameFromFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::newRow("suffix dropped") << "a.icd" << "" << "a";
    QTest::newRow("every occurrence of the suffix") << "x.icd.icd" << "" << "x";
    QTest::newRow("suffix matched by case") << "PM2201.ICD" << "" << "PM2201";
    QTest::newRow("other dots stay") << "b.cid.icd" << "" << "b.cid";
    QTest::newRow("typed name untouched") << "a.icd" << "PM1" << "PM1";
}

void tst_XmlWizard::nameFromFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    XmlWizard wizard;
    auto *load = qobject_cast<XmlWizardLoad *>(wizard.page(0));
    const QString path = QStringLiteral("/some/folder/") + fileName;
    // The file dialog is replaced by a chooser that returns the given path.
    load->setFileChooser([path] { return path; });
    load->findChild<QLineEdit *>("nameLineEdit")->setText(typed);
    load->slotBrowse();
    QCOMPARE(wizard.field("iedName").toString(), name);
    QCOMPARE(wizard.field("fileName").toString(), path);
}

// An empty choice stands for a cancelled dialog. It keeps the earlier file and derived name, so
// Next still parses two_aps.icd.
void tst_XmlWizard::cancelledDialogKeepsChoice()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"));
    QCOMPARE(h.wizard->field("iedName").toString(), QString("two_aps"));
    QVERIFY(h.wizard->button(QWizard::NextButton)->isEnabled());
    h.choose(QString()); // cancelled
    QCOMPARE(h.wizard->field("fileName").toString(), fixture("two_aps.icd"));
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 1);
    QCOMPARE(h.wizard->getIcdObjects().size(), 1);
}

// The typed name is trimmed before it is compared with the IEDs in doc.scd, and the comparison is
// case-sensitive. So "  E1 " is refused while "e1" passes. The trimmed name is what gets stamped
// into the IED and the field.
void tst_XmlWizard::nameRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning"); // empty: accepted
    QTest::addColumn<QString>("stamped");
    QTest::newRow("taken") << "E1" << "IED name E1 already exist, Please input again." << "";
    QTest::newRow("taken once trimmed") << "  E1 " << "IED name E1 already exist, Please input again."
                                        << "";
    QTest::newRow("other case passes") << "e1" << "" << "e1";
    QTest::newRow("blank") << "   " << "IED name can't be empty." << "";
    QTest::newRow("trimmed once") << " PM1  " << "" << "PM1";
}

void tst_XmlWizard::nameRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(QString, stamped);
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), typed);
    h.edit("descLineEdit")->setText("a desc");
    QVERIFY(h.wizard->button(QWizard::NextButton)->isEnabled());
    std::shared_ptr<TestSupport::ModalAnswer> answer;
    // The box is only expected for refused names; on those rows the wizard stays on the load page
    // with nothing parsed.
    if (!warning.isEmpty())
        answer = answerNextMessageBox(QMessageBox::Ok);
    h.wizard->next();
    if (!warning.isEmpty()) {
        QTRY_VERIFY(answer->seen);
        QCOMPARE(answer->text, warning);
        QCOMPARE(h.wizard->currentId(), 0);
        QVERIFY(h.wizard->getIcdObjects().isEmpty());
        return;
    }
    QCOMPARE(h.wizard->currentId(), 1);
    const XmlObject *ied = h.wizard->getIcdObjects().first()->findDescendant("IED");
    QCOMPARE(ied->attribute("name"), stamped);
    QCOMPARE(ied->attribute("desc"), QString("a desc"));
    QCOMPARE(h.wizard->field("iedName").toString(), stamped);
}

// An ill-formed file shows a box naming its path, and the parser's syntax warning is captured. The
// wizard stays on the load page with the earlier parse and page ids unchanged.
void tst_XmlWizard::failedLoadKeepsPreviousParse()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("two_aps.icd"), QStringLiteral("NEW"));
    h.wizard->next();
    const QList<XmlObject *> parse = h.wizard->getIcdObjects();
    const QList<int> ids = h.wizard->pageIds();
    h.wizard->back();
    h.choose(fixture("illformed.icd"));
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    {
        TestSupport::MessageCapture capture;
        h.wizard->next();
        QTRY_VERIFY(answer->seen);
        QVERIFY(capture.contains("Xml Syntax error at line:"));
    }
    QCOMPARE(answer->text, QString("Load file %1 failed.").arg(fixture("illformed.icd")));
    QCOMPARE(h.wizard->currentId(), 0);
    QCOMPARE(h.wizard->getIcdObjects(), parse);
    QCOMPARE(h.wizard->pageIds(), ids);
}

// A file with no IED, and no access point below its root, still parses, but gets no access-point
// pages.
void tst_XmlWizard::icdWithoutIed()
{
    WizardHarness h;
    QVERIFY(h.open(fixture("doc.scd")));
    h.wizard->show();
    h.choose(fixture("noied.icd"), QStringLiteral("NEW"));
    h.wizard->next();
    QCOMPARE(h.wizard->currentId(), 1);
    QCOMPARE(h.wizard->getIcdObjects().size(), 1);
    QVERIFY(!h.wizard->getIcdObjects().first()->findDescendant("IED"));
    QCOMPARE(pageKinds(h.wizard.get()),
             QStringList({"0 Load", "1 Check", "2 DataTypeTemplates", "3 Finish"}));
}

QTEST_MAIN(tst_XmlWizard)
#include "tst_xmlwizard.moc"
