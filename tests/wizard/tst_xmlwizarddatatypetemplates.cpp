/*
 * Tests the data type templates wizard page. Each test builds a document from SCL text and indexes
 * its DataTypeTemplates in the XmlSchema singleton. It then loads an ICD and has the page compare
 * the two with compareTypes. The table gets one row per ICD type that differs from the document's
 * type of the same key. The tests drive that row's check cells (columns 2 to 4) and prefix name
 * (column 5) by emitting cellClicked and header sectionClicked. checkChoices and validatePage then
 * check the choices and write ops and prefixed ids into the TypeChoice records. The schema index
 * is shared state, so cleanup clears it after every test.
 */
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>
#include <wizard/dlgcomparexml.h>
#include <wizard/dlgprefixname.h>
#include <wizard/typechoice.h>
#include <wizard/xmlwizarddatatypetemplates.h>

#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using TestSupport::answerNextMessageBox;
using TestSupport::Document;

namespace {

using Page = XmlWizardDataTypeTemplates;

// Parses an SCL document whose DataTypeTemplates hold the given children.
void loadTemplates(Document &doc, const QString &templates, const QString &rest = QString())
{
    // The directory and its file are removed when this helper returns, so XmlReader::load has to
    // read the file here, before that happens.
    QTemporaryDir dir;
    const QString path = dir.filePath("t.scd");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A null templates string leaves out DataTypeTemplates entirely, which an empty string would
    // not. For example, templates "<EnumType id=\"E\"/>" with no rest writes
    // <SCL><DataTypeTemplates><EnumType id="E"/></DataTypeTemplates></SCL>.
    const QString xml = "<?xml version=\"1.0\"?>\n<SCL>" + rest
        + (templates.isNull() ? QString() : "<DataTypeTemplates>" + templates + "</DataTypeTemplates>")
        + "</SCL>\n";
    file.write(xml.toUtf8());
    file.close();
    doc.roots = XmlReader::load(path, nullptr);
    QVERIFY(!doc.roots.isEmpty());
}

// Clearing first stops types indexed for an earlier document from taking part in the comparison. A
// document without DataTypeTemplates leaves the index empty.
void indexDocument(const Document &scd)
{
    XmlSchema::instance()->clearTemplates();
    if (XmlObject *templates = scd.root()->findChild("DataTypeTemplates"))
        XmlSchema::instance()->setDataTemplates(templates);
}

// One "kind:id" entry per row, from columns 0 and 1, for example "EnumType:E1".
QStringList rowTexts(const QTableWidget *table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, 0)->text() + ":" + table->item(row, 1)->text();
    return out;
}

// Builds entries in kind order: enums, DATypes, DOTypes, then LNodeTypes. Each entry is the id,
// then "/lnClass" when set, then the op, for example "LN1/GGIO=2". In these tests a type the
// document lacks gets 1, and a ticked column 2, 3 or 4 gives op 2, 3 or 4.
QString ops(const Page &page)
{
    QStringList out;
    const QList<QList<TypeChoice *>> kinds{page.getEnumTypes(), page.getDaTypes(), page.getDoTypes(),
                                           page.getNodeTypes()};
    for (const auto &records : kinds) {
        for (const TypeChoice *r : records)
            out << r->id + (r->lnClass.isEmpty() ? QString() : "/" + r->lnClass) + "="
                    + QString::number(r->op);
    }
    return out.join(' ');
}

void clickCheck(QTableWidget *table, int row, int column)
{
    // A click on the check box itself, as the user makes it.
    QTableWidgetItem *item = table->item(row, column);
    // Toggles the state before emitting, because the page reads the check state when it handles
    // cellClicked. Calling this twice leaves the cell as it was.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit table->cellClicked(row, column);
}

// Ticks the operation cell unless it is ticked already.
void choose(QTableWidget *table, int row, int column)
{
    // clickCheck toggles, so calling it on a ticked cell would untick it.
    if (table->item(row, column)->checkState() != Qt::Checked)
        clickCheck(table, row, column);
}

