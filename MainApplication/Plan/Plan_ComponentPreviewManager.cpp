/*
 * Runs the plan's drawing tools, which place nodes, conduits, catchments, flow inputs, storage
 * areas and control devices and draw flow links, showing a preview at the mouse until the click.
 * One state, s_WaitingFor, says which click comes next: a previewNew function sets it along with
 * the visible preview items and the snap rules, mousePressEvent turns the click into commands and
 * moves on to the next step, and drawPreview redraws whatever is visible. The state is shared by
 * all functions and lives outside any object, so only one tool runs at a time. Call init before a
 * tool is started, and sceneDeleted once the scene is gone.
 */
#include "Plan_ComponentPreviewManager.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "ComponentPathBase.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Catalog/Data_CustomNodeType.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "GUI/GuiManager.h"
#include "GUI/Panels/Component/ComponentsPanel.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Component/Plan_Component_Icon.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Pens.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_SnapManager.h"
#include "PopUpMessageManager.h"
#include "PrimitiveCollisionShape.h"
#include "ProgramManager.h"
#include "SelectionManager.h"

#include <QDebug>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <array>

namespace {

constexpr double k_PlanPreviewZValue = 18.0;

// The step the active tool waits in; None means no tool is active. It is separate from which
// preview items are visible, so code that changes the step must also show and hide the items that
// belong to it.
Plan_ComponentPreviewManager::WaitingFor s_WaitingFor = Plan_ComponentPreviewManager::None;
// The node the conduit drawing started from, which is the upstream end only while
// s_DrawConduitUpstream is false. It is held as an ID and looked up anew at each use, so a node
// that has gone gives an empty result instead of a dangling pointer.
ComponentID s_ConduitStartNode;
// True while the new conduit is to flow from the clicked end into the start node. It swaps the two
// ends in the command and in the preview, and decides which side of the network is excluded from
// snapping.
bool s_DrawConduitUpstream = false;
bool s_ConduitEndsOnConduit = false;
// Index into the active project's list of custom node types, used for the next node to be placed.
// It may be out of range after a change of project, so it is read through previewCustomNodeType,
// which checks it.
qint32 s_PreviewCustomNodeTypeIndex = 0;
// The component at the fixed end of a flow link, whichever end that is:
// s_FlowLinkComponent1IsTarget tells whether the link runs into it or out of it.
ComponentID s_FlowLinkComponent1;
QPointF s_FlowLinkComponent1Position;
bool s_FlowLinkComponent1IsTarget = false;
// Borrowed from the active project's node type, as is the node catalog below. An index counts only
// while its catalog pointer is not null.
Data_Catalog *s_PreviewPipeCatalog = nullptr;
qint64 s_PreviewPipeCatalogIndex = 0;
Data_Catalog *s_PreviewNodeCatalog = nullptr;
qint64 s_PreviewNodeCatalogIndex = 0;
// One slot for each kind of preview, all null before init and after sceneDeleted. As init fills
// them together, drawPreview and refresh test the Cross slot alone to know whether the items
// exist.
std::array<QGraphicsItem *, Plan_ComponentPreviewManager::PreviewItemCount> s_PreviewItems{};

Data_Scenario *previewScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

// Valid for the slots that init fills with path items only. The storage area and control device
// slots hold pictures, for which this static cast would be wrong.
QGraphicsPathItem *previewPath(Plan_ComponentPreviewManager::PreviewItem item)
{
    CALL_TRACE_GUARD();
    return static_cast<QGraphicsPathItem *>(s_PreviewItems[item]);
}

void previewShow(Plan_ComponentPreviewManager::PreviewItem item)
{
    CALL_TRACE_GUARD();
    if (s_PreviewItems[item])
        s_PreviewItems[item]->show();
}

// False for an empty slot too, so callers that test it first may use the slot without a null check
// of their own.
bool previewShown(Plan_ComponentPreviewManager::PreviewItem item)
{
    CALL_TRACE_GUARD();
    return s_PreviewItems[item] && s_PreviewItems[item]->isVisible();
}

// The custom node type at the index of the active project's list, or null.
const Data_CustomNodeType *previewCustomNodeType(qint32 index, QList<Data_CustomNodeType> &types)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return nullptr;
    types = project->catalogManager()->listCustomNodeTypes();
    return index >= 0 && index < types.size() ? &types.at(index) : nullptr;
}

Maybe<Data_Component_Node *> previewStartNode()
{
    CALL_TRACE_GUARD();
    return DataGetter::Component::node(s_ConduitStartNode, previewScenario());
}

void previewPlaceAt(Plan_ComponentPreviewManager::PreviewItem item, const QPointF &position)
{
    CALL_TRACE_GUARD();
    if (previewShown(item))
        s_PreviewItems[item]->setPos(position);
}

// Every entry point starts from nothing shown and no snapping.
void previewBegin(Plan_ComponentPreviewManager::WaitingFor step)
{
    CALL_TRACE_GUARD();
    Plan_ComponentPreviewManager::hideAllPreviews();
    // Comes before any canSnapTo or exclude call of the tool being started, because rules set
    // earlier would be lost here.
    Plan_SnapManager::reset();
    s_WaitingFor = step;
}

// The set-up of the conduit step from a start node, in the current direction.
void extendConduitFromNode(ComponentID nodeID)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = previewScenario();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(nodeID, scenario);
    s_WaitingFor = Plan_ComponentPreviewManager::ConduitEnd;
    s_ConduitStartNode = nodeID;
    previewShow(Plan_ComponentPreviewManager::ConduitPreview);
    Plan_SnapManager::reset();
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::excludeComponent(nodeID);
    // Without the node's data there is nothing to exclude by, so only the plain node snapping set
    // above remains.
    if (!found.hasValue()) {
        Plan_SnapManager::updateSnap();
        return;
    }
    Data_Component_Node *node = found.value();
    Plan_SnapManager::excludeComponentsLinkedToOriginComponent(nodeID);
    Plan_SnapManager::excludeFirstOrderLateralConduitsFromNode(nodeID);
    // A conduit drawn downstream may end on another conduit as well as on a node. Whatever lies
    // upstream of the start node is excluded, since a conduit leading back there would close a
    // loop: with A flowing to B, a conduit started at B must not end at A.
    if (!s_DrawConduitUpstream) {
        Plan_SnapManager::canSnapTo_Conduits_Perpendicular(node->position());
        Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(
            nodeID, PathDirections::Upstream);
        // One node may not join the same main conduit twice over.
        for (Data_Component_Conduit *conduit : node->listConduitsDS())
            if (conduit->nodeDS() && conduit->nodeDS()->isLateral())
                if (Data_Component_Conduit *mainConduit =
                        scenario->getMainConduitFromLateralNode(conduit->nodeDS()))
                    Plan_SnapManager::excludeComponent(mainConduit->id());
    } else {
        // The mirror case: the new conduit flows into the start node, so an end that already lies
        // downstream of it would close the loop. Conduits are not offered as ends in this
        // direction.
        Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(
            nodeID, PathDirections::Downstream);
    }
    Plan_SnapManager::updateSnap();
}

