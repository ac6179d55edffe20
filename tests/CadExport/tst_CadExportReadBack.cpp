// The drawing of a small network, exported as the user does it and read back by a DXF library of
// its own (ezdxf, through check_dxf_readback.py): entities per layer, where they stand in metres,
// the label texts, a label outside ASCII, and the library's audit.

#include "CadExport/CadPlanFixture.h"
#include "Commands/CommandManager.h"
#include "Support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The label text scale for one test.
class CadReadBackLabelScale
{
public:
    explicit CadReadBackLabelScale(double scale)
    {
        Data_ProjectOptions::s_Plan_LabelTextScale = scale;
    }
    ~CadReadBackLabelScale()
    {
        Data_ProjectOptions::s_Plan_LabelTextScale = m_Old;
    }

    CadReadBackLabelScale(const CadReadBackLabelScale &) = delete;
    CadReadBackLabelScale &operator=(const CadReadBackLabelScale &) = delete;

private:
    const double m_Old = Data_ProjectOptions::s_Plan_LabelTextScale;
};

QJsonArray cadPoint(double x, double y)
{
    return QJsonArray{x, y};
}

QJsonObject cadCircle(double x, double y, double radius)
{
    return QJsonObject{{"type", "CIRCLE"}, {"center", cadPoint(x, y)}, {"radius", radius}};
}

QJsonObject cadLine(const QPointF &from, const QPointF &to)
{
    return QJsonObject{
        {"type", "LINE"}, {"start", cadPoint(from.x(), from.y())}, {"end", cadPoint(to.x(), to.y())}};
}

// A point at the distance from the position in the direction (a unit vector of the drawing).
QPointF cadAlong(const QPointF &position, const QPointF &direction, double distance)
{
    return position + direction * std::abs(distance);
}

} // namespace