// Three characters per row, for columns 2, 3 and 4 in that order. For example ".x." means only
// replace is ticked; rows are joined by blanks.
QString ticks(const QTableWidget *table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row) {
        QString r;
        for (int c = 2; c <= 4; ++c)
            r += table->item(row, c)->checkState() == Qt::Checked ? "x" : ".";
        out << r;
    }
    return out.join(' ');
}

// The document side: one type of each kind, linked LN1 to DO1, and DA1 to E1 through an Enum BDA.
const char scdTypes[] =
    "<LNodeType id=\"LN1\" lnClass=\"GGIO\"><DO name=\"Ind1\" type=\"DO1\"/></LNodeType>"
    "<DOType id=\"DO1\" cdc=\"SPS\"><DA name=\"stVal\" bType=\"BOOLEAN\" fc=\"ST\"/>"
    "<DA name=\"q\" bType=\"Quality\" fc=\"ST\"/></DOType>"
    "<DAType id=\"DA1\"><BDA name=\"x\" bType=\"Enum\" type=\"E1\"/></DAType>"
    "<EnumType id=\"E1\"><EnumVal ord=\"1\">on</EnumVal><EnumVal ord=\"2\">off</EnumVal></EnumType>";

} // namespace

class tst_XmlWizardDataTypeTemplates : public QObject
{
    Q_OBJECT

private slots:
    // The schema singleton keeps its templates across test functions; without this, one test's
    // document would leak into the next comparison.
    void cleanup() { XmlSchema::instance()->clearTemplates(); }
    void form();
    void comparison_data();
    void comparison();
    void sameElementRule_data();
    void sameElementRule();
    void headerTicksAndClears();
    void prefixHeader();
    void cellClicks();
    void validation_data();
    void validation();
    void prefixRewrites();
    void repeatedPassesDoNotStack();
    void collidingPrefixRefused_data();
    void collidingPrefixRefused();
    void rowsTiedToTheirRecords();
};

void tst_XmlWizardDataTypeTemplates::form()
{
    Page page(nullptr);
    QTableWidget *table = page.table();
    QCOMPARE(table->columnCount(), 6);
    QStringList headers;
    for (int c = 0; c < 6; ++c)
        headers << table->horizontalHeaderItem(c)->text();
    // These texts fix the column numbers the other tests use: 2 ignore, 3 replace, 4 prefix, 5
    // prefix name.
    QCOMPARE(headers, (QStringList{"type", "id name", "ignore icd", "replace scd", "prefix", "prefix name"}));
    QCOMPARE(page.findChild<QLabel *>("noteLabel")->text(), QStringLiteral("Note"));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
}