// The custom node type of the conduit's upstream node for the click that ends it, or null when the
// node has none (a lateral node, a node from an older file).
const Data_CustomNodeType *upstreamNodeTypeOfNewConduit(Data_Component_Node *startNode,
                                                        Maybe<ComponentID> snapped,
                                                        QList<Data_CustomNodeType> &types)
{
    CALL_TRACE_GUARD();
    // Drawing downstream, the start node is the upstream one. Drawing upstream, it is the clicked
    // end: the snapped node, or otherwise the node about to be created with the previewed type.
    if (!s_DrawConduitUpstream)
        return startNode ? previewCustomNodeType(startNode->customNodeTypeIndex(), types) : nullptr;
    if (snapped.hasValue() && snapped.value().componentType() == ComponentType::Node) {
        Maybe<Data_Component_Node *> node = DataGetter::Component::node(snapped.value(), previewScenario());
        return node.hasValue() ? previewCustomNodeType(node.value()->customNodeTypeIndex(), types) : nullptr;
    }
    return previewCustomNodeType(s_PreviewCustomNodeTypeIndex, types);
}

// Creates the end node if needed, then the conduit, all within one command series. The end is one
// of three: an existing node, a new lateral node on a snapped conduit, or a new node of the
// previewed type at the mouse. An existing node or conduit ends the tool; a free end becomes the
// start of the next conduit.
void clickConduitEnd(QPointF position, Maybe<ComponentID> snapped)
{
    CALL_TRACE_GUARD();
    Data_Scenario *scenario = previewScenario();
    Maybe<Data_Component_Node *> start = previewStartNode();
    // A conduit needs a pipe catalog for the design to size it: refuse it while the upstream node's
    // type has none, and keep the tool.
    QList<Data_CustomNodeType> types;
    // A null type passes this check, so a start node without a custom type does not block the
    // drawing. The check stands before the command series opens, so refusing leaves the data, the
    // selection and the tool as they were.
    if (const Data_CustomNodeType *type =
            upstreamNodeTypeOfNewConduit(start.hasValue() ? start.value() : nullptr, snapped, types);
        type && !type->defaultDownstreamPipeCatalog()) {
        PopUpMessageManager::popup(
            QStringLiteral("Mornvale"),
            QStringLiteral("The node type \"%1\" has no default pipe catalog. Choose one in "
                           "Project > Catalogs before drawing pipes.")
                .arg(type->shortName()),
            PopUpMessageManager::Warning, __FILE__, __LINE__);
        return;
    }
    const bool endsOnNode = snapped.hasValue() && snapped.value().componentType() == ComponentType::Node;
    const bool endsOnConduit =
        !endsOnNode && snapped.hasValue() && snapped.value().componentType() == ComponentType::Conduit;
    SelectionManager::clearSelection();
    // From here each way out must call endCommandSeries, as the two error returns below do. The
    // plan items of the new components come with the refresh after the series, which is why the
    // tool carries on only once it is closed.
    CommandManager::startCommandSeries(QStringLiteral("Adding node and conduit."));
    ComponentID endNode;
    if (endsOnNode) {
        endNode = snapped.value();
    } else {
        if (endsOnConduit) {
            // The lateral node belongs on the main conduit, so the snap location replaces the
            // mouse position, which may lie beside it.
            position = Plan_SnapManager::getSnapLocation();
            s_ConduitEndsOnConduit = true;
        }
        if (!start.hasValue()) {
            qDebug() << "ERROR: missing conduit start node";
            CommandManager::endCommandSeries();
            return;
        }
        if (endsOnConduit) {
            Maybe<Data_Component_Conduit *> mainConduit =
                DataGetter::Component::conduit(snapped.value(), scenario);
            if (!mainConduit.hasValue()) {
                qDebug() << "ERROR: missing snapped conduit";
                CommandManager::endCommandSeries();
                return;
            }
            endNode = CommandManager::Data::Node::createLateral(position, mainConduit.value());
        } else {
            // Turns the new node as if the conduit to the start node were its only one, which it
            // is at this moment. The preview used the same calculation, so the node lands the way
            // it was shown.
            const double rotation = Data_Component_Node::rotationIfSinglePipe(
                position, s_PreviewNodeCatalog, PathDirection(s_DrawConduitUpstream ? 1 : 0),
                start.value()->position());
            endNode =
                CommandManager::Data::Node::createCustom(position, s_PreviewCustomNodeTypeIndex, rotation);
        }
    }
    // Kept as a copy because extendConduitFromNode overwrites s_ConduitStartNode with the new
    // node, while the old start is still needed for the exclusion at the end.
    const ComponentID startNode = s_ConduitStartNode;
    // The first argument is the upstream node, so drawing upstream swaps the two.
    if (s_DrawConduitUpstream)
        CommandManager::Data::Conduit::create(endNode, startNode);
    else
        CommandManager::Data::Conduit::create(startNode, endNode);
    // Looks the start node up again, now that the conduit exists. A count of 1 means that the new
    // conduit is its only one, so the node can turn to face it; with two or more, or with a locked
    // rotation, it stays as it is.
    if (Maybe<Data_Component_Node *> turned = previewStartNode();
        turned.hasValue() && turned.value()->numConduits() == 1 && !turned.value()->flag_RotationLocked())
        CommandManager::Data::Node::rotation(startNode, turned.value()->automaticRotation(), false);
    CommandManager::endCommandSeries();

    if (endsOnNode || endsOnConduit) {
        Plan_ComponentPreviewManager::deactivate();
        Plan_SnapManager::deactivate();
        return;
    }
    if (!DataGetter::Component::node(endNode, previewScenario()).hasValue())
        return;
    // The order matters: the new start node must be set before the catalogs are chosen, because
    // the pipe size depends on the conduits that enter it. The old start is excluded last, since
    // extendConduitFromNode clears earlier exclusions.
    extendConduitFromNode(endNode);
    Plan_ComponentPreviewManager::updatePreviewNodeAndConduitCatalog();
    Plan_SnapManager::excludeComponent(startNode);
}

