/*
 * Models a point of the network around one list of attached components and derives its answers
 * from that list on demand. The list mixes conduits, entering and leaving, with links that lead
 * away; links that end at the node are asked from the scenario instead. Helpers at the top filter
 * the list by direction, and the elevation, drop and pipe opening queries build on them. Sizes
 * come from the manhole catalog at the stored index and are zero without one. The order of
 * attachment matters, since the first leaving conduit serves as the outlet.
 */
#include "Data_Component_Node.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "Formulas/Collisions.h"
#include "Formulas/Geometry.h"
#include "General/Compare.h"
#include "General/Rounding.h"
#include "Plan/Component/Plan_Component_NodeGeometry.h"

#include <QDebug>
#include <QLineF>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Conduit inverts this close to the node invert count as level with it.
const double k_NodeInvertTolerance = 0.001;
// A conduit's far node this close in x to the node centre lies on a vertical line through it.
const double k_NodeVerticalTolerance = 0.001;

// The highest or lowest of the values offered in turn; an equal later value does not replace
// the one held.
class NodeElevationExtreme
{
public:
    // The first value is held whatever it is, so elevations below zero work: -5 and then -3 gives
    // -3, where a plain comparison with the initial 0.0 would have kept 0.0.
    void offerHigher(double value)
    {
        if (!m_Found || value > m_Value)
            hold(value);
    }
    void offerLower(double value)
    {
        if (!m_Found || value < m_Value)
            hold(value);
    }
    bool found() const
    {
        return m_Found;
    }
    // Reads 0.0 before anything was offered, which looks like a real elevation, so callers check
    // found() first or use result().
    double value() const
    {
        return m_Value;
    }
    // An empty result tells "no value was offered" apart from an elevation of 0.0.
    Maybe<double> result() const
    {
        return m_Found ? Maybe<double>(m_Value) : Maybe<double>();
    }

private:
    void hold(double value)
    {
        m_Value = value;
        m_Found = true;
    }

    bool m_Found = false;
    double m_Value = 0.0;
};

bool nodeDirectionIncludesUpstream(PathDirection direction)
{
    return direction == PathDirections::Upstream || direction == PathDirections::Both;
}

bool nodeDirectionIncludesDownstream(PathDirection direction)
{
    return direction == PathDirections::Downstream || direction == PathDirections::Both;
}

// Whether an attached component is a conduit entering (Upstream), leaving (Downstream) or touching
// (Both) the node.
bool nodeAttachedConduitMatches(Data_Component *component, const Data_Component_Node *node,
                                PathDirection direction)
{
    // Links sit in the same list as conduits, so the kind has to be settled before the cast.
    // Entries must not be null.
    if (!component->isConduit())
        return false;
    // The type is checked just above.
    const auto *conduit = static_cast<const Data_Component_Conduit *>(component);
    // Both asks for nothing beyond being attached, while the single directions compare the
    // conduit's end nodes. A conduit with both ends at this node therefore matches Upstream as
    // well as Downstream.
    return direction == PathDirections::Both ||
           (direction == PathDirections::Upstream && conduit->m_NodeDS == node) ||
           (direction == PathDirections::Downstream && conduit->m_NodeUS == node);
}

// Offers the conduits listConduits would give, in its order, to visit until visit returns true;
// true when it did. The node checks run for every node after every edit and build no lists.
template <typename Visit>
bool nodeAnyAttachedConduit(const Data_Component_Node *node, PathDirection direction, Visit visit)
{
    // A visitor that returns false each time sees all matches, which is how the counting and
    // extreme searches use it; one that returns true ends the walk. It must not attach or detach
    // components, as that would change the list under the loop.
    for (Data_Component *component : node->m_ListAttachedComponents)
        if (nodeAttachedConduitMatches(component, node, direction) &&
            visit(static_cast<Data_Component_Conduit *>(component)))
            return true;
    return false;
}

// How many conduits listConduits would give, without building the list.
qsizetype nodeCountAttachedConduits(const Data_Component_Node *node, PathDirection direction)
{
    return std::count_if(node->m_ListAttachedComponents.cbegin(), node->m_ListAttachedComponents.cend(),
                         [node, direction](Data_Component *component) {
                             return nodeAttachedConduitMatches(component, node, direction);
                         });
}

// The angle between an entering conduit and the node's outlet, folded to at most 180 degrees.
double nodeDeflectionAngle(double conduitAngle, double outletAngle)
{
    // For 350 and 10 degrees the difference is 340, which folds to 20, the turn the flow really
    // makes. The fold holds for angles between 0 and 360; a difference above 360 would come out
    // negative.
    const double difference = std::fabs(conduitAngle - outletAngle);
    return difference > 180.0 ? 360.0 - difference : difference;
}

// Whether the node is a circular manhole with at least two conduits, whose pipe openings the
// separation between pipes is measured on.
bool nodeHasPipeOpenings(const Data_Component_Node *node)
{
    Data_Catalog *catalog = node->catalog();
    // The count includes temporary conduits, which nodeGatherOpenings leaves out, so a node
    // accepted here can still end up with fewer than two openings. The type has to be checked
    // before the conversion below.
    if (node->numConduits() < 2 || !catalog || catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return false;
    return Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog)->geometry() ==
           CatalogGeometry::Circular;
}

// The pipe openings of a circular manhole, in the order manholePipeOpenings gives them, on the
// stack: the issue checks ask this of every node after every edit.
using NodeOpenings = QVarLengthArray<Data_Component_Node::PipeOpening, 8>;