void tst_XmlWizardDataTypeTemplates::comparison_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("ops");

    // Types found alike in the document make no row and get op 2.
    QTest::newRow("identical") << QString(scdTypes) << QStringList()
                               << "E1=2 DA1=2 DO1=2 LN1/GGIO=2";
    // The ICD's DA lacks the document's fc, and that still counts as the same element.
    QTest::newRow("superset in the document")
        << "<DOType id=\"DO1\" cdc=\"SPS\"><DA name=\"stVal\" bType=\"BOOLEAN\"/></DOType>"
        << QStringList() << "DO1=2";
    QTest::newRow("absent from the document: insert, no row")
        << "<DOType id=\"DO9\"><DA name=\"x\"/></DOType><EnumType id=\"E9\"/>" << QStringList()
        << "E9=1 DO9=1";
    // EnumVal elements are compared on both ord and text, with text case counting.
    QTest::newRow("EnumVal same ord other text")
        << "<EnumType id=\"E1\"><EnumVal ord=\"1\">ON</EnumVal></EnumType>"
        << QStringList{"EnumType:E1"} << "E1=2";
    QTest::newRow("EnumVal same text other ord")
        << "<EnumType id=\"E1\"><EnumVal ord=\"3\">on</EnumVal></EnumType>"
        << QStringList{"EnumType:E1"} << "E1=2";
    // A leading blank in EnumVal text makes a difference, unlike the DA text case below.
    QTest::newRow("EnumVal text differing in blanks")
        << "<EnumType id=\"E1\"><EnumVal ord=\"1\"> on</EnumVal></EnumType>"
        << QStringList{"EnumType:E1"} << "E1=2";
    // The document's q DA carries text " v " (set in comparison()), and the ICD's carries "v"; no
    // row results.
    QTest::newRow("DA text differing in blanks matches")
        << "<DAType id=\"DA1\"><BDA name=\"x\" bType=\"Enum\" type=\"E1\"/></DAType>"
           "<DOType id=\"DO1\"><DA name=\"q\" bType=\"Quality\" fc=\"ST\">v</DA></DOType>"
        << QStringList() << "DA1=2 DO1=2";
    // Only the children are compared, so cdc and desc on the DOType itself do not matter.
    QTest::newRow("DOType differing only in its own attributes")
        << "<DOType id=\"DO1\" cdc=\"DPC\" desc=\"other\"><DA name=\"q\" bType=\"Quality\"/></DOType>"
        << QStringList() << "DO1=2";
    QTest::newRow("DA with another attribute value")
        << "<DOType id=\"DO1\"><DA name=\"q\" bType=\"Quality\" fc=\"MX\"/></DOType>"
        << QStringList{"DOType:DO1"} << "DO1=2";
    // LNodeTypes are matched by id and lnClass together, so LN1 of MMXU is absent from the
    // document and is inserted.
    QTest::newRow("LNodeType of another lnClass: insert, no row")
        << "<LNodeType id=\"LN1\" lnClass=\"MMXU\"><DO name=\"X\" type=\"DO1\"/></LNodeType>"
        << QStringList() << "LN1/MMXU=1";
    // Rows follow kind order whatever order the ICD lists its types in.
    QTest::newRow("rows by kind: enums, DATypes, DOTypes, LNodeTypes")
        << "<LNodeType id=\"LN1\" lnClass=\"GGIO\"><DO name=\"Ind2\" type=\"DO1\"/></LNodeType>"
           "<DOType id=\"DO1\"><DA name=\"mag\"/></DOType>"
           "<EnumType id=\"E1\"><EnumVal ord=\"9\">x</EnumVal></EnumType>"
           "<DAType id=\"DA1\"><BDA name=\"y\"/></DAType>"
        << QStringList{"EnumType:E1", "DAType:DA1", "DOType:DO1", "LNodeType:LN1"}
        << "E1=2 DA1=2 DO1=2 LN1/GGIO=2";
    // A Private child of DataTypeTemplates yields neither a record nor a row.
    QTest::newRow("other children make no record")
        << "<Private type=\"x\"/><EnumType id=\"E1\"><EnumVal ord=\"1\">on</EnumVal></EnumType>"
        << QStringList() << "E1=2";
    // A null string makes loadTemplates write no DataTypeTemplates, so there are no records and
    // ops is empty.
    QTest::newRow("no templates in the ICD") << QString() << QStringList() << "";
}

