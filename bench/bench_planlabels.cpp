// Panning the plan over hundreds of node and conduit labels: a generated network with every label
// shown, a 1200 x 800 view centred on the network's densest part and zoomed so that two hundred to
// over a thousand labels are in it, and pan steps of a tenth of the view's width, each followed by
// a repaint of the whole viewport into an image (goal: about a frame, 16 ms, with a few hundred
// labels in view; a real pan repaints only the strip it uncovers). With an argument, that many
// conduits instead of 3,000. A label's
// layout and leader are made when its data changes, never while it is painted: the bench notes
// every label whose place, box, alignment or leader differs after the pans, and every manual node
// label that was never painted yet carries the wrong alignment for the DXF export (a label placed
// west of its node reads right-aligned, one placed east of it left-aligned).
#include "ComponentUpdateTracker.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "FontManager.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void benchLabelsQuiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What a label item shows, as the export and the screen read it.
struct BenchLabelState
{
    QPointF position;
    double rotation = 0.0;
    QRectF textRect;
    int alignment = 0;
    QRectF leader;
    qsizetype leaderElements = 0;

    bool operator==(const BenchLabelState &other) const
    {
        return position == other.position && rotation == other.rotation && textRect == other.textRect &&
               alignment == other.alignment && leader == other.leader && leaderElements == other.leaderElements;
    }
};

QHash<QGraphicsItem *, BenchLabelState> benchLabelStates()
{
    QHash<QGraphicsItem *, BenchLabelState> states;
    for (QGraphicsItem *item : PlanManager::scene()->items()) {
        if (auto *node = dynamic_cast<Plan_Component_NodeLabel *>(item))
            states.insert(item, {node->pos(), node->rotation(), node->textRect(), node->textAlignment_ManualPosition(),
                                 node->leaderPath().boundingRect(), node->leaderPath().elementCount()});
        else if (auto *conduit = dynamic_cast<Plan_Component_ConduitLabel *>(item))
            states.insert(item, {conduit->pos(), conduit->rotation(), conduit->textRect(), conduit->textAlignment(),
                                 conduit->leaderPath().boundingRect(), conduit->leaderPath().elementCount()});
    }
    return states;
}

