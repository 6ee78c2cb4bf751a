/*
 * Lets the user settle each ICD data type (LNodeType, DOType, DAType, EnumType) that clashes with
 * the open document's type of the same key, then turns those choices into records handed to the
 * wizard. compareTypes gathers a TypeChoice per type from the DataTypeTemplates of every SCL root,
 * each holding its own XmlObject copy. compareKind checks each record against the schema's type
 * hashes and gives a table row only to records with a child the document's type lacks. On Next,
 * checkChoices refuses an incomplete or colliding choice, and applyChoices writes operations,
 * prefixed ids and rewritten "type" references into the copies. rowRecords and rewrittenTypes
 * point into the records, so they are cleared before any record is freed.
 */
#include "xmlwizarddatatypetemplates.h"
#include "ui_xmlwizarddatatypetemplates.h"

#include "dlgcomparexml.h"
#include "dlgprefixname.h"
#include "typechoice.h"
#include "xmlwizard.h"

#include <model/xmlobject.h>
#include <model/xmlschema.h>

#include <QHeaderView>
#include <QMessageBox>
#include <QSet>
#include <QTableWidget>

namespace {

const QString idKey = QStringLiteral("id");
const QString typeKey = QStringLiteral("type");

// A cell without ItemIsEditable, so the type and id stay as collected; the tooltip shows text the
// column is too narrow for.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A user-checkable, non-editable cell for one of the three operations, starting unticked so a
// fresh row has no operation until the user picks one.
QTableWidgetItem *checkItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

XmlWizardDataTypeTemplates::XmlWizardDataTypeTemplates(XmlWizard *wizard)
    : QWizardPage(wizard), ui(std::make_unique<Ui::XmlWizardDataTypeTemplates>()), wizard(wizard)
{
    ui->setupUi(this);
    QTableWidget *table = ui->typeTableWidget;
    // Six columns in the order of the Column enum, which every item access and header click
    // indexes by.
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({tr("type"), tr("id name"), tr("ignore icd"), tr("replace scd"),
                                      tr("prefix"), tr("prefix name")});
    table->setColumnWidth(TypeColumn, 80);
    table->setColumnWidth(IdColumn, 160);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
    table->verticalHeader()->setDefaultSectionSize(20);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->setAlternatingRowColors(true);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &XmlWizardDataTypeTemplates::slotHeaderClicked);
    // Any click on a cell comes here: the id cell opens the comparison and an operation cell is
    // made exclusive within its row.
    connect(table, &QTableWidget::cellClicked, this, &XmlWizardDataTypeTemplates::slotCellChanged);
}

XmlWizardDataTypeTemplates::~XmlWizardDataTypeTemplates()
{
    deleteRecords();
}

QTableWidget *XmlWizardDataTypeTemplates::table() const
{
    return ui->typeTableWidget;
}

void XmlWizardDataTypeTemplates::deleteRecords()
{
    // Both lists point into the records (rewrittenTypes into their copies), so they are emptied
    // before the records are deleted.
    rowRecords.clear();
    rewrittenTypes.clear();
    for (QList<TypeChoice *> *list : {&nodeTypes, &doTypes, &daTypes, &enumTypes}) {
        qDeleteAll(*list);
        list->clear();
    }
}

void XmlWizardDataTypeTemplates::initializePage()
{
    if (wizard) {
        // The records are made anew below: the wizard lets go of the old ones.
        wizard->setNodeTypes({});
        wizard->setDoTypes({});
        wizard->setDaTypes({});
        wizard->setEnumTypes({});
        // Compare with the document as it is now, not as it was opened.
        wizard->reindexDocumentTypes();
        icdObjects = wizard->getIcdObjects();
    }
    // Without a wizard, the roots of an earlier compareTypes call are compared again.
    compareTypes(icdObjects);
}

void XmlWizardDataTypeTemplates::compareTypes(const QList<XmlObject *> &roots)
{
    icdObjects = roots;
    deleteRecords();
    for (XmlObject *root : roots) {
        // Only SCL roots are read, and all DataTypeTemplates children of each are collected, so
        // types of several ICDs or sections share one list per kind.
        if (root->name != QLatin1String("SCL"))
            continue;
        for (XmlObject *child : qAsConst(root->children)) {
            if (child->name == QLatin1String("DataTypeTemplates"))
                collectTypes(child);
        }
    }
    rowCount = 0;
    // Rows of an earlier pass go before fillRows sizes the table to the new rowRecords.
    ui->typeTableWidget->clearContents();
    ui->typeTableWidget->setRowCount(0);
    // This call order fixes the row order: enum types first, then DATypes, DOTypes and LNodeTypes,
    // each in collection order.
    compareEnumTypes();
    compareDaTypes();
    compareDoTypes();
    compareNodeTypes();
    fillRows();
    // rowCount equals rowRecords.size() here; zero rows means every type was either inserted
    // without asking or ignored.
    ui->noteLabel->setText(rowCount > 0 ? QString() : tr("Not found different type."));
}

