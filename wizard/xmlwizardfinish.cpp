/*
 * Builds a read-only text summary of the pending import each time the page is entered, reading
 * everything from the wizard. initializePage clears the edit, opens one edit block on the `end`
 * cursor and writes the Load, Inspect, AccessPoint and DataTypeTemplates sections in that order.
 * Each section helper writes through appendLine, which appends at the document's end and uses
 * `end` while it is set. `end` is reset to null after the block closes. With no wizard, the
 * sections keep their headings but list nothing, and the Load line is blank.
 */
#include "xmlwizardfinish.h"
#include "ui_xmlwizardfinish.h"

#include "typechoice.h"
#include "xmlwizard.h"
#include "xmlwizardconnectedaps.h"

#include <model/xmlobject.h>

#include <QTextCharFormat>
#include <QTextDocument>

XmlWizardFinish::XmlWizardFinish(XmlWizard *wizard)
    : QWizardPage(wizard), ui(std::make_unique<Ui::XmlWizardFinish>()), wizard(wizard)
{
    ui->setupUi(this);
    ui->textEdit->setReadOnly(true);
}

XmlWizardFinish::~XmlWizardFinish() = default;

QTextEdit *XmlWizardFinish::textEdit() const
{
    return ui->textEdit;
}

void XmlWizardFinish::appendLine(int level, const QString &text, Qt::GlobalColor color)
{
    // Inside initializePage this starts from the cursor that opened the edit block, otherwise from
    // a new cursor on the document. Either way it is moved to the end, so every call appends.
    QTextCursor cursor = end.isNull() ? QTextCursor(ui->textEdit->document()) : end;
    cursor.movePosition(QTextCursor::End);
    if (level == Heading) {
        QTextCharFormat format;
        format.setFontWeight(QFont::Black);
        cursor.insertText(text, format);
    } else if (level == Line) {
        const char *value = nullptr;
        switch (color) {
        case Qt::black: value = "#000000"; break;
        case Qt::red: value = "#FF0000"; break;
        case Qt::green: value = "#00FF00"; break;
        case Qt::blue: value = "#0000FF"; break;
        case Qt::yellow: value = "#FFFF00"; break;
        default: break;
        }
        if (value) {
            QTextCharFormat format;
            format.setForeground(QColor(QLatin1String(value)));
            cursor.insertText(text, format);
        }
    }
    // The newline gets a default format so the weight or colour above does not carry into the next
    // line. EmptyLine and any unknown level produce only this newline.
    cursor.insertText(QStringLiteral("\n"), QTextCharFormat());
}

void XmlWizardFinish::initializePage()
{
    QTextEdit *edit = ui->textEdit;
    // Clearing first keeps a second visit, after Back and Next, from showing the summary twice.
    edit->clear();
    // One edit block: the document is laid out once, however long the summary.
    end = QTextCursor(edit->document());
    end.beginEditBlock();
    showLoad();
    appendLine(Heading, QStringLiteral("Inspect:"));
    appendLine(Line, QStringLiteral("ignore check."));
    appendLine(EmptyLine, QString());
    showAccessPoints();
    showDataTypeTemplates();
    end.endEditBlock();
    // A null `end` makes later appendLine calls outside initializePage start their own cursor.
    end = QTextCursor();
    edit->moveCursor(QTextCursor::Start);
    edit->ensureCursorVisible();
}

void XmlWizardFinish::showLoad()
{
    appendLine(Heading, QStringLiteral("Load:"));
    // Shows the path from the wizard's mandatory "fileName" field, or an empty line when there is
    // no wizard.
    appendLine(Line, wizard ? wizard->field(QStringLiteral("fileName")).toString() : QString());
    // A zero count, or no wizard, skips the rename line. For example, a parsed name A, an imported
    // IED named B and a count of 3 give "from A to B: 3."
    if (const int renamed = wizard ? wizard->ownReferenceCount() : 0) {
        const XmlObject *ied = XmlWizard::importedIed(wizard->getIcdObjects());
        appendLine(Line, tr("Rename the IED's references to itself from %1 to %2: %3.")
                             .arg(wizard->parsedIedName(), ied->attribute(QStringLiteral("name")),
                                  QString::number(renamed)));
    }
    appendLine(EmptyLine, QString());
}