class CadExportReadBack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Manholes 1.2 across with 0.1 walls: A at (-30, 20), B at (30, 20), C at (30, 25); pipe P1 from
    // A to B, P2 from B to C, both without a catalog, so drawn as centre lines with an arrowhead.
    // A and C carry node labels above right (five lines each), both pipes a conduit label: P1 is
    // long enough for one line, P2 takes two. Label text scale 2.
    void smallNetworkReadBackWithEzdxf()
    {
        CadPlanFixture plan;
        // After the fixture: a new project starts with its own scale.
        const CadReadBackLabelScale scale(2.0);
        CommandManager::disableAutomaticDesignUpdating();
        const QString escapedName = QStringLiteral("Café 45° 0.5m²");
        Data_Component_Node *a = plan.manhole(escapedName, QPointF(-30.0, 20.0));
        Data_Component_Node *b = plan.manhole(QStringLiteral("B"), QPointF(30.0, 20.0));
        Data_Component_Node *c = plan.manhole(QStringLiteral("C"), QPointF(30.0, 25.0));
        a->setTop(101.5);
        a->setInvert(98.0);
        b->setTop(101.2);
        b->setInvert(97.9);
        c->setTop(101.0);
        c->setInvert(97.7);
        Data_Component_Conduit *p1 = plan.network->conduit(QStringLiteral("P1"), a, b);
        Data_Component_Conduit *p2 = plan.network->conduit(QStringLiteral("P2"), b, c);
        p1->setInvertUS(98.3);
        p1->setInvertDS(98.1);
        p2->setInvertUS(98.0);
        p2->setInvertDS(97.8);
        Data_Component_NodeLabel *labelA = plan.labelNode(a);
        Data_Component_NodeLabel *labelC = plan.labelNode(c);
        plan.addToPlan({a, b, c, p1, p2, labelA, labelC});
        Data_Component_ConduitLabel *labelP1 = plan.labelConduit(p1);
        Data_Component_ConduitLabel *labelP2 = plan.labelConduit(p2);
        plan.addToPlan({labelP1, labelP2});

        const QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("network.dxf"));
        plan.dialogs.fileAnswers = {target};
        Export_CAD::exec();
        QCOMPARE(plan.popups.messages.size(), 1);
        QCOMPARE(plan.popups.messages.first().text,
                 QStringLiteral("CAD export successful (to .dxf format)."));

        // Nodes: two circles each, the inside (radius 0.6) and the outside of the wall (0.7).
        QJsonArray nodes;
        for (const QPointF &centre : {QPointF(-30.0, 20.0), QPointF(30.0, 20.0), QPointF(30.0, 25.0)})
            nodes << cadCircle(centre.x(), centre.y(), 0.6) << cadCircle(centre.x(), centre.y(), 0.7);

        // Conduits: the centre line from wall to wall, then the arrowhead, a triangle 0.6 long and
        // 0.36 wide, its tip on the downstream wall, drawn tip, one corner, the other, tip.
        const QPointF tip1(29.3, 20.0);
        const QPointF tip2(30.0, 24.3);
        const QJsonArray conduits{cadLine(QPointF(-29.3, 20.0), tip1),
                                  cadLine(tip1, QPointF(28.7, 19.82)),
                                  cadLine(QPointF(28.7, 19.82), QPointF(28.7, 20.18)),
                                  cadLine(QPointF(28.7, 20.18), tip1),
                                  cadLine(QPointF(30.0, 20.7), tip2),
                                  cadLine(tip2, QPointF(30.18, 23.7)),
                                  cadLine(QPointF(30.18, 23.7), QPointF(29.82, 23.7)),
                                  cadLine(QPointF(29.82, 23.7), tip2)};

        // Node labels above right of their node, at (x + 0.6, y + 0.6), left-aligned: the name,
        // material and size, top, invert, and the pipe's invert with the pipe's direction. The
        // label text ends in a line feed, so its lines count one empty line more: the line height
        // is the text height h / 6 × 2, the margin 0.13 of it, the text height 0.851 of it; the
        // last line stands two margins above the label's foot, each line above it H + 2 margins
        // higher.
        struct CadNodeLabelCase
        {
            Data_Component_NodeLabel *label;
            QPointF foot;
            QStringList lines;
        };
        const CadNodeLabelCase nodeLabelCases[] = {
            {labelA,
             QPointF(-29.4, 20.6),
             {escapedName, "PC 1200mm", "TOP 101.50", "INV. 98.00", "E INV. 98.30"}},
            {labelC, QPointF(30.6, 25.6), {"C", "PC 1200mm", "TOP 101.00", "INV. 97.70", "S INV. 97.80"}}};
        QJsonArray nodeLabels;
        double textHeight = 0.0;
        for (const CadNodeLabelCase &nodeCase : nodeLabelCases) {
            auto *item =
                dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(nodeCase.label->id()));
            QVERIFY(item);
            const double lineHeight = item->textRect().height() / 6.0 * 2.0;
            const double margin = 0.13 * lineHeight;
            textHeight = 0.851 * lineHeight;
            for (qsizetype k = 0; k < nodeCase.lines.size(); ++k)
                nodeLabels << QJsonObject{
                    {"type", "TEXT"},
                    {"text", nodeCase.lines.at(nodeCase.lines.size() - 1 - k)},
                    {"insert", cadPoint(nodeCase.foot.x(), nodeCase.foot.y() + 2.0 * margin +
                                                               double(k) * (textHeight + 2.0 * margin))},
                    {"height", textHeight},
                    {"style", "MORNVALE"},
                    {"halign", 0},
                    {"align_point", QJsonValue()}};
        }

        // Conduit labels, their texts as the plan shows them, centred on their pipe's middle and
        // turned along it: P1 at (0, 20) reads at 0 degrees (written 360), P2 at (30, 22.5) at 90
        // (written 270), both with the node labels' text height H. One line outside its pipe
        // counts twice its height lh; a top line stands H / 2 toward r + 90 when the label is at
        // most 2 H high, else lh / 2 - 1.5 H toward r - 90; a bottom line lh / 2 - H / 2 toward
        // r + 90. Directions (cos, -sin): at 0 degrees r + 90 is (0, -1), at 90 it is (-1, 0).
        struct CadConduitLabelCase
        {
            Data_Component_ConduitLabel *label;
            QPointF middle;
            QPointF towardPlus90;
            double written;
            bool twoLines;
        };
        const CadConduitLabelCase conduitLabelCases[] = {
            {labelP1, QPointF(0.0, 20.0), QPointF(0.0, -1.0), 360.0, false},
            {labelP2, QPointF(30.0, 22.5), QPointF(-1.0, 0.0), 270.0, true}};
        QJsonArray conduitLabels;
        for (const CadConduitLabelCase &conduitCase : conduitLabelCases) {
            auto *item = dynamic_cast<Plan_Component_ConduitLabel *>(
                PlanManager::getPlanComponent(conduitCase.label->id()));
            QVERIFY(item);
            QCOMPARE(item->textBottomLine().isEmpty(), !conduitCase.twoLines);
            QCOMPARE(item->isTextOutsideConduit(), 1);
            const double labelHeight = 2.0 * item->textRect().height() * (conduitCase.twoLines ? 1.0 : 2.0);
            const QPointF top = labelHeight <= 2.0 * textHeight
                                    ? cadAlong(conduitCase.middle, conduitCase.towardPlus90, textHeight / 2.0)
                                    : cadAlong(conduitCase.middle, -conduitCase.towardPlus90,
                                               labelHeight / 2.0 - 1.5 * textHeight);
            const QPointF bottom =
                cadAlong(conduitCase.middle, conduitCase.towardPlus90, labelHeight / 2.0 - textHeight / 2.0);
            QList<QPair<QString, QPointF>> lines{{item->textTopLine(), top}};
            if (conduitCase.twoLines)
                lines.append({item->textBottomLine(), bottom});
            for (const auto &[text, anchor] : lines)
                conduitLabels << QJsonObject{{"type", "TEXT"},
                                             {"text", text},
                                             {"insert", cadPoint(0.0, 0.0)},
                                             {"align_point", cadPoint(anchor.x(), anchor.y())},
                                             {"height", textHeight},
                                             {"rotation", conduitCase.written},
                                             {"halign", 1},
                                             {"style", "MORNVALE"}};
        }

        const QJsonObject expected{{"file", target},
                                   {"header", QJsonObject{{"$MEASUREMENT", 1}, {"$INSUNITS", 6}}},
                                   {"layers", QJsonObject{{"Nodes", nodes},
                                                          {"Conduits", conduits},
                                                          {"Node Labels", nodeLabels},
                                                          {"Conduit Labels", conduitLabels}}},
                                   {"escaped", escapedName}};
        const QString expectedPath = folder.filePath(QStringLiteral("expected.json"));
        QVERIFY(CadPlanFixture::writeFile(expectedPath, QJsonDocument(expected).toJson()));

        QProcess checker;
        checker.setProcessChannelMode(QProcess::MergedChannels);
        checker.start(
            QStringLiteral(MORNVALE_TEST_PYTHON),
            {QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/CadExport/check_dxf_readback.py"), expectedPath});
        QVERIFY2(checker.waitForFinished(120000), qPrintable(checker.errorString()));
        const QByteArray output = checker.readAll();
        QVERIFY2(checker.exitStatus() == QProcess::NormalExit, output.constData());
        if (checker.exitCode() == 77 && output.startsWith("SKIP: this interpreter has no ezdxf module"))
            QSKIP(qPrintable(QStringLiteral(MORNVALE_TEST_PYTHON
                                            " has no ezdxf module (Debian package "
                                            "python3-ezdxf): the drawing is not read back")));
        const bool passed = checker.exitCode() == 0 && output.contains("VERDICT: PASSED");
        // The checker's whole report: a failure message would cut it short.
        if (!passed)
            qWarning().noquote() << output;
        QVERIFY2(passed, "the drawing read back with ezdxf differs from the plan (see the checker's report)");
    }
};

MORNVALE_TEST(CadExportReadBack);
#include "tst_CadExportReadBack.moc"
