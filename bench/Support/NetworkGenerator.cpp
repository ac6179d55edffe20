/*
 * Draws random tree-shaped networks into a scenario and gives them design values; the same seed
 * and options repeat the same drawing. generate grows the trees upstream from their outlets, one
 * conduit at a time, checking new places against a grid of what is already drawn. addDesignData
 * then walks the conduits twice, outlets first for the inverts and upstream first for the control
 * devices. Adding, dropping or moving a random draw changes what the later draws decide.
 */
#include "NetworkGenerator.h"

#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Scenario.h"
#include "DataWalker.h"

#include <QHash>
#include <QLineF>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// A small generator of its own, so a seed draws the same network with every standard library.
class GeneratorRandom
{
public:
    // The odd multiplier gives different seeds different states, and the + 1 turns seed 0 into
    // state 1: from state 0 the shifts in next() would yield 0 for ever.
    explicit GeneratorRandom(quint32 seed) : m_State(seed * 2654435761u + 1u) {}

    quint32 next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    // In [0, 1).
    double uniform()
    {
        return next() / 4294967296.0;
    }
    qsizetype index(qsizetype size)
    {
        return qsizetype(next() % quint32(size));
    }

private:
    quint32 m_State;
};

// Where nodes and conduits lie, in square cells as wide as the spacing: a new node looks only in
// the cells around it, a new conduit only in those its box covers.
class PlanSpacing
{
public:
    explicit PlanSpacing(double spacing) : m_Spacing(spacing) {}

    bool isOn() const
    {
        return m_Spacing > 0.0;
    }

