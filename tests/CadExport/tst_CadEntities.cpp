// The DXF writers on their own: the document frame, lines and circles from painter paths, the label
// texts, the number format and the escaping that keeps the drawing pure ASCII. Layouts are compared
// byte for byte; placements against values worked out by hand in metres.

#include "CadExport/DxfReader.h"
#include "Data/Data_ProjectOptions.h"
#include "Exports/Export_CAD.h"
#include "Support/TestRegistry.h"

#include <QTransform>
#include <QtTest>

namespace {

// The label text scale for one test.
class CadLabelScale
{
public:
    // m_Old is initialised before this body runs, so it holds the earlier scale. Nested objects
    // have to end in reverse order of creation, as scopes ensure.
    explicit CadLabelScale(double scale)
    {
        Data_ProjectOptions::s_Plan_LabelTextScale = scale;
    }
    ~CadLabelScale()
    {
        Data_ProjectOptions::s_Plan_LabelTextScale = m_Old;
    }

private:
    const double m_Old = Data_ProjectOptions::s_Plan_LabelTextScale;
};

// Sets the shared text height to 0.851 the way an export does: a two-line node label 2 high.
void setTextHeight0851()
{
    // The scale goes back at the end of this function, while the height stored by the call stays
    // until cleanup(). Two lines in a height of 2 give a line height of 1, and the text takes
    // 0.851 of it; the returned entities are not needed.
    const CadLabelScale scale(1.0);
    Export_CAD::textToDxfString_NodeLabel({QStringLiteral("A"), QStringLiteral("B")}, QPointF(),
                                          QRectF(0, 0, 1, 2), "Node Labels", 1);
}

// Wraps the entities in a full document because the reader accepts only whole sections ending in
// EOF. A drawing it rejects gives a warning and the entities read up to then, none at all for a
// broken pair, so the caller's own comparison has to fail the test.
QList<DxfReader::Entity> cadEntitiesOf(const QByteArray &entities)
{
    DxfReader reader;
    if (!reader.read(Export_CAD::dxfDocument(QStringLiteral("Arial"), entities)))
        qWarning() << reader.error();
    return reader.entities();
}

} // namespace

