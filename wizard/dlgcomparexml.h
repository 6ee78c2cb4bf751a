#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QScrollBar;
class QTextEdit;
class XmlObject;
namespace Ui { class DlgCompareXml; }

// Side-by-side text view of two data type elements: an ICD type on the left, the
// open document's type of the same key on the right. Lines without an equal on the
// other side are marked yellow; the two texts scroll together.
class DlgCompareXml : public QDialog
{
    Q_OBJECT
public:
    // Neither element is owned; both must outlive the dialog. Either may be null
    // (that side stays empty).
    DlgCompareXml(XmlObject *icdObject, XmlObject *scdObject, QWidget *parent = nullptr);
    ~DlgCompareXml() override;

    // Appends the element and its subtree as indented XML-like text, one line per
    // element, each ending in "\n". Nothing is escaped. element must not be null.
    static void xmlToText(QString &out, const XmlObject *element, int depth);

    QTextEdit *icdTextEdit() const;
    QTextEdit *scdTextEdit() const;

private slots:
    void slotIcdVerticalScrollBarVMove(int value);
    void slotScdVerticalScrollBarVMove(int value);
    void slotIcdHorizontalScrollBarVMove(int value);
    void slotScdHorizontalScrollBarVMove(int value);

private:
    void initCompareView();
    void compareLines();
    void highlightLine(const QString &text, QTextEdit *edit);
    // Moves target to value unless that move is the echo of one made here: a bar
    // clamped to its shorter range must not pull the other back.
    void follow(QScrollBar *target, int value);

    std::unique_ptr<Ui::DlgCompareXml> ui;
    XmlObject *icdObject = nullptr; // not owned
    XmlObject *scdObject = nullptr; // not owned
    QString text;
    int depth = 0;
    QScrollBar *icdVerticalBar = nullptr; // owned by the text edits
    QScrollBar *scdVerticalBar = nullptr;
    QScrollBar *icdHorizontalBar = nullptr;
    QScrollBar *scdHorizontalBar = nullptr;
    bool following = false;
};
