/*
 * Tests the attribute editor dialog against the schemas loaded by XmlSchema and a sample SCL
 * document, whose DataTypeTemplates feed the reference combos. A dialog is built from a parent
 * node, the PropertyRecords the menu loader offers for a tag, and the tag itself. The tests then
 * work on its table directly, by cell text, or through editors made by the column-1 delegate.
 * slotOk is called directly to check the order of validation: required values first, then the
 * schema's unique constraints. Message boxes are answered by a helper, and values() and text() are
 * read back afterwards.
 */
#include <mainwindow/dlgproperty.h>
#include <mainwindow/menuloader.h>
#include <mainwindow/propertydelegate.h>
#include <model/xmlobject.h>
#include <model/xmlreader.h>
#include <model/xmlschema.h>

#include "../support/testsupport.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QValidator>
#include <QtTest>

#include <memory>

using TestSupport::answerNextMessageBox;
using Values = QMap<QString, QString>;

namespace {

// The rows the context menu offers for a new element of this tag.
PropertyRecords recordsFor(const QString &tag)
{
    return MenuLoader::schemaProperties(tag);
}

// The one row of the attribute name among them.
PropertyRecords recordFor(const QString &tag, const QString &name)
{
    // Keeps only the records of one attribute name. The editor tests expect exactly one match.
    PropertyRecords records;
    for (const PropertyRecord &record : recordsFor(tag)) {
        if (record.name == name)
            records.append(record);
    }
    return records;
}

QTableWidget *tableOf(DlgProperty &dialog)
{
    return dialog.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

// Searches column 0 row by row for the attribute name and returns -1 when it is absent. Every row
// must have a column-0 item.
int rowOf(DlgProperty &dialog, const QString &name)
{
    QTableWidget *table = tableOf(dialog);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == name)
            return row;
    }
    return -1;
}

void setValue(DlgProperty &dialog, const QString &name, const QString &value)
{
    const int row = rowOf(dialog, name);
    // QVERIFY2 in a void helper returns only from this helper, not from the calling test. The test
    // carries on after a failure here.
    QVERIFY2(row >= 0, qPrintable(name));
    tableOf(dialog)->item(row, 1)->setText(value);
}

// The editor the delegate opens on the value cell of row.
std::unique_ptr<QWidget> editorAt(DlgProperty &dialog, int row)
{
    // Asks the column-1 delegate for an editor directly, with a default style option, so it can be
    // inspected without opening it in the view. The unique_ptr deletes it when the test ends.
    QTableWidget *table = tableOf(dialog);
    QAbstractItemDelegate *delegate = table->itemDelegateForColumn(1);
    const QModelIndex index = table->model()->index(row, 1);
    return std::unique_ptr<QWidget>(
        delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// validate may change its text and position arguments, so it is given a copy and a zero cursor
// position.
QValidator::State validate(const QLineEdit *edit, QString text)
{
    int pos = 0;
    return edit->validator()->validate(text, pos);
}

} // namespace

class tst_DlgProperty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rowsAndRequiredMark();
    void okChecksRequiredThenUnique();
    void uniqueness_data();
    void uniqueness();
    void editors_data();
    void editors();
    void referenceEditorFallsBackWithoutTemplates();
    void editorRoundTrip_data();
    void editorRoundTrip();
    void addedRows();
    void valueRowIsTheText();
    void enterCancels();

private:
    XmlObject *node(const QString &path) const;
    // Loaded document. The schema's data templates point into it, and it is deleted in
    // cleanupTestCase.
    QList<XmlObject *> roots;
};

void tst_DlgProperty::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    XmlSchema::instance()->loadSchemas();
    // Every record comes from the schema, so the whole class is skipped when the SCL element type
    // is missing.
    if (!XmlSchema::instance()->elementType(QStringLiteral("SCL")))
        QSKIP("the compiled-in schema set did not load");
    roots = XmlReader::load(QStringLiteral(TESTDATA "/menu/menu.scd"), nullptr);
    QCOMPARE(roots.size(), 1);
    // Templates are cleared first, so only this document's DataTypeTemplates supply the lnType and
    // DO type combos.
    XmlSchema::instance()->clearTemplates();
    XmlSchema::instance()->setDataTemplates(roots.first()->findChild(QStringLiteral("DataTypeTemplates")));
}

void tst_DlgProperty::cleanupTestCase()
{
    // Templates are cleared before the document they were taken from is freed.
    XmlSchema::instance()->clearTemplates();
    qDeleteAll(roots);
}

XmlObject *tst_DlgProperty::node(const QString &path) const
{
    // Walks slash-separated child names down from the root, taking findChild's match at each step.
    // An empty path gives the root, and any missing step gives nullptr.
    XmlObject *current = roots.first();
    const QStringList steps = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        current = current->findChild(step);
        if (!current)
            return nullptr;
    }
    return current;
}