// Places one of the four components that need a single click, then goes straight on to drawing the
// flow link that leaves it. The default case stands for the control device, so a new placing step
// needs its own case here as well as in mousePressEvent.
void clickPlace(const QPointF &position)
{
    CALL_TRACE_GUARD();
    ComponentID created;
    switch (s_WaitingFor) {
    case Plan_ComponentPreviewManager::CatchmentPosition:
        created = CommandManager::Data::Catchment::create(position);
        break;
    case Plan_ComponentPreviewManager::FlowInputPosition:
        created = CommandManager::Data::FlowInput::create(position);
        break;
    case Plan_ComponentPreviewManager::StorageAreaPosition:
        created = CommandManager::Data::StorageArea::create(position);
        break;
    default:
        created = CommandManager::Data::ControlDevice::create(position);
        break;
    }
    SelectionManager::clearSelection();
    // Starting the link needs the plan item, not just the ID, for its position and its kind. If
    // there is no item, the tool ends and the created component stays without a link.
    if (Plan_Component *item = PlanManager::getPlanComponent(created))
        Plan_ComponentPreviewManager::previewNew_FlowLinkFromSource(item);
    else
        Plan_ComponentPreviewManager::deactivate();
}

// Sorts the fixed and the clicked component into source and target, then lets the source's type
// choose the command, because the link is assigned from the source side. For example, a link
// started at storage area S as target and ended with a click on node N becomes Node::assignLink(N,
// S). Which pairs may meet here is decided earlier, by the snap rules.
void clickFlowLinkEnd(const ComponentID &snapped)
{
    CALL_TRACE_GUARD();
    const bool fromSource = s_WaitingFor == Plan_ComponentPreviewManager::FlowLinkComponent2_FromSource;
    const ComponentID source = fromSource ? s_FlowLinkComponent1 : snapped;
    const ComponentID target = fromSource ? snapped : s_FlowLinkComponent1;
    switch (source.componentType()) {
    case ComponentType::Catchment:
        CommandManager::Data::Catchment::assignLink(source, target);
        break;
    case ComponentType::ControlDevice:
        CommandManager::Data::ControlDevice::assignLink(source, target);
        break;
    case ComponentType::FlowGage:
        CommandManager::Data::FlowGage::assignLink(source, target);
        break;
    case ComponentType::FlowInput:
        CommandManager::Data::FlowInput::assignLink(source, target);
        break;
    case ComponentType::Node:
        CommandManager::Data::Node::assignLink(source, target);
        break;
    case ComponentType::StorageArea:
        CommandManager::Data::StorageArea::assignLink(source, target);
        break;
    default:
        break;
    }
    SelectionManager::clearSelection();
    Plan_SnapManager::deactivate();
    Plan_ComponentPreviewManager::deactivate();
}

// The outline is built around the item's own origin and then moved by setPos. Without a plan item
// for the start node, as when the node tool has just begun, the rotation stays 0; otherwise the
// node turns toward the start.
void drawPreview_Node(const QPointF &mouse)
{
    CALL_TRACE_GUARD();
    auto *item = previewPath(Plan_ComponentPreviewManager::NodePreview);
    item->setPos(mouse);
    double rotation = 0.0;
    if (Plan_Component *start = PlanManager::getPlanComponent(s_ConduitStartNode))
        rotation = Data_Component_Node::rotationIfSinglePipe(mouse, s_PreviewNodeCatalog,
                                                             PathDirection(s_DrawConduitUpstream ? 1 : 0),
                                                             start->graphicsItem()->pos());
    item->setPath(Plan_Component_Node::shapePath_Rotated(s_PreviewCustomNodeTypeIndex, s_PreviewNodeCatalog,
                                                         s_PreviewNodeCatalogIndex, rotation, false));
}

// Draws the conduit from the edge of one node shape to the edge of the other, with the widths of
// the previewed pipe record. Both shapes are worked out for the current mouse position, as the
// rotation of either node may follow it.
void drawPreview_Conduit(const QPointF &mouse)
{
    CALL_TRACE_GUARD();
    auto *item = previewPath(Plan_ComponentPreviewManager::ConduitPreview);
    Maybe<Data_Component_Node *> found = previewStartNode();
    if (!found.hasValue())
        return;
    Data_Component_Node *start = found.value();
    const QPointF s = start->position();
    // With both ends at the same point there is no direction to draw or rotate by, so the path is
    // emptied, which also removes the previous one.
    if (s == mouse) {
        item->setPath(QPainterPath());
        return;
    }
    double innerWidth = 0.0;
    double outerWidth = 0.0;
    Plan_Component_Conduit::getDisplayWidths_Preview(s_PreviewPipeCatalog, s_PreviewPipeCatalogIndex,
                                                     innerWidth, outerWidth);
    const PathDirection startDirection =
        s_DrawConduitUpstream ? PathDirections::Upstream : PathDirections::Downstream;
    // A locked start node keeps its stored rotation. Otherwise it is taken as turned toward the
    // mouse, as if the previewed conduit were its only one.
    const double startRotation =
        start->flag_RotationLocked()
            ? start->rotation()
            : Data_Component_Node::rotationIfSinglePipe(s, start->catalog(), startDirection, mouse);
    const PrimitiveCollisionShape startShape = Data_Component_Node::collisionShape_Preview(
        start->customNodeTypeIndex(), start->catalog(), start->catalogIndex(), s, startRotation);
    const PrimitiveCollisionShape previewShape = Data_Component_Node::collisionShape_Preview(
        s_PreviewCustomNodeTypeIndex, s_PreviewNodeCatalog, s_PreviewNodeCatalogIndex, mouse,
        Data_Component_Node::rotationIfSinglePipe(mouse, s_PreviewNodeCatalog,
                                                  PathDirection(s_DrawConduitUpstream ? 1 : 0), s));
    // The upstream end goes first, as in the command that creates the conduit. Points and shapes
    // must be swapped together, or each end would be cut at the other node's outline.
    if (s_DrawConduitUpstream)
        item->setPath(Plan_PathManager::conduitBetweenTwoShapes(mouse, s, innerWidth, outerWidth,
                                                                previewShape, startShape));
    else
        item->setPath(Plan_PathManager::conduitBetweenTwoShapes(s, mouse, innerWidth, outerWidth, startShape,
                                                                previewShape));
    // A node without conduits will be turned by the click, so its real plan item already turns
    // with the mouse. Only the item changes, not the data, which is why Escape has to restore it
    // from the data.
    if (start->numConduits() == 0 && !start->flag_RotationLocked())
        if (Plan_Component *startPlan = PlanManager::getPlanComponent(s_ConduitStartNode))
            startPlan->toNode()->previewRotation(mouse, startDirection);
}

