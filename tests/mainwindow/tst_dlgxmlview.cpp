/*
 * Builds a small XmlObject tree and checks the text the XML view dialog shows for it. The dialog's
 * QTextEdit is found by its object name and must hold plain text, not rich text, in read-only mode
 * with no wrapping. A null element must leave the text empty.
 */
#include <mainwindow/dlgxmlview.h>
#include <model/xmlobject.h>

#include <QTextEdit>
#include <QtTest>

#include <memory>

class tst_DlgXmlView : public QObject
{
    Q_OBJECT

private slots:
    void showsElementAsPlainText();
    void withoutElement();
};

void tst_DlgXmlView::showsElementAsPlainText()
{
    // A P tag must not be read as a rich-text paragraph.
    std::unique_ptr<XmlObject> address(new XmlObject);
    address->name = QStringLiteral("Address");
    auto *p = new XmlObject;
    p->name = QStringLiteral("P");
    p->attributes = {{"type", "IP"}, {"value", "10.0.0.1"}};
    p->text = QStringLiteral("10.0.0.1");
    // Both links are set by hand, the parent pointer and the children list, so the view can walk
    // the tree from Address down to P.
    p->parent = address.get();
    address->children.append(p);

    DlgXmlView view(address.get());
    auto *edit = view.findChild<QTextEdit *>(QStringLiteral("textEdit"));
    QVERIFY(edit);
    // Children are indented two spaces, and each element ends with a newline. The P's value
    // attribute is absent from the expected line: only type and the text appear.
    QCOMPARE(edit->toPlainText(),
             QStringLiteral("<Address>\n  <P type=\"IP\">10.0.0.1</P>\n</Address>\n"));
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->lineWrapMode(), QTextEdit::NoWrap);
    QCOMPARE(view.windowTitle(), QStringLiteral("Xml View"));
}

void tst_DlgXmlView::withoutElement()
{
    // A null element still builds the dialog with its textEdit child, which must stay empty.
    DlgXmlView view(nullptr);
    QVERIFY(view.findChild<QTextEdit *>(QStringLiteral("textEdit"))->toPlainText().isEmpty());
}

QTEST_MAIN(tst_DlgXmlView)
#include "tst_dlgxmlview.moc"