void nodeGatherOpenings(const Data_Component_Node *node, NodeOpenings &openings)
{
    // Entering pipes first, then leaving ones, each in attachment order.
    nodeAnyAttachedConduit(
        node, PathDirections::Upstream, [&openings](const Data_Component_Conduit *conduit) {
            // Openings are placed by the direction from the node out along the pipe. An entering
            // pipe runs towards the node, so its angle is taken from the downstream end back to
            // the upstream one; a leaving pipe is taken with its own angle.
            if (!conduit->flag_Temporary())
                openings.append({conduit->angleDownstreamToUpstream(), conduit->outerWidth(), conduit});
            // Returning false keeps the walk going to the remaining pipes.
            return false;
        });
    nodeAnyAttachedConduit(node, PathDirections::Downstream,
                           [&openings](const Data_Component_Conduit *conduit) {
                               if (!conduit->flag_Temporary())
                                   openings.append({conduit->angle(), conduit->outerWidth(), conduit});
                               return false;
                           });
    // A stable insertion sort by angle: a node holds a handful of pipes.
    for (qsizetype i = 1; i < openings.size(); ++i) {
        // Taken as a copy, because the shift below overwrites its slot.
        const Data_Component_Node::PipeOpening opening = openings.at(i);
        qsizetype j = i;
        // The strict comparison keeps pipes of equal angle in the order gathered: 200, 90, 90
        // becomes 90, 90, 200 with the first 90 still ahead. nodeArcToNext needs this ascending
        // order, otherwise arcs would come out negative.
        for (; j > 0 && opening.angle < openings.at(j - 1).angle; --j)
            openings[j] = openings.at(j - 1);
        openings[j] = opening;
    }
}

// The arc from an opening's angle to the next one's, which wraps past 360 degrees after the last.
double nodeArcToNext(std::span<const Data_Component_Node::PipeOpening> openings, qsizetype index)
{
    // For openings at 30, 120 and 300 degrees the arcs are 90, 180 and, from 300 to 30 + 360,
    // again 90, in radians; together they make the full circle. A single opening is its own
    // neighbour and gets an arc of 360 degrees. The list must not be empty, since the remainder is
    // taken by its size.
    const qsizetype next = (index + 1) % qsizetype(openings.size());
    const double angleNext = openings[next].angle + (next == 0 ? 360.0 : 0.0);
    return (angleNext - openings[index].angle) * std::numbers::pi / 180.0;
}

Maybe<double> nodeMinInnerSeparation(std::span<const Data_Component_Node::PipeOpening> openings,
                                     double radius)
{
    QVarLengthArray<double, 8> arcs;
    QVarLengthArray<double, 8> halfAngles;
    // Entry i of both arrays belongs to opening i, which minInnerSeparationOfArcs relies on.
    // Without openings the loop is skipped, so nodeArcToNext is not called on an empty list and
    // the result is empty.
    for (qsizetype i = 0; i < qsizetype(openings.size()); ++i) {
        arcs.append(nodeArcToNext(openings, i));
        halfAngles.append(Data_Component_Node::halfOpeningAngle(openings[i].outerWidth, radius));
    }
    return Data_Component_Node::minInnerSeparationOfArcs(arcs, halfAngles, radius);
}

} // namespace

// With no catalog yet, the size queries give 0.0 and nominalSize gives "N/A" until setCatalog has
// run. All flag bits start cleared, so nothing is locked or temporary.
Data_Component_Node::Data_Component_Node()
    : Data_Component(CALL_TRACE_INIT(ComponentType::Node)), m_NodeLabel(nullptr), m_Invert(0.0), m_Top(0.0),
      m_Rotation(0.0), m_NodeCategory(NodeCategories::Regular), m_CustomNodeTypeIndex(0), m_Catalog(nullptr),
      m_CatalogIndex(0), m_Flags(0)
{
}

Data_Component_Node::~Data_Component_Node()
{
    CALL_TRACE_GUARD();
}

void Data_Component_Node::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

double Data_Component_Node::rotation() const
{
    CALL_TRACE_GUARD();
    return m_Rotation;
}

void Data_Component_Node::setRotation(double rotation)
{
    CALL_TRACE_GUARD();
    m_Rotation = rotation;
}

// Stores the pointer alone. The catalog index stays as it was, and the size queries then read the
// new catalog at that old index until it is changed too.
void Data_Component_Node::setCatalog(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    m_Catalog = catalog;
}

NodeCategory Data_Component_Node::nodeCategory() const
{
    return m_NodeCategory;
}

void Data_Component_Node::setNodeCategory(NodeCategory category)
{
    m_NodeCategory = category;
}

qint32 Data_Component_Node::customNodeTypeIndex() const
{
    return m_CustomNodeTypeIndex;
}

void Data_Component_Node::setCustomNodeTypeIndex(qint32 index)
{
    m_CustomNodeTypeIndex = index;
}

Data_Component_NodeLabel *Data_Component_Node::nodeLabel() const
{
    return m_NodeLabel;
}

bool Data_Component_Node::isLateral() const
{
    CALL_TRACE_GUARD();
    // Decided by the category alone, independent of the catalog; collisionShape, by contrast,
    // treats a node as lateral when it has no catalog.
    return m_NodeCategory == NodeCategories::Lateral;
}

// The bit is a position and not a mask: bit 3 stands for the value 8. Both branches leave the
// other flags as they are. The position must lie between 0 and 31, since shifting a 32-bit 1
// further is undefined.
void Data_Component_Node::setFlag(int bit, bool set)
{
    if (set)
        m_Flags |= 1u << bit;
    else
        m_Flags &= ~(1u << bit);
}

void Data_Component_Node::setFlag_InvertLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(FlagBit_InvertLocked, set);
}

void Data_Component_Node::setFlag_TopLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(FlagBit_TopLocked, set);
}

bool Data_Component_Node::flag_RotationLocked() const
{
    CALL_TRACE_GUARD();
    return flag(FlagBit_RotationLocked);
}

void Data_Component_Node::setFlag_RotationLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(FlagBit_RotationLocked, set);
}

bool Data_Component_Node::flag_CatalogLocked() const
{
    CALL_TRACE_GUARD();
    return flag(FlagBit_CatalogLocked);
}

void Data_Component_Node::setFlag_CatalogLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(FlagBit_CatalogLocked, set);
}

