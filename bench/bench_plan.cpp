// The plan's hit tests on generated networks of 30,000 items: every mouse press and, through
// snapping, every mouse move asks what lies under the cursor, so each must stay far inside a frame
// (goal: under 0.1 ms). The refresh that creates the items and the first hit tests are timed with the
// scene's index rectangle as the plan keeps it (the items plus a margin), near the origin and at
// surveyed coordinates, beside two rectangles that leave the index nothing to divide: the view's
// whole plane, and a fixed square of 2,000 km about the origin that surveyed coordinates fall outside.
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "DataGetter.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"
#include "Support/NetworkGenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPathItem>
#include <QRandomGenerator>

#include <cstdio>
#include <cstdlib>

namespace {

QPointF benchPosition(Data_Component *component)
{
    if (component->isNode())
        return component->toNode()->position();
    if (component->isCatchment())
        return component->toCatchment()->position();
    return {};
}

// A stand-in plan item: nodes and catchments as small circles about their position, conduits and
// links as the line between their ends, in the plan's pens.
class BenchPlanItem : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit BenchPlanItem(ComponentID id) : Plan_Component(id)
    {
        Plan_Scene::addItem(this);
        setPen(Plan_Pens::componentUnselectedPen());
        updateFromData();
    }

    void updateFromData() override
    {
        Maybe<Data_Component *> found =
            DataGetter::Component::any(m_ComponentID, ProgramManager::activeProject()->currentScenario());
        if (!found.hasValue())
            return;
        Data_Component *component = found.value();
        QPainterPath path;
        if (component->isNode() || component->isCatchment()) {
            setPos(benchPosition(component));
            path.addEllipse(QPointF(), component->isNode() ? 0.6 : 3.0, component->isNode() ? 0.6 : 3.0);
        } else if (component->isConduit()) {
            path.moveTo(component->toConduit()->nodeUS()->position());
            path.lineTo(component->toConduit()->nodeDS()->position());
        } else if (component->isLink()) {
            path.moveTo(benchPosition(component->toLink()->source()));
            path.lineTo(benchPosition(component->toLink()->target()));
        }
        setPath(path);
    }
    void displayUnselected() override {}
    void displaySelected() override {}
    void showGhost() override {}
    void hideGhost() override {}
    void createGrips() override {}
    void updateGripPosition() override {}
    void deleteGrips() override {}
};

template <typename Run> double benchBestMicroseconds(int repeats, Run run)
{
    double best = 0.0;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        run();
        const double microseconds = timer.nsecsElapsed() / 1e3;
        if (i == 0 || microseconds < best)
            best = microseconds;
    }
    return best;
}

struct BenchCase
{
    const char *name;
    QPointF offset;
    // Empty: the rectangle the plan keeps.
    QRectF fixedIndex;
};

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // With an argument, only the first cases (the slow ones take minutes).
    const int caseCount = argc > 1 ? std::atoi(argv[1]) : 4;
    PlanManager::init();
    PlanManager::currentView()->resize(1000, 700);
    for (const quint16 type :
         {ComponentType::Node, ComponentType::Conduit, ComponentType::Catchment, ComponentType::Link})
        PlanManager::setPlanComponentFactory(type, [](ComponentID id) { return new BenchPlanItem(id); });

    std::printf("%-34s %7s %10s %9s %9s %9s %9s\n", "index rectangle", "items", "refresh ms", "point us",
                "object us", "box us", "within us");
    const BenchCase cases[] = {
        {"items plus margin, near origin", QPointF(0, 0), QRectF()},
        {"items plus margin, surveyed", QPointF(500000, 4800000), QRectF()},
        {"the view's plane (1e18), surveyed", QPointF(500000, 4800000), QRectF(-5e17, -5e17, 1e18, 1e18)},
        {"fixed 2,000 km square, surveyed", QPointF(500000, 4800000), QRectF(-1e6, -1e6, 2e6, 2e6)},
    };
    for (int caseIndex = 0; caseIndex < caseCount && caseIndex < 4; ++caseIndex) {
        const BenchCase &benchCase = cases[caseIndex];
        Data_Project *project = ProgramManager::createEmptyProject();
        auto *scenario = new Data_Scenario;
        project->scenarioManager()->m_ListScenarios.append(scenario);
        project->scenarioManager()->m_CurrentScenario = scenario;
        NetworkGenerator::Options options;
        options.conduits = 8400;
        options.outlets = 4;
        options.extendNewest = 0.6;
        options.lateralShare = 0.15;
        NetworkGenerator::generate(scenario, options);
        QRectF extent;
        for (Data_Component *component : scenario->listComponents()) {
            if (component->isNode())
                component->toNode()->setPosition(component->toNode()->position() + benchCase.offset);
            else if (component->isCatchment())
                component->toCatchment()->setPosition(component->toCatchment()->position() +
                                                      benchCase.offset);
            if (component->isNode())
                extent |= QRectF(component->toNode()->position(), QSizeF(0.001, 0.001));
        }
        for (Data_Component *component : scenario->listComponents())
            ComponentUpdateTracker::componentAdded(component->id());
        QElapsedTimer timer;
        timer.start();
        PlanManager::refresh();
        const double refreshMs = timer.nsecsElapsed() / 1e6;
        ComponentUpdateTracker::reset();
        if (!benchCase.fixedIndex.isNull())
            PlanManager::scene()->setSceneRect(benchCase.fixedIndex);

        // Points on the network (node positions) and beside it, the same for every case.
        // Fewer points where every query scans the whole network.
        const int pointCount = benchCase.fixedIndex.isNull() ? 2000 : 100;
        QList<QPointF> points;
        QRandomGenerator random(11);
        const QList<Data_Component_Node *> nodes = scenario->listNodes();
        for (int i = 0; i < pointCount; ++i) {
            const QPointF node = nodes.at(random.bounded(int(nodes.size())))->position();
            points.append(i % 2 ? node
                                : node + QPointF(random.bounded(60.0) - 30.0, random.bounded(60.0) - 30.0));
        }
        qsizetype found = 0;
        // First queries build the index; they are not timed.
        for (const QPointF &p : points)
            found += Plan_Scene::getItemsAtPosition(p).size();
        const double point = benchBestMicroseconds(5,
                                                   [&] {
                                                       for (const QPointF &p : points)
                                                           found += Plan_Scene::getItemsAtPosition(p).size();
                                                   }) /
                             points.size();
        const double object =
            benchBestMicroseconds(5,
                                  [&] {
                                      for (const QPointF &p : points)
                                          found += Plan_Scene::getPlanObjectAtPoint(p).hasValue();
                                  }) /
            points.size();
        const double box = benchBestMicroseconds(5,
                                                 [&] {
                                                     for (const QPointF &p : points)
                                                         found +=
                                                             Plan_Scene::getPlanComponentsIntersectingWithBox(
                                                                 QRectF(p, QSizeF(20, 20)))
                                                                 .size();
                                                 }) /
                           points.size();
        const double within =
            benchBestMicroseconds(5,
                                  [&] {
                                      for (const QPointF &p : points)
                                          found += Plan_Scene::getPlanComponentsContainedWithinBox(
                                                       QRectF(p, QSizeF(100, 100)))
                                                       .size();
                                  }) /
            points.size();
        std::printf("%-34s %7lld %10.1f %9.2f %9.2f %9.2f %9.2f   (%lld found)\n", benchCase.name,
                    qlonglong(PlanManager::planComponentCount()), refreshMs, point, object, box, within,
                    qlonglong(found));
        PlanManager::deleteAllPlanObjects();
        ProgramManager::reset();
    }
    PlanManager::reset();
    return 0;
}