// Draws the arrow between the fixed component and the mouse, shortened at the fixed end so that it
// starts or stops at the symbol's edge. With a bubble radius of 10, a catchment or flow input
// trims 10 and a storage area or control device 13.
void drawPreview_FlowLink(const QPointF &mouse)
{
    CALL_TRACE_GUARD();
    double trim = 0.0;
    switch (s_FlowLinkComponent1.componentType()) {
    case ComponentType::Catchment:
    case ComponentType::FlowInput:
        trim = Plan_Component_Catchment::bubbleRadius();
        break;
    case ComponentType::ControlDevice:
    case ComponentType::StorageArea:
        trim = 1.3 * Plan_Component_Catchment::bubbleRadius();
        break;
    case ComponentType::Node: {
        Maybe<Data_Component_Node *> node =
            DataGetter::Component::node(s_FlowLinkComponent1, previewScenario());
        trim = node.hasValue() ? Plan_Component_Link::getOffsetFromNode(node.value()) : 0.0;
        break;
    }
    default:
        break;
    }
    // The line runs from source to target whichever end is fixed, so the arrow shows the flow
    // direction. If the fixed component is the target, the line starts at the mouse with a trim of
    // 0 and ends at the component with the full trim.
    QLineF line = s_FlowLinkComponent1IsTarget ? QLineF(mouse, s_FlowLinkComponent1Position)
                                               : QLineF(s_FlowLinkComponent1Position, mouse);
    const double trimStart = s_FlowLinkComponent1IsTarget ? 0.0 : trim;
    const double trimEnd = s_FlowLinkComponent1IsTarget ? trim : 0.0;
    previewPath(Plan_ComponentPreviewManager::FlowLinkPreview)
        ->setPath(Plan_PathManager::linkArrow(line, trimStart, trimEnd));
}

QGraphicsPathItem *makePreviewPath(const QPainterPath &path, const QPen &pen)
{
    CALL_TRACE_GUARD();
    auto *item = new QGraphicsPathItem(path);
    item->setPen(pen);
    return item;
}

QGraphicsPixmapItem *makePreviewPicture(const QString &resource)
{
    CALL_TRACE_GUARD();
    auto *item = new QGraphicsPixmapItem(QPixmap(resource));
    // Moves the picture so that its centre lies on the item's origin: a 40 by 20 picture gets the
    // offset (-20, -10). Both setPos and setScale then work about the centre, and the picture
    // stays under the mouse at any scale.
    item->setOffset(-QRectF(item->pixmap().rect()).center());
    return item;
}

} // namespace

// Creates the items once and adds them hidden to the scene, so the scene must exist by then. The
// tools only show, move and reshape them.
void Plan_ComponentPreviewManager::init()
{
    CALL_TRACE_GUARD();
    QPen blue = Plan_Pens::componentPreviewPen();
    blue.setColor(Qt::blue);
    s_PreviewItems[Cross] =
        makePreviewPath(Plan_PathManager::conduitAndFlowLinkPrePreview(), Plan_Pens::componentPreviewPen());
    s_PreviewItems[NodePreview] = makePreviewPath(QPainterPath(), Plan_Pens::componentPreviewPen());
    QGraphicsPathItem *conduit = makePreviewPath(QPainterPath(), Plan_Pens::componentPreviewPen());
    conduit->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    s_PreviewItems[ConduitPreview] = conduit;
    s_PreviewItems[CatchmentPreview] = makePreviewPath(QPainterPath(), Plan_Pens::componentPreviewPen());
    s_PreviewItems[FlowInputPreview] = makePreviewPath(QPainterPath(), Plan_Pens::componentPreviewPen());
    s_PreviewItems[FlowLinkPreview] = makePreviewPath(QPainterPath(), blue);
    s_PreviewItems[StorageAreaPreview] =
        makePreviewPicture(QStringLiteral(":/GUI/Resources/Images/StorageArea.png"));
    s_PreviewItems[ControlDevicePreview] =
        makePreviewPicture(QStringLiteral(":/GUI/Resources/Images/ControlDevice.png"));
    // Goes through every slot without a null check, so a new kind of preview must be given its
    // item above before this loop runs.
    for (QGraphicsItem *item : s_PreviewItems) {
        Plan_Scene::addItem(item);
        item->setZValue(k_PlanPreviewZValue);
        item->hide();
    }
    // The catchment and flow input items were made with empty paths and the pictures without a
    // scale; this call gives them their shapes and sizes.
    refresh();
}

// Lets go of the item pointers without deleting or hiding the items, since they went with the
// scene. The step and the catalog pointers are cleared too, so no tool goes on with objects of the
// old state.
void Plan_ComponentPreviewManager::sceneDeleted()
{
    CALL_TRACE_GUARD();
    s_PreviewItems.fill(nullptr);
    s_WaitingFor = None;
    s_ConduitStartNode = ComponentID();
    s_DrawConduitUpstream = false;
    s_ConduitEndsOnConduit = false;
    s_FlowLinkComponent1 = ComponentID();
    s_PreviewPipeCatalog = nullptr;
    s_PreviewNodeCatalog = nullptr;
}