void Data_Component_Node::setFlag_CatalogIndexLocked(bool set)
{
    CALL_TRACE_GUARD();
    setFlag(FlagBit_CatalogIndexLocked, set);
}

bool Data_Component_Node::flag_Temporary() const
{
    return flag(FlagBit_Temporary);
}

void Data_Component_Node::setFlag_Temporary(bool set)
{
    setFlag(FlagBit_Temporary, set);
}

QList<Data_Component_Conduit *> Data_Component_Node::listConduits(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    // A direction other than the three known ones could match no conduit, so it gets an empty list
    // without a scan.
    if (!nodeDirectionIncludesUpstream(direction) && !nodeDirectionIncludesDownstream(direction))
        return {};
    // Gathered on the stack so that the list is allocated once, at its size: this runs for every
    // node of the network after every edit.
    QVarLengthArray<Data_Component_Conduit *, 8> found;
    for (Data_Component *component : m_ListAttachedComponents)
        if (nodeAttachedConduitMatches(component, this, direction))
            found.append(static_cast<Data_Component_Conduit *>(component));
    if (found.isEmpty())
        return {};
    return QList<Data_Component_Conduit *>(found.cbegin(), found.cend());
}

QList<Data_Component_Conduit *> Data_Component_Node::listConduitsAll() const
{
    CALL_TRACE_GUARD();
    return listConduits(PathDirections::Both);
}

// Gives the same conduits in the same order as listConduitsAll, but up to eight of them stay
// inside the returned array, so that a typical node needs no heap allocation.
QVarLengthArray<Data_Component_Conduit *, 8> Data_Component_Node::attachedConduits() const
{
    CALL_TRACE_GUARD();
    QVarLengthArray<Data_Component_Conduit *, 8> found;
    for (Data_Component *component : m_ListAttachedComponents)
        if (nodeAttachedConduitMatches(component, this, PathDirections::Both))
            found.append(static_cast<Data_Component_Conduit *>(component));
    return found;
}

QList<Data_Component_Conduit *> Data_Component_Node::listConduitsUS() const
{
    CALL_TRACE_GUARD();
    return listConduits(PathDirections::Upstream);
}

QList<Data_Component_Conduit *> Data_Component_Node::listConduitsDS() const
{
    CALL_TRACE_GUARD();
    return listConduits(PathDirections::Downstream);
}

qint64 Data_Component_Node::numConduits() const
{
    CALL_TRACE_GUARD();
    // Counts by kind without looking at the conduit's ends, so a conduit with both ends at this
    // node counts once here, but once in numConduitsUS and again in numConduitsDS.
    return std::count_if(m_ListAttachedComponents.cbegin(), m_ListAttachedComponents.cend(),
                         [](const Data_Component *component) { return component->isConduit(); });
}

qint64 Data_Component_Node::numConduitsUS() const
{
    CALL_TRACE_GUARD();
    return nodeCountAttachedConduits(this, PathDirections::Upstream);
}

qint64 Data_Component_Node::numConduitsDS() const
{
    CALL_TRACE_GUARD();
    return nodeCountAttachedConduits(this, PathDirections::Downstream);
}

qint64 Data_Component_Node::numConduitsUS_NonTemporary() const
{
    CALL_TRACE_GUARD();
    qint64 count = 0;
    nodeAnyAttachedConduit(this, PathDirections::Upstream, [&count](const Data_Component_Conduit *conduit) {
        if (!conduit->flag_Temporary())
            ++count;
        return false;
    });
    return count;
}

qint64 Data_Component_Node::numConduitsDS_NonTemporary() const
{
    CALL_TRACE_GUARD();
    qint64 count = 0;
    nodeAnyAttachedConduit(this, PathDirections::Downstream, [&count](const Data_Component_Conduit *conduit) {
        if (!conduit->flag_Temporary())
            ++count;
        return false;
    });
    return count;
}

bool Data_Component_Node::isJunction() const
{
    CALL_TRACE_GUARD();
    // One conduit in and one out is a plain pass-through; the third one makes a junction,
    // whichever way it flows. Temporary conduits count as well.
    return numConduits() > 2;
}

bool Data_Component_Node::isConverging() const
{
    CALL_TRACE_GUARD();
    return numConduitsUS() > 1;
}

bool Data_Component_Node::isDiverging() const
{
    CALL_TRACE_GUARD();
    return numConduitsDS() > 1;
}

// The leaving conduit attached first is the outlet that deflection angles and minimum drops are
// measured against. Detaching it and attaching it again moves it to the end of the list, so with
// several leaving conduits another one becomes the outlet.
Data_Component_Conduit *Data_Component_Node::primaryDownstreamConduit() const
{
    CALL_TRACE_GUARD();
    Data_Component_Conduit *first = nullptr;
    // Returning true at the first match ends the walk, and first stays null when no conduit leaves
    // the node.
    nodeAnyAttachedConduit(this, PathDirections::Downstream, [&first](Data_Component_Conduit *conduit) {
        first = conduit;
        return true;
    });
    return first;
}

void Data_Component_Node::attachConduit(Data_Component *component)
{
    CALL_TRACE_GUARD();
    // No check for duplicates: a component attached twice is listed, counted and visited twice.
    m_ListAttachedComponents.append(component);
}

void Data_Component_Node::detachConduit(Data_Component *component)
{
    CALL_TRACE_GUARD();
    // Removes one entry, the first that matches, so a component attached twice needs two calls.
    // Nothing happens when it is not in the list.
    m_ListAttachedComponents.removeOne(component);
}

QList<Data_Component_Link *> Data_Component_Node::listLinksDS() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Link *> links;
    // A link counts as leading away because it stands in the node's own list; its source is not
    // compared with this node.
    for (Data_Component *component : m_ListAttachedComponents)
        if (component->isLink())
            links.append(component->toLink());
    return links;
}