void tst_DlgProperty::rowsAndRequiredMark()
{
    DlgProperty dialog(node("Communication"), recordsFor("SubNetwork"), "SubNetwork");
    QTableWidget *table = tableOf(dialog);
    QCOMPARE(table->rowCount(), recordsFor("SubNetwork").size());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Property Editor"));

    const int nameRow = rowOf(dialog, "name");
    const int typeRow = rowOf(dialog, "type");
    QVERIFY(nameRow >= 0 && typeRow >= 0);
    const QTableWidgetItem *name = table->item(nameRow, 1);
    // Required rows carry RequiredMark in UserRole and a pale yellow background on both cells.
    // Optional rows have no UserRole value at all.
    QCOMPARE(name->data(Qt::UserRole).toInt(), DlgProperty::RequiredMark);
    QCOMPARE(name->background().color(), QColor(255, 253, 176));
    QCOMPARE(table->item(nameRow, 0)->background().color(), QColor(255, 253, 176));
    // The names of schema rows cannot be edited.
    QVERIFY(!(table->item(nameRow, 0)->flags() & Qt::ItemIsEditable));
    // The value cell records its attribute name and the element tag, for the delegate to look up.
    QCOMPARE(name->data(DlgProperty::NameRole).toString(), QStringLiteral("name"));
    QCOMPARE(name->data(DlgProperty::TagRole).toString(), QStringLiteral("SubNetwork"));
    QVERIFY(!table->item(typeRow, 1)->data(Qt::UserRole).isValid());

    auto editor = editorAt(dialog, typeRow);
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    // type is an enumeration, so its editor is a combo of the schema's values in the order shown.
    QCOMPARE(comboItems(combo), (QStringList{"8-MMS", "IECGOOSE", "SMV"}));
}

void tst_DlgProperty::okChecksRequiredThenUnique()
{
    DlgProperty dialog(node("Communication"), recordsFor("SubNetwork"), "SubNetwork");

    // With name empty, OK stops at the required check and leaves the result Rejected.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    dialog.slotOk();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("[name] is required key, Value can't be empty."));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // The sample document already has a SubNetwork named NET1 under Communication, so this time
    // the unique check refuses.
    setValue(dialog, "name", "NET1");
    answer = answerNextMessageBox(QMessageBox::Ok);
    dialog.slotOk();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("The item should be unique. The key fields: name."));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    setValue(dialog, "name", "NET2");
    setValue(dialog, "type", "IECGOOSE");
    dialog.slotOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.values().value("name"), QStringLiteral("NET2"));
    QCOMPARE(dialog.values().value("type"), QStringLiteral("IECGOOSE"));
    QVERIFY(dialog.values().contains("desc")); // empty values are handed back too
}

// violated names the schema unique constraint expected to fail, or is empty when OK should accept.
void tst_DlgProperty::uniqueness_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("violated");

    const QString ld = QStringLiteral("IED/AccessPoint/Server/LDevice");
    // The sample LDevice already holds an LLN0, so a second one clashes.
    QTest::newRow("second LLN0") << ld << "LN0" << Values{{"lnClass", "LLN0"}} << "uniqueLNInLDevice";
    // LN0 is compared only with LN0 siblings, so copying an existing LN's key is accepted.
    QTest::newRow("LN0 not compared with LN")
        << ld << "LN0" << Values{{"lnClass", "GGIO"}, {"inst", "1"}} << "";
    // An LN with class GGIO and inst 1 already exists there.
    QTest::newRow("same LN") << ld << "LN" << Values{{"lnClass", "GGIO"}, {"inst", "1"}}
                             << "uniqueLNInLDevice";
    // prefix is part of the key, so a different prefix makes the LN unique.
    QTest::newRow("LN with a prefix")
        << ld << "LN" << Values{{"lnClass", "GGIO"}, {"inst", "1"}, {"prefix", "A"}} << "";
    // The schema spells this constraint with a lower-case "in": no check.
    QTest::newRow("GSE under ConnectedAP")
        << "Communication/SubNetwork/ConnectedAP" << "GSE" << Values{} << "";
    // With no parent there are no siblings to compare with.
    QTest::newRow("no parent") << "" << "SubNetwork" << Values{{"name", "NET1"}} << "";
}