// Bubble radius, box width and icon scale are copied into the items here, so a change to one of
// them shows in the previews only after this is called again. Does nothing while there are no
// items.
void Plan_ComponentPreviewManager::refresh()
{
    CALL_TRACE_GUARD();
    if (!s_PreviewItems[Cross])
        return;
    previewPath(CatchmentPreview)
        ->setPath(Plan_PathManager::catchmentBubble_Frame(Plan_Component_Catchment::bubbleRadius()));
    previewPath(FlowInputPreview)
        ->setPath(Plan_PathManager::flowInputBox_Frame(Plan_Component_FlowInput::boxWidth()));
    s_PreviewItems[StorageAreaPreview]->setScale(Plan_Component_Icon::iconScale());
    s_PreviewItems[ControlDevicePreview]->setScale(Plan_Component_Icon::iconScale());
}

bool Plan_ComponentPreviewManager::isActive()
{
    CALL_TRACE_GUARD();
    return s_WaitingFor != None;
}

bool Plan_ComponentPreviewManager::isNotActive()
{
    CALL_TRACE_GUARD();
    return s_WaitingFor == None;
}

Plan_ComponentPreviewManager::WaitingFor Plan_ComponentPreviewManager::waitingFor()
{
    CALL_TRACE_GUARD();
    return s_WaitingFor;
}

// Ends the tool and updates the panel's buttons, but leaves the snap rules alone: a caller that
// wants snapping off calls Plan_SnapManager::deactivate as well. s_ConduitStartNode also keeps its
// value.
void Plan_ComponentPreviewManager::deactivate()
{
    CALL_TRACE_GUARD();
    if (s_WaitingFor == None)
        return;
    s_WaitingFor = None;
    s_DrawConduitUpstream = false;
    s_ConduitEndsOnConduit = false;
    hideAllPreviews();
    if (ComponentsPanel *panel = GuiManager::componentsPanel())
        panel->highlightActivePreviewButton();
}

// The start node is cleared so that neither the rotation nor the catalog choice follows an earlier
// conduit. The type index must be set before the catalogs are updated from it. Nodes can be
// snapped to because a click on an existing one starts a conduit there.
void Plan_ComponentPreviewManager::previewNew_Node(int customNodeTypeIndex)
{
    CALL_TRACE_GUARD();
    previewBegin(NodePosition);
    previewShow(NodePreview);
    s_PreviewCustomNodeTypeIndex = customNodeTypeIndex;
    s_ConduitStartNode = ComponentID();
    s_DrawConduitUpstream = false;
    updatePreviewNodeAndConduitCatalog();
    Plan_SnapManager::canSnapTo_Nodes();
    drawPreview();
}

// Waits for an existing node and shows the cross until it is clicked. The node type is not chosen
// here: mousePressEvent takes it from the clicked node.
void Plan_ComponentPreviewManager::previewNew_Conduit()
{
    CALL_TRACE_GUARD();
    previewBegin(ConduitStart);
    previewShow(Cross);
    s_DrawConduitUpstream = false;
    Plan_SnapManager::canSnapTo_Nodes();
    drawPreview();
}

void Plan_ComponentPreviewManager::previewNew_Catchment()
{
    CALL_TRACE_GUARD();
    previewBegin(CatchmentPosition);
    previewShow(CatchmentPreview);
    drawPreview();
}

void Plan_ComponentPreviewManager::previewNew_FlowInput()
{
    CALL_TRACE_GUARD();
    previewBegin(FlowInputPosition);
    previewShow(FlowInputPreview);
    drawPreview();
}

void Plan_ComponentPreviewManager::previewNew_StorageArea()
{
    CALL_TRACE_GUARD();
    previewBegin(StorageAreaPosition);
    previewShow(StorageAreaPreview);
    drawPreview();
}

void Plan_ComponentPreviewManager::previewNew_ControlDevice()
{
    CALL_TRACE_GUARD();
    previewBegin(ControlDevicePosition);
    previewShow(ControlDevicePreview);
    drawPreview();
}

// The first click chooses the source. Catchments, flow inputs and control devices that already
// have their downstream link are excluded. Nodes and storage areas with links stay available,
// because they can still be linked to control devices; the second step narrows their targets.
void Plan_ComponentPreviewManager::previewNew_FlowLink()
{
    CALL_TRACE_GUARD();
    previewBegin(FlowLinkComponent1);
    previewShow(Cross);
    Plan_SnapManager::canSnapTo_Nodes();
    Plan_SnapManager::canSnapTo_StorageAreas();
    Plan_SnapManager::canSnapTo_CatchmentsOrFlowInputs();
    Plan_SnapManager::canSnapTo_ControlDevices();
    if (Data_Scenario *scenario = previewScenario()) {
        for (Data_Component_Catchment *catchment : scenario->listCatchments())
            if (catchment->link())
                Plan_SnapManager::excludeComponent(catchment->id());
        for (Data_Component_FlowInput *flowInput : scenario->listFlowInputs())
            if (flowInput->link())
                Plan_SnapManager::excludeComponent(flowInput->id());
        for (Data_Component_ControlDevice *device : scenario->listControlDevices())
            if (device->downstreamLink())
                Plan_SnapManager::excludeComponent(device->id());
    }
    drawPreview();
}

// The snap rules come from excludeComponentsFromLinkingToSourceComponent, which also stores the
// source's position, so it must run before drawPreview. With a null source that function returns
// at once, and no target can be snapped to.
void Plan_ComponentPreviewManager::previewNew_FlowLinkFromSource(Plan_Component *source)
{
    CALL_TRACE_GUARD();
    previewBegin(FlowLinkComponent2_FromSource);
    previewShow(FlowLinkPreview);
    s_FlowLinkComponent1 = source ? source->componentID() : ComponentID();
    s_FlowLinkComponent1IsTarget = false;
    excludeComponentsFromLinkingToSourceComponent(source);
    drawPreview();
}