QList<Data_Component *> Data_Component_Node::listLinkedComponentsDS() const
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> targets;
    // A link without a target adds a null, so callers have to check the entries.
    for (const Data_Component_Link *link : listLinksDS())
        targets.append(link->target());
    return targets;
}

QList<Data_Component_Link *> Data_Component_Node::listLinksUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    return scenario->getUpstreamLinks(this);
}

QList<Data_Component *> Data_Component_Node::listLinkedComponentsUS(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> sources;
    const QList<Data_Component_Link *> links = listLinksUS(scenario);
    // Sources are passed on even when null, so that the list runs parallel to listLinksUS. The
    // listings by kind below skip null sources instead.
    for (const Data_Component_Link *link : links)
        sources.append(link->source());
    return sources;
}

QList<Data_Component_Catchment *>
Data_Component_Node::listAttachedCatchments(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Catchment *> catchments;
    const QList<Data_Component_Link *> links = scenario->getUpstreamLinks(this);
    // The source is tested for null before its kind is asked, since a link may stand without one.
    for (const Data_Component_Link *link : links)
        if (Data_Component *source = link->source(); source && source->isCatchment())
            catchments.append(source->toCatchment());
    return catchments;
}

QList<Data_Component_FlowInput *>
Data_Component_Node::listAttachedFlowInputs(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_FlowInput *> flowInputs;
    const QList<Data_Component_Link *> links = scenario->getUpstreamLinks(this);
    for (const Data_Component_Link *link : links)
        if (Data_Component *source = link->source(); source && source->isFlowInput())
            flowInputs.append(source->toFlowInput());
    return flowInputs;
}

QList<Data_Component_ControlDevice *>
Data_Component_Node::listAttachedControlDevices(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    // Read straight from the links, without the lists of linked components: storage groups ask this
    // of every conduit end.
    QList<Data_Component_ControlDevice *> devices;
    const QList<Data_Component_Link *> links = scenario->getUpstreamLinks(this);
    // Devices that discharge into the node come first, in the scenario's link order; those the
    // node itself feeds follow below. A device linked both ways appears twice, and callers that
    // need it once must filter.
    for (const Data_Component_Link *link : links)
        if (Data_Component *source = link->source(); source && source->isControlDevice())
            devices.append(source->toControlDevice());
    // The other direction: links in the node's own list lead away, so here the device is the
    // target.
    for (Data_Component *component : m_ListAttachedComponents)
        if (component->isLink())
            if (Data_Component *target = component->toLink()->target(); target && target->isControlDevice())
                devices.append(target->toControlDevice());
    return devices;
}

QList<Data_Component_Conduit *>
Data_Component_Node::listConduitsWithControlDeviceAtThisNode(const Data_Scenario *scenario) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Conduit *> conduits;
    // Several devices can share a conduit, and a device linked both ways is listed twice. The set
    // keeps each conduit to one entry, while the list keeps the order in which they were first
    // met.
    QSet<const Data_Component_Conduit *> listed;
    for (const Data_Component_ControlDevice *device : listAttachedControlDevices(scenario)) {
        Data_Component_Conduit *conduit = device->downstreamAttachedToConduit();
        if (conduit && !listed.contains(conduit)) {
            listed.insert(conduit);
            conduits.append(conduit);
        }
    }
    return conduits;
}

const Data_Catalog_Node_ManholeAndCatchbasin *Data_Component_Node::manholeCatalog() const
{
    CALL_TRACE_GUARD();
    // Having no catalog is an ordinary state and passes silently, while a catalog of another type
    // is logged. Both give null, so the size and drop queries need a single check.
    if (!m_Catalog)
        return nullptr;
    if (m_Catalog->type() != CatalogType::Node_ManholeAndCatchbasin) {
        qDebug() << "ERROR: wrong catalog type";
        return nullptr;
    }
    return Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(m_Catalog);
}

QString Data_Component_Node::nominalSize() const
{
    CALL_TRACE_GUARD();
    if (!m_Catalog)
        return QStringLiteral("N/A");
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    // There are three outcomes: "N/A" without a catalog, an empty text for a catalog of the wrong
    // type, and otherwise the catalog's own text.
    return catalog ? catalog->nominalSize(m_CatalogIndex) : QString();
}

double Data_Component_Node::wallThickness() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    // With 0.0 as the fallback, the outer dimensions equal the inner ones when no manhole catalog
    // is set.
    return catalog ? catalog->wallThickness(m_CatalogIndex) : 0.0;
}

double Data_Component_Node::innerDimension1() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    if (!catalog)
        return 0.0;
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        // A circle answers with its diameter here and in innerDimension2, so code that needs an
        // extent in both directions can ask both without looking at the shape.
        return catalog->ifCircular_Diameter(m_CatalogIndex);
    case CatalogGeometry::Rectangular:
        return catalog->ifRectangular_Length1(m_CatalogIndex);
    default:
        return 0.0;
    }
}

double Data_Component_Node::innerDimension2() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    if (!catalog)
        return 0.0;
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        return catalog->ifCircular_Diameter(m_CatalogIndex);
    case CatalogGeometry::Rectangular:
        return catalog->ifRectangular_Length2(m_CatalogIndex);
    default:
        return 0.0;
    }
}

double Data_Component_Node::outerDimension1() const
{
    CALL_TRACE_GUARD();
    // The wall stands on both sides of the opening: an inner size of 1.2 with a wall of 0.125
    // gives 1.2 + 0.25 = 1.45.
    return innerDimension1() + 2.0 * wallThickness();
}

double Data_Component_Node::outerDimension2() const
{
    CALL_TRACE_GUARD();
    return innerDimension2() + 2.0 * wallThickness();
}

double Data_Component_Node::innerHalfDimension1() const
{
    CALL_TRACE_GUARD();
    return 0.5 * innerDimension1();
}

double Data_Component_Node::innerHalfDimension2() const
{
    CALL_TRACE_GUARD();
    return 0.5 * innerDimension2();
}