void tst_XmlWizardDataTypeTemplates::comparison()
{
    QFETCH(QString, icd);
    QFETCH(QStringList, rows);
    QFETCH(QString, ops);

    Document scd;
    // Gives the document's q DA the padded text that the blank-related rows compare against.
    loadTemplates(scd, QString(scdTypes).replace("<DA name=\"q\" bType=\"Quality\" fc=\"ST\"/>",
                                                 "<DA name=\"q\" bType=\"Quality\" fc=\"ST\"> v </DA>"));
    indexDocument(scd);
    Document icdDoc;
    loadTemplates(icdDoc, icd);

    Page page(nullptr);
    page.compareTypes(icdDoc.roots);
    QCOMPARE(rowTexts(page.table()), rows);
    QCOMPARE(::ops(page), ops);
    // The note is shown only when there is nothing to choose.
    QCOMPARE(page.findChild<QLabel *>("noteLabel")->text(),
             rows.isEmpty() ? QStringLiteral("Not found different type.") : QString());
    for (int row = 0; row < rows.size(); ++row) {
        // A differing row's id cell is yellow and read-only, its prefix name is editable, and it
        // starts with no tick.
        QCOMPARE(page.table()->item(row, 1)->background().color(), QColor(255, 255, 0));
        QVERIFY(!(page.table()->item(row, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(page.table()->item(row, 5)->flags() & Qt::ItemIsEditable);
        QCOMPARE(ticks(page.table()).split(' ').at(row), QStringLiteral("..."));
    }
    // The ICD elements are never changed.
    if (XmlObject *t = icdDoc.root()->findChild("DataTypeTemplates")) {
        for (const XmlObject *type : t->children)
            QVERIFY(!type->attributes.contains("prefix"));
    }
}

void tst_XmlWizardDataTypeTemplates::sameElementRule_data()
{
    QTest::addColumn<TestSupport::Attrs>("icd");
    QTest::addColumn<TestSupport::Attrs>("scd");
    QTest::addColumn<bool>("same");
    // Every ICD attribute must appear in the document element with the same value; extra document
    // attributes are allowed.
    QTest::newRow("subset") << TestSupport::Attrs{{"name", "a"}}
                            << TestSupport::Attrs{{"name", "a"}, {"fc", "ST"}} << true;
    // An empty ICD attribute is treated as if it were not there.
    QTest::newRow("empty counts as absent") << TestSupport::Attrs{{"name", "a"}, {"desc", ""}}
                                            << TestSupport::Attrs{{"name", "a"}} << true;
    // An ICD attribute the document element lacks makes the elements differ.
    QTest::newRow("missing on the document side")
        << TestSupport::Attrs{{"name", "a"}, {"fc", "ST"}} << TestSupport::Attrs{{"name", "a"}} << false;
}

void tst_XmlWizardDataTypeTemplates::sameElementRule()
{
    QFETCH(TestSupport::Attrs, icd);
    QFETCH(TestSupport::Attrs, scd);
    QFETCH(bool, same);
    std::unique_ptr<XmlObject> a(TestSupport::node("DA", icd));
    std::unique_ptr<XmlObject> b(TestSupport::node("DA", scd));
    QCOMPARE(Page::sameElement(a.get(), b.get()), same);
    // Looking up desc in b must not create it.
    QVERIFY(!b->attributes.contains("desc")); // reading adds nothing
    std::unique_ptr<XmlObject> c(TestSupport::node("BDA", scd));
    // Elements with different tag names never match, even with equal attributes.
    QVERIFY(!Page::sameElement(a.get(), c.get()));
}

namespace {

// Three differing rows: E1, DA1, DO1.
struct ThreeRows
{
    Document scd;
    Document icd;
    std::unique_ptr<Page> page;
    // All three ICD types differ from scdTypes, so rows come out as E1, DA1, DO1 in kind order.
    ThreeRows()
    {
        loadTemplates(scd, scdTypes);
        indexDocument(scd);
        loadTemplates(icd, "<DOType id=\"DO1\"><DA name=\"other\"/></DOType>"
                           "<DAType id=\"DA1\"><BDA name=\"y\"/></DAType>"
                           "<EnumType id=\"E1\"><EnumVal ord=\"7\">x</EnumVal></EnumType>");
        page = std::make_unique<Page>(nullptr);
        page->compareTypes(icd.roots);
    }
};

// Answers the next prefix dialog with text, or cancels it when text is null.
void answerPrefixDialog(const QString &text, bool *seen)
{
    // The header click blocks in the dialog's own event loop, so the answer must come from a timer
    // queued before it. seen tells the test whether a DlgPrefixName was actually the active modal
    // widget.
    QTimer::singleShot(50, qApp, [=] {
        auto *dialog = qobject_cast<DlgPrefixName *>(QApplication::activeModalWidget());
        *seen = dialog != nullptr;
        if (!dialog)
            return;
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>("lineEdit")->setText(text);
        dialog->findChild<QPushButton *>("okBtn")->click();
    });
}

} // namespace

void tst_XmlWizardDataTypeTemplates::headerTicksAndClears()
{
    ThreeRows f;
    QTableWidget *table = f.page->table();
    QCOMPARE(table->rowCount(), 3);
    QHeaderView *header = table->horizontalHeader();
    // Row 0 has replace ticked before the header click; the click must also clear that, giving
    // "x.." in every row.
    clickCheck(table, 0, 3);
    emit header->sectionClicked(2);
    QCOMPARE(ticks(table), QStringLiteral("x.. x.. x.."));
    // A second click on the same header clears the whole column.
    emit header->sectionClicked(2);
    QCOMPARE(ticks(table), QStringLiteral("... ... ..."));
    clickCheck(table, 1, 3);
    emit header->sectionClicked(3);
    QCOMPARE(ticks(table), QStringLiteral(".x. .x. .x."));
    // The type and id headers change no ticks.
    emit header->sectionClicked(0);
    emit header->sectionClicked(1);
    QCOMPARE(ticks(table), QStringLiteral(".x. .x. .x."));
}

void tst_XmlWizardDataTypeTemplates::prefixHeader()
{
    ThreeRows f;
    QTableWidget *table = f.page->table();
    QHeaderView *header = table->horizontalHeader();

    // With no prefix ticked anywhere, the prefix-name header only shows a message.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    emit header->sectionClicked(5);
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("Not found the selected prefix."));

    clickCheck(table, 0, 4);
    clickCheck(table, 2, 4);
    // Row 1 has no prefix tick, so the dialog's text must not reach it.
    table->item(1, 5)->setText("kept");
    bool seen = false;
    // The answer is padded with blanks; the rows expect it trimmed to "PF_".
    answerPrefixDialog("  PF_ ", &seen);
    emit header->sectionClicked(5);
    QVERIFY(seen);
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("PF_"));
    QCOMPARE(table->item(0, 5)->toolTip(), QStringLiteral("PF_"));
    QCOMPARE(table->item(1, 5)->text(), QStringLiteral("kept"));
    QCOMPARE(table->item(2, 5)->text(), QStringLiteral("PF_"));

    // A cancelled dialog leaves the names set before.
    answerPrefixDialog(QString(), &seen);
    emit header->sectionClicked(5);
    QVERIFY(seen);
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("PF_"));
}