void XmlWizardDataTypeTemplates::collectTypes(XmlObject *dataTypeTemplates)
{
    for (XmlObject *child : qAsConst(dataTypeTemplates->children)) {
        QList<TypeChoice *> *list = nullptr;
        if (child->name == QLatin1String("LNodeType"))
            list = &nodeTypes;
        else if (child->name == QLatin1String("DOType"))
            list = &doTypes;
        else if (child->name == QLatin1String("DAType"))
            list = &daTypes;
        else if (child->name == QLatin1String("EnumType"))
            list = &enumTypes;
        if (!list)
            continue;
        // Changing the id of record->copy later leaves the parsed ICD element's id as it was;
        // record->id keeps the collected id that each applyChoices pass starts from.
        auto *record = new TypeChoice;
        record->copy = new XmlObject(*child);
        record->id = child->attribute(idKey);
        // Ignore is the default until compareKind finds the type missing (Insert) or the user
        // picks an operation.
        record->op = TypeChoice::Ignore;
        if (list == &nodeTypes)
            record->lnClass = child->attribute(QStringLiteral("lnClass"));
        list->append(record);
    }
}

bool XmlWizardDataTypeTemplates::sameElement(const XmlObject *icdChild, const XmlObject *scdChild)
{
    if (icdChild->name != scdChild->name)
        return false;
    // Only the ICD child's attributes are checked, so extra attributes on the document's child do
    // not spoil a match.
    for (auto it = icdChild->attributes.cbegin(); it != icdChild->attributes.cend(); ++it) {
        if (scdChild->attribute(it.key()) != it.value())
            return false;
    }
    return true;
}

void XmlWizardDataTypeTemplates::compareKind(const QList<TypeChoice *> &records,
                                             const QHash<QString, XmlObject *> &scdTypes,
                                             bool enumRule)
{
    const QString ordKey = QStringLiteral("ord");
    for (TypeChoice *record : records) {
        // No document type of this key: the record becomes Insert and gets no row.
        const XmlObject *scdType = scdTypes.value(record->key());
        if (!scdType) {
            record->op = TypeChoice::Insert;
            continue;
        }
        // Each ICD child needs some equal document child; extra document children are allowed. For
        // example, ICD DOType children stVal and q against document children stVal, q and t stay
        // Ignore, but an ICD q whose fc differs from the document's q adds a row.
        for (const XmlObject *icdChild : qAsConst(record->copy->children)) {
            bool matched = false;
            for (const XmlObject *scdChild : scdType->children) {
                // EnumVals compare their ord and their raw, untrimmed text.
                matched = enumRule ? icdChild->attribute(ordKey) == scdChild->attribute(ordKey)
                                         && icdChild->text == scdChild->text
                                   : sameElement(icdChild, scdChild);
                if (matched)
                    break;
            }
            // The first unmatched child decides; the break keeps a record from getting a row
            // twice.
            if (!matched) {
                rowRecords.append(record);
                ++rowCount;
                break;
            }
        }
    }
}

void XmlWizardDataTypeTemplates::compareEnumTypes()
{
    compareKind(enumTypes, XmlSchema::instance()->enumTypeHash(), true);
}

void XmlWizardDataTypeTemplates::compareDaTypes()
{
    compareKind(daTypes, XmlSchema::instance()->daTypeHash(), false);
}

void XmlWizardDataTypeTemplates::compareDoTypes()
{
    compareKind(doTypes, XmlSchema::instance()->doTypeHash(), false);
}

void XmlWizardDataTypeTemplates::compareNodeTypes()
{
    compareKind(nodeTypes, XmlSchema::instance()->lnodeTypeHash(), false);
}