double Data_Component_Node::outerHalfDimension1() const
{
    CALL_TRACE_GUARD();
    return 0.5 * outerDimension1();
}

double Data_Component_Node::outerHalfDimension2() const
{
    CALL_TRACE_GUARD();
    return 0.5 * outerDimension2();
}

double Data_Component_Node::crossSectionalArea() const
{
    CALL_TRACE_GUARD();
    // Tested directly instead of through manholeCatalog, so a catalog of another type gives 0.0
    // here without a log entry.
    if (!m_Catalog || m_Catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return 0.0;
    switch (Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(m_Catalog)->geometry()) {
    case CatalogGeometry::Circular: {
        const double radius = innerHalfDimension1();
        // The inner area, without the walls: a diameter of 1.2 gives a radius of 0.6 and an area
        // of about 1.13.
        return std::numbers::pi * radius * radius;
    }
    case CatalogGeometry::Rectangular:
        return innerDimension1() * innerDimension2();
    default:
        return 0.0;
    }
}

double Data_Component_Node::elevationTolerance() const
{
    CALL_TRACE_GUARD();
    // Half a unit of the last decimal kept in elevation calculations, so differences that come
    // from rounding alone are not reported. With a power of 1000, that is three decimals, the
    // tolerance is 0.0005.
    return 0.5 / RoundingSupport::roundingPowerOfTen(Data_ProjectOptions::precisionElevationCalculations());
}

double Data_Component_Node::deflectionAngleOfConduit(const Data_Component_Conduit *conduit) const
{
    CALL_TRACE_GUARD();
    const Data_Component_Conduit *outlet = primaryDownstreamConduit();
    // Without an outlet there is no turn to measure, so the conduit counts as running straight
    // through, with a deflection of 0.0.
    if (!outlet)
        return 0.0;
    return nodeDeflectionAngle(conduit->angle(), outlet->angle());
}

double Data_Component_Node::minDropForConduit(const Data_Component_Conduit *conduit) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    // The catalog's minimum drop depends on how sharply the flow turns, so the result changes when
    // the outlet or the direction of either pipe changes.
    return catalog ? catalog->minDrop(deflectionAngleOfConduit(conduit)) : 0.0;
}

double Data_Component_Node::minDropOfFirstDropRecord() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    return catalog ? catalog->minDropOfFirstDropRecord() : 0.0;
}

bool Data_Component_Node::isDropBelowMinForConduit(double drop, const Data_Component_Conduit *conduit) const
{
    CALL_TRACE_GUARD();
    // Without this check the minimum would fall back to 0.0 and a negative drop would be reported
    // even though no catalog sets a limit.
    if (!manholeCatalog())
        return false;
    return Compare::Float::isLessThan(drop, minDropForConduit(conduit), elevationTolerance());
}

bool Data_Component_Node::isDropBelowMin() const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    if (!catalog)
        return false;
    // As isDropBelowMinForConduit for each entering conduit, with what they share found once.
    const Data_Component_Conduit *outlet = primaryDownstreamConduit();
    // The 0.0 is a filler that is never used as an angle, because the visitor tests the outlet
    // again before it computes a deflection.
    const double outletAngle = outlet ? outlet->angle() : 0.0;
    const double tolerance = elevationTolerance();
    return nodeAnyAttachedConduit(
        this, PathDirections::Upstream,
        [this, catalog, outlet, outletAngle, tolerance](const Data_Component_Conduit *conduit) {
            const double deflection = outlet ? nodeDeflectionAngle(conduit->angle(), outletAngle) : 0.0;
            // The drop is the height of the entering conduit's end above the node invert: 101.25
            // over a node at 101.20 is a drop of 0.05. The first conduit below its minimum ends
            // the walk.
            return Compare::Float::isLessThan(conduit->invertDS() - m_Invert, catalog->minDrop(deflection),
                                              tolerance);
        });
}

bool Data_Component_Node::isDropAboveMax(double drop) const
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog = manholeCatalog();
    // Without a manhole catalog there is no maximum, so no drop is too high.
    if (!catalog)
        return false;
    return Compare::Float::isGreaterThan(drop, catalog->maxNodeDrop(), elevationTolerance());
}

bool Data_Component_Node::hasConduitInvertBelowNodeInvert() const
{
    CALL_TRACE_GUARD();
    // Leaving and entering conduits in one pass: the answer does not depend on which is seen first.
    for (Data_Component *component : m_ListAttachedComponents) {
        if (!component->isConduit())
            continue;
        const auto *conduit = static_cast<const Data_Component_Conduit *>(component);
        // Each conduit is judged by the end it has at this node. The two tests are independent, so
        // that a conduit with both ends here has both of them checked.
        if (conduit->m_NodeUS == this &&
            Compare::Float::isLessThan(conduit->invertUS(), m_Invert, k_NodeInvertTolerance))
            return true;
        if (conduit->m_NodeDS == this &&
            Compare::Float::isLessThan(conduit->invertDS(), m_Invert, k_NodeInvertTolerance))
            return true;
    }
    return false;
}

bool Data_Component_Node::hasInvertMismatchWithDSConduits() const
{
    CALL_TRACE_GUARD();
    // Needed because the walk also returns false when no conduit leaves the node, which is not a
    // mismatch.
    bool anyDownstream = false;
    const bool matched = nodeAnyAttachedConduit(
        this, PathDirections::Downstream, [this, &anyDownstream](const Data_Component_Conduit *conduit) {
            anyDownstream = true;
            // One leaving conduit level with the node is enough. With the node at 100.000 and
            // leaving inverts of 100.300 and 100.000 the second one matches, so there is no
            // mismatch; with 100.300 alone there is.
            return Compare::Float::isEqualTo(conduit->invertUS(), m_Invert, k_NodeInvertTolerance);
        });
    return anyDownstream && !matched;
}

