/*
 * Qt Test suite for TableSupport's table-cell builders and schema queries, run against XML nodes
 * made by the test-support helpers. initTestCase loads the schema set first, because most cases
 * depend on what the schema declares. Each `_data` slot feeds rows that its matching test reads
 * with QFETCH. The choice-cell cases check that building a combo writes and logs nothing and that
 * a user pick writes the attribute and logs it. The remaining cases cover required-attribute
 * rules, filling declared attributes and how a value cell looks.
 */
#include <editors/objectcombobox.h>
#include <editors/objecttablewidgetitem.h>
#include <editors/tablesupport.h>
#include <model/xmlobject.h>
#include <model/xmlschema.h>

#include "../support/testsupport.h"
#include "../support/xmlfixtures.h"

#include <QTableWidget>
#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::MessageCapture;
using TestSupport::node;

class tst_TableCells : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void comboCurrentByTrimmedExactMatch_data();
    void comboCurrentByTrimmedExactMatch();
    void comboPickWritesAndLogs();
    void schemaRules_data();
    void schemaRules();
    void fillKeepsValuesAndAddsDeclared();
    void valueCell();
};

void tst_TableCells::initTestCase()
{
    XmlSchema::instance()->loadSchemas();
    // QSKIP inside initTestCase skips every test in the class, not just this function.
    if (!XmlSchema::instance()->elementType(QStringLiteral("GSEControl")))
        QSKIP("the compiled-in schema set did not load");
}

void tst_TableCells::comboCurrentByTrimmedExactMatch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("exact") << "GSSE" << "GSSE";
    QTest::newRow("trailing blank") << "GOOSE " << "GOOSE";
    // Matching is case-sensitive: "gsse" does not select "GSSE", so the combo stays at index -1
    // with empty text.
    QTest::newRow("other case") << "gsse" << "";
    QTest::newRow("absent") << QString() << "";
}

void tst_TableCells::comboCurrentByTrimmedExactMatch()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    std::unique_ptr<XmlObject> gse(node("GSEControl", value.isNull() ? Attrs{} : Attrs{{"type", value}}));
    const Attrs before = gse->attributes;
    QTableWidget table(1, 1);
    MessageCapture capture;
    TableSupport::setChoiceCell(&table, 0, 0, gse.get(), QStringLiteral("type"), {"GOOSE", "GSSE"});
    auto *combo = dynamic_cast<objectComboBox *>(table.cellWidget(0, 0));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), shown);
    QCOMPARE(combo->currentIndex() == -1, shown.isEmpty());
    QCOMPARE(gse->attributes, before); // building writes nothing
    QVERIFY(capture.messages().empty()); // and logs nothing
}

void tst_TableCells::comboPickWritesAndLogs()
{
    // "gsse" matches no option, so the combo starts at index -1 and setCurrentIndex(1) is a real
    // change that emits.
    std::unique_ptr<XmlObject> gse(node("GSEControl", {{"type", "gsse"}, {"name", "gc"}}));
    QTableWidget table(1, 1);
    TableSupport::setChoiceCell(&table, 0, 0, gse.get(), QStringLiteral("type"), {"GOOSE", "GSSE"});
    auto *combo = static_cast<objectComboBox *>(table.cellWidget(0, 0));
    // The capture starts only after the cell is built, so just the messages caused by the pick are
    // seen.
    MessageCapture capture;
    combo->setCurrentIndex(1);
    QCOMPARE(gse->attribute("type"), QStringLiteral("GSSE"));
    QCOMPARE(capture.texts(QtDebugMsg),
             QStringList{"Modify record: name = GSEControl->type, Val change to [GSSE]."});
    // The logged message must come from the combo's own source file, not from the table-support
    // code.
    QVERIFY(capture.messages().front().file.contains(QLatin1String("objectcombobox")));
}

void tst_TableCells::schemaRules_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("addressRequired");
    QTest::newRow("required attribute") << "GSEControl" << "name" << true << true;
    QTest::newRow("optional attribute") << "GSEControl" << "desc" << false << false;
    // iedName counts only where the tag declares it, as on ConnectedAP in the last row.
    QTest::newRow("required but not declared here") << "GSEControl" << "iedName" << false << false;
    QTest::newRow("value of an element") << "SubNetwork" << "value" << false << false;
    QTest::newRow("unknown tag") << "NoSuchTag" << "name" << false << false;
    QTest::newRow("P type") << "P" << "type" << true << true;
    // In these rows the address rule says yes while the plain required rule says no, so the two
    // checks differ for P and Val.
    QTest::newRow("P value") << "P" << "value" << false << true;
    QTest::newRow("Val value") << "Val" << "value" << false << true;
    QTest::newRow("Val sGroup") << "Val" << "sGroup" << false << true;
    QTest::newRow("ConnectedAP iedName") << "ConnectedAP" << "iedName" << true << true;
}

void tst_TableCells::schemaRules()
{
    QFETCH(QString, tag);
    QFETCH(QString, key);
    QFETCH(bool, required);
    QFETCH(bool, addressRequired);
    std::unique_ptr<XmlObject> element(node(tag));
    QCOMPARE(TableSupport::isRequiredAttribute(element.get(), key), required);
    QCOMPARE(TableSupport::isRequiredAddressAttribute(element.get(), key), addressRequired);
}

void tst_TableCells::fillKeepsValuesAndAddsDeclared()
{
    std::unique_ptr<XmlObject> unknown(node("NoSuchTag", {{"a", "1"}}));
    // For an unknown tag the fill reports failure and leaves the existing attributes as they were.
    QVERIFY(!TableSupport::fillSchemaAttributes(unknown.get()));
    QCOMPARE(unknown->attributes, (Attrs{{"a", "1"}}));

    std::unique_ptr<XmlObject> subNetwork(node("SubNetwork", {{"name", "S1"}, {"extra", "x"}}));
    QVERIFY(TableSupport::fillSchemaAttributes(subNetwork.get()));
    // The value already set and the undeclared "extra" are kept, and the declared "desc" and
    // "type" are added with empty values.
    QCOMPARE(subNetwork->attributes,
             (Attrs{{"desc", ""}, {"extra", "x"}, {"name", "S1"}, {"type", ""}}));
}

void tst_TableCells::valueCell()
{
    std::unique_ptr<XmlObject> gse(node("GSEControl", {{"appID", ""}}));
    QTableWidget table(1, 1);
    // With an empty value and the last flag set, the expected cell is empty, has no tooltip and a
    // pale yellow background, and is editable and centred.
    TableSupport::setValueCell(&table, 0, 0, QString(), gse.get(), true);
    auto *cell = dynamic_cast<objectTableWidgetItem *>(table.item(0, 0));
    QVERIFY(cell);
    QCOMPARE(cell->element, gse.get());
    QCOMPARE(cell->text(), QString());
    QCOMPARE(cell->toolTip(), QString());
    QCOMPARE(cell->background().color(), QColor(255, 253, 176));
    QVERIFY(cell->flags() & Qt::ItemIsEditable);
    QCOMPARE(cell->textAlignment(), int(Qt::AlignCenter));
}

QTEST_MAIN(tst_TableCells)
#include "tst_tablecells.moc"
