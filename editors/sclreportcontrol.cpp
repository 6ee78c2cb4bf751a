/*
 * Drives the Report Control tab. The family table lists the node's ReportControl rows. A group on
 * the owner's form (an enable check box, a max spin box, a desc line edit and the client table)
 * mirrors the RptEnabled children of the clicked ReportControl. A row click disconnects the group,
 * fills it and reconnects it, so filling the widgets writes nothing back. Once connected, checking
 * the box adds an RptEnabled and unchecking unlinks them all. The spin box and line edit write max
 * and desc into every RptEnabled of the current ReportControl.
 */
#include "sclreportcontrol.h"

#include "objecttablewidgetitem.h"
#include "sclrptenabled.h"

#include <common/nodekeeper.h>
#include <model/xmlobject.h>
#include <model/xmltreebuilder.h>

#include <QCheckBox>
#include <QDebug>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// Texts the family shows in this class's context.
[[maybe_unused]] const char *const familyTexts[] = {
    QT_TRANSLATE_NOOP("sclReportControl", "Message"),
    QT_TRANSLATE_NOOP("sclReportControl", "This is required key, Value can't be empty."),
    QT_TRANSLATE_NOOP("sclReportControl", "Varnel"),
    QT_TRANSLATE_NOOP("sclReportControl", "Delete the element, whether to continue ?"),
    QT_TRANSLATE_NOOP("sclReportControl", "Ok"),
    QT_TRANSLATE_NOOP("sclReportControl", "Cancel"),
};

const QString rptEnabledTag = QStringLiteral("RptEnabled");
const QString maxKey = QStringLiteral("max");
const QString descKey = QStringLiteral("desc");

// Empty and disabled: the ReportControl has no RptEnabled to show.
void clearMaxAndDesc(QSpinBox *spin, QLineEdit *edit)
{
    if (spin) {
        spin->clear();
        spin->setEnabled(false);
    }
    if (edit) {
        edit->clear();
        edit->setEnabled(false);
    }
}
} // namespace

sclReportControl::sclReportControl(QWidget *parent)
    : FamilyTable(parent)
{
    FamilySpec spec;
    spec.site = TableSupport::Site{"sclReportControl"};
    spec.rowTag = QStringLiteral("ReportControl");
    spec.optionTags = QStringList{"TrgOps", "OptFields"};
    spec.upButton = QStringLiteral("RpUpBtn");
    spec.downButton = QStringLiteral("RpDownBtn");
    spec.deleteButton = QStringLiteral("RpDeleteBtn");
    spec.recordTag = QStringLiteral("ReportControl");
    spec.recordKeys = QStringList{"name", "datSet", "rptID"};
    spec.choices = [](XmlObject *child, const QString &key, QStringList *choices) {
        if (key == QLatin1String("datSet")) {
            *choices = TableSupport::dataSetNames(child);
            return true;
        }
        if (key == QLatin1String("buffered")) {
            *choices = QStringList{"true", "false"};
            return true;
        }
        return false;
    };
    setSpec(std::move(spec));
}

QCheckBox *sclReportControl::enableCheckBox() const
{
    // Looked up by object name on each call. It is null without an owner or such a child, and
    // every caller skips a null widget.
    return owner ? owner->findChild<QCheckBox *>(QStringLiteral("RpEnableCheckBox")) : nullptr;
}

QSpinBox *sclReportControl::maxSpinBox() const
{
    return owner ? owner->findChild<QSpinBox *>(QStringLiteral("RpMaxSpinBox")) : nullptr;
}

QLineEdit *sclReportControl::descLineEdit() const
{
    return owner ? owner->findChild<QLineEdit *>(QStringLiteral("RpDescLineEdit")) : nullptr;
}

sclRptEnabled *sclReportControl::clientTable() const
{
    return owner ? owner->findChild<sclRptEnabled *>(QStringLiteral("CLnTableWidget")) : nullptr;
}

XmlObject *sclReportControl::currentReportControl() const
{
    // The element of the family's current cell, or null when no row was made current.
    return current ? current->element : nullptr;
}

QList<XmlObject *> sclReportControl::rptEnabledChildren(XmlObject *reportControl) const
{
    QList<XmlObject *> found;
    if (reportControl) {
        for (XmlObject *child : qAsConst(reportControl->children)) {
            if (child->name == rptEnabledTag)
                found.append(child);
        }
    }
    return found;
}

void sclReportControl::connectGroup()
{
    // Disconnecting first keeps a repeated connect from calling a slot twice.
    disconnectGroup();
    if (QCheckBox *box = enableCheckBox())
        groupConnections.append(connect(box, &QCheckBox::stateChanged, this, &sclReportControl::slotStateChanged));
    if (QSpinBox *spin = maxSpinBox())
        groupConnections.append(connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                                        &sclReportControl::slotValueChanged));
    if (QLineEdit *edit = descLineEdit())
        groupConnections.append(connect(edit, &QLineEdit::textChanged, this, &sclReportControl::slotTextChanged));
}

void sclReportControl::disconnectGroup()
{
    for (const QMetaObject::Connection &connection : qAsConst(groupConnections))
        disconnect(connection);
    groupConnections.clear();
}

void sclReportControl::emptyClientTable()
{
    if (sclRptEnabled *clients = clientTable()) {
        clients->owner = owner; // its buttons are found through it, also before a first load
        clients->emptyRows();
    }
}

void sclReportControl::rebuildTree(XmlObject *reportControl)
{
    // Called after RptEnabled children are added or removed under reportControl.
    XmlTreeBuilder::rebuildTreeChildren(reportControl);
}

