/*
 * Dialog that shows two XML element trees as indented text side by side. It marks each line that,
 * once trimmed, appears nowhere on the other side. The constructor sets up the view, renders each
 * side into the shared text buffer with xmlToText and then runs compareLines, which needs both
 * texts already in the edits. A move of any scroll bar is mirrored to the matching bar of the
 * other edit through follow. The following flag in follow stops that mirrored move from echoing
 * back.
 */
#include "dlgcomparexml.h"
#include "ui_dlgcomparexml.h"

#include <model/xmlobject.h>

#include <QScrollBar>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

DlgCompareXml::DlgCompareXml(XmlObject *icdObject, XmlObject *scdObject, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::DlgCompareXml>()), icdObject(icdObject),
      scdObject(scdObject)
{
    ui->setupUi(this);
    // Resets text and depth, which the rendering below uses as its buffer and starting depth 0,
    // and connects the bars before any text is set.
    initCompareView();

    // The buffer is cleared before each side, so the right text never carries the left one.
    text.clear();
    if (icdObject)
        xmlToText(text, icdObject, depth);
    // Plain text: the tags must not be taken for markup.
    ui->icdTextEdit->setPlainText(text);
    text.clear();
    if (scdObject)
        xmlToText(text, scdObject, depth);
    ui->scdTextEdit->setPlainText(text);

    // Runs last: compareLines reads both texts back from the edits.
    compareLines();
}

DlgCompareXml::~DlgCompareXml() = default;

QTextEdit *DlgCompareXml::icdTextEdit() const
{
    return ui->icdTextEdit;
}

QTextEdit *DlgCompareXml::scdTextEdit() const
{
    return ui->scdTextEdit;
}

void DlgCompareXml::initCompareView()
{
    text.clear();
    depth = 0;
    const QString id = QStringLiteral("id");
    // Each label shows the element's "id", or stays empty for a null side.
    ui->icdLabel->setText(icdObject ? icdObject->attribute(id) : QString());
    ui->scdLabel->setText(scdObject ? scdObject->attribute(id) : QString());
    for (QTextEdit *edit : {ui->icdTextEdit, ui->scdTextEdit}) {
        edit->setReadOnly(true);
        // Without wrapping, each element stays on one visual line, and both edits get horizontal
        // bars to keep in step.
        edit->setLineWrapMode(QTextEdit::NoWrap);
    }
    icdVerticalBar = ui->icdTextEdit->verticalScrollBar();
    scdVerticalBar = ui->scdTextEdit->verticalScrollBar();
    icdHorizontalBar = ui->icdTextEdit->horizontalScrollBar();
    scdHorizontalBar = ui->scdTextEdit->horizontalScrollBar();
    connect(icdVerticalBar, &QScrollBar::valueChanged, this,
            &DlgCompareXml::slotIcdVerticalScrollBarVMove);
    connect(scdVerticalBar, &QScrollBar::valueChanged, this,
            &DlgCompareXml::slotScdVerticalScrollBarVMove);
    connect(icdHorizontalBar, &QScrollBar::valueChanged, this,
            &DlgCompareXml::slotIcdHorizontalScrollBarVMove);
    connect(scdHorizontalBar, &QScrollBar::valueChanged, this,
            &DlgCompareXml::slotScdHorizontalScrollBarVMove);
}

void DlgCompareXml::compareLines()
{
    // Each rendered text ends in "\n", so both lists end with an empty entry; that entry matches
    // the other side's and is never marked.
    const QStringList icdLines = ui->icdTextEdit->toPlainText().split(QLatin1Char('\n'));
    const QStringList scdLines = ui->scdTextEdit->toPlainText().split(QLatin1Char('\n'));
    // The trimmed sets ignore indentation: the same element at depth 1 on one side and depth 2 on
    // the other counts as equal.
    QSet<QString> icdTrimmed;
    QSet<QString> scdTrimmed;
    for (const QString &line : icdLines)
        icdTrimmed.insert(line.trimmed());
    for (const QString &line : scdLines)
        scdTrimmed.insert(line.trimmed());
    // Only membership counts, not position or number: a line present once on the left and twice on
    // the right is not marked on either side.
    for (const QString &line : icdLines) {
        if (!scdTrimmed.contains(line.trimmed()))
            highlightLine(line, ui->icdTextEdit);
    }
    for (const QString &line : scdLines) {
        if (!icdTrimmed.contains(line.trimmed()))
            highlightLine(line, ui->scdTextEdit);
    }
}

void DlgCompareXml::highlightLine(const QString &text, QTextEdit *edit)
{
    QTextDocument *document = edit->document();
    QTextCursor editCursor(document);
    // The edit block groups the format change into a single undo step of the document.
    editCursor.beginEditBlock();
    // The first occurrence only: a repeated line is marked once.
    QTextCursor found = document->find(text, 0);
    if (!found.isNull()) {
        QTextCharFormat format;
        // The format is merged, so the yellow background is added over any existing character
        // format.
        format.setBackground(QBrush(QColor(255, 255, 0), Qt::SolidPattern));
        found.mergeCharFormat(format);
    }
    editCursor.endEditBlock();
}

void DlgCompareXml::follow(QScrollBar *target, int value)
{
    // Example: the left bar moves to 500 and the right bar's maximum is 300. The right bar clamps
    // to 300 and emits valueChanged, which calls follow(icd, 300) while following is still true.
    // That call returns at once, so the left bar stays at 500.
    if (following)
        return;
    following = true;
    target->setValue(value);
    following = false;
}

void DlgCompareXml::slotIcdVerticalScrollBarVMove(int value)
{
    follow(scdVerticalBar, value);
}

void DlgCompareXml::slotScdVerticalScrollBarVMove(int value)
{
    follow(icdVerticalBar, value);
}

void DlgCompareXml::slotIcdHorizontalScrollBarVMove(int value)
{
    follow(scdHorizontalBar, value);
}

void DlgCompareXml::slotScdHorizontalScrollBarVMove(int value)
{
    follow(icdHorizontalBar, value);
}

void DlgCompareXml::xmlToText(QString &out, const XmlObject *element, int depth)
{
    // Two spaces per level: an element at depth 2 starts with four spaces.
    const QString indent(2 * depth, QLatin1Char(' '));
    out += indent;
    out += QLatin1Char('<');
    out += element->name;
    for (auto it = element->attributes.cbegin(); it != element->attributes.cend(); ++it) {
        // "value" mirrors the element text, which is shown between the tags.
        if (it.key() == QLatin1String("value") || it.value().isEmpty())
            continue;
        out += QLatin1Char(' ');
        out += it.key();
        out += QLatin1String("=\"");
        out += it.value();
        out += QLatin1Char('"');
    }
    // An element without children takes a single line: "<X a="1"/>" when it has no text, or
    // "<X>3</X>" when it has text.
    if (element->children.isEmpty()) {
        if (element->text.isEmpty()) {
            out += QLatin1String("/>\n");
        } else {
            out += QLatin1Char('>');
            out += element->text;
            out += QLatin1String("</");
            out += element->name;
            out += QLatin1String(">\n");
        }
        return;
    }
    // An element with children opens and closes on lines of its own at the same indent, and its
    // children sit one level deeper.
    out += QLatin1String(">\n");
    for (const XmlObject *child : element->children)
        xmlToText(out, child, depth + 1);
    out += indent;
    out += QLatin1String("</");
    out += element->name;
    out += QLatin1String(">\n");
}