Maybe<double> Data_Component_Node::highestObvertOfAttachedConduits(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    NodeElevationExtreme highest;
    // An entering conduit meets the node with its downstream end and a leaving one with its
    // upstream end, so each walk reads a different end. Both runs the two walks into the same
    // extreme; the top and invert queries below follow this pattern.
    if (nodeDirectionIncludesUpstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Upstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->obvertDS());
                                   return false;
                               });
    if (nodeDirectionIncludesDownstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Downstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->obvertUS());
                                   return false;
                               });
    return highest.result();
}

Maybe<double> Data_Component_Node::highestTopOfAttachedConduits(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    NodeElevationExtreme highest;
    if (nodeDirectionIncludesUpstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Upstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->topDS());
                                   return false;
                               });
    if (nodeDirectionIncludesDownstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Downstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->topUS());
                                   return false;
                               });
    return highest.result();
}

Maybe<double> Data_Component_Node::highestInvertOfAttachedConduits(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    NodeElevationExtreme highest;
    if (nodeDirectionIncludesUpstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Upstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->invertDS());
                                   return false;
                               });
    if (nodeDirectionIncludesDownstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Downstream,
                               [&highest](const Data_Component_Conduit *conduit) {
                                   highest.offerHigher(conduit->invertUS());
                                   return false;
                               });
    return highest.result();
}

Maybe<double> Data_Component_Node::lowestInvertOfAttachedConduits(PathDirection direction) const
{
    CALL_TRACE_GUARD();
    // Unlike the searches for the highest value, this one skips temporary conduits, so the result
    // can be empty although conduits are attached.
    NodeElevationExtreme lowest;
    if (nodeDirectionIncludesDownstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Downstream,
                               [&lowest](const Data_Component_Conduit *conduit) {
                                   if (!conduit->flag_Temporary())
                                       lowest.offerLower(conduit->invertUS());
                                   return false;
                               });
    if (nodeDirectionIncludesUpstream(direction))
        nodeAnyAttachedConduit(this, PathDirections::Upstream,
                               [&lowest](const Data_Component_Conduit *conduit) {
                                   if (!conduit->flag_Temporary())
                                       lowest.offerLower(conduit->invertDS());
                                   return false;
                               });
    return lowest.result();
}

Maybe<double> Data_Component_Node::minimumDropAcrossAttachedConduits() const
{
    CALL_TRACE_GUARD();
    if (numConduitsUS() == 0 || numConduitsDS() == 0)
        return Maybe<double>();
    Maybe<double> upstream = lowestInvertOfAttachedConduits(PathDirections::Upstream);
    Maybe<double> downstream = lowestInvertOfAttachedConduits(PathDirections::Downstream);
    // The counts above include temporary conduits, which lowestInvertOfAttachedConduits skips, so
    // either side can still be empty at this point.
    if (!upstream.hasValue() || !downstream.hasValue())
        return Maybe<double>();
    // Lowest entering minus lowest leaving invert: entering at 101.5 and 101.2 and leaving at
    // 100.9 gives 0.3. A negative result means that the flow would have to climb through the node.
    return upstream.value() - downstream.value();
}

Maybe<double> Data_Component_Node::maximumDropAcrossAttachedConduits() const
{
    CALL_TRACE_GUARD();
    // The highest entering invert and the lowest leaving one of the conduits that are not temporary,
    // found in one pass, each in attachment order.
    NodeElevationExtreme upstream;
    NodeElevationExtreme downstream;
    bool anyDownstream = false;
    for (Data_Component *component : m_ListAttachedComponents) {
        if (!component->isConduit())
            continue;
        const auto *conduit = static_cast<const Data_Component_Conduit *>(component);
        if (conduit->m_NodeDS == this)
            upstream.offerHigher(conduit->invertDS());
        // Not an else branch, so a conduit that starts and ends at this node is offered to both
        // sides.
        if (conduit->m_NodeUS == this) {
            anyDownstream = true;
            if (!conduit->flag_Temporary())
                downstream.offerLower(conduit->invertUS());
        }
    }
    if (!anyDownstream || !upstream.found() || !downstream.found())
        return Maybe<double>();
    // The widest step across the node: entering at 101.5 and 101.2 and leaving at 101.0 and 100.9
    // gives 101.5 - 100.9 = 0.6.
    return upstream.value() - downstream.value();
}

Maybe<double> Data_Component_Node::minPipeCover() const
{
    CALL_TRACE_GUARD();
    if (m_ListAttachedComponents.isEmpty())
        return Maybe<double>();
    NodeElevationExtreme lowest;
    for (const Data_Component_Conduit *conduit : listConduitsUS())
        lowest.offerLower(conduit->coverDS());
    for (const Data_Component_Conduit *conduit : listConduitsDS())
        lowest.offerLower(conduit->coverUS());
    // A node with nothing attached has already returned an empty result. Reaching this point
    // without a cover means that the list holds links but no conduit, and that gives 0.0.
    return lowest.found() ? lowest.value() : 0.0;
}

Maybe<double> Data_Component_Node::angleOfOnlyConduit() const
{
    CALL_TRACE_GUARD();
    if (numConduits() != 1)
        return Maybe<double>();
    // The list cannot be empty here: numConduits and listConduitsAll accept the same components,
    // and the count was just found to be 1.
    const Data_Component_Conduit *conduit = listConduitsAll().first();
    const QPointF farPosition = conduit->m_NodeDS == this ? conduit->positionUS() : conduit->positionDS();
    // Measured from the far end towards the node, whichever way the pipe flows. QLineF gives
    // degrees counterclockwise from the positive x axis, with y pointing down: a pipe coming from
    // the left gives 0 and one from the right gives 180.
    return QLineF(farPosition, m_Position).angle();
}

