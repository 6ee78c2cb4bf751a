/*
 * Tests the XML comparison dialog. Its static xmlToText appends an XmlObject tree to a string as
 * indented text, two spaces per depth level. The attributes are sorted by name, empty ones and the
 * value attribute are left out, and nothing is escaped. The dialog shows the two trees' texts side
 * by side and paints yellow the lines that have no equal on the other side. It also keeps the two
 * views' scroll bars in step. The trees are built with node, and each test owns the root through a
 * unique_ptr.
 */
#include <model/xmlobject.h>
#include <wizard/dlgcomparexml.h>

#include "../support/xmlfixtures.h"

#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::node;

namespace {

// markedLines matches this exact colour, and only with a solid pattern.
const QColor yellow(255, 255, 0);

// Texts of the lines whose start carries the yellow background, in document order.
QStringList markedLines(const QTextEdit *edit)
{
    QStringList out;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        bool marked = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().background().color() == yellow
                && it.fragment().charFormat().background().style() == Qt::SolidPattern)
                marked = true;
        }
        if (marked)
            out << block.text();
    }
    return out;
}

// Each pair is an ord and a text. The text becomes the element's content, and its trimmed form
// becomes the value attribute, which xmlToText does not print.
XmlObject *enumType(const QString &id, const QList<QPair<QString, QString>> &vals)
{
    XmlObject *type = node("EnumType", {{"id", id}});
    for (const auto &v : vals)
        node("EnumVal", {{"ord", v.first}, {"value", v.second.trimmed()}}, type, v.second);
    return type;
}

} // namespace

class tst_DlgCompareXml : public QObject
{
    Q_OBJECT

private slots:
    void leaves_data();
    void leaves();
    void subtree();
    void appendsToOutput();
    void marks_data();
    void marks();
    void labelsAndReadOnly();
    void barsFollow();
};

// The depth-2 row shows the indent: four spaces before "<Val>". "bType" sorts before "name", and
// the empty desc attribute is dropped.
void tst_DlgCompareXml::leaves_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<Attrs>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no attributes, no text") << "Private" << Attrs{} << "" << 0 << "<Private/>\n";
    QTest::newRow("value key never an attribute")
        << "P" << Attrs{{"type", "IP"}, {"value", "10.0.0.1"}} << "10.0.0.1" << 0
        << "<P type=\"IP\">10.0.0.1</P>\n";
    QTest::newRow("empty attribute left out, sorted by name")
        << "DA" << Attrs{{"name", "stVal"}, {"desc", ""}, {"bType", "BOOLEAN"}} << "" << 0
        << "<DA bType=\"BOOLEAN\" name=\"stVal\"/>\n";
    QTest::newRow("nothing escaped") << "LN" << Attrs{{"desc", "R&D <\"x\">"}} << "" << 0
                                     << "<LN desc=\"R&D <\"x\">\"/>\n";
    QTest::newRow("text untrimmed, placeholders kept") << "Val" << Attrs{} << "  %1 on  " << 2
                                                       << "    <Val>  %1 on  </Val>\n";
}

void tst_DlgCompareXml::leaves()
{
    QFETCH(QString, tag);
    QFETCH(Attrs, attributes);
    QFETCH(QString, text);
    QFETCH(int, depth);
    QFETCH(QString, expected);

    std::unique_ptr<XmlObject> element(node(tag, attributes, nullptr, text));
    QString out;
    DlgCompareXml::xmlToText(out, element.get(), depth);
    QCOMPARE(out, expected);
}

// At depth 1 the root is indented by two spaces and each child level by two more. An element with
// children prints a closing tag on its own line, and its own text, here "\n  ", is not shown.
void tst_DlgCompareXml::subtree()
{
    std::unique_ptr<XmlObject> type(node("EnumType", {{"id", "Mode"}}, nullptr, "\n  "));
    node("EnumVal", {{"ord", "1"}, {"value", "on"}}, type.get(), "on");
    XmlObject *off = node("EnumVal", {{"ord", "5"}}, type.get(), "off");
    node("Private", {}, off); // an element with children shows no text

    QString out;
    DlgCompareXml::xmlToText(out, type.get(), 1);
    QCOMPARE(out, QStringLiteral("  <EnumType id=\"Mode\">\n"
                                 "    <EnumVal ord=\"1\">on</EnumVal>\n"
                                 "    <EnumVal ord=\"5\">\n"
                                 "      <Private/>\n"
                                 "    </EnumVal>\n"
                                 "  </EnumType>\n"));
}

// xmlToText appends to the string, so anything already in it is kept.
void tst_DlgCompareXml::appendsToOutput()
{
    std::unique_ptr<XmlObject> element(node("Header"));
    QString out = QStringLiteral("kept\n");
    DlgCompareXml::xmlToText(out, element.get(), 0);
    QCOMPARE(out, QStringLiteral("kept\n<Header/>\n"));
}

using Vals = QList<QPair<QString, QString>>;

