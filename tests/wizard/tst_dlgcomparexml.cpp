#include <model/xmlobject.h>
#include <wizard/dlgcomparexml.h>

#include "../support/xmlfixtures.h"

#include <QtTest>

#include <memory>

using TestSupport::Attrs;
using TestSupport::node;

namespace {


} // namespace

class tst_DlgCompareXml : public QObject
{
    Q_OBJECT

private slots:
    void leaves_data();
    void leaves();
    void subtree();
    void appendsToOutput();
};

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

void tst_DlgCompareXml::appendsToOutput()
{
    std::unique_ptr<XmlObject> element(node("Header"));
    QString out = QStringLiteral("kept\n");
    DlgCompareXml::xmlToText(out, element.get(), 0);
    QCOMPARE(out, QStringLiteral("kept\n<Header/>\n"));
}

QTEST_MAIN(tst_DlgCompareXml)
#include "tst_dlgcomparexml.moc"