void tst_XmlWizardDataTypeTemplates::cellClicks()
{
    ThreeRows f;
    QTableWidget *table = f.page->table();
    // Ticking one operation clears the other two in its row: ignore and then prefix on row 1 give
    // "..x".
    clickCheck(table, 1, 2);
    clickCheck(table, 1, 4);
    QCOMPARE(ticks(table), QStringLiteral("... ..x ..."));
    clickCheck(table, 1, 4); // unticking leaves the others as they are
    QCOMPARE(ticks(table), QStringLiteral("... ... ..."));
    // Clicks on the type and prefix-name cells change no ticks.
    emit table->cellClicked(0, 0);
    emit table->cellClicked(0, 5);
    QCOMPARE(ticks(table), QStringLiteral("... ... ..."));

    // The id cell opens the comparison of the row's type with the document's.
    QString left, right;
    // The comparison dialog is modal, so the timer reads both panes and rejects it. The left pane
    // is the ICD's E1 (ord 7) and the right pane is the document's E1.
    QTimer::singleShot(50, qApp, [&] {
        if (auto *dialog = qobject_cast<DlgCompareXml *>(QApplication::activeModalWidget())) {
            left = dialog->icdTextEdit()->toPlainText();
            right = dialog->scdTextEdit()->toPlainText();
            dialog->reject();
        }
    });
    emit table->cellClicked(0, 1);
    QVERIFY(left.contains("ord=\"7\""));
    QVERIFY(right.contains("ord=\"2\">off"));
}

void tst_XmlWizardDataTypeTemplates::validation_data()
{
    // For example, "p:  ,i,i" ticks prefix on E1 with a two-blank name, then ignore on DA1 and
    // DO1.
    QTest::addColumn<QString>("setup"); // per row: i, r, p or -, then the prefix name
    QTest::addColumn<QString>("message");
    QTest::newRow("a row without operation")
        << "i,r,-" << "Please select operation of the DO1.";
    QTest::newRow("prefix without name") << "i,p,i" << "Please enter prefix name of the DA1.";
    // Rows are checked from the top and the first failure is reported, so E1's missing name wins
    // over DA1's missing operation.
    QTest::newRow("first failing row wins") << "p,-,i" << "Please enter prefix name of the E1.";
    // A name of blanks passes and is used untrimmed, giving the id "  E1".
    QTest::newRow("blank prefix name passes") << "p:  ,i,i" << "";
}