void XmlWizardDataTypeTemplates::fillRows()
{
    QTableWidget *table = ui->typeTableWidget;
    table->setUpdatesEnabled(false);
    table->setRowCount(rowRecords.size());
    for (int row = 0; row < rowRecords.size(); ++row) {
        const TypeChoice *record = rowRecords.at(row);
        table->setItem(row, TypeColumn, fixedItem(record->copy->name));
        QTableWidgetItem *idItem = fixedItem(record->id);
        // The yellow id cell marks the cell that opens the side-by-side comparison when clicked.
        idItem->setBackground(QColor(255, 255, 0));
        table->setItem(row, IdColumn, idItem);
        table->setItem(row, IgnoreColumn, checkItem(tr("ignore")));
        table->setItem(row, ReplaceColumn, checkItem(tr("replace")));
        table->setItem(row, PrefixColumn, checkItem(tr("prefix")));
        auto *prefixName = new QTableWidgetItem;
        prefixName->setTextAlignment(Qt::AlignCenter);
        // This cell keeps the default flags and so stays editable; askPrefix can also fill it.
        table->setItem(row, PrefixNameColumn, prefixName);
    }
    table->setUpdatesEnabled(true);
}

bool XmlWizardDataTypeTemplates::isTicked(int row, int column) const
{
    const QTableWidgetItem *item = ui->typeTableWidget->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

int XmlWizardDataTypeTemplates::tickedColumn(int row) const
{
    // Returns the first ticked operation column in this order, or -1 when none is ticked.
    for (int column : {IgnoreColumn, ReplaceColumn, PrefixColumn}) {
        if (isTicked(row, column))
            return column;
    }
    return -1;
}

void XmlWizardDataTypeTemplates::tick(int row, int column)
{
    QTableWidget *table = ui->typeTableWidget;
    for (int c : {IgnoreColumn, ReplaceColumn, PrefixColumn}) {
        if (QTableWidgetItem *item = table->item(row, c))
            item->setCheckState(c == column ? Qt::Checked : Qt::Unchecked);
    }
}

void XmlWizardDataTypeTemplates::slotHeaderClicked(int section)
{
    QTableWidget *table = ui->typeTableWidget;
    const int rows = table->rowCount();
    // Clicks on the type and id headers, or on an empty table, do nothing.
    if (rows == 0 || section == TypeColumn || section == IdColumn)
        return;
    if (section == PrefixNameColumn) {
        askPrefix();
        return;
    }
    // Ticks the column in every row that lacks it, unticking the row's other operations. When
    // every row already had it, the click clears it in all rows: with three rows and two ticked
    // under replace, one click ticks the third and the next unticks all three.
    bool allTicked = true;
    for (int row = 0; row < rows; ++row) {
        if (!isTicked(row, section)) {
            allTicked = false;
            tick(row, section);
        }
    }
    if (allTicked) {
        for (int row = 0; row < rows; ++row)
            table->item(row, section)->setCheckState(Qt::Unchecked);
    }
}

void XmlWizardDataTypeTemplates::askPrefix()
{
    QTableWidget *table = ui->typeTableWidget;
    QList<int> prefixRows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (isTicked(row, PrefixColumn))
            prefixRows.append(row);
    }
    // Warns instead of asking when no row is ticked under prefix, since the name would go nowhere.
    if (prefixRows.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), tr("Not found the selected prefix."), QMessageBox::Ok);
        return;
    }
    DlgPrefixName dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString prefix = dialog.getPrefix();
    table->setUpdatesEnabled(false);
    // Only rows ticked under prefix at the time of asking get the name; rows ticked later keep an
    // empty name that checkChoices refuses.
    for (int row : qAsConst(prefixRows)) {
        QTableWidgetItem *item = table->item(row, PrefixNameColumn);
        item->setText(prefix);
        item->setToolTip(prefix);
    }
    table->setUpdatesEnabled(true);
}

void XmlWizardDataTypeTemplates::slotCellChanged(int row, int column)
{
    if (column == IdColumn) {
        showTypeCompare(row);
        return;
    }
    // If the click leaves the cell unticked, the row may be left with no operation, which Next
    // refuses.
    if ((column == IgnoreColumn || column == ReplaceColumn || column == PrefixColumn)
        && isTicked(row, column))
        tick(row, column);
}

XmlObject *XmlWizardDataTypeTemplates::counterpart(const TypeChoice *record) const
{
    // The document index of the record's tag, looked up by the record's own key rather than by the
    // id text shown in the row.
    return TypeChoice::documentIndex(record->copy->name).value(record->key());
}