    // Whether a node at to, and a conduit from `from` to it, keep clear of what is drawn; a conduit
    // may touch what it meets at from and the main conduit it joins.
    bool isClear(const QPointF &from, const QPointF &to, const Data_Component_Conduit *joined) const
    {
        if (!isOn())
            return true;
        // A node nearer than the spacing can only lie in this cell or the eight around it. With a
        // spacing of 10, x 25 is in column 2, and columns 1 to 3 cover 10 up to 40. A node exactly
        // at the spacing is allowed.
        const QPoint centre = cellOf(to);
        for (int x = centre.x() - 1; x <= centre.x() + 1; ++x)
            for (int y = centre.y() - 1; y <= centre.y() + 1; ++y) {
                const auto cell = m_Nodes.constFind(QPoint(x, y));
                if (cell == m_Nodes.cend())
                    continue;
                for (const QPointF &node : *cell)
                    if (QLineF(node, to).length() < m_Spacing)
                        return false;
            }
        const QLineF drawn(from, to);
        const QPoint low = cellOf(QPointF(std::min(from.x(), to.x()), std::min(from.y(), to.y())));
        const QPoint high = cellOf(QPointF(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        for (int x = low.x(); x <= high.x(); ++x)
            for (int y = low.y(); y <= high.y(); ++y) {
                const auto cell = m_Conduits.constFind(QPoint(x, y));
                if (cell == m_Conduits.cend())
                    continue;
                for (const Segment &segment : *cell) {
                    // A branch starts at a node, where the conduits already there have an end at
                    // from. A lateral starts partway along its main conduit, which has no end
                    // there and so has to be named by joined.
                    if (segment.conduit == joined || segment.line.p1() == from || segment.line.p2() == from)
                        continue;
                    if (drawn.intersects(segment.line) == QLineF::BoundedIntersection)
                        return false;
                }
            }
        return true;
    }

    void addNode(const QPointF &at)
    {
        if (isOn())
            m_Nodes[cellOf(at)].push_back(at);
    }

    void addConduit(const Data_Component_Conduit *conduit, const QPointF &upstream, const QPointF &downstream)
    {
        if (!isOn())
            return;
        const QPoint low =
            cellOf(QPointF(std::min(upstream.x(), downstream.x()), std::min(upstream.y(), downstream.y())));
        const QPoint high =
            cellOf(QPointF(std::max(upstream.x(), downstream.x()), std::max(upstream.y(), downstream.y())));
        // Filed under every cell of its box, the conduit is also in the cell of any point where
        // another one crosses it, and isClear visits that cell for the other one.
        for (int x = low.x(); x <= high.x(); ++x)
            for (int y = low.y(); y <= high.y(); ++y)
                m_Conduits[QPoint(x, y)].push_back({QLineF(downstream, upstream), conduit});
    }

private:
    struct Segment
    {
        QLineF line;
        const Data_Component_Conduit *conduit;
    };

    QPoint cellOf(const QPointF &at) const
    {
        // Valid only while isOn, as it divides by the spacing. floor keeps the cells equal across
        // zero: at spacing 10, x -5 is in cell -1, where a plain cast would give 0.
        return QPoint(int(std::floor(at.x() / m_Spacing)), int(std::floor(at.y() / m_Spacing)));
    }

    double m_Spacing;
    QHash<QPoint, std::vector<QPointF>> m_Nodes;
    QHash<QPoint, std::vector<Segment>> m_Conduits;
};

// A node that may still receive conduits.
struct OpenNode
{
    Data_Component_Node *node;
    int depth;
    // Conduits addBranch has drawn into the node; laterals join a conduit instead and are not
    // counted.
    int entering;
};

// A conduit on which lateral nodes may sit, with the depth of its upstream node.
struct MainConduit
{
    Data_Component_Conduit *conduit;
    int depth;
};

class DendriticDrawing
{
public:
    DendriticDrawing(Data_Scenario *scenario, const NetworkGenerator::Options &options)
        : m_Scenario(scenario), m_Options(options), m_Random(options.seed), m_Spacing(options.nodeSpacing)
    {
    }

    NetworkGenerator::Summary run()
    {
        for (int i = 0; i < std::max(1, m_Options.outlets); ++i)
            addOutlet();
        // Each pass adds at most one conduit, so the loop ends at exactly the number asked for. A
        // lateral that is too deep or finds no place falls through to a branch.
        while (m_Summary.conduits < m_Options.conduits) {
            if (m_Options.lateralShare > 0.0 && !m_Mains.empty() &&
                m_Random.uniform() < m_Options.lateralShare && addLateral())
                continue;
            // Nodes close when full or without a place, and the deepest are never opened, so the
            // list can run out; addBranch needs an entry to pick from.
            if (m_Open.empty())
                addOutlet();
            addBranch();
        }
        return m_Summary;
    }

private:
    Data_Component_Node *addNode(const QPointF &position)
    {
        auto *node = new Data_Component_Node;
        node->setPosition(position);
        m_Spacing.addNode(position);
        m_Scenario->addComponent(node);
        ++m_Summary.nodes;
        return node;
    }

    Data_Component_Conduit *addConduit(Data_Component_Node *upstream, Data_Component_Node *downstream)
    {
        auto *conduit = new Data_Component_Conduit;
        conduit->m_NodeUS = upstream;
        conduit->m_NodeDS = downstream;
        upstream->attachConduit(conduit);
        downstream->attachConduit(conduit);
        m_Spacing.addConduit(conduit, upstream->position(), downstream->position());
        m_Scenario->addComponent(conduit);
        ++m_Summary.conduits;
        return conduit;
    }

    void maybeAddCatchment(Data_Component_Node *node)
    {
        // uniform stays below 1, so a share of 1 gives every node passed in a catchment and a
        // share of 0 gives none.
        if (m_Random.uniform() >= m_Options.catchmentShare)
            return;
        auto *catchment = new Data_Component_Catchment;
        catchment->setPosition(node->position() + QPointF(5.0, 5.0));
        auto *link = new Data_Component_Link;
        link->m_Source = catchment;
        link->m_Target = node;
        catchment->m_Link = link;
        m_Scenario->addComponent(catchment);
        m_Scenario->addComponent(link);
        m_Scenario->addLink(link, node);
        ++m_Summary.catchments;
    }

    // Where a conduit from a node at `from` may go upstream, in any direction; none when the
    // spacing leaves no place after a few tries.
    std::optional<QPointF> upstreamPosition(const QPointF &from, const Data_Component_Conduit *joined)
    {
        constexpr int tries = 12;
        for (int i = 0; i < (m_Spacing.isOn() ? tries : 1); ++i) {
            const double angle = m_Random.uniform() * 2.0 * std::numbers::pi;
            const double length = 40.0 + 40.0 * m_Random.uniform();
            const QPointF at = from + QPointF(length * std::cos(angle), length * std::sin(angle));
            if (m_Spacing.isClear(from, at, joined))
                return at;
        }
        return std::nullopt;
    }

    // A new node at `at` upstream of a node at depth, open for conduits unless it is as deep as
    // allowed.
    Data_Component_Node *addUpstreamNode(const QPointF &at, int depth)
    {
        Data_Component_Node *node = addNode(at);
        maybeAddCatchment(node);
        // With maxDepth 3, a node at depth 3 is drawn but receives no conduits; 0 or less sets no
        // limit.
        if (m_Options.maxDepth <= 0 || depth < m_Options.maxDepth)
            m_Open.push_back({node, depth, 0});
        m_Summary.depth = std::max(m_Summary.depth, depth);
        return node;
    }

    void addOutlet()
    {
        // The count is read before it rises: the first outlet lies at x 0, the third at 4000.
        const QPointF position(2000.0 * m_Summary.outlets, 0.0);
        m_Open.push_back({addNode(position), 0, 0});
        ++m_Summary.outlets;
    }

    void addBranch()
    {
        // New nodes are pushed at the end, so taking the last entry continues the run just drawn.
        // The second draw is taken only when the first does not choose that entry.
        const qsizetype chosen = m_Random.uniform() < m_Options.extendNewest ? qsizetype(m_Open.size()) - 1
                                                                             : m_Random.index(m_Open.size());
        OpenNode &open = m_Open[chosen];
        // Node and depth are copied out now, because the entry may be overwritten below and the
        // push in addUpstreamNode may move the whole vector, leaving open invalid.
        Data_Component_Node *downstream = open.node;
        const int depth = open.depth + 1;
        const std::optional<QPointF> at = upstreamPosition(downstream->position(), nullptr);
        // With branching 3 the third conduit closes the node; a node without a place closes at
        // once. The last entry fills the gap, so no others have to shift.
        if (!at || ++open.entering >= std::max(1, m_Options.branching)) {
            open = m_Open.back();
            m_Open.pop_back();
        }
        if (!at)
            return;
        Data_Component_Node *upstream = addUpstreamNode(*at, depth);
        m_Mains.push_back({addConduit(upstream, downstream), depth});
    }

    // Joins a lateral conduit to a main conduit chosen at random; false when too deep.
    bool addLateral()
    {
        const MainConduit main = m_Mains[m_Random.index(m_Mains.size())];
        const int depth = main.depth + 1;
        if (m_Options.maxDepth > 0 && depth > m_Options.maxDepth)
            return false;
        const QLineF line = main.conduit->lineDownstreamToUpstream();
        // Keeps the lateral node off the ends of the main conduit: on one 60 long it lies from 6
        // up to 54 from the line's start.
        const QPointF at = line.pointAt(0.1 + 0.8 * m_Random.uniform());
        const std::optional<QPointF> upstreamAt = upstreamPosition(at, main.conduit);
        // Nothing has been added yet, so a failed try leaves the scenario as it was and run can
        // draw a branch instead.
        if (!upstreamAt)
            return false;
        Data_Component_Node *lateralNode = addNode(at);
        lateralNode->setNodeCategory(NodeCategories::Lateral);
        m_Scenario->addLateralNodeConnection(lateralNode, main.conduit);
        // The lateral node is not put in m_Open, so this stays the only conduit entering it. The
        // conduit is not put in m_Mains, so no lateral joins a lateral conduit.
        addConduit(addUpstreamNode(*upstreamAt, depth), lateralNode);
        ++m_Summary.lateralConduits;
        return true;
    }

    Data_Scenario *m_Scenario;
    const NetworkGenerator::Options m_Options;
    GeneratorRandom m_Random;
    std::vector<OpenNode> m_Open;
    std::vector<MainConduit> m_Mains;
    PlanSpacing m_Spacing;
    // More than a result: conduits ends the loop in run and outlets places the next outlet.
    NetworkGenerator::Summary m_Summary;
};

} // namespace

NetworkGenerator::Options NetworkGenerator::subdivision(qint64 conduits)
{
    Options options;
    options.conduits = conduits;
    // One outlet per full 2000 conduits, but at least one: 5000 conduits get 2, 1500 get 1.
    options.outlets = int(std::max<qint64>(1, conduits / 2000));
    options.branching = 3;
    options.extendNewest = 0.6;
    options.lateralShare = 0.15;
    options.catchmentShare = 0.8;
    return options;
}

NetworkGenerator::Summary NetworkGenerator::generate(Data_Scenario *scenario, const Options &options)
{
    if (options.catalogs && options.catalogs->m_ListCustomNodeTypes.isEmpty())
        options.catalogs->m_ListCustomNodeTypes.append(
            Data_CustomNodeType(QStringLiteral("MH"), QStringLiteral("M"), nullptr, nullptr));
    // Every node keeps type index 0 of its constructor, lateral nodes included as the program makes
    // them: the first type.
    return DendriticDrawing(scenario, options).run();
}

NetworkGenerator::DesignSummary NetworkGenerator::addDesignData(Data_Scenario *scenario,
                                                                const DesignOptions &options)
{
    DesignSummary summary;
    GeneratorRandom random(options.seed);
    for (Data_Component_Catchment *catchment : scenario->listCatchments()) {
        catchment->setArea(0.2 + 0.8 * random.uniform());
        catchment->setRunoffCoef(0.3 + 0.6 * random.uniform());
        catchment->setTimeOfConcentration(10.0 + 5.0 * random.uniform());
    }

    // Outlets first: every conduit falls from its upstream node to the invert of its downstream
    // node; a lateral node lies halfway along its main conduit.
    const QList<Data_Component_Conduit *> order =
        DataWalker::getWalkthroughList_RationalDesignSheet_NEW(scenario);
    QHash<const Data_Component_Node *, double> inverts;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        Data_Component_Conduit *conduit = *it;
        Data_Component_Node *downstream = conduit->nodeDS();
        // A node still unknown here is an outlet, which starts at 100.0, or a lateral node, which
        // takes the mean of its main conduit's inverts: 100.0 and 100.6 give 100.3. That main
        // conduit must have been visited before.
        if (!inverts.contains(downstream)) {
            Data_Component_Conduit *main = scenario->getMainConduitFromLateralNode(downstream);
            inverts.insert(downstream, main ? 0.5 * (main->invertUS() + main->invertDS()) : 100.0);
        }
        if (options.pipes) {
            conduit->setCatalog(options.pipes);
            conduit->setCatalogIndex(random.index(std::max<qint64>(1, options.pipes->numRecords())));
        }
        const double invertDS = inverts.value(downstream);
        // With a slope of 0.01, a conduit 60 long from 100.0 rises to 100.6.
        const double invertUS = invertDS + options.slope * conduit->lengthNominal();
        conduit->setInvertDS(invertDS);
        conduit->setInvertUS(invertUS);
        // In a drawn network a node has at most one conduit leaving it, so its invert is written
        // once.
        inverts.insert(conduit->nodeUS(), invertUS);
    }
    for (Data_Component_Node *node : scenario->listNodes()) {
        node->setInvert(inverts.value(node, 100.0));
        node->setTop(node->invert() + 3.0);
    }