// Lines are matched by their text, whatever their order. A line that differs only in ord is marked
// on both sides. Of two equal unmatched lines, only one comes back as marked. A superset marks
// only its extra line, on its own side.
void tst_DlgCompareXml::marks_data()
{
    QTest::addColumn<Vals>("icd");
    QTest::addColumn<Vals>("scd");
    QTest::addColumn<QStringList>("icdMarked");
    QTest::addColumn<QStringList>("scdMarked");

    const Vals onOff{{"1", "on"}, {"5", "off"}};
    QTest::newRow("identical") << onOff << onOff << QStringList() << QStringList();
    QTest::newRow("reordered children") << onOff << Vals{{"5", "off"}, {"1", "on"}} << QStringList()
                                        << QStringList();
    QTest::newRow("same text, other ord, each on its side")
        << Vals{{"1", "on"}} << Vals{{"2", "on"}}
        << QStringList{"  <EnumVal ord=\"1\">on</EnumVal>"}
        << QStringList{"  <EnumVal ord=\"2\">on</EnumVal>"};
    QTest::newRow("unmatched line twice is marked once")
        << Vals{{"3", "x"}, {"1", "on"}, {"3", "x"}} << Vals{{"1", "on"}}
        << QStringList{"  <EnumVal ord=\"3\">x</EnumVal>"} << QStringList();
    QTest::newRow("superset on the right") << Vals{{"1", "on"}} << onOff << QStringList()
                                           << QStringList{"  <EnumVal ord=\"5\">off</EnumVal>"};
}

void tst_DlgCompareXml::marks()
{
    QFETCH(Vals, icd);
    QFETCH(Vals, scd);
    QFETCH(QStringList, icdMarked);
    QFETCH(QStringList, scdMarked);

    std::unique_ptr<XmlObject> icdType(enumType("Mode", icd));
    std::unique_ptr<XmlObject> scdType(enumType("Mode", scd));
    // No parent is given, so the dialog lives on the stack of this test.
    DlgCompareXml dialog(icdType.get(), scdType.get(), nullptr);
    QCOMPARE(markedLines(dialog.icdTextEdit()), icdMarked);
    QCOMPARE(markedLines(dialog.scdTextEdit()), scdMarked);
    QString expected;
    DlgCompareXml::xmlToText(expected, icdType.get(), 0);
    // The left view holds exactly the depth-0 rendering of the left tree.
    QCOMPARE(dialog.icdTextEdit()->toPlainText(), expected);
}

// Each label shows the id attribute of its root. Both views are read-only and do not wrap lines,
// so wide lines give barsFollow a horizontal range to scroll.
void tst_DlgCompareXml::labelsAndReadOnly()
{
    std::unique_ptr<XmlObject> icdType(enumType("ModA", {}));
    std::unique_ptr<XmlObject> scdType(enumType("ModB", {}));
    DlgCompareXml dialog(icdType.get(), scdType.get(), nullptr);
    QCOMPARE(dialog.findChild<QLabel *>("icdLabel")->text(), QStringLiteral("ModA"));
    QCOMPARE(dialog.findChild<QLabel *>("scdLabel")->text(), QStringLiteral("ModB"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Xml Compare"));
    for (QTextEdit *edit : {dialog.icdTextEdit(), dialog.scdTextEdit()}) {
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->lineWrapMode(), QTextEdit::NoWrap);
    }
}

// The left tree gets 200 entries padded with 60 'w' characters, and the right tree 100 entries
// with 20, so the left text is taller and wider.
void tst_DlgCompareXml::barsFollow()
{
    // The left text is long and wide, the right one short and narrow.
    std::unique_ptr<XmlObject> icdType(node("DOType", {{"id", "Long"}}));
    for (int i = 0; i < 200; ++i)
        node("DA", {{"name", QString("da%1_%2").arg(i).arg(QString(60, 'w'))}}, icdType.get());
    std::unique_ptr<XmlObject> scdType(node("DOType", {{"id", "Long"}}));
    for (int i = 0; i < 100; ++i)
        node("DA", {{"name", QString("da%1_%2").arg(i).arg(QString(20, 'w'))}}, scdType.get());
    DlgCompareXml dialog(icdType.get(), scdType.get(), nullptr);
    dialog.resize(500, 300);
    dialog.show();
    // The scroll bars only get their ranges once the dialog has a size and has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QScrollBar *icdV = dialog.icdTextEdit()->verticalScrollBar();
    QScrollBar *scdV = dialog.scdTextEdit()->verticalScrollBar();
    // A right-side maximum above 20 keeps the values 10 and 15 inside both ranges.
    QVERIFY(icdV->maximum() > scdV->maximum() && scdV->maximum() > 20);
    icdV->setValue(10);
    QCOMPARE(scdV->value(), 10);
    scdV->setValue(15);
    QCOMPARE(icdV->value(), 15);
    // Past the shorter side's end: the right bar stops at its end, the left one stays.
    icdV->setValue(icdV->maximum());
    QCOMPARE(scdV->value(), scdV->maximum());
    QCOMPARE(icdV->value(), icdV->maximum());

    QScrollBar *icdH = dialog.icdTextEdit()->horizontalScrollBar();
    QScrollBar *scdH = dialog.scdTextEdit()->horizontalScrollBar();
    QVERIFY(icdH->maximum() > scdH->maximum() && scdH->maximum() > 0);
    icdH->setValue(icdH->maximum());
    QCOMPARE(icdH->value(), icdH->maximum());
    QCOMPARE(scdH->value(), qMin(icdH->maximum(), scdH->maximum()));
    scdH->setValue(0);
    QCOMPARE(icdH->value(), 0);
}

QTEST_MAIN(tst_DlgCompareXml)
#include "tst_dlgcomparexml.moc"