// The fixed component receives the flow, so the snap rules pick possible sources. Everything
// downstream of it is excluded, as a link from there would close a loop, and so are catchments and
// flow inputs that already have an outlet.
void Plan_ComponentPreviewManager::previewNew_FlowLinkFromTarget(Plan_Component *target)
{
    CALL_TRACE_GUARD();
    previewBegin(FlowLinkComponent2_FromTarget);
    previewShow(FlowLinkPreview);
    s_FlowLinkComponent1 = target ? target->componentID() : ComponentID();
    s_FlowLinkComponent1IsTarget = true;
    if (!target) {
        drawPreview();
        return;
    }
    const ComponentID id = target->componentID();
    Data_Scenario *scenario = previewScenario();
    Plan_SnapManager::excludeComponent(target);
    Plan_SnapManager::excludeComponentsLinkedToOriginComponent(id);
    Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(
        id, PathDirections::Downstream);
    if (scenario) {
        for (Data_Component_Catchment *catchment : scenario->listCatchments())
            if (catchment->outlet())
                Plan_SnapManager::excludeComponent(catchment->id());
        for (Data_Component_FlowInput *flowInput : scenario->listFlowInputs())
            if (flowInput->outlet())
                Plan_SnapManager::excludeComponent(flowInput->id());
    }
    // Must be set before drawPreview, which draws the fixed end of the arrow from this stored
    // position.
    s_FlowLinkComponent1Position = target->graphicsItem()->scenePos();
    // A control device can be fed from nodes and storage areas only, while a storage area also
    // accepts control devices, catchments and flow inputs.
    if (target->isControlDevice()) {
        Plan_SnapManager::canSnapTo_Nodes();
        Plan_SnapManager::canSnapTo_StorageAreas();
    } else if (target->isStorageArea()) {
        if (!DataGetter::Component::storageArea(id, scenario).hasValue())
            return;
        Plan_SnapManager::excludeAllNodesThatHaveADownstreamConduit();
        Plan_SnapManager::excludeAllNodeAndStorageAreasThatHaveANonControlDownstreamLink();
        Plan_SnapManager::canSnapTo_Nodes();
        Plan_SnapManager::canSnapTo_ControlDevices();
        Plan_SnapManager::canSnapTo_StorageAreas();
        Plan_SnapManager::canSnapTo_CatchmentsOrFlowInputs();
    }
    drawPreview();
}

// A missing node returns before previewBegin, so the tool that was active stays as it is. The
// direction follows from the node: without a downstream conduit the drawing goes downstream, with
// one or more it goes upstream. It has to be set before extendConduitFromNode, which builds its
// exclusions from it.
void Plan_ComponentPreviewManager::previewNew_ConduitFromNode(ComponentID node)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(node, previewScenario());
    if (!found.hasValue())
        return;
    previewBegin(ConduitEnd);
    previewShow(NodePreview);
    // The node tool goes on drawing the type it was started with.
    s_DrawConduitUpstream = found.value()->numConduitsDS() > 0;
    extendConduitFromNode(node);
    updatePreviewNodeAndConduitCatalog();
    drawPreview();
}

// Decides which components the link from this source may end at, and stores the source's position
// for the arrow. The exclusions are set for the source as a whole; the switch then allows the
// kinds of target.
void Plan_ComponentPreviewManager::excludeComponentsFromLinkingToSourceComponent(Plan_Component *source)
{
    CALL_TRACE_GUARD();
    if (!source)
        return;
    const ComponentID id = source->componentID();
    Data_Scenario *scenario = previewScenario();
    Plan_SnapManager::excludeComponent(source);
    // The two walks know nodes, storage areas and control devices; the other sources drain into
    // those only.
    if (source->isNode() || source->isStorageArea() || source->isControlDevice()) {
        Plan_SnapManager::excludeComponentsLinkedToOriginComponent(id);
        Plan_SnapManager::excludeAllComponentsInFlowDirectionIncludingLateralConnections(
            id, PathDirections::Upstream);
    }
    s_FlowLinkComponent1Position = source->graphicsItem()->scenePos();
    // Links to control devices do not count here. A storage area whose only links go to control
    // devices may therefore still get one link to a node or storage area, and once it has that,
    // only further control devices are offered.
    const auto linksToNodeOrStorage = [](const QList<Data_Component_Link *> &links) {
        for (Data_Component_Link *link : links)
            if (link->target() && (link->target()->isNode() || link->target()->isStorageArea()))
                return true;
        return false;
    };
    switch (source->componentType()) {
    case ComponentType::Catchment:
    case ComponentType::FlowInput:
    case ComponentType::ControlDevice:
        Plan_SnapManager::canSnapTo_Nodes();
        Plan_SnapManager::canSnapTo_StorageAreas();
        break;
    case ComponentType::FlowGage:
        Plan_SnapManager::canSnapTo_Nodes();
        Plan_SnapManager::canSnapTo_CatchmentsOrFlowInputs();
        break;
    case ComponentType::Node: {
        Maybe<Data_Component_Node *> node = DataGetter::Component::node(id, scenario);
        if (!node.hasValue())
            break;
        Plan_SnapManager::canSnapTo_ControlDevices();
        // Stricter than for storage areas: any downstream link, even one to a control device,
        // leaves only control devices as targets.
        if (node.value()->listLinksDS().isEmpty()) {
            Plan_SnapManager::canSnapTo_Nodes();
            Plan_SnapManager::canSnapTo_StorageAreas();
        }
        break;
    }
    case ComponentType::StorageArea: {
        Maybe<Data_Component_StorageArea *> storage = DataGetter::Component::storageArea(id, scenario);
        if (!storage.hasValue())
            break;
        Plan_SnapManager::canSnapTo_ControlDevices();
        if (!linksToNodeOrStorage(storage.value()->listLinksDS())) {
            Plan_SnapManager::canSnapTo_Nodes();
            Plan_SnapManager::canSnapTo_StorageAreas();
        }
        break;
    }
    default:
        break;
    }
}