void tst_XmlWizardDataTypeTemplates::validation()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    ThreeRows f;
    QTableWidget *table = f.page->table();
    const QStringList cells = setup.split(',');
    // Rows are E1, DA1, DO1; setup's last cell is DO1's.
    for (int row = 0; row < 3; ++row) {
        const QString cell = cells.at(row);
        // A "-" cell yields -1, so no operation is ticked on that row.
        const int column = cell.startsWith('i') ? 2 : cell.startsWith('r') ? 3 : cell.startsWith('p') ? 4 : -1;
        if (column > 0)
            clickCheck(table, row, column);
        if (cell.contains(':'))
            table->item(row, 5)->setText(cell.section(':', 1));
    }
    // A refused validatePage must leave every op and every copy's id as they were.
    const QString before = ops(*f.page);
    QCOMPARE(f.page->checkChoices(), message);
    if (!message.isEmpty()) {
        auto answer = answerNextMessageBox(QMessageBox::Ok);
        QVERIFY(!f.page->validatePage());
        QVERIFY(answer->seen);
        QCOMPARE(answer->text, message);
        QCOMPARE(ops(*f.page), before);
        for (const TypeChoice *r : f.page->getEnumTypes() + f.page->getDaTypes() + f.page->getDoTypes())
            QCOMPARE(r->copy->attribute("id"), r->id);
    } else {
        QVERIFY(f.page->validatePage());
        QCOMPARE(f.page->getEnumTypes().first()->copy->attribute("id"), QStringLiteral("  E1"));
        QCOMPARE(ops(*f.page), QStringLiteral("E1=4 DA1=2 DO1=2"));
    }
}

void tst_XmlWizardDataTypeTemplates::prefixRewrites()
{
    Document scd;
    // A DAType and an EnumType share the id S, so references must be told apart by bType rather
    // than by id.
    loadTemplates(scd, "<LNodeType id=\"L\" lnClass=\"GGIO\"><DO name=\"a\" type=\"D\"/></LNodeType>"
                       "<DOType id=\"D\"><DA name=\"a\"/></DOType>"
                       "<DAType id=\"S\"><BDA name=\"a\"/></DAType>"
                       "<EnumType id=\"S\"><EnumVal ord=\"0\">a</EnumVal></EnumType>");
    indexDocument(scd);
    Document icd;
    // D, S (DAType) and S (EnumType) differ; SD and L2 are new (op 1) and refer to them.
    loadTemplates(icd,
                  "<LNodeType id=\"L2\" lnClass=\"GGIO\"><DO name=\"x\" type=\"D\"/>"
                  "<DO name=\"y\" type=\"SD\"/></LNodeType>"
                  "<DOType id=\"D\"><DA name=\"b\" bType=\"Struct\" type=\"S\"/>"
                  "<DA name=\"c\" bType=\"Enum\" type=\"S\"/><SDO name=\"d\" type=\"D\"/></DOType>"
                  "<DOType id=\"SD\"><SDO name=\"e\" type=\"D\"/><DA name=\"f\" type=\"D\"/></DOType>"
                  "<DAType id=\"S\"><BDA name=\"g\" bType=\"Struct\" type=\"S\"/>"
                  "<BDA name=\"h\" bType=\"Enum\" type=\"S\"/></DAType>"
                  "<EnumType id=\"S\"><EnumVal ord=\"1\">b</EnumVal></EnumType>");
    Page page(nullptr);
    page.compareTypes(icd.roots);
    // SD and L2 exist only in the ICD, so they are inserted without a row.
    QCOMPARE(rowTexts(page.table()), (QStringList{"EnumType:S", "DAType:S", "DOType:D"}));

    auto typesOf = [](const TypeChoice *r) {
        QStringList out;
        for (const XmlObject *c : r->copy->children)
            out << c->attribute("name") + "=" + c->attribute("type");
        return r->copy->attribute("id") + "[" + out.join(',') + "]";
    };
    auto state = [&] {
        QStringList out;
        for (const TypeChoice *r : page.getDaTypes() + page.getDoTypes() + page.getNodeTypes())
            out << typesOf(r);
        return out.join(' ');
    };

    // Enum only: Enum-typed references follow, Struct ones keep the DAType's id.
    QTableWidget *table = page.table();
    // Only the EnumType is prefixed. Enum-typed BDAs and DAs become E_S, while Struct ones still
    // name the DAType S.
    clickCheck(table, 0, 4);
    table->item(0, 5)->setText("E_");
    clickCheck(table, 1, 2);
    clickCheck(table, 2, 2);
    QCOMPARE(page.checkChoices(), QString());
    QVERIFY(page.validatePage());
    QCOMPARE(state(), QStringLiteral("S[g=S,h=E_S] D[b=S,c=E_S,d=D] SD[e=D,f=D] L2[x=D,y=SD]"));
    QCOMPARE(page.getEnumTypes().first()->copy->attribute("id"), QStringLiteral("E_S"));

    // All three prefixed: Struct -> DAType, SDO -> DOType, LNodeType DOs -> DOType.
    for (int row = 0; row < 3; ++row) {
        // choose skips row 0, which is already ticked from above; clickCheck would untick it.
        choose(table, row, 4);
        table->item(row, 5)->setText("P_");
    }
    QCOMPARE(page.checkChoices(), QString());
    QVERIFY(page.validatePage());
    // SD's DA f keeps D because a DA with neither Struct nor Enum bType is not renamed. L2's y
    // keeps SD because SD is not prefixed.
    QCOMPARE(state(), QStringLiteral("P_S[g=P_S,h=P_S] P_D[b=P_S,c=P_S,d=P_D] SD[e=P_D,f=D] "
                                     "L2[x=P_D,y=SD]"));
    QCOMPARE(ops(page), QStringLiteral("S=4 S=4 D=4 SD=1 L2/GGIO=1"));

    // Back to ignore everywhere: every reference and id as collected.
    for (int row = 0; row < 3; ++row)
        clickCheck(table, row, 2);
    QCOMPARE(page.checkChoices(), QString());
    QVERIFY(page.validatePage());
    QCOMPARE(state(), QStringLiteral("S[g=S,h=S] D[b=S,c=S,d=D] SD[e=D,f=D] L2[x=D,y=SD]"));
    QCOMPARE(ops(page), QStringLiteral("S=2 S=2 D=2 SD=1 L2/GGIO=1"));
}