PrimitiveCollisionShape Data_Component_Node::collisionShape(qint32 customNodeTypeIndex, Data_Catalog *catalog,
                                                            qint64 catalogIndex, const QPointF &position,
                                                            double rotation)
{
    CALL_TRACE_GUARD();
    PrimitiveCollisionShape shape;
    const double x = position.x();
    const double y = position.y();
    if (!catalog) {
        // A lateral node: a short bar across its facing direction.
        if (Formulas::Geometry::slopeOfLineFromAngle(rotation * std::numbers::pi / 180.0) == 0.0) {
            // A facing direction along the x axis needs a bar of length 1 straight across it, so
            // the ends differ in y alone.
            shape.setShape_BoundedLine(QPointF(x, y + 0.5), QPointF(x, y - 0.5));
        } else {
            // Turned by 90 degrees to lie across the facing direction; the sine is subtracted
            // because y grows downwards. A rotation of 90 gives a theta of 180 degrees and ends at
            // x - 0.5 and x + 0.5 on the same y, a horizontal bar.
            const double theta = (rotation + 90.0) * std::numbers::pi / 180.0;
            shape.setShape_BoundedLine(QPointF(x + 0.5 * std::cos(theta), y - 0.5 * std::sin(theta)),
                                       QPointF(x - 0.5 * std::cos(theta), y + 0.5 * std::sin(theta)));
        }
        return shape;
    }
    if (catalog->type() != CatalogType::Node_ManholeAndCatchbasin) {
        qDebug() << "ERROR: wrong catalog type";
        // The shape goes back with no geometry set on it.
        return shape;
    }
    const Data_Catalog_Node_ManholeAndCatchbasin *manholes =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
    switch (manholes->geometry()) {
    case CatalogGeometry::Circular: {
        double innerWidth = 0.0;
        double outerWidth = 0.0;
        Plan_Component_NodeGeometry::getDisplayWidths_Preview(catalog, catalogIndex, innerWidth, outerWidth);
        // The larger of the two display widths is taken, so that the circle encloses both walls
        // whichever of them is wider.
        shape.setShape_Circle(position, 0.5 * (innerWidth > outerWidth ? innerWidth : outerWidth));
        break;
    }
    case CatalogGeometry::Rectangular: {
        bool drawInnerWall = true;
        bool drawOuterWall = true;
        Plan_Component_NodeGeometry::determineWhichWallsToDraw(drawInnerWall, drawOuterWall);
        // The outer walls widen the rectangle on both sides, and they count when the plan draws
        // them, so that the shape agrees with what is seen.
        const double walls = drawOuterWall ? 2.0 * manholes->wallThickness(catalogIndex) : 0.0;
        shape.setShape_Rectangle(position, manholes->ifRectangular_Length1(catalogIndex) + walls,
                                 manholes->ifRectangular_Length2(catalogIndex) + walls, rotation);
        break;
    }
    default:
        shape.setShape_Custom(position);
        break;
    }
    // Applied to all three catalog shapes, on top of the outline chosen above; the bar of a node
    // without a catalog has returned earlier and gets none.
    shape.setLinework(
        Plan_Component_NodeGeometry::shapePath_Rotated(customNodeTypeIndex, catalog, catalogIndex, rotation, true));
    return shape;
}

PrimitiveCollisionShape Data_Component_Node::collisionShape_FromData() const
{
    CALL_TRACE_GUARD();
    return collisionShape(m_CustomNodeTypeIndex, m_Catalog, m_CatalogIndex, m_Position, m_Rotation);
}

PrimitiveCollisionShape Data_Component_Node::collisionShape_Preview(qint32 customNodeTypeIndex,
                                                                    Data_Catalog *catalog,
                                                                    qint64 catalogIndex,
                                                                    const QPointF &position, double rotation)
{
    CALL_TRACE_GUARD();
    // Takes the values as arguments instead of from the members, so a change can be tried out
    // before the node is altered.
    return collisionShape(customNodeTypeIndex, catalog, catalogIndex, position, rotation);
}

double
Data_Component_Node::distanceFromCenterToWallEntranceOfConduit(const Data_Component_Conduit *conduit) const
{
    CALL_TRACE_GUARD();
    if (!m_Catalog || m_Catalog->type() != CatalogType::Node_ManholeAndCatchbasin)
        return 0.0;
    const Data_Catalog_Node_ManholeAndCatchbasin *catalog =
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(m_Catalog);
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        // The wall of a circle is equally far in each direction, so the conduit plays no part.
        return catalog->ifCircular_Radius(m_CatalogIndex);
    case CatalogGeometry::Rectangular:
        break;
    default:
        return 0.0;
    }
    // Without a conduit there is no direction to follow, so half the first side stands in for the
    // distance.
    if (!conduit)
        return 0.5 * catalog->ifRectangular_Length1(m_CatalogIndex);

    // The design length runs between inner walls, so the inner rectangle is met whichever walls
    // the plan happens to draw.
    PrimitiveCollisionShape shape;
    shape.setShape_Rectangle(m_Position, catalog->ifRectangular_Length1(m_CatalogIndex),
                             catalog->ifRectangular_Length2(m_CatalogIndex), m_Rotation);
    shape.setLinework(Plan_Component_NodeGeometry::shapePath_Rotated(m_CustomNodeTypeIndex, m_Catalog, m_CatalogIndex,
                                                             m_Rotation, true));

    const QPointF center = m_Position;
    // The conduit's other end, which fixes the direction of the line through the centre.
    const QPointF far = conduit->m_NodeUS == this ? conduit->positionDS() : conduit->positionUS();
    Maybe<QPointF> entrance;
    // A vertical line has no finite slope, so it is passed by its x position instead of by slope
    // and intercept.
    if (Compare::Float::isEqualTo(center.x(), far.x(), k_NodeVerticalTolerance)) {
        entrance = Formulas::Collisions::collisionPointBetweenInfiniteLineAndShape(true, 0.0, center.x(), far,
                                                                                   shape);
    } else {
        double intercept = 0.0;
        const double slope = Formulas::Geometry::slopeOfLine(center, far, &intercept);
        // An infinite line through the centre leaves the rectangle on two sides, which is why the
        // far point is passed along. For a 2 by 1 rectangle at the origin, unrotated, and a far
        // end at (10, 0), the wall on that side is met at (1, 0), a distance of 1.
        entrance = Formulas::Collisions::collisionPointBetweenInfiniteLineAndShape(false, slope, intercept,
                                                                                   far, shape);
    }
    if (!entrance.hasValue())
        return 0.0;
    return Formulas::Geometry::distanceBetweenTwoPoints(center, entrance.value());
}