qsizetype benchLabelsInView(Plan_View *view)
{
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    qsizetype count = 0;
    for (QGraphicsItem *item : PlanManager::scene()->items(shown))
        if (dynamic_cast<Plan_Component_NodeLabel *>(item) || dynamic_cast<Plan_Component_ConduitLabel *>(item))
            ++count;
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qInstallMessageHandler(benchLabelsQuiet);
    QStandardPaths::setTestModeEnabled(true);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    FontManager::init();
    PlanManager::init();

    Data_Catalog_Node_ManholeAndCatchbasin manholes;
    manholes.m_Name = QStringLiteral("Manholes");
    manholes.m_Geometry = CatalogGeometry::Circular;
    manholes.m_ListMaterials.append({QStringLiteral("Precast concrete"), QStringLiteral("PC")});
    manholes.addRecord(0, QStringLiteral("1200mm"), 1.2, 0.0, 0.1, 0.0, 0.0, 0.0);
    Data_Catalog_Conduit_Pipe pipes;
    pipes.m_Name = QStringLiteral("Concrete");
    pipes.m_ListMaterials.append({QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.013});
    for (const double d : {0.3, 0.45, 0.6, 0.9})
        pipes.addRecord(0, QString::number(d * 1000.0), QString(), d, 0.0, d / 10.0, false, 120.0, 0.005, 0.05,
                        1.2);

    Data_Project *project = ProgramManager::createEmptyProject();
    auto *scenario = new Data_Scenario;
    project->scenarioManager()->m_ListScenarios.append(scenario);
    project->scenarioManager()->m_CurrentScenario = scenario;
    Data_ProjectOptions::setDefaultOptions();
    NetworkGenerator::Options options;
    options.conduits = argc > 1 ? std::atoll(argv[1]) : 3000;
    options.outlets = 3;
    options.catchmentShare = 0.0;
    options.catalogs = project->catalogManager();
    NetworkGenerator::generate(scenario, options);
    NetworkGenerator::DesignOptions design;
    design.pipes = &pipes;
    design.conduitsPerStorageGroup = 0;
    NetworkGenerator::addDesignData(scenario, design);
    NetworkGenerator::addLabels(scenario);
    // Names of a usual length, so that the labels carry text as long as a real plan's.
    qint64 number = 0;
    for (Data_Component_Node *node : scenario->listNodes())
        node->setName(QStringLiteral("MH%1").arg(++number));
    // Every fifth node label placed by hand, west or east of its node in turn; every seventh
    // conduit label above its conduit.
    QHash<Data_Component_NodeLabel *, int> expectedAlignments;
    qsizetype index = 0;
    for (Data_Component_Node *node : scenario->listNodes()) {
        node->setCatalog(&manholes);
        node->setCatalogIndex(0);
        if (index++ % 5 != 0 || node->isLateral())
            continue;
        const bool west = index % 2 == 0;
        node->nodeLabel()->setPositionType(NodeLabelPositionTypes::Manual);
        node->nodeLabel()->setRelativePosition(node->position() + QPointF(west ? -12.0 : 12.0, 0.0));
        expectedAlignments.insert(node->nodeLabel(), west ? Qt::AlignRight : Qt::AlignLeft);
    }
    index = 0;
    for (Data_Component_Conduit *conduit : scenario->listConduits())
        if (index++ % 7 == 0) {
            conduit->conduitLabel()->setPositionType(ConduitLabelPositionTypes::Manual);
            conduit->conduitLabel()->setRelativePosition(conduit->lineUpstreamToDownstream().center() +
                                                         QPointF(4.0, 8.0));
        }
    PlanManager::activate();
    for (Data_Component *component : scenario->listComponents())
        ComponentUpdateTracker::componentAdded(component->id());
    QElapsedTimer timer;
    timer.start();
    PlanManager::refresh();
    const double refreshMs = timer.nsecsElapsed() / 1e6;
    ComponentUpdateTracker::reset();

    // Nothing has been painted yet.
    qsizetype wrongAlignments = 0;
    for (auto it = expectedAlignments.cbegin(); it != expectedAlignments.cend(); ++it) {
        auto *item = dynamic_cast<Plan_Component_NodeLabel *>(PlanManager::getPlanComponent(it.key()->id()));
        if (!item || item->textAlignment_ManualPosition() != it.value())
            ++wrongAlignments;
    }
    const QHash<QGraphicsItem *, BenchLabelState> before = benchLabelStates();

    Plan_View *view = PlanManager::currentView();
    view->resize(1200, 800);
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QRectF extent;
    for (Data_Component_Node *node : scenario->listNodes())
        extent |= QRectF(node->position(), QSizeF(0.001, 0.001));
    std::printf("%lld nodes, %lld conduits, %lld label items; refresh %.1f ms\n",
                static_cast<long long>(scenario->listNodes().size()),
                static_cast<long long>(scenario->listConduits().size()), static_cast<long long>(before.size()),
                refreshMs);
    std::printf("plan extent %.0f m x %.0f m\n", extent.width(), extent.height());
    std::printf("%12s %15s %9s %13s\n", "view width m", "labels in view", "pan steps", "ms per step");
    const int steps = 30;
    // The views centre on the densest 200 m square of the network.
    QHash<QPoint, int> density;
    for (Data_Component_Node *node : scenario->listNodes())
        ++density[QPoint(int(std::floor(node->position().x() / 200.0)), int(std::floor(node->position().y() / 200.0)))];
    QPoint densest;
    for (auto it = density.cbegin(); it != density.cend(); ++it)
        if (it.value() > density.value(densest))
            densest = it.key();
    const QPointF centre((densest.x() + 0.5) * 200.0, (densest.y() + 0.5) * 200.0);
    for (const double width : {50.0, 100.0, 200.0, 400.0, 1200.0}) {
        view->zoomToRect(centre.x() - width / 2.0, centre.x() + width / 2.0, centre.y() - width / 3.0,
                         centre.y() + width / 3.0);
        QScrollBar *bar = view->horizontalScrollBar();
        const int step = view->viewport()->width() / 10;
        // The first repaint lays out the scene's index; it is not timed.
        view->viewport()->render(&image);
        qsizetype labelsSeen = 0;
        double totalMs = 0.0;
        for (int i = 0; i < steps; ++i) {
            // Back and forth, so that the view stays over the network.
            bar->setValue(bar->value() + ((i / 10) % 2 == 0 ? step : -step));
            labelsSeen += benchLabelsInView(view);
            timer.start();
            view->viewport()->render(&image);
            totalMs += timer.nsecsElapsed() / 1e6;
        }
        std::printf("%12.0f %15lld %9d %13.2f\n", width, static_cast<long long>(labelsSeen / steps), steps,
                    totalMs / steps);
    }

    const QHash<QGraphicsItem *, BenchLabelState> after = benchLabelStates();
    qsizetype changed = 0;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!(after.value(it.key()) == it.value()))
            ++changed;
    std::printf("manual node labels never painted with the wrong alignment: %lld of %lld\n",
                static_cast<long long>(wrongAlignments), static_cast<long long>(expectedAlignments.size()));
    std::printf("labels whose place, box, alignment or leader changed while painting: %lld\n",
                static_cast<long long>(changed));
    return wrongAlignments == 0 && changed == 0 ? 0 : 1;
}