void tst_XmlWizardDataTypeTemplates::repeatedPassesDoNotStack()
{
    ThreeRows f;
    QTableWidget *table = f.page->table();
    for (int row = 0; row < 3; ++row) {
        clickCheck(table, row, 4);
        table->item(row, 5)->setText("A_");
    }
    // The second pass must not apply A_ again; the id stays A_DO1, not A_A_DO1.
    QVERIFY(f.page->validatePage());
    QVERIFY(f.page->validatePage());
    QCOMPARE(f.page->getDoTypes().first()->copy->attribute("id"), QStringLiteral("A_DO1"));
    table->item(2, 5)->setText("B_");
    QVERIFY(f.page->validatePage());
    QCOMPARE(f.page->getDoTypes().first()->copy->attribute("id"), QStringLiteral("B_DO1"));
    // The record keeps the collected id; only its copy is renamed.
    QCOMPARE(f.page->getDoTypes().first()->id, QStringLiteral("DO1"));
}

void tst_XmlWizardDataTypeTemplates::collidingPrefixRefused_data()
{
    QTest::addColumn<QString>("icd");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("message");
    const QString refused = QStringLiteral("The id %1 already exists, Please enter another prefix.");
    // The ICD's DOType "1" differs from the document's empty one; prefix "DO" makes "DO1", which
    // the document already has.
    QTest::newRow("a document type") << "<DOType id=\"1\"><DA name=\"x\"/></DOType>" << "DO"
                                     << refused.arg("DO1");
    // X_DO1 is absent from the document and will be inserted, so it also blocks X_ + DO1.
    QTest::newRow("an inserted record") << "<DOType id=\"DO1\"><DA name=\"x\"/></DOType>"
                                           "<DOType id=\"X_DO1\"/>"
                                        << "X_" << refused.arg("X_DO1");
    // Ids are checked per kind, so an EnumType X_DO1 does not block a DOType X_DO1.
    QTest::newRow("another kind's id is free")
        << "<DOType id=\"DO1\"><DA name=\"x\"/></DOType><EnumType id=\"X_DO1\"/>" << "X_" << "";
    // LNodeTypes collide only with the same lnClass.
    QTest::newRow("an LNodeType of another lnClass is free")
        << "<LNodeType id=\"LN1\" lnClass=\"GGIO\"><DO name=\"z\"/></LNodeType>"
           "<LNodeType id=\"X_LN1\" lnClass=\"MMXU\"/>"
        << "X_" << "";
    QTest::newRow("an LNodeType of the same lnClass")
        << "<LNodeType id=\"LN1\" lnClass=\"GGIO\"><DO name=\"z\"/></LNodeType>"
           "<LNodeType id=\"X_LN1\" lnClass=\"GGIO\"/>"
        << "X_" << refused.arg("X_LN1");
}