void XmlWizardFinish::showAccessPoints()
{
    appendLine(Heading, QStringLiteral("AccessPoint:"));
    const QString typeKey = QStringLiteral("type");
    if (wizard) {
        // Page ids with no ConnectedAP page behind them are skipped.
        for (int id : qAsConst(wizard->connectedApPageIds)) {
            const XmlWizardConnectedAPS *page = wizard->accessPointPage(id);
            if (!page)
                continue;
            // One line per pending ConnectedAP. The IP and MAC parts are appended only when a
            // descendant P element with that type attribute exists.
            for (const XmlObject *ap : page->pendingConnectedAPs) {
                QString line = tr("Add ConnectedAP = %1 - %2.")
                                   .arg(ap->attribute(QStringLiteral("apName")),
                                        ap->attribute(QStringLiteral("iedName")));
                if (const XmlObject *ip = ap->findDescendantByAttribute(QStringLiteral("P"), typeKey,
                                                                       QStringLiteral("IP")))
                    line += QStringLiteral(" IP: %1").arg(ip->text);
                if (const XmlObject *mac = ap->findDescendantByAttribute(
                        QStringLiteral("P"), typeKey, QStringLiteral("MAC-Address")))
                    line += QStringLiteral(" MAC-Address: %1").arg(mac->text);
                appendLine(Line, line);
            }
        }
    }
    appendLine(EmptyLine, QString());
}

void XmlWizardFinish::showDataTypeTemplates()
{
    // Each of the four type lists is followed by an empty line, even when it wrote nothing.
    appendLine(Heading, QStringLiteral("DataTypeTemplates:"));
    showNodeTypes();
    appendLine(EmptyLine, QString());
    showDoTypes();
    appendLine(EmptyLine, QString());
    showDaTypes();
    appendLine(EmptyLine, QString());
    showEnumTypes();
    appendLine(EmptyLine, QString());
}

void XmlWizardFinish::showNodeTypes()
{
    if (wizard)
        showTypes(wizard->getNodeTypes(), QStringLiteral("LNodeTypes: "));
}

void XmlWizardFinish::showDoTypes()
{
    if (wizard)
        showTypes(wizard->getDoTypes(), QStringLiteral("DoTypes: "));
}

void XmlWizardFinish::showDaTypes()
{
    if (wizard)
        showTypes(wizard->getDaTypes(), QStringLiteral("DaTypes: "));
}

void XmlWizardFinish::showEnumTypes()
{
    if (wizard)
        showTypes(wizard->getEnumTypes(), QStringLiteral("EnumTypes: "));
}

void XmlWizardFinish::showTypes(const QList<TypeChoice *> &records, const QString &label)
{
    for (const TypeChoice *record : records)
        showTypeChoice(record, label);
}

// `line` is taken by value because it only serves as the prefix of the single line written here.
// The padded labels keep the ids in one column.
void XmlWizardFinish::showTypeChoice(const TypeChoice *record, QString line)
{
    const QString newId = record->copy->attribute(QStringLiteral("id"));
    switch (record->op) {
    case TypeChoice::Insert:
        appendLine(Line, line + tr("insert:  %1").arg(newId), Qt::black);
        break;
    case TypeChoice::Ignore:
        appendLine(Line, line + tr("ignore:  %1").arg(newId), Qt::red);
        break;
    case TypeChoice::Replace:
        appendLine(Line, line + tr("replace: %1").arg(newId), Qt::yellow);
        break;
    case TypeChoice::Prefix:
        // Shows the record's own id followed by the copy's id attribute.
        appendLine(Line, line + tr("prefix:  %1 to %2").arg(record->id, newId), Qt::blue);
        break;
    // Any other operation writes no line at all, not even a newline.
    default:
        break;
    }
}