void tst_DlgProperty::uniqueness()
{
    QFETCH(QString, parent);
    QFETCH(QString, tag);
    QFETCH(Values, values);
    QFETCH(QString, violated);

    XmlObject *parentNode = parent.isEmpty() ? nullptr : node(parent);
    if (tag == QLatin1String("GSE")) {
        // Two GSE siblings with equal keys would be refused by a check.
        auto *gse = new XmlObject;
        gse->name = tag;
        gse->parent = parentNode;
        parentNode->children.append(gse);
    }
    PropertyRecords records;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        records.append(PropertyRecord{it.key(), QString(), it.value(), 1});
    DlgProperty dialog(parentNode, records, tag);
    std::shared_ptr<TestSupport::ModalAnswer> answer;
    if (!violated.isEmpty())
        answer = answerNextMessageBox(QMessageBox::Ok);
    dialog.slotOk();
    QCOMPARE(dialog.result(), int(violated.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    if (answer)
        QVERIFY(answer->seen);
    // Called again after slotOk to find which constraint failed. The constraint is then named by
    // its key in the schema's uniques map.
    const XsUnique *constraint = dialog.findUniqueViolation();
    if (tag == QLatin1String("GSE"))
        delete parentNode->children.takeLast();
    QCOMPARE(constraint ? XmlSchema::instance()->uniques.key(const_cast<XsUnique *>(constraint))
                        : QString(),
             violated);
}

void tst_DlgProperty::editors_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("items"); // combo items, or texts the line edit accepts
    QTest::addColumn<QStringList>("refused"); // texts the line edit refuses

    QTest::newRow("enumeration") << "DA" << "fc" << "combo"
        << QStringList{"ST", "MX", "CO", "SP", "SG", "SE", "SV", "CF", "DC", "EX"} << QStringList{};
    QTest::newRow("boolean") << "DA" << "dchg" << "combo" << QStringList{"true", "false"}
                             << QStringList{};
    QTest::newRow("pattern") << "DO" << "name" << "line" << QStringList{"Mod", "Ind1"}
                             << QStringList{"mod", "1nd"};
    // unsignedInt accepts empty and the full range 0 to 4294967295. It refuses a sign, 4294967296
    // and fractions.
    QTest::newRow("unsignedInt: whole range, empty allowed") << "DA" << "count" << "line"
        << QStringList{"", "0", "65536", "4294967295"} << QStringList{"-1", "4294967296", "1.5"};
    // integer has no bound: values beyond 16 bits and even beyond 64 bits are accepted, but
    // fractions and letters are not.
    QTest::newRow("integer: not 16 bits") << "EnumVal" << "ord" << "line"
        << QStringList{"", "-40000", "70000", "123456789012345678901234567890"}
        << QStringList{"1.5", "x"};
    // Reference attributes list the ids found in the loaded templates.
    QTest::newRow("lnType: the document's LNodeTypes") << "LN" << "lnType" << "combo"
        << QStringList{"GGIO_T", "LLN0_T"} << QStringList{};
    QTest::newRow("DO type: the document's DOTypes") << "DO" << "type" << "combo"
        << QStringList{"INC_T", "INS_T", "SPS_T"} << QStringList{};
}

void tst_DlgProperty::editors()
{
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QStringList, items);
    QFETCH(QStringList, refused);

    const PropertyRecords records = recordFor(tag, name);
    QCOMPARE(records.size(), 1);
    // No parent is needed, since only the editor is checked.
    DlgProperty dialog(nullptr, records, tag);
    auto editor = editorAt(dialog, 0);
    if (kind == QLatin1String("combo")) {
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QVERIFY(combo);
        // A combo that cannot be edited only lets the user pick listed values.
        QVERIFY(!combo->isEditable());
        QCOMPARE(comboItems(combo), items);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(edit);
    QVERIFY(edit->validator());
    for (const QString &text : qAsConst(items))
        QVERIFY2(validate(edit, text) == QValidator::Acceptable, qPrintable(text));
    for (const QString &text : qAsConst(refused))
        QVERIFY2(validate(edit, text) == QValidator::Invalid, qPrintable(text));
}

void tst_DlgProperty::referenceEditorFallsBackWithoutTemplates()
{
    // The LNodeType list is emptied only while the editor is created, then restored at once so
    // later tests still see it. With no types to offer, lnType gets a line edit.
    const QList<XmlObject *> lnodeTypes = XmlSchema::instance()->lnodeTypeList;
    XmlSchema::instance()->lnodeTypeList.clear();
    PropertyRecords records{PropertyRecord{"lnType", "tName", QString(), 0}};
    DlgProperty dialog(nullptr, records, "LN");
    auto editor = editorAt(dialog, 0);
    XmlSchema::instance()->lnodeTypeList = lnodeTypes;
    QVERIFY(qobject_cast<QLineEdit *>(editor.get()));

    // A row added in the dialog carries no type: a plain line edit.
    dialog.slotAdd();
    auto added = editorAt(dialog, 1);
    auto *edit = qobject_cast<QLineEdit *>(added.get());
    QVERIFY(edit);
    QVERIFY(!edit->validator());
}

// Loading a value into the editor and writing it back: a combo turns a value not among its items
// into empty, enumerations are compared case-sensitively, and unsignedInt keeps 4000000000, above
// the signed 32-bit limit of 2147483647.
void tst_DlgProperty::editorRoundTrip_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("boolean neither true nor false") << "DA" << "dchg" << "maybe" << "";
    QTest::newRow("boolean true") << "DA" << "dchg" << "true" << "true";
    QTest::newRow("empty unsignedInt stays empty") << "DA" << "count" << "" << "";
    QTest::newRow("large unsignedInt kept") << "DA" << "count" << "4000000000" << "4000000000";
    QTest::newRow("enumeration case-sensitive") << "DA" << "fc" << "st" << "";
}