void sclReportControl::emptyRows()
{
    // Disconnected first so that resetting the widgets below reaches none of the slots; the group
    // stays disconnected until the next row click.
    disconnectGroup();
    QCheckBox *box = enableCheckBox();
    QSpinBox *spin = maxSpinBox();
    QLineEdit *edit = descLineEdit();
    if (box) {
        box->setChecked(false);
        box->setEnabled(false);
    }
    if (spin) {
        spin->setValue(0);
        spin->setEnabled(false);
    }
    if (edit) {
        edit->clear();
        edit->setEnabled(false);
    }
    emptyClientTable();
    FamilyTable::emptyRows();
}

void sclReportControl::slotItemClicked(QTableWidgetItem *item)
{
    auto *cell = dynamic_cast<objectTableWidgetItem *>(item);
    // A cell with no element binding leaves the group untouched.
    if (!cell)
        return;
    disconnectGroup();
    FamilyTable::slotItemClicked(item);
    QCheckBox *box = enableCheckBox();
    QSpinBox *spin = maxSpinBox();
    QLineEdit *edit = descLineEdit();
    XmlObject *reportControl = cell->element;
    const QList<XmlObject *> enabled = rptEnabledChildren(reportControl);
    // With several RptEnabled children, each pass overwrites the widgets and reloads the client
    // table, so the last one is what stays shown.
    for (XmlObject *rpt : enabled) {
        // Missing max and desc are inserted empty so the element carries both. An empty max reads
        // as 0 through toInt.
        if (!rpt->attributes.contains(maxKey))
            rpt->attributes.insert(maxKey, QString());
        if (!rpt->attributes.contains(descKey))
            rpt->attributes.insert(descKey, QString());
        if (box) {
            box->setEnabled(true);
            box->setChecked(true);
        }
        if (spin) {
            spin->setEnabled(true);
            spin->setValue(rpt->attributes.value(maxKey).toInt()); // kept in range: 100 shows 64
        }
        if (edit) {
            edit->setEnabled(true);
            edit->setText(rpt->attributes.value(descKey));
        }
        if (sclRptEnabled *clients = clientTable()) {
            clients->element = rpt;
            clients->owner = owner;
            clients->loadRows();
        }
    }
    if (enabled.isEmpty()) {
        // Enabled, so that checking it can give this ReportControl an RptEnabled.
        if (box) {
            // The box is enabled only when the clicked cell is bound to an element.
            box->setEnabled(reportControl != nullptr);
            box->setChecked(false);
        }
        clearMaxAndDesc(spin, edit);
        emptyClientTable();
    }
    connectGroup();
}

void sclReportControl::slotStateChanged(int state)
{
    XmlObject *reportControl = currentReportControl();
    if (!reportControl)
        return;
    QSpinBox *spin = maxSpinBox();
    QLineEdit *edit = descLineEdit();
    // Only the fully checked and unchecked states act; a partial state changes nothing.
    if (state == Qt::Unchecked) {
        // Unlinked first, so that clearing the widgets below writes into none of them.
        for (XmlObject *rpt : rptEnabledChildren(reportControl)) {
            // Each RptEnabled is detached from the document and handed to NodeKeeper rather than
            // deleted here.
            reportControl->children.removeOne(rpt);
            NodeKeeper::instance()->keep(rpt);
        }
        emptyClientTable();
        rebuildTree(reportControl);
        clearMaxAndDesc(spin, edit);
        qDebug().noquote()
            << QStringLiteral("Modify record: name = %1, RptEnabled invalid.").arg(reportControl->name);
    } else if (state == Qt::Checked) {
        // The new RptEnabled gets max "0" and an empty desc, and it is appended after the existing
        // children.
        auto *rpt = new XmlObject;
        rpt->name = rptEnabledTag;
        rpt->parent = reportControl;
        rpt->attributes.insert(maxKey, QStringLiteral("0"));
        rpt->attributes.insert(descKey, QString());
        reportControl->children.append(rpt);
        rebuildTree(reportControl);
        // The group is connected here, so a value that differs from the spin box's own calls
        // slotValueChanged, which writes the same max into the new RptEnabled.
        if (spin) {
            spin->setValue(rpt->attributes.value(maxKey).toInt());
            spin->setEnabled(true);
        }
        if (edit) {
            edit->setText(rpt->attributes.value(descKey));
            edit->setEnabled(true);
        }
        qDebug().noquote() << QStringLiteral("Modify record: name = %1, RptEnabled effective, max = %2, desc = %3.")
                                  .arg(reportControl->name, QString::number(spin ? spin->value() : 0),
                                       edit ? edit->text() : QString());
    }
}

void sclReportControl::slotValueChanged(int value)
{
    // With no current ReportControl the list is empty and nothing is written. Example: value 5
    // stores "5" as max on each RptEnabled.
    for (XmlObject *rpt : rptEnabledChildren(currentReportControl())) {
        rpt->attributes[maxKey] = QString::number(value);
        qDebug().noquote() << QStringLiteral("Modify record: name = %1->max, Val change to [%2].")
                                  .arg(rpt->name, QString::number(value));
    }
}

void sclReportControl::slotTextChanged(const QString &text)
{
    // Each keystroke rewrites desc on every RptEnabled of the current ReportControl.
    for (XmlObject *rpt : rptEnabledChildren(currentReportControl())) {
        rpt->attributes[descKey] = text;
        qDebug().noquote() << QStringLiteral("Modify record: name = %1->desc, Val change to [%2].")
                                  .arg(rpt->name, text);
    }
}