    if (options.conduitsPerStorageGroup <= 0)
        return summary;
    // Upstream first: a device goes on a main conduit once enough conduits drain into it since the
    // last device above.
    QHash<const Data_Component_Conduit *, qint64> draining;
    for (Data_Component_Conduit *conduit : order) {
        // The conduit itself counts as 1. With 3 per group, a plain run counts 1, 2, 3, gets a
        // device on the third and starts at 1 again.
        qint64 count = 1;
        for (Data_Component_Conduit *entering : conduit->nodeUS()->listConduitsUS())
            count += draining.value(entering);
        for (Data_Component_Node *lateral : scenario->getLateralNodesFromMainConduit(conduit))
            for (Data_Component_Conduit *joining : lateral->listConduitsUS())
                count += draining.value(joining);
        // A lateral conduit takes no device, however high its count; the count passes on to the
        // main conduit it joins.
        if (count >= options.conduitsPerStorageGroup && !conduit->isLateralConduit()) {
            Data_Component_Node *node = conduit->nodeUS();
            auto *device = new Data_Component_ControlDevice;
            device->setPosition(node->position() + QPointF(-5.0, 5.0));
            device->setControlType(ControlTypeCodes::Orifice);
            device->setDiameter(0.15 + 0.15 * random.uniform());
            device->setInvert(node->invert());
            device->setOverflowElevation(node->invert() + 2.0);
            auto *link = new Data_Component_Link;
            link->m_Source = device;
            link->m_Target = node;
            device->m_Link = link;
            device->setAttachedToConduit(conduit);
            scenario->addComponent(device);
            scenario->addComponent(link);
            scenario->addLink(link, node);
            ++summary.controlDevices;
            // What drains in here belongs to this device's group, so the next conduit down starts
            // afresh.
            count = 0;
        }
        draining.insert(conduit, count);
    }
    return summary;
}

void NetworkGenerator::addLabels(Data_Scenario *scenario)
{
    for (Data_Component_Node *node : scenario->listNodes()) {
        // Existing labels are kept, so a later call labels only what was added since.
        if (node->nodeLabel())
            continue;
        auto *label = new Data_Component_NodeLabel;
        label->setLayer(node->layer());
        node->m_NodeLabel = label;
        label->m_NodeComponent = node;
        scenario->addComponent(label);
    }
    for (Data_Component_Conduit *conduit : scenario->listConduits()) {
        if (conduit->m_ConduitLabel)
            continue;
        auto *label = new Data_Component_ConduitLabel;
        label->setLayer(conduit->layer());
        // Set on the conduit so that the check above finds the label on a later call.
        conduit->m_ConduitLabel = label;
        label->m_ConduitComponent = conduit;
        scenario->addComponent(label);
    }
}