void tst_XmlWizardDataTypeTemplates::collidingPrefixRefused()
{
    QFETCH(QString, icd);
    QFETCH(QString, prefix);
    QFETCH(QString, message);
    Document scd;
    // Adds the empty DOType "1" that the first data row differs from.
    loadTemplates(scd, QString(scdTypes) + "<DOType id=\"1\"/>");
    indexDocument(scd);
    Document icdDoc;
    loadTemplates(icdDoc, icd);
    Page page(nullptr);
    page.compareTypes(icdDoc.roots);
    // Every data row is built to give exactly one differing row.
    QCOMPARE(page.table()->rowCount(), 1);
    clickCheck(page.table(), 0, 4);
    page.table()->item(0, 5)->setText(prefix);
    QCOMPARE(page.checkChoices(), message);
}

void tst_XmlWizardDataTypeTemplates::rowsTiedToTheirRecords()
{
    // Two LNodeTypes of one id: each row reaches its own record only.
    Document scd;
    // The document holds L twice, for GGIO and MMXU. The ICD's CSWI variant is absent and is
    // inserted without a row.
    loadTemplates(scd, "<LNodeType id=\"L\" lnClass=\"GGIO\"><DO name=\"a\"/></LNodeType>"
                       "<LNodeType id=\"L\" lnClass=\"MMXU\"><DO name=\"b\"/></LNodeType>");
    indexDocument(scd);
    Document icd;
    loadTemplates(icd, "<LNodeType id=\"L\" lnClass=\"GGIO\"><DO name=\"c\"/></LNodeType>"
                       "<LNodeType id=\"L\" lnClass=\"MMXU\"><DO name=\"d\"/></LNodeType>"
                       "<LNodeType id=\"L\" lnClass=\"CSWI\"><DO name=\"e\"/></LNodeType>");
    Page page(nullptr);
    page.compareTypes(icd.roots);
    QTableWidget *table = page.table();
    QCOMPARE(rowTexts(table), (QStringList{"LNodeType:L", "LNodeType:L"}));
    // Row 1 maps to the MMXU record, not to whichever L an id lookup would find.
    QCOMPARE(page.rowRecord(1)->lnClass, QStringLiteral("MMXU"));

    QString right;
    QTimer::singleShot(50, qApp, [&] {
        if (auto *dialog = qobject_cast<DlgCompareXml *>(QApplication::activeModalWidget())) {
            right = dialog->scdTextEdit()->toPlainText();
            dialog->reject();
        }
    });
    // The comparison for row 1 must show the document's MMXU type.
    emit table->cellClicked(1, 1);
    QVERIFY2(right.contains("lnClass=\"MMXU\""), qPrintable(right));

    clickCheck(table, 0, 3);
    clickCheck(table, 1, 4);
    table->item(1, 5)->setText("P_");
    QCOMPARE(page.checkChoices(), QString());
    QVERIFY(page.validatePage());
    // Replace, prefix and insert apply to the right lnClass each; only the MMXU copy gets P_.
    QCOMPARE(ops(page), QStringLiteral("L/GGIO=3 L/MMXU=4 L/CSWI=1"));
    QCOMPARE(page.getNodeTypes().at(0)->copy->attribute("id"), QStringLiteral("L"));
    QCOMPARE(page.getNodeTypes().at(1)->copy->attribute("id"), QStringLiteral("P_L"));
}

QTEST_MAIN(tst_XmlWizardDataTypeTemplates)
#include "tst_xmlwizarddatatypetemplates.moc"