// Needs no project or plan. The tests share the label text scale and the height stored by the last
// node label, so those that expect 0.851 on conduit labels write a node label first.
class CadEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so a height stored by one
    // does not reach the next.
    void cleanup()
    {
        Export_CAD::resetLabelTextHeight();
    }

    void realsAreWrittenAsPrintfFixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("two") << 2.0 << QByteArray("2.000000");
        QTest::newRow("minus one half") << -0.5 << QByteArray("-0.500000");
        QTest::newRow("twelve and a half") << 12.5 << QByteArray("12.500000");
        QTest::newRow("rounded up") << 0.8510004 << QByteArray("0.851000");
        QTest::newRow("rounded at the sixth decimal") << 1.2345676 << QByteArray("1.234568");
        QTest::newRow("surveyed easting") << 512345.25 << QByteArray("512345.250000");
        // The sign of negative zero survives, so a coordinate that is zero may still be written
        // with a minus and differ from 0.000000 byte for byte.
        QTest::newRow("negative zero") << -0.0 << QByteArray("-0.000000");
        QTest::newRow("large") << 1e20 << QByteArray("100000000000000000000.000000");
    }

    void realsAreWrittenAsPrintfFixed()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        QCOMPARE(Export_CAD::dxfReal(value), text);
    }

    // The document frame, byte for byte, around an empty entities section.
    void emptyDocumentIsTheFixedFrame()
    {
        // The style name MORNVALE here is the one the label texts give under code 7, so a rename
        // has to reach both. The style's own height, code 40, is 0.0, which in DXF leaves the
        // height to each text.
        const QByteArray expected =
            "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n"
            "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n0\nSTYLE\n2\nMORNVALE\n70\n0\n"
            "40\n0.0\n41\n0.9\n50\n0.0\n71\n0\n42\n0.2\n3\nArial\n0\nENDTAB\n0\nENDSEC\n"
            "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
        QCOMPARE(Export_CAD::dxfDocument(QStringLiteral("Arial"), QByteArray()), expected);
        // A font family outside ASCII is escaped like every text.
        QVERIFY(Export_CAD::dxfDocument(QStringLiteral("Schrift Ö"), QByteArray())
                    .contains("\n3\nSchrift \\U+00D6\n"));
    }

    void textsOutsideAsciiAreEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("ascii stays byte for byte")
            << QStringLiteral("MH-1 (0.5%) \"x\" \\ ~") << QByteArray("MH-1 (0.5%) \"x\" \\ ~");
        QTest::newRow("degree, squared, e acute")
            << QStringLiteral("45° 0.5m² café") << QByteArray("45\\U+00B0 0.5m\\U+00B2 caf\\U+00E9");
        QTest::newRow("upper-case hex, four digits")
            << QStringLiteral("Ω→") << QByteArray("\\U+03A9\\U+2192");
        // The lock takes two 16-bit units, a surrogate pair, and its code does not fit four hex
        // digits; the pair gives one FFFD and not two.
        QTest::newRow("beyond the 16-bit plane is one replacement")
            << QStringLiteral("a🔒b") << QByteArray("a\\U+FFFDb");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) + QLatin1Char('x') << QByteArray("\\U+FFFDx");
        // A line feed inside a value would end its line and shift the code and value pairs after
        // it. Each break character gives one blank, so CR LF becomes two.
        QTest::newRow("line breaks become blanks, never a new line")
            << QStringLiteral("A\r\nB\nC\rD") << QByteArray("A  B C D");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void textsOutsideAsciiAreEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(Export_CAD::dxfText(text), written);
    }

    // What an R12 reader decodes from a label is the label.
    void escapedLabelReadsBackEqual()
    {
        const QString text = QStringLiteral("45° 0.5m² café");
        const QList<DxfReader::Entity> entities = cadEntitiesOf(
            Export_CAD::textToDxfString_NodeLabel({text}, QPointF(), QRectF(0, 0, 4, 1), "Node Labels", 1));
        QCOMPARE(entities.size(), 1);
        QCOMPARE(DxfReader::decodeText(entities.first().value(1)), text);
    }

    void lineAndCircleLayouts()
    {
        QPainterPath line;
        line.moveTo(-3.5, 0.0);
        line.lineTo(0.0, 2.0);
        // The position is added to both ends with no change of sign in y; the z values are written
        // as a bare 0, without decimals.
        QCOMPARE(Export_CAD::pathToDxfString(line, QPointF(), "Conduits"),
                 QByteArray("0\nLINE\n8\nConduits\n10\n-3.500000\n20\n0.000000\n30\n0\n11\n0.000000\n21\n2."
                            "000000\n31\n0\n"));

        QPainterPath circle;
        circle.addEllipse(QPointF(10.0, 20.0), 0.75, 0.75);
        // The centre moves by the position, 10 + 100 and 20 + 200, while the radius stays 0.75.
        // QPainterPath keeps an ellipse as four cubic curves, so the circle has to be recognised
        // from them.
        QCOMPARE(Export_CAD::pathToDxfString(circle, QPointF(100.0, 200.0), "Nodes"),
                 QByteArray("0\nCIRCLE\n8\nNodes\n10\n110.000000\n20\n220.000000\n30\n0\n40\n0.750000\n"));
    }

    void pathsBecomeLinesAndCircles()
    {
        QCOMPARE(Export_CAD::pathToDxfString(QPainterPath(), QPointF(), "Nodes"), QByteArray());
        QPainterPath moveOnly;
        moveOnly.moveTo(3.0, 4.0);
        QCOMPARE(Export_CAD::pathToDxfString(moveOnly, QPointF(), "Nodes"), QByteArray());

        // A rectangle: four lines, the last ending where the first starts.
        QPainterPath rectangle;
        rectangle.addRect(1.0, 2.0, 3.0, 4.0);
        QList<DxfReader::Entity> entities =
            cadEntitiesOf(Export_CAD::pathToDxfString(rectangle, QPointF(), "Nodes"));
        QCOMPARE(entities.size(), 4);
        for (const DxfReader::Entity &entity : entities)
            QCOMPARE(entity.type, QByteArray("LINE"));
        QCOMPARE(entities.last().value(11), entities.first().value(10));
        QCOMPARE(entities.last().value(21), entities.first().value(20));

        // An ellipse 4 wide and 2 high about (5, 6): one circle of radius 2 at its centre.
        QPainterPath ellipse;
        // A circle has one radius; the writer takes 2, the half width, which here is also the
        // larger half axis.
        ellipse.addEllipse(QPointF(5.0, 6.0), 2.0, 1.0);
        entities = cadEntitiesOf(Export_CAD::pathToDxfString(ellipse, QPointF(), "Nodes"));
        QCOMPARE(entities.size(), 1);
        QCOMPARE(entities.first().type, QByteArray("CIRCLE"));
        QCOMPARE(entities.first().value(10), QByteArray("5.000000"));
        QCOMPARE(entities.first().value(20), QByteArray("6.000000"));
        QCOMPARE(entities.first().value(40), QByteArray("2.000000"));

        // A turned node symbol: still one circle about the centre.
        QPainterPath unit;
        unit.addEllipse(QPointF(), 1.0, 1.0);
        entities = cadEntitiesOf(
            Export_CAD::pathToDxfString(QTransform().rotate(-30.0).map(unit), QPointF(2, 3), "Nodes"));
        QCOMPARE(entities.size(), 1);
        // Turning moves the curves' control points too: their box reaches 1.142 from the centre,
        // so a radius taken from it would be wrong. The tolerance absorbs the rounding of the
        // rotation.
        QVERIFY(dxfNear(entities.first().real(10), 2.0) && dxfNear(entities.first().real(20), 3.0));
        QVERIFY(dxfNear(entities.first().real(40), 1.0));

        // Two ellipses, then a line without a move: it starts where the last ellipse began.
        QPainterPath two;
        two.addEllipse(QPointF(0.0, 0.0), 1.0, 1.0);
        two.addEllipse(QPointF(10.0, 0.0), 0.5, 0.5);
        // lineTo continues from the current point, which after a closed ellipse is its start, the
        // rightmost point: 10 + 0.5 = 10.5 at y 0.
        two.lineTo(20.0, 5.0);
        entities = cadEntitiesOf(Export_CAD::pathToDxfString(two, QPointF(), "Nodes"));
        QCOMPARE(entities.size(), 3);
        QCOMPARE(entities.at(0).type, QByteArray("CIRCLE"));
        QCOMPARE(entities.at(1).type, QByteArray("CIRCLE"));
        QCOMPARE(entities.at(1).value(40), QByteArray("0.500000"));
        QCOMPARE(entities.at(2).type, QByteArray("LINE"));
        QCOMPARE(entities.at(2).value(10), QByteArray("10.500000"));
        QCOMPARE(entities.at(2).value(20), QByteArray("0.000000"));

        // A single cubic segment is no circle.
        QPainterPath arc;
        arc.moveTo(0.0, 0.0);
        arc.cubicTo(1.0, 1.0, 2.0, 1.0, 3.0, 0.0);
        QCOMPARE(Export_CAD::pathToDxfString(arc, QPointF(), "Nodes"), QByteArray());
    }

    void nodeLabelLayout()
    {
        const CadLabelScale scale(1.0);
        // Two lines in a rectangle 2 high: line height 1, margin 0.13, text height 0.851; the last
        // line first on py + 0.26, the first on py + 0.26 + 0.851 + 0.26.
        const QByteArray written =
            Export_CAD::textToDxfString_NodeLabel({QStringLiteral("MH1"), QStringLiteral("T/G 101.50")},
                                                  QPointF(5.0, 7.0), QRectF(0, 0, 3, 2), "Node Labels", 1);
        // Traced: 7 + 0.26 = 7.26 for the last line, then 7.26 + 0.851 + 0.26 = 8.371 for the
        // first, since y grows upward in the drawing. Left-aligned text stands at its first point
        // alone, with no 72 and no second point.
        QCOMPARE(
            written,
            QByteArray(
                "0\nTEXT\n8\nNode Labels\n10\n5.000000\n20\n7.260000\n30\n0\n1\nT/G 101.50\n40\n0.851000\n"
                "7\nMORNVALE\n"
                "0\nTEXT\n8\nNode Labels\n10\n5.000000\n20\n8.371000\n30\n0\n1\nMH1\n40\n0.851000\n"
                "7\nMORNVALE\n"));
        QCOMPARE(Export_CAD::labelTextHeight(), 0.851);
    }

    void nodeLabelEmptyLinesAndRightAlignment()
    {
        {
            const CadLabelScale scale(1.0);
            // Three lines, the middle one empty: line height 2/3, margin 0.086667, height 0.567333;
            // the first line stands right above the last.
            const QList<DxfReader::Entity> entities = cadEntitiesOf(Export_CAD::textToDxfString_NodeLabel(
                {QStringLiteral("A"), QString(), QStringLiteral("B")}, QPointF(0.0, 10.0), QRectF(0, 0, 1, 2),
                "Node Labels", 1));
            // The empty line counts in the line height, 2 / 3, but gets no entity and no gap: B
            // stands on 10 + 2 × 0.086667 = 10.173333, and A another 0.567333 + 0.173333 higher,
            // on 10.914.
            QCOMPARE(entities.size(), 2);
            QCOMPARE(entities.at(0).value(1), QByteArray("B"));
            QVERIFY(dxfNear(entities.at(0).real(20), 10.173333));
            QCOMPARE(entities.at(1).value(1), QByteArray("A"));
            QVERIFY(dxfNear(entities.at(1).real(20), 10.914000));
            QVERIFY(dxfNear(entities.at(1).real(40), 0.567333));
            QCOMPARE(entities.at(1).codes(), QList<int>({8, 10, 20, 30, 1, 40, 7}));
        }
        // Right-aligned, text scale 2: ends at px + 2 × 3 on the same baseline; heights double.
        const CadLabelScale scale(2.0);
        const QList<DxfReader::Entity> entities = cadEntitiesOf(Export_CAD::textToDxfString_NodeLabel(
            {QStringLiteral("A")}, QPointF(1.0, 1.0), QRectF(0, 0, 3, 1), "Node Labels", 2));
        QCOMPARE(entities.size(), 1);
        QCOMPARE(entities.first().codes(), QList<int>({8, 10, 20, 30, 1, 40, 7, 72, 11, 21}));
        QCOMPARE(entities.first().value(72), QByteArray("2"));
        // The right end is 1 + 2 × 3 = 7, the rectangle's width times the text scale; the baseline
        // is 1 + 2 × 0.26 = 1.52 and the height 2 × 0.851 = 1.702.
        QCOMPARE(entities.first().value(11), QByteArray("7.000000"));
        QCOMPARE(entities.first().value(20), QByteArray("1.520000"));
        QCOMPARE(entities.first().value(21), entities.first().value(20));
        QCOMPARE(entities.first().value(40), QByteArray("1.702000"));
    }

    void automaticConduitLabelLayout()
    {
        // Conduit labels take the stored height, so this has to come before they are written;
        // without it they would get height 1.
        setTextHeight0851();
        // Half the text height, 0.851 / 2 = 0.4255, centres a single inside line on the conduit:
        // 10 - 0.4255 = 9.5745. The place goes into 11 and 21 with 72 set to 1, and 10 and 20 are
        // bare zeros.
        const CadLabelScale scale(1.0);
        // One line inside its conduit, 1.2 high: anchored 0.4255 below the position (r + 90 at r = 0).
        QCOMPARE(Export_CAD::textToDxfString_ConduitLabel(QStringLiteral("25.0m 300mm"), QString(),
                                                          QPointF(10.0, 10.0), QRectF(-2, -0.6, 4, 1.2), 0.0,
                                                          "Conduit Labels", false),
                 QByteArray("0\nTEXT\n8\nConduit Labels\n1\n25.0m "
                            "300mm\n10\n0\n20\n0\n30\n0\n11\n10.000000\n21\n9.574500\n"
                            "31\n0\n40\n0.851000\n50\n360.000000\n72\n1\n7\nMORNVALE\n"));
        // Outside: the height doubles to 2.4 and the line stands 0.0765 above (r - 90).
        QList<DxfReader::Entity> entities = cadEntitiesOf(
            Export_CAD::textToDxfString_ConduitLabel(QStringLiteral("A"), QString(), QPointF(10.0, 10.0),
                                                     QRectF(-2, -0.6, 4, 1.2), 0.0, "Conduit Labels", true));
        QCOMPARE(entities.size(), 1);
        QCOMPARE(entities.first().value(11), QByteArray("10.000000"));
        QCOMPARE(entities.first().value(21), QByteArray("10.076500"));

        // Two lines 2.4 high at 30 degrees: the top line 0.0765 toward 300 degrees, the bottom one
        // 0.7745 toward 120 degrees (directions (cos, -sin) on the y-up drawing).
        entities = cadEntitiesOf(Export_CAD::textToDxfString_ConduitLabel(
            QStringLiteral("T"), QStringLiteral("B"), QPointF(0.0, 0.0), QRectF(-2, -1.2, 4, 2.4), 30.0,
            "Conduit Labels", true));
        QCOMPARE(entities.size(), 2);
        // The distances 0.0765 and 0.7745 add to 0.851, so the two baselines lie one text height
        // apart. For the top line cos 300 = 0.5 and -sin 300 = 0.8660254; 120 degrees gives the
        // same factors with a minus.
        QVERIFY(dxfNear(entities.at(0).real(11), 0.0765 * 0.5));
        QVERIFY(dxfNear(entities.at(0).real(21), 0.0765 * 0.8660254));
        QVERIFY(dxfNear(entities.at(1).real(11), -0.7745 * 0.5));
        QVERIFY(dxfNear(entities.at(1).real(21), -0.7745 * 0.8660254));
        QCOMPARE(entities.at(1).value(50), QByteArray("330.000000"));

        // An empty top line is still written.
        entities = cadEntitiesOf(Export_CAD::textToDxfString_ConduitLabel(
            QString(), QString(), QPointF(), QRectF(0, 0, 1, 1), 0.0, "Conduit Labels", false));
        // The automatic layout leaves out an empty bottom line, which is why there is one entity;
        // the manual layout writes both.
        QCOMPARE(entities.size(), 1);
        QCOMPARE(entities.first().value(1), QByteArray());
    }

    void conduitLabelRotation_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QByteArray>("written");
        // The written angle is 360 minus the rotation, 360 - 30 = 330, because y points up in the
        // drawing. A rotation of 0 gives 360, and the comparison is on the text, so 0.000000 would
        // fail.
        QTest::newRow("30") << 30.0 << QByteArray("330.000000");
        QTest::newRow("0") << 0.0 << QByteArray("360.000000");
        QTest::newRow("400") << 400.0 << QByteArray("40.000000");
    }

    void conduitLabelRotation()
    {
        QFETCH(double, rotation);
        QFETCH(QByteArray, written);
        const QList<DxfReader::Entity> entities = cadEntitiesOf(
            Export_CAD::textToDxfString_ConduitLabel(QStringLiteral("A"), QString(), QPointF(),
                                                     QRectF(0, 0, 1, 1), rotation, "Conduit Labels", false));
        QCOMPARE(entities.first().value(50), written);
    }

    // Without a node label in this run the conduit labels get the height 1.
    void conduitLabelHeightBeforeAnyNodeLabel()
    {
        // This holds only while no node label comes first: cleanup() has reset the height of
        // earlier tests, and a call of setTextHeight0851() here would give 0.851000.
        const QList<DxfReader::Entity> entities = cadEntitiesOf(Export_CAD::textToDxfString_ConduitLabel(
            QStringLiteral("A"), QString(), QPointF(), QRectF(0, 0, 1, 1), 0.0, "Conduit Labels", false));
        QCOMPARE(entities.first().value(40), QByteArray("1.000000"));
    }

    void manualConduitLabelLayout()
    {
        setTextHeight0851();
        const CadLabelScale scale(1.0);
        // Rectangle 4 by 2 about the origin at (10, 20): x from 8 to 12, lower edge 19, gaps
        // (2 - 1.702) / 3 = 0.099333; bottom line on 19.099333, top line on 20.049667.
        const QByteArray written =
            Export_CAD::textToDxfString(QStringLiteral("Top"), QStringLiteral("Bottom"), QPointF(10.0, 20.0),
                                        QRectF(-2, -1, 4, 2), "Conduit Labels", 2);
        // Two texts of 0.851 and three equal gaps fill the height of 2. The lower edge is 20 - 1 =
        // 19, so the baselines are 19.099333 and, 0.851 + 0.099333 higher, 20.049667. Both edges
        // are written, and 72 tells which one the text is aligned to.
        QCOMPARE(written,
                 QByteArray("0\nTEXT\n8\nConduit Labels\n1\nBottom\n10\n8.000000\n20\n19.099333\n30\n0\n"
                            "11\n12.000000\n21\n19.099333\n31\n0\n40\n0.851000\n72\n2\n7\nMORNVALE\n"
                            "0\nTEXT\n8\nConduit Labels\n1\nTop\n10\n8.000000\n20\n20.049667\n30\n0\n"
                            "11\n12.000000\n21\n20.049667\n31\n0\n40\n0.851000\n72\n2\n7\nMORNVALE\n"));
        // Left-aligned with an empty bottom line: two entities still, "72" 0.
        const QList<DxfReader::Entity> entities = cadEntitiesOf(Export_CAD::textToDxfString(
            QStringLiteral("Top"), QString(), QPointF(), QRectF(-2, -1, 4, 2), "Conduit Labels", 1));
        // Alignment 1 is written as 72 with 0, unlike the node label, which leaves 72 out. The
        // empty bottom line keeps its entity and comes first, because the lower line is written
        // first.
        QCOMPARE(entities.size(), 2);
        QCOMPARE(entities.at(0).value(1), QByteArray());
        QCOMPARE(entities.at(0).value(72), QByteArray("0"));
    }

    // The one call each label item makes: its text, then its leader on its layer, at its position.
    void labelsPlugInWithTheirLeaders()
    {
        const CadLabelScale scale(1.0);
        Export_CAD_NodeLabel node;
        node.lines = {QStringLiteral("MH1")};
        node.position = QPointF(3.0, 4.0);
        node.rectangle = QRectF(0, 0, 2, 1);
        node.alignment = 1;
        node.leader.moveTo(0.0, 0.0);
        node.leader.lineTo(-1.0, -1.0);
        QList<DxfReader::Entity> entities = cadEntitiesOf(Export_CAD::nodeLabelToDxfString(node));
        QCOMPARE(entities.size(), 2);
        QCOMPARE(entities.at(0).type, QByteArray("TEXT"));
        QCOMPARE(entities.at(1).type, QByteArray("LINE"));
        QCOMPARE(entities.at(1).layer(), QByteArray("Node Labels"));
        // The leader's points are relative to the label, so the position is added: it starts at x
        // 3 + 0 = 3 and ends at y 4 - 1 = 3.
        QCOMPARE(entities.at(1).value(10), QByteArray("3.000000"));
        QCOMPARE(entities.at(1).value(21), QByteArray("3.000000"));
        node.leader = QPainterPath();
        QCOMPARE(cadEntitiesOf(Export_CAD::nodeLabelToDxfString(node)).size(), 1);

        Export_CAD_ConduitLabel conduit;
        conduit.topLine = QStringLiteral("Top");
        conduit.bottomLine = QStringLiteral("Bottom");
        conduit.rectangle = QRectF(-2, -1, 4, 2);
        // The automatic flag is left at its default here, and 72 with 1, the centred form, shows
        // that this default takes the automatic layout.
        entities = cadEntitiesOf(Export_CAD::conduitLabelToDxfString(conduit));
        QCOMPARE(entities.size(), 2);
        QCOMPARE(entities.at(0).value(72), QByteArray("1"));
        QCOMPARE(entities.at(0).layer(), QByteArray("Conduit Labels"));
        // The manual layout writes Bottom before Top and brings the alignment into 72; the leader
        // follows both texts.
        conduit.automatic = false;
        conduit.alignment = 2;
        conduit.leader.moveTo(0.0, 0.0);
        conduit.leader.lineTo(1.0, 0.0);
        entities = cadEntitiesOf(Export_CAD::conduitLabelToDxfString(conduit));
        QCOMPARE(entities.size(), 3);
        QCOMPARE(entities.at(0).value(1), QByteArray("Bottom"));
        QCOMPARE(entities.at(0).value(72), QByteArray("2"));
        QCOMPARE(entities.at(2).type, QByteArray("LINE"));
        QCOMPARE(entities.at(2).layer(), QByteArray("Conduit Labels"));
    }
};

// The class has Q_OBJECT and is defined in a source file, so the .moc include has to follow the
// class here; without it the class would lack the meta-object through which Qt Test finds its
// slots.
MORNVALE_TEST(CadEntities);
#include "tst_CadEntities.moc"
