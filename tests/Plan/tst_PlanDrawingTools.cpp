// The drawing tools driven as a user drives them: started through their entry points, then mouse
// moves, clicks and keys on the plan view. Each click is one undo step; snapping decides what a
// click lands on; the grips that start links hand their second click to the tool.

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_CatalogManager.h"
#include "Plan/ComponentPlanFixture.h"
#include "Support/TestRegistry.h"

#include <QGraphicsPathItem>

using Tool = Plan_ComponentPreviewManager::WaitingFor;

namespace {

QList<Data_Component_Conduit *> conduitsOf(Data_Scenario *scenario)
{
    return scenario->listConduits();
}

// Casts each index from 0 up to PreviewItemCount to a PreviewItem, so it relies on the enum
// running without gaps from 0 with the count at its end. Each item is dereferenced without a null
// check, so all of them must exist when this is called, also those the running tool does not use.
bool anyPreviewShown()
{
    for (int i = 0; i < Plan_ComponentPreviewManager::PreviewItemCount; ++i)
        if (Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::PreviewItem(i))
                ->isVisible())
            return true;
    return false;
}

// Returns the first node in list order whose distance to the position is at most the tolerance, or
// null, which the callers check with QVERIFY. Free clicks are looked up at plan.sceneAt of the
// clicked point within 1e-9; the lateral node, whose place is a computed perpendicular foot, gets
// 1e-6.
Data_Component_Node *nodeAt(Data_Scenario *scenario, const QPointF &position, double tolerance)
{
    for (Data_Component_Node *node : scenario->listNodes())
        if (QLineF(node->position(), position).length() <= tolerance)
            return node;
    return nullptr;
}

// The value, or the fallback when there is none (a Maybe is always checked before it is read).
template <typename T> T valueOr(Maybe<T> maybe, T fallback = T())
{
    // Without an explicit fallback a missing component becomes a null pointer or a default ID, so
    // the check after the call fails in the test instead of an empty Maybe being read.
    return maybe.hasValue() ? maybe.value() : fallback;
}

} // namespace