// Carries out the click for the current step. The snapped component is read before anything else,
// because the handlers reset the snap rules. The final drawPreview brings the preview in line with
// the new step at once, without waiting for the mouse to move; hidden items are skipped if the
// tool has ended.
void Plan_ComponentPreviewManager::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!event)
        return;
    const QPointF position = event->scenePos();
    Maybe<ComponentID> snapped = Plan_SnapManager::getSnappedComponentID();
    switch (s_WaitingFor) {
    case NodePosition:
        // Clicking an existing node with the node tool adds no node; the conduit drawing starts
        // from the one that is there.
        if (snapped.hasValue() && snapped.value().componentType() == ComponentType::Node) {
            previewNew_ConduitFromNode(snapped.value());
            break;
        }
        {
            // A free click places the node and goes on to drawing a conduit downstream from it.
            // The node preview stays visible, since previewBegin is not called here, and now
            // stands for the conduit's far end.
            SelectionManager::clearSelection();
            const ComponentID node =
                CommandManager::Data::Node::createCustom(position, s_PreviewCustomNodeTypeIndex, 0.0);
            s_DrawConduitUpstream = false;
            extendConduitFromNode(node);
            updatePreviewNodeAndConduitCatalog();
        }
        break;
    case ConduitStart:
        if (snapped.hasValue() && snapped.value().componentType() == ComponentType::Node) {
            Maybe<Data_Component_Node *> node =
                DataGetter::Component::node(snapped.value(), previewScenario());
            if (!node.hasValue())
                break;
            // The cross gives way to the node and conduit previews. The type of the clicked node
            // becomes the type of the nodes placed next, and must be set before the catalogs are
            // updated.
            s_PreviewItems[Cross]->hide();
            previewShow(NodePreview);
            s_PreviewCustomNodeTypeIndex = node.value()->customNodeTypeIndex();
            extendConduitFromNode(snapped.value());
            updatePreviewNodeAndConduitCatalog();
        }
        break;
    case ConduitEnd:
        clickConduitEnd(position, snapped);
        break;
    case CatchmentPosition:
    case FlowInputPosition:
    case StorageAreaPosition:
    case ControlDevicePosition:
        clickPlace(position);
        break;
    case FlowLinkComponent1:
        // A click that hits no snappable component is ignored and the tool keeps waiting, in this
        // step and in the one for the second component.
        if (snapped.hasValue()) {
            Plan_Component *item = PlanManager::getPlanComponent(snapped.value());
            deactivate();
            previewNew_FlowLinkFromSource(item);
        }
        break;
    case FlowLinkComponent2_FromSource:
    case FlowLinkComponent2_FromTarget:
        if (snapped.hasValue())
            clickFlowLinkEnd(snapped.value());
        break;
    case None:
        break;
    }
    drawPreview();
}

// The event is not needed, because drawPreview asks Plan_Scene for the mouse position; this lets
// clicks and keys redraw in the same way.
void Plan_ComponentPreviewManager::mouseMoveEvent(QGraphicsSceneMouseEvent *)
{
    CALL_TRACE_GUARD();
    if (isActive())
        drawPreview();
}

// Escape ends any tool. While a conduit waits for its end, a node type's hotkey switches the type
// of the next node and R reverses the drawing direction.
void Plan_ComponentPreviewManager::keyPressEvent(QKeyEvent *event)
{
    CALL_TRACE_GUARD();
    if (!event || isNotActive())
        return;
    if (event->key() == Qt::Key_Escape) {
        const ComponentID start = s_ConduitStartNode;
        deactivate();
        Plan_SnapManager::deactivate();
        // The preview may have turned the start node toward the mouse.
        if (Plan_Component *startPlan = PlanManager::getPlanComponent(start))
            startPlan->updateFromData();
        return;
    }
    if (s_WaitingFor == ConduitEnd) {
        // Both sides are put in upper case, so \"m\" and \"M\" choose the same type. Keys without
        // text match nothing, types without a hotkey are passed over, and if two types share a
        // hotkey the first in the list wins.
        const QString text = event->text().toUpper();
        bool matched = false;
        QList<Data_CustomNodeType> types;
        if (Data_Project *project = ProgramManager::activeProject())
            types = project->catalogManager()->listCustomNodeTypes();
        for (qsizetype i = 0; i < types.size() && !text.isEmpty(); ++i) {
            const QString hotkey = types.at(i).hotkey().toUpper();
            if (!hotkey.isEmpty() && hotkey == text) {
                s_PreviewCustomNodeTypeIndex = qint32(i);
                matched = true;
                break;
            }
        }
        // A node type with the hotkey R takes precedence, and the direction then stays as it is.
        // After a reversal the snap rules must be rebuilt, since the components that would close a
        // loop now lie on the other side of the start node.
        if (!matched && event->key() == Qt::Key_R && previewShown(ConduitPreview)) {
            s_DrawConduitUpstream = !s_DrawConduitUpstream;
            extendConduitFromNode(s_ConduitStartNode);
        }
        // Runs after either change, because the type decides the catalogs and the direction
        // decides whether the pipe is sized from the conduits entering the start node.
        updatePreviewNodeAndConduitCatalog();
    }
    drawPreview();
}

void Plan_ComponentPreviewManager::hideAllPreviews()
{
    CALL_TRACE_GUARD();
    for (QGraphicsItem *item : s_PreviewItems)
        if (item)
            item->hide();
}

// Visibility alone decides what is drawn, not the step, so a tool only has to show the right
// items. Called after every click, key and mouse move of an active tool, and before init it does
// nothing.
void Plan_ComponentPreviewManager::drawPreview()
{
    CALL_TRACE_GUARD();
    if (!s_PreviewItems[Cross])
        return;
    const QPointF mouse = Plan_Scene::mousePosition();
    if (previewShown(Cross)) {
        auto *cross = previewPath(Cross);
        cross->setPos(mouse);
        QPen pen = Plan_Pens::componentPreviewPen();
        // The cross serves two tools: it keeps the normal preview colour for the start of a
        // conduit and turns blue, like the link arrow, for a flow link.
        if (s_WaitingFor != ConduitStart)
            pen.setColor(Qt::blue);
        cross->setPen(pen);
    }
    if (previewShown(NodePreview))
        drawPreview_Node(mouse);
    if (previewShown(ConduitPreview))
        drawPreview_Conduit(mouse);
    previewPlaceAt(CatchmentPreview, mouse);
    previewPlaceAt(FlowInputPreview, mouse);
    if (previewShown(FlowLinkPreview))
        drawPreview_FlowLink(mouse);
    previewPlaceAt(StorageAreaPreview, mouse);
    previewPlaceAt(ControlDevicePreview, mouse);
    if (ComponentsPanel *panel = GuiManager::componentsPanel())
        panel->highlightActivePreviewButton();
}