bool XmlWizardDataTypeTemplates::showTypeCompare(int row)
{
    // The row's own record: two LNodeTypes of one id and other lnClass compare apart.
    const TypeChoice *record = rowRecord(row);
    // An out-of-range row yields a null record, and a record without a document counterpart opens
    // no dialog; both return false.
    XmlObject *scdType = record ? counterpart(record) : nullptr;
    if (!scdType)
        return false;
    DlgCompareXml dialog(record->copy, scdType, this);
    dialog.exec();
    return true;
}

QString XmlWizardDataTypeTemplates::checkChoices() const
{
    const QTableWidget *table = ui->typeTableWidget;
    const int rows = table->rowCount();
    QHash<const TypeChoice *, int> rowOf;
    // The first row lacking an operation, or ticked under prefix with an empty name, is reported
    // and ends the check.
    for (int row = 0; row < rows; ++row) {
        const QString id = table->item(row, IdColumn)->text();
        const int column = tickedColumn(row);
        if (column < 0)
            return tr("Please select operation of the %1.").arg(id);
        if (column == PrefixColumn && table->item(row, PrefixNameColumn)->text().isEmpty())
            return tr("Please enter prefix name of the %1.").arg(id);
        // rowOf lets the per-kind pass below tell records with a row from those settled by
        // comparison alone.
        rowOf.insert(rowRecords.at(row), row);
    }

    // A prefixed id must not be carried by another type of its kind after the merge:
    // neither by a document type nor by another record inserted or prefixed.
    for (const QList<TypeChoice *> *list : {&enumTypes, &daTypes, &doTypes, &nodeTypes}) {
        if (list->isEmpty())
            continue;
        // All records of one list share a tag, so the first one's name picks the document index
        // for the whole kind.
        const QHash<QString, XmlObject *> scdTypes = TypeChoice::documentIndex(list->first()->copy->name);
        QHash<QString, int> added; // merged key -> how many records carry it
        QVector<QPair<int, QString>> prefixed; // row, merged key
        for (const TypeChoice *record : *list) {
            const int row = rowOf.value(record, -1);
            // Records without a row keep compareKind's result, Insert or Ignore; rowed ones take
            // the operation now ticked, as applyChoices will.
            int op = record->op;
            QString prefix;
            if (row >= 0) {
                const int column = tickedColumn(row);
                op = column == IgnoreColumn ? TypeChoice::Ignore
                    : column == ReplaceColumn ? TypeChoice::Replace : TypeChoice::Prefix;
                prefix = table->item(row, PrefixNameColumn)->text();
            }
            // Only inserted and prefixed records add a type to the document; ignored and replaced
            // ones add no new key.
            if (op != TypeChoice::Insert && op != TypeChoice::Prefix)
                continue;
            // The key the record will carry in the document once merged with op.
            const QString key = record->keyFor(op == TypeChoice::Prefix ? prefix + record->id
                                                                        : record->id);
            // Counting keys catches two records meeting on one key, such as two DOTypes prefixed
            // into one id, or a prefixed id equal to an inserted one.
            ++added[key];
            if (op == TypeChoice::Prefix)
                prefixed.append({row, key});
        }
        // Sorting by row reports the topmost colliding row of this kind first.
        std::sort(prefixed.begin(), prefixed.end());
        for (const auto &entry : qAsConst(prefixed)) {
            // A prefixed key collides if the document already has it or any other record carries
            // it. For example, prefix X_ on SPS is refused when the document holds X_SPS or an
            // inserted ICD type is X_SPS.
            if (scdTypes.contains(entry.second) || added.value(entry.second) > 1) {
                const QTableWidgetItem *name = table->item(entry.first, PrefixNameColumn);
                const QString newId = name->text() + rowRecords.at(entry.first)->id;
                return tr("The id %1 already exists, Please enter another prefix.").arg(newId);
            }
        }
    }
    return QString();
}

bool XmlWizardDataTypeTemplates::validatePage()
{
    // The choices are written into the records only after the whole table passes the check.
    const QString refusal = checkChoices();
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Message"), refusal, QMessageBox::Ok);
        return false;
    }
    applyChoices();
    if (wizard) {
        // The wizard gets the same record pointers; this page still frees them in deleteRecords.
        wizard->setNodeTypes(nodeTypes);
        wizard->setDoTypes(doTypes);
        wizard->setDaTypes(daTypes);
        wizard->setEnumTypes(enumTypes);
    }
    return true;
}