void tst_DlgProperty::editorRoundTrip()
{
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const PropertyRecords records = recordFor(tag, name);
    QCOMPARE(records.size(), 1);
    DlgProperty dialog(nullptr, records, tag);
    QTableWidget *table = tableOf(dialog);
    table->item(0, 1)->setText(before);
    const QModelIndex index = table->model()->index(0, 1);
    auto editor = editorAt(dialog, 0);
    QAbstractItemDelegate *delegate = table->itemDelegateForColumn(1);
    // setEditorData then setModelData act like opening and committing the editor without any user
    // input.
    delegate->setEditorData(editor.get(), index);
    delegate->setModelData(editor.get(), table->model(), index);
    QCOMPARE(table->item(0, 1)->text(), after);
}

void tst_DlgProperty::addedRows()
{
    const PropertyRecords records = recordsFor("SubNetwork");
    DlgProperty dialog(node("Communication"), records, "SubNetwork");
    QTableWidget *table = tableOf(dialog);
    const int schemaRows = table->rowCount();

    dialog.slotAdd();
    QCOMPARE(table->rowCount(), schemaRows + 1);
    // An added row is named New Item N, where N is the new row count. For example, with 5 schema
    // rows the added row is New Item 6.
    QCOMPARE(table->item(schemaRows, 0)->text(), QStringLiteral("New Item %1").arg(schemaRows + 1));
    // Unlike schema rows, an added row's name can be edited.
    QVERIFY(table->item(schemaRows, 0)->flags() & Qt::ItemIsEditable);

    // Schema rows cannot be deleted, added ones can.
    table->setCurrentCell(0, 1);
    dialog.slotDelete();
    QCOMPARE(table->rowCount(), schemaRows + 1);
    table->setCurrentCell(schemaRows, 1);
    dialog.slotDelete();
    QCOMPARE(table->rowCount(), schemaRows);

    // An added row named like a schema attribute overrides it: the lower row wins.
    setValue(dialog, "name", "NET1");
    dialog.slotAdd();
    // The added row is the last row, at index schemaRows, below the schema's own name row.
    table->item(schemaRows, 0)->setText("name");
    table->item(schemaRows, 1)->setText("NET9");
    dialog.slotOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.values().value("name"), QStringLiteral("NET9"));
}

void tst_DlgProperty::valueRowIsTheText()
{
    PropertyRecords records = recordsFor("P");
    records.append(PropertyRecord{"value", QString(), QString(), 0});
    DlgProperty dialog(node("Communication/SubNetwork/ConnectedAP/Address"), records, "P");
    // Fills the P record's type so that the only missing required input is the value row.
    setValue(dialog, "type", "IP");

    // OK refuses while the value row is empty.
    auto answer = answerNextMessageBox(QMessageBox::Ok);
    dialog.slotOk();
    QVERIFY(answer->seen);
    QCOMPARE(answer->text, QStringLiteral("[value] is required key, Value can't be empty."));

    setValue(dialog, "value", "10.0.0.2");
    dialog.slotOk();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The value row comes back through text() and is left out of values().
    QCOMPARE(dialog.text(), QStringLiteral("10.0.0.2"));
    QVERIFY(!dialog.values().contains("value"));

    // A row added under the name "value" sets the text as well.
    DlgProperty free(nullptr, {}, "Val");
    free.slotAdd();
    tableOf(free)->item(0, 0)->setText("value");
    tableOf(free)->item(0, 1)->setText("on");
    free.slotOk();
    QCOMPARE(free.text(), QStringLiteral("on"));
}

void tst_DlgProperty::enterCancels()
{
    DlgProperty dialog(node("Communication"), recordsFor("SubNetwork"), "SubNetwork");
    // Valid input, so any rejection below comes from the key press and not from validation.
    setValue(dialog, "name", "NET5"); // OK would accept
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget *table = tableOf(dialog);
    table->setFocus();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    // Return in the table rejects the dialog, as the rejected signal and the result both show,
    // even though OK would have accepted.
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(tst_DlgProperty)
#include "tst_dlgproperty.moc"