double Data_Component_Node::rotationIfSinglePipe(const QPointF &nodePosition, Data_Catalog *catalog,
                                                 PathDirection pipeDirection, const QPointF &farNodePosition)
{
    double flowAngle = 0.0;
    // In both cases the line runs with the flow: from the far node to this one for an entering
    // pipe, and from this one to the far node for a leaving pipe. Any other direction names no
    // single pipe and gives 0.0.
    if (pipeDirection == PathDirections::Upstream)
        flowAngle = QLineF(farNodePosition, nodePosition).angle();
    else if (pipeDirection == PathDirections::Downstream)
        flowAngle = QLineF(nodePosition, farNodePosition).angle();
    else
        return 0.0;

    // A node without a manhole/catchbasin catalog faces downstream, as a new catalog's rule does.
    quint16 rule = 0;
    if (catalog && catalog->type() == CatalogType::Node_ManholeAndCatchbasin)
        rule = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog)->defaultRotationIfSinglePipe();
    else if (catalog)
        qDebug() << "ERROR: wrong catalog type";

    const bool pipeUpstream = pipeDirection == PathDirections::Upstream;
    switch (rule) {
    case 0: // face downstream
        return flowAngle;
    case 1: // face upstream
        // Not folded back into one turn: a flow angle of 270 gives 450, so callers must accept
        // angles above 360.
        return flowAngle + 180.0;
    case 2: // face away from the pipe
        // An entering pipe lies behind the flow, so looking along the flow is looking away from
        // it. A leaving pipe lies ahead, so the node has to turn round. The next rule is the exact
        // opposite.
        return pipeUpstream ? flowAngle : flowAngle + 180.0;
    case 3: // face towards the pipe
        return pipeUpstream ? flowAngle + 180.0 : flowAngle;
    default:
        return 0.0;
    }
}

double Data_Component_Node::automaticRotation() const
{
    const qint64 conduits = numConduits();
    if (conduits == 0)
        return 0.0;
    // With several pipes there is no single one to align with, so the current rotation is kept,
    // while a node without pipes goes back to 0.0.
    if (conduits > 1)
        return m_Rotation;
    const Data_Component_Conduit *conduit = listConduitsAll().first();
    if (conduit->m_NodeDS == this)
        return rotationIfSinglePipe(m_Position, m_Catalog, PathDirections::Upstream, conduit->positionUS());
    // The one conduit does not end here, so it is taken as leaving and its downstream end is the
    // far node.
    return rotationIfSinglePipe(m_Position, m_Catalog, PathDirections::Downstream, conduit->positionDS());
}

Maybe<double> Data_Component_Node::minManholeInnerSeparationBetweenPipes() const
{
    CALL_TRACE_GUARD();
    if (!nodeHasPipeOpenings(this))
        return Maybe<double>();
    NodeOpenings openings;
    nodeGatherOpenings(this, openings);
    // The conversion needs no further check, as nodeHasPipeOpenings has confirmed the type and the
    // circular shape. The inner radius is used, so the separation runs along the inner wall.
    return nodeMinInnerSeparation(
        openings,
        Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(m_Catalog)->ifCircular_Radius(m_CatalogIndex));
}

Maybe<QList<Data_Component_Node::PipeOpening>> Data_Component_Node::manholePipeOpenings() const
{
    CALL_TRACE_GUARD();
    if (!nodeHasPipeOpenings(this))
        return Maybe<QList<PipeOpening>>();
    // Read in place, as the design asks again whenever a pipe of the node changes size.
    NodeOpenings openings;
    nodeGatherOpenings(this, openings);
    return QList<PipeOpening>(openings.cbegin(), openings.cend());
}

double Data_Component_Node::arcToNextOpening(const QList<PipeOpening> &openings, qsizetype index)
{
    CALL_TRACE_GUARD();
    // The openings carry degrees, but the arc is in radians, as minInnerSeparationOfArcs expects.
    // The list must be in ascending order of angle, as manholePipeOpenings returns it.
    return nodeArcToNext(openings, index);
}

double Data_Component_Node::halfOpeningAngle(double outerWidth, double radius)
{
    CALL_TRACE_GUARD();
    // A pipe at least as wide as the manhole takes half the wall, so that it still yields a
    // separation (an arcsine of more than 1 would give none) and is reported.
    const double ratio = 0.5 * outerWidth / radius;
    // Written as a negation so that a ratio that is not a number, as from zero width over zero
    // radius, also takes this branch.
    if (!(ratio < 1.0))
        return 0.5 * std::numbers::pi;
    return std::asin(ratio);
}

Maybe<double> Data_Component_Node::minInnerSeparationOfArcs(std::span<const double> arcs,
                                                            std::span<const double> halfAngles, double radius)
{
    CALL_TRACE_GUARD();
    // Each opening borders two gaps.
    NodeElevationExtreme smallest;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        // The last gap closes the circle back to the first opening. With a single opening j equals
        // i, and its own half angle is taken off at both ends of the full turn. Both spans must
        // have the same length.
        const std::size_t j = (i + 1) % arcs.size();
        // The wall left between two openings, as a length along the circle. Two opposite pipes
        // with half angles of 0.524 in a radius of 0.6 leave 0.6 * (3.142 - 1.048), about 1.26.
        // Openings that overlap give a negative value, which is kept so that the overlap shows in
        // the result.
        smallest.offerLower(radius * (arcs[i] - halfAngles[i] - halfAngles[j]));
    }
    return smallest.result();
}