// Chooses the pipe and node records the preview is drawn with, from the previewed type, the start
// node and the direction. All three must be set before the call. The pipe comes first, because its
// outer diameter decides the size of the node.
void Plan_ComponentPreviewManager::updatePreviewNodeAndConduitCatalog()
{
    CALL_TRACE_GUARD();
    // Always chosen afresh from the active project's type: catalogs kept from another project (or
    // from a type without one) would be read after they are gone.
    s_PreviewPipeCatalog = nullptr;
    s_PreviewPipeCatalogIndex = 0;
    s_PreviewNodeCatalog = nullptr;
    s_PreviewNodeCatalogIndex = 0;
    QList<Data_CustomNodeType> types;
    const Data_CustomNodeType *type = previewCustomNodeType(s_PreviewCustomNodeTypeIndex, types);
    if (!type)
        return;
    double outerDiameter = 0.0;
    Data_Catalog *pipeCatalog = type->defaultDownstreamPipeCatalog();
    if (!pipeCatalog || pipeCatalog->type() != CatalogType::Conduit_Pipe) {
        qDebug() << "ERROR: Conduit catalog missing";
    } else {
        Data_Catalog_Conduit_Pipe *pipes = Data_Catalog::toCatalog_Conduit_Pipe(pipeCatalog);
        Maybe<Data_Component_Node *> start = previewStartNode();
        // Drawing downstream, the pipe must be at least as wide as the widest conduit entering the
        // start node. Drawing upstream, or without a start node, record 0 is used and
        // outerDiameter stays 0.
        if (start.hasValue() && !s_DrawConduitUpstream) {
            double widest = 0.0;
            for (Data_Component_Conduit *conduit : start.value()->listConduitsUS())
                widest = qMax(widest, conduit->innerWidth());
            // Takes the first record that is wide enough, so the catalog's order counts. With
            // conduits of 12 and 18 coming in and records of 12, 15, 18 and 24, index 2 is chosen;
            // a wall of 2 then gives an outer diameter of 18 + 2 * 2 = 22.
            for (qint64 i = 0; i < pipes->numRecords(); ++i)
                if (pipes->dimension1(i) >= widest) {
                    s_PreviewPipeCatalogIndex = i;
                    outerDiameter = pipes->dimension1(i) + 2.0 * pipes->wallThickness(i);
                    break;
                }
        }
        s_PreviewPipeCatalog = pipeCatalog;
    }

    Data_Catalog *nodeCatalog = type->defaultNodeCatalog();
    if (!nodeCatalog || nodeCatalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return;
    s_PreviewNodeCatalog = nodeCatalog;
    Data_Catalog_Node_ManholeAndCatchbasin *nodes =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(nodeCatalog);
    // These catalogs keep index 0. The test for an empty catalog is also needed because
    // numRecords() - 1 would give -1 below.
    if (nodes->geometry() == CatalogGeometry::Rectangular || nodes->numRecords() == 0)
        return;
    // With no record large enough the largest is shown: the record stays within the catalog.
    s_PreviewNodeCatalogIndex = nodes->numRecords() - 1;
    // Takes the first record whose allowed pipe diameter is large enough. With limits of 15, 24
    // and 36, an outer diameter of 22 gives index 1, while 40 fits none and leaves the last, index
    // 2.
    for (qint64 i = 0; i < nodes->numRecords(); ++i) {
        const double allowed = nodes->geometry() == CatalogGeometry::Circular
                                   ? nodes->ifCircular_MaxAllowablePipeOuterDiameter(i)
                                   : nodes->ifCustom_MaxAllowablePipeOuterDiameter(i);
        if (allowed >= outerDiameter) {
            s_PreviewNodeCatalogIndex = i;
            break;
        }
    }
}

// Returns null for a value outside the range, and for each item before init or after sceneDeleted.
// The item is only lent; callers must not delete it.
QGraphicsItem *Plan_ComponentPreviewManager::previewItem(PreviewItem item)
{
    CALL_TRACE_GUARD();
    return item >= 0 && item < PreviewItemCount ? s_PreviewItems[item] : nullptr;
}

// Still gives the last start node after a tool has ended, so it means something only while
// waitingFor is ConduitEnd.
ComponentID Plan_ComponentPreviewManager::conduitStartNode()
{
    CALL_TRACE_GUARD();
    return s_ConduitStartNode;
}

bool Plan_ComponentPreviewManager::drawConduitUpstream()
{
    CALL_TRACE_GUARD();
    return s_DrawConduitUpstream;
}

int Plan_ComponentPreviewManager::previewCustomNodeTypeIndex()
{
    CALL_TRACE_GUARD();
    return s_PreviewCustomNodeTypeIndex;
}

// Null while the previewed type has no usable pipe catalog. The catalog is not owned here, and
// updatePreviewNodeAndConduitCatalog may replace it at each click or key, so callers should ask
// again instead of keeping it.
Data_Catalog *Plan_ComponentPreviewManager::previewPipeCatalog()
{
    CALL_TRACE_GUARD();
    return s_PreviewPipeCatalog;
}

qint64 Plan_ComponentPreviewManager::previewPipeCatalogIndex()
{
    CALL_TRACE_GUARD();
    return s_PreviewPipeCatalogIndex;
}

Data_Catalog *Plan_ComponentPreviewManager::previewNodeCatalog()
{
    CALL_TRACE_GUARD();
    return s_PreviewNodeCatalog;
}

// Also 0 when there is no node catalog, so check previewNodeCatalog before reading a record with
// it.
qint64 Plan_ComponentPreviewManager::previewNodeCatalogIndex()
{
    CALL_TRACE_GUARD();
    return s_PreviewNodeCatalogIndex;
}