// The tools, snapping and grips are reached through static functions, so their state does not
// belong to one ComponentPlan. Each test builds its own plan and ends with the tool inactive,
// either by a finishing click or by Escape; a new test should do the same so that no running tool
// reaches the next one.
class tst_PlanDrawingTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clicks at x = 0, 10, 20 and 30. The first places a node alone, the next two each add a node
    // with the pipe leading to it, and the last reuses the existing node: four undo steps, three
    // pipes, four nodes.
    void nodeToolDrawsNodesAndConduitsClickByClick()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        // Type 0 on purpose differs from the type 1 being drawn, so the loop below can tell the
        // joined node from the placed ones and leaves it out of the type check.
        const ComponentID end = CommandManager::Data::Node::createCustom(QPointF(30, 0), 0, 0.0);
        // The whole list of undo texts is compared later, so the step that created the end node
        // must not be in it.
        plan.undoStack()->clear();
        // The catch basin type ("C"): its nodes and the pipes leaving them.
        Plan_ComponentPreviewManager::previewNew_Node(1);
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::NodePosition);
        QVERIFY(Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::NodePreview)
                    ->isVisible());
        plan.clickAt(QPointF(0, 0));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        QVERIFY(Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::ConduitPreview)
                    ->isVisible());
        plan.moveTo(QPointF(10, 0));
        QVERIFY(!static_cast<QGraphicsPathItem *>(
                     Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::ConduitPreview))
                     ->path()
                     .isEmpty());
        plan.clickAt(QPointF(10, 0));
        plan.clickAt(QPointF(20, 0));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        QCOMPARE(conduitsOf(scenario).size(), 2);
        // A click on an existing node joins it and ends the tool.
        plan.clickAt(QPointF(30, 0));
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
        QVERIFY(!anyPreviewShown());
        // The click that joins the existing node adds no node, yet its step carries the same text
        // as the two that do.
        QCOMPARE(plan.undoTexts(), (QStringList{QStringLiteral("Create custom node"),
                                                QStringLiteral("Adding node and conduit."),
                                                QStringLiteral("Adding node and conduit."),
                                                QStringLiteral("Adding node and conduit.")}));
        const QList<Data_Component_Conduit *> conduits = conduitsOf(scenario);
        QCOMPARE(conduits.size(), 3);
        Data_Component_Node *last = valueOr(DataGetter::Component::node(end, scenario));
        QVERIFY(last);
        QCOMPARE(last->listConduitsUS().size(), 1);
        const QList<Data_CustomNodeType> types = plan.project->catalogManager()->listCustomNodeTypes();
        for (Data_Component_Conduit *conduit : conduits) {
            // Pipes take their catalog from the type being drawn, here type 1. That holds for the
            // last one too, although it ends at a type 0 node.
            QCOMPARE(conduit->catalog(), types.at(1).defaultDownstreamPipeCatalog());
            QVERIFY(plan.itemOf<Plan_Component_Conduit>(conduit));
            if (conduit->nodeUS()->id() != end)
                QCOMPARE(conduit->nodeUS()->customNodeTypeIndex(), 1);
        }
        // One undo takes back one click.
        CommandManager::undoCommand();
        // The undone click had added a pipe but no node: three pipes become two, while the three
        // placed nodes and the end node make four as before.
        QCOMPARE(conduitsOf(scenario).size(), 2);
        QCOMPARE(scenario->listNodes().size(), 4);
    }

    // The node tool draws its own type on: starting from an existing node of another type does not
    // change the type of the nodes that follow (the pipe tool, by contrast, takes the start node's).
    void nodeToolKeepsItsTypeFromAnExistingNode()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const ComponentID manhole = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        Plan_ComponentPreviewManager::previewNew_Node(1);
        plan.clickAt(QPointF(0, 0));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        // The click landed on the existing manhole, so no second node was placed there: the pipe
        // to come starts from the manhole itself, type 0, while the type to be drawn stays 1.
        QCOMPARE(Plan_ComponentPreviewManager::conduitStartNode(), manhole);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), 1);
        plan.clickAt(QPointF(10, 0));
        Data_Component_Node *next = nodeAt(scenario, plan.sceneAt(QPointF(10, 0)), 1e-9);
        QVERIFY(next);
        QCOMPARE(next->customNodeTypeIndex(), 1);
        QTest::keyClick(plan.view, Qt::Key_Escape);
    }

    // A at (0, 10) lies above the pipe from B (-10, 0) to C (30, 0), which runs along y = 0, so
    // the perpendicular from A meets the pipe at (0, 0). The tool should connect there and not
    // where the mouse is.
    void pipeToolAndLateralConnection()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const ComponentID a = CommandManager::Data::Node::createCustom(QPointF(0, 10), 0, 0.0);
        const ComponentID b = CommandManager::Data::Node::createCustom(QPointF(-10, 0), 0, 0.0);
        const ComponentID c = CommandManager::Data::Node::createCustom(QPointF(30, 0), 0, 0.0);
        CommandManager::Data::Conduit::create(b, c);
        // The stack is not cleared here; the setup steps stay on it and the later checks look only
        // at what comes after this count.
        const int before = plan.undoStack()->count();
        Plan_ComponentPreviewManager::previewNew_Conduit();
        // Empty plan: the Pipe tool waits for a node.
        plan.clickAt(QPointF(5, 20));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitStart);
        QCOMPARE(plan.undoStack()->count(), before);
        plan.clickAt(QPointF(0, 10));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        QCOMPARE(Plan_ComponentPreviewManager::conduitStartNode(), a);
        QVERIFY(!Plan_ComponentPreviewManager::drawConduitUpstream());
        // Over the pipe B-C: the right-angle icon at the foot of the perpendicular from A.
        plan.moveTo(QPointF(4, 0));
        Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
        QVERIFY(snapped.hasValue());
        QCOMPARE(snapped.value().componentType(), ComponentType::Conduit);
        // The mouse is at x = 4 but the snap location is x = 0, so the click below must create its
        // node 4 units away from the cursor.
        QVERIFY(nearPointF(Plan_SnapManager::getSnapLocation(), QPointF(0, 0), 1e-6));
        plan.clickAt(QPointF(4, 0));
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
        // The new node on the pipe and the conduit from A have to be a single step, so that one
        // undo removes the connection as a whole.
        QCOMPARE(plan.undoTexts().mid(before), QStringList{QStringLiteral("Adding node and conduit.")});
        Data_Component_Node *lateral = nodeAt(scenario, QPointF(0, 0), 1e-6);
        QVERIFY(lateral);
        QVERIFY(lateral->isLateral());
        // The pipe from A is the only one entering the lateral node. B to C runs through this
        // point but is not counted among the node's upstream conduits.
        QCOMPARE(lateral->listConduitsUS().size(), 1);
        QCOMPARE(lateral->listConduitsUS().first()->nodeUS()->id(), a);
    }

    void reversingAndNodeTypeHotkeys()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const ComponentID start = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        Plan_ComponentPreviewManager::previewNew_ConduitFromNode(start);
        QVERIFY(!Plan_ComponentPreviewManager::drawConduitUpstream());
        // R reverses: the next node is upstream and drains into the start node.
        QTest::keyClick(plan.view, Qt::Key_R);
        QVERIFY(Plan_ComponentPreviewManager::drawConduitUpstream());
        // Shift changes nothing (no text), also beside a type without a hotkey.
        QTest::keyClick(plan.view, Qt::Key_Shift);
        QVERIFY(Plan_ComponentPreviewManager::drawConduitUpstream());
        // C: the catch basin type for the next node, without leaving the tool.
        QTest::keyClick(plan.view, Qt::Key_C);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), 1);
        plan.clickAt(QPointF(-10, 0));
        Data_Component_Node *upstream = nodeAt(scenario, plan.sceneAt(QPointF(-10, 0)), 1e-9);
        QVERIFY(upstream);
        // The hotkey changed the type of the next node only in the preview; this shows that the
        // placed node really receives it, while the start node was created with type 0.
        QCOMPARE(upstream->customNodeTypeIndex(), 1);
        QCOMPARE(upstream->listConduitsDS().size(), 1);
        QCOMPARE(upstream->listConduitsDS().first()->nodeDS()->id(), start);
        // The tool goes on from the node just placed, also in the upstream direction: another
        // click would add a node draining into this one, extending the chain away from the
        // original start.
        QCOMPARE(Plan_ComponentPreviewManager::conduitStartNode(), upstream->id());

        // A custom node type whose hotkey is R wins over the reversal.
        QList<Data_CustomNodeType> &types = plan.project->catalogManager()->m_ListCustomNodeTypes;
        // The type is added to the catalog manager's own list through the reference while the tool
        // is already running. The tool therefore has to look hotkeys up when a key is pressed; a
        // list remembered from its start would not hold this type and R would reverse instead.
        types.append(Data_CustomNodeType(QStringLiteral("RH"), QStringLiteral("r"),
                                         types.first().defaultNodeCatalog(),
                                         types.first().defaultDownstreamPipeCatalog()));
        const bool upstreamBefore = Plan_ComponentPreviewManager::drawConduitUpstream();
        QTest::keyClick(plan.view, Qt::Key_R);
        QCOMPARE(Plan_ComponentPreviewManager::drawConduitUpstream(), upstreamBefore);
        QCOMPARE(Plan_ComponentPreviewManager::previewCustomNodeTypeIndex(), int(types.size() - 1));
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
    }

    void escapeHidesThePreviewsAndRestoresTheStartNode()
    {
        ComponentPlan plan(true);
        const ComponentID start = CommandManager::Data::Node::createCustom(QPointF(0, 0), 2, 0.0);
        auto *item = plan.itemOf<Plan_Component_Node>(start);
        // A copy of the path taken before the tool starts. Turning toward the mouse alters only
        // the drawn item, so Escape has to bring back a path equal to this one.
        const QPainterPath stored = item->path();
        Plan_ComponentPreviewManager::previewNew_ConduitFromNode(start);
        plan.moveTo(QPointF(0, 15));
        // The start node (no pipe yet, not locked) turns toward the mouse.
        QVERIFY(item->path() != stored);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
        QVERIFY(!anyPreviewShown());
        QCOMPARE(item->path(), stored);
        // Snapping belongs to the running tool and must end with it, or later mouse moves would
        // still be snapped.
        QVERIFY(!Plan_SnapManager::isActive());
    }

    void previewedPipeAndNodeRecords()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const QList<Data_CustomNodeType> types = plan.project->catalogManager()->listCustomNodeTypes();
        auto *pipes = Data_Catalog::toCatalog_Conduit_Pipe(types.at(0).defaultDownstreamPipeCatalog());
        auto *manholes = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(types.at(0).defaultNodeCatalog());
        // Record 3 is used below, and at least one pipe record must follow it; a shorter catalog
        // would leave the size checks without meaning.
        QVERIFY(pipes->numRecords() > 4 && manholes->numRecords() > 2);
        const ComponentID up = CommandManager::Data::Node::createCustom(QPointF(-10, 0), 0, 0.0);
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(0, 0), 0, 0.0);
        CommandManager::Data::Conduit::create(up, node);
        // The entering pipe gets the catalog's fourth size, 1 mm narrower than it inside.
        Data_Component_Conduit *entering = scenario->listConduits().first();
        entering->setCatalogIndex(3);
        const double widest = entering->innerWidth();
        // The expected records are worked out here independently of the tool. In catalog order,
        // the first pipe at least as wide as the entering one wins; -1 means none found yet and
        // also ends the loop at the first match.
        qint64 expectedPipe = -1;
        for (qint64 i = 0; i < pipes->numRecords() && expectedPipe < 0; ++i)
            if (pipes->dimension1(i) >= widest)
                expectedPipe = i;
        // A node must admit the pipe's outside, so the wall counts twice: an inner diameter of
        // 0.45 with a wall of 0.05 needs an allowable outer diameter of at least 0.55.
        const double outer = pipes->dimension1(expectedPipe) + 2.0 * pipes->wallThickness(expectedPipe);
        qint64 expectedNode = -1;
        for (qint64 i = 0; i < manholes->numRecords() && expectedNode < 0; ++i)
            if (manholes->ifCircular_MaxAllowablePipeOuterDiameter(i) >= outer)
                expectedNode = i;
        // An index of 3 or more proves that smaller pipes were passed over. Were it 0, the
        // downstream result could not be told from the upstream one, which is the first record.
        QVERIFY(expectedPipe >= 3 && expectedNode >= 0);

        // Node with pipes entering only: the manhole tool, started from it, draws downstream.
        Plan_ComponentPreviewManager::previewNew_Node(0);
        Plan_ComponentPreviewManager::previewNew_ConduitFromNode(node);
        QVERIFY(!Plan_ComponentPreviewManager::drawConduitUpstream());
        QCOMPARE(Plan_ComponentPreviewManager::previewPipeCatalog(), static_cast<Data_Catalog *>(pipes));
        QCOMPARE(Plan_ComponentPreviewManager::previewPipeCatalogIndex(), expectedPipe);
        QCOMPARE(Plan_ComponentPreviewManager::previewNodeCatalog(), static_cast<Data_Catalog *>(manholes));
        QCOMPARE(Plan_ComponentPreviewManager::previewNodeCatalogIndex(), expectedNode);
        // Upstream: the first records.
        QTest::keyClick(plan.view, Qt::Key_R);
        // Drawn upstream, the new pipe no longer receives the flow of the entering one, so its
        // size is not carried over and the choice falls back to record 0.
        QCOMPARE(Plan_ComponentPreviewManager::previewPipeCatalogIndex(), 0);
        qint64 firstNode = 0;
        // Records with a negative allowable diameter are skipped: values of -1, -1 and 0.6 would
        // give record 2. The loop has no upper bound; it ends because expectedNode was found
        // above, and that record admits a positive diameter.
        while (manholes->ifCircular_MaxAllowablePipeOuterDiameter(firstNode) < 0.0)
            ++firstNode;
        QCOMPARE(Plan_ComponentPreviewManager::previewNodeCatalogIndex(), firstNode);
        QTest::keyClick(plan.view, Qt::Key_Escape);
    }

    void storageAreaThenItsLinkAndLinkingRules()
    {
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const ComponentID node = CommandManager::Data::Node::createCustom(QPointF(20, 0), 0, 0.0);
        Plan_ComponentPreviewManager::previewNew_StorageArea();
        QVERIFY(Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::StorageAreaPreview)
                    ->isVisible());
        plan.moveTo(QPointF(0, 0));
        QGraphicsItem *picture =
            Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::StorageAreaPreview);
        QCOMPARE(picture->pos(), plan.sceneAt(QPointF(0, 0)));
        QCOMPARE(picture->scale(), 0.078125);
        plan.clickAt(QPointF(0, 0));
        // Placing the storage area does not end the tool: it goes straight on to the link, with
        // the new storage area as source, and waits for the second component.
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::FlowLinkComponent2_FromSource);
        QCOMPARE(scenario->listStorageAreas().size(), 1);
        Data_Component_StorageArea *storage = scenario->listStorageAreas().first();
        // The link preview ends, arrowhead first, at the mouse; it starts 1.3 r from the storage.
        plan.moveTo(QPointF(10, 0));
        const QPainterPath arrow =
            static_cast<QGraphicsPathItem *>(
                Plan_ComponentPreviewManager::previewItem(Plan_ComponentPreviewManager::FlowLinkPreview))
                ->path();
        // Element 0 is the first point of the path, the tail of the arrow. The expected distance
        // of 3.9 is 1.3 times a radius of 3.
        QVERIFY(std::abs(QLineF(QPointF(arrow.elementAt(0)), storage->position()).length() - 3.9) < 1e-9);
        plan.clickAt(QPointF(20, 0));
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
        QCOMPARE(storage->listLinksDS().size(), 1);
        QCOMPARE(storage->listLinksDS().first()->target()->id(), node);
        // The storage area and its link are two separate steps, since they came from two clicks.
        // The second to last text is therefore the creation, with the link on top of it.
        QCOMPARE(plan.undoTexts().mid(plan.undoStack()->count() - 2).first(),
                 QStringLiteral("Create StorageArea"));
        QVERIFY(plan.itemOf<Plan_Component_Link>(storage->listLinksDS().first()));

        // A node that already drains by a link may only link further into a control device.
        const ComponentID device = CommandManager::Data::ControlDevice::create(QPointF(20, 15));
        const ComponentID other = CommandManager::Data::StorageArea::create(QPointF(35, 0));
        const ComponentID free = CommandManager::Data::Node::createCustom(QPointF(35, 15), 0, 0.0);
        // From here on the node drains into the second storage area. The device, that storage area
        // and the unlinked node stand 15 units or more apart, so each move below tests one
        // candidate alone.
        CommandManager::Data::Node::assignLink(node, other);
        Plan_ComponentPreviewManager::previewNew_FlowLinkFromSource(PlanManager::getPlanComponent(node));
        plan.moveTo(QPointF(35, 15));
        // Nothing may snap over a forbidden target, whether it is a node or a storage area,
        // because the snapped component is what a click would link to.
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        plan.moveTo(QPointF(35, 0));
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        plan.moveTo(QPointF(20, 15));
        QCOMPARE(valueOr(Plan_SnapManager::getSnappedComponentID()), device);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        Q_UNUSED(free);
    }

    // Index is the number of the grip on the owner: in these rows 1 starts a link leaving the
    // owner and 2 a link entering it. The last column states that direction and decides which end
    // the test expects as source.
    void gripsHandTheirSecondClickToTheTool_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("intoOwner");
        QTest::newRow("catchment outlet") << "catchment" << 1 << "node" << false;
        QTest::newRow("flow input outlet") << "flowInput" << 1 << "storage" << false;
        QTest::newRow("gauge assign") << "gage" << 1 << "node" << false;
        QTest::newRow("device downstream") << "device" << 1 << "node" << false;
        QTest::newRow("device upstream") << "device" << 2 << "storage" << true;
        QTest::newRow("storage downstream") << "storage" << 1 << "node" << false;
        QTest::newRow("storage upstream") << "storage" << 2 << "node" << true;
    }

    void gripsHandTheirSecondClickToTheTool()
    {
        QFETCH(QString, owner);
        QFETCH(int, index);
        QFETCH(QString, clicked);
        QFETCH(bool, intoOwner);
        ComponentPlan plan(true);
        Data_Scenario *scenario = plan.scenario;
        const QPointF ownerAt(0, 0);
        ComponentID ownerID;
        // An owner name that matches none of the branches makes a storage area, so a misspelt name
        // in a new row would not fail here but test the wrong component.
        if (owner == "catchment")
            ownerID = CommandManager::Data::Catchment::create(ownerAt);
        else if (owner == "flowInput")
            ownerID = CommandManager::Data::FlowInput::create(ownerAt);
        else if (owner == "gage")
            ownerID = CommandManager::Data::FlowGage::create(ownerAt);
        else if (owner == "device")
            ownerID = CommandManager::Data::ControlDevice::create(ownerAt);
        else
            ownerID = CommandManager::Data::StorageArea::create(ownerAt);
        const QPointF targetAt(20, 0);
        const ComponentID targetID = clicked == "node"
                                         ? CommandManager::Data::Node::createCustom(targetAt, 0, 0.0)
                                         : CommandManager::Data::StorageArea::create(targetAt);
        // Counted after both components exist, so the single step expected at the end is the link
        // itself.
        const int before = plan.undoStack()->count();
        Data_Component *ownerData = valueOr(DataGetter::Component::any(ownerID, scenario));
        QVERIFY(ownerData);
        plan.select(ownerData);
        Plan_Grip *grip = plan.gripOf(ownerData, index);
        QVERIFY(grip);
        plan.grab(grip);
        // For a link into the owner, the owner is already the target and the tool asks for the
        // source; otherwise it is the other way round.
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(),
                 intoOwner ? Tool::FlowLinkComponent2_FromTarget : Tool::FlowLinkComponent2_FromSource);
        // Empty plan: the grip and the tool stay.
        plan.clickAt(QPointF(10, 10));
        QVERIFY(Plan_GripManager::activeGrip() == grip);
        QVERIFY(Plan_ComponentPreviewManager::isActive());
        QCOMPARE(plan.undoStack()->count(), before);
        plan.clickAt(targetAt);
        QVERIFY(Plan_GripManager::isNotActive());
        QVERIFY(Plan_ComponentPreviewManager::isNotActive());
        QCOMPARE(plan.undoStack()->count(), before + 1);
        // For "device upstream" the storage area is clicked second, yet it must be the source and
        // the device the target. Checking both ends catches a link drawn backwards, which the step
        // count alone would miss.
        const ComponentID source = intoOwner ? targetID : ownerID;
        const ComponentID target = intoOwner ? ownerID : targetID;
        bool linked = false;
        for (Data_Component_Link *link : scenario->listLinks())
            linked = linked || (link->source()->id() == source && link->target()->id() == target);
        QVERIFY(linked);
    }

    void conduitRefusedWithoutPipeCatalog()
    {
        ComponentPlan plan(true);
        QList<Data_CustomNodeType> &types = plan.project->catalogManager()->m_ListCustomNodeTypes;
        types.append(Data_CustomNodeType(QStringLiteral("NOPIPE"), QString(),
                                         types.first().defaultNodeCatalog(), nullptr));
        // The index of the type just appended, which has a node catalog but a null pipe catalog:
        // nodes can be placed with it, pipes cannot.
        const int bare = int(types.size() - 1);
        Plan_ComponentPreviewManager::previewNew_Node(bare);
        // The preview takes this project's catalogs, none kept from an earlier type or project.
        QCOMPARE(Plan_ComponentPreviewManager::previewNodeCatalog(), types.first().defaultNodeCatalog());
        QCOMPARE(Plan_ComponentPreviewManager::previewPipeCatalog(), nullptr);
        plan.clickAt(QPointF(0, 0));
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        // The first click has placed its node without complaint, since a node needs no pipe
        // catalog. Only the second click, which would need one, must leave the stack unchanged.
        const int before = plan.undoStack()->count();
        plan.clickAt(QPointF(10, 0));
        QCOMPARE(plan.popups.messages.size(), 1);
        QCOMPARE(plan.popups.messages.first().title, QStringLiteral("Mornvale"));
        QCOMPARE(
            plan.popups.messages.first().text,
            QStringLiteral("The node type \"NOPIPE\" has no default pipe catalog. Choose one in Project > "
                           "Catalogs before drawing pipes."));
        QCOMPARE(plan.popups.messages.first().level, 2);
        QCOMPARE(plan.undoStack()->count(), before);
        QCOMPARE(plan.scenario->listConduits().size(), 0);
        // The refusal does not end the tool; it still waits for the pipe's end and has to be left
        // with Escape.
        QCOMPARE(Plan_ComponentPreviewManager::waitingFor(), Tool::ConduitEnd);
        QTest::keyClick(plan.view, Qt::Key_Escape);

        // A conduit without a catalog (as a file may hold one) still draws.
        Data_Component_Node *a = plan.network->node(QPointF(0, 20), plan.network->circularManhole(1.2, 0.15));
        Data_Component_Node *b =
            plan.network->node(QPointF(15, 20), plan.network->circularManhole(1.2, 0.15));
        // Built through the network helper because the tool has just refused to draw such a pipe.
        // No catalog is set, so the plan item must manage to form a path without one.
        Data_Component_Conduit *bare_conduit = plan.network->conduit(a, b);
        plan.addToPlan({a, b, bare_conduit});
        auto *item = plan.itemOf<Plan_Component_Conduit>(bare_conduit);
        QVERIFY(item);
        QVERIFY(!item->path().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output included below has to
// come after it and bear this file's name.
MORNVALE_TEST(tst_PlanDrawingTools);
#include "tst_PlanDrawingTools.moc"