void XmlWizardDataTypeTemplates::applyChoices()
{
    // Start from the ids as collected: an earlier pass's prefixes and rewrites go.
    for (const auto &rewritten : qAsConst(rewrittenTypes))
        rewritten.first->attributes[typeKey] = rewritten.second;
    rewrittenTypes.clear();
    // Prefixes of an earlier pass are undone, so going Back and Next again does not add a prefix
    // on top of another one.
    for (const QList<TypeChoice *> *list : {&nodeTypes, &doTypes, &daTypes, &enumTypes}) {
        for (TypeChoice *record : *list) {
            if (record->copy->attribute(idKey) != record->id)
                record->copy->attributes[idKey] = record->id;
        }
    }

    // Old id -> prefixed id, one map per kind whose references are rewritten here.
    QHash<QString, QString> enumIds;
    QHash<QString, QString> daIds;
    QHash<QString, QString> doIds;
    const QTableWidget *table = ui->typeTableWidget;
    // Only rowed records get an operation here; the rest keep Insert or Ignore from compareKind.
    for (int row = 0; row < table->rowCount(); ++row) {
        TypeChoice *record = rowRecords.at(row);
        switch (tickedColumn(row)) {
        case IgnoreColumn:
            record->op = TypeChoice::Ignore;
            break;
        case ReplaceColumn:
            record->op = TypeChoice::Replace;
            break;
        case PrefixColumn: {
            record->op = TypeChoice::Prefix;
            // The new id is the prefix text followed by the collected id; for example prefix X_
            // and id Beh give X_Beh.
            const QString newId = table->item(row, PrefixNameColumn)->text() + record->id;
            record->copy->attributes[idKey] = newId;
            // LNodeType ids get no map, so this pass rewrites no reference to a prefixed
            // LNodeType.
            const QString &kind = record->copy->name;
            if (kind == QLatin1String("EnumType"))
                enumIds.insert(record->id, newId);
            else if (kind == QLatin1String("DAType"))
                daIds.insert(record->id, newId);
            else if (kind == QLatin1String("DOType"))
                doIds.insert(record->id, newId);
            break;
        }
        default:
            break; // no operation: refused by the check of Next
        }
    }
    // Nothing was prefixed, and the references restored above already hold their collected values.
    if (enumIds.isEmpty() && daIds.isEmpty() && doIds.isEmpty())
        return;

    const QString bTypeKey = QStringLiteral("bType");
    const QString enumBType = QStringLiteral("Enum");
    const QString structBType = QStringLiteral("Struct");
    const QString sdoTag = QStringLiteral("SDO");
    // Each rewrite records the reference with its old value, so the next pass can restore it
    // before applying new prefixes.
    auto rewrite = [this](XmlObject *child, const QString &oldId, const QString &newId) {
        rewrittenTypes.append({child, oldId});
        child->attributes[typeKey] = newId;
    };
    // The references inside the records' copies, of every operation alike.
    for (const QList<TypeChoice *> *list : {&daTypes, &doTypes}) {
        // For example, a child with bType Enum and type Beh becomes X_Beh when Beh was prefixed
        // X_. Struct children look in the DAType map, and SDO children of DOTypes in the DOType
        // map.
        const bool isDoType = list == &doTypes;
        for (TypeChoice *record : *list) {
            for (XmlObject *child : qAsConst(record->copy->children)) {
                const QString type = child->attribute(typeKey);
                if (type.isEmpty())
                    continue;
                const QString bType = child->attribute(bTypeKey);
                const QHash<QString, QString> *ids = bType == enumBType ? &enumIds
                    : bType == structBType                         ? &daIds
                    : isDoType && child->name == sdoTag            ? &doIds
                                                                   : nullptr;
                if (!ids)
                    continue;
                const auto found = ids->constFind(type);
                if (found != ids->cend())
                    rewrite(child, type, found.value());
            }
        }
    }
    // LNodeType children refer only to DOTypes here, so without a prefixed DOType there is nothing
    // left to rewrite.
    if (doIds.isEmpty())
        return;
    for (TypeChoice *record : qAsConst(nodeTypes)) {
        for (XmlObject *child : qAsConst(record->copy->children)) {
            // Any LNodeType child whose type names a prefixed DOType is rewritten, with no bType
            // or tag check.
            const QString type = child->attribute(typeKey);
            const auto found = doIds.constFind(type);
            if (!type.isEmpty() && found != doIds.cend())
                rewrite(child, type, found.value());
        }
    }
}
