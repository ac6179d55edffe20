/*
 * Draws a lengthwise section of a chain of nodes and conduits, with chainage across and elevation
 * upwards. setPath copies the selected path into a static list; refresh turns its IDs into
 * components through workingList, passes them to drawProfile and highlights them in the plan. An
 * empty result, or closing the window, clears both the path and the highlighting. Everything is
 * placed for the view's current pixel size, so each resize redraws from scratch.
 */
#include "ProfileManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "DataWalker.h"
#include "Formulas/Geometry.h"
#include "General/Rounding.h"
#include "Plan/PlanManager.h"
#include "Profile/Profile_Label.h"
#include "ProgramManager.h"
#include "SelectionManager.h"
#include "SewerPath.h"
#include "UnitsManager.h"

#include <QCloseEvent>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QIcon>
#include <QPen>
#include <QScrollBar>

#include <algorithm>
#include <limits>

// Shared by all instances. It holds IDs instead of pointers, so the components are looked up
// afresh in the current scenario at every refresh.
QList<ComponentID> ProfileManager::s_Path;

namespace {

double profileElevation(double value)
{
    CALL_TRACE_GUARD();
    return UnitsManager::convertUnitsFromInternalToUser(value, UnitRoles::Elevation);
}

// Conduit lengths, node sizes and pipe widths all pass through here, so they can be added to a
// chainage in the same unit.
double profileDistance(double value)
{
    CALL_TRACE_GUARD();
    return UnitsManager::convertUnitsFromInternalToUser(value, UnitRoles::PlanCoordinate);
}

QPen profileElementPen(Qt::PenStyle style = Qt::SolidLine)
{
    CALL_TRACE_GUARD();
    QPen pen(QColor(Qt::black), 1.0, style);
    // A cosmetic pen stays one pixel wide whatever the view's transform.
    pen.setCosmetic(true);
    return pen;
}

// The frame of the plot and the mapping of chainages and elevations into it.
struct ProfileFrame
{
    // p1 is the bottom left corner of the plot and p2 the top right, both in scene coordinates.
    QPointF p1;
    QPointF p2;
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;

    // Linear mapping, which needs xMax to differ from xMin. With p1.x 50, p2.x 1149 and a range of
    // 0 to 100, chainage 50 lands at 50 + 0.5 * 1099 = 599.5.
    double x(double chainage) const { return p1.x() + (chainage - xMin) / (xMax - xMin) * (p2.x() - p1.x()); }
    double y(double elevation) const
    {
        // Scene y grows downwards but p1 is the lower corner, so the factor p2.y - p1.y is
        // negative and higher elevations come out further up.
        return p1.y() + (elevation - yMin) / (yMax - yMin) * (p2.y() - p1.y());
    }
    QPointF at(double chainage, double elevation) const { return QPointF(x(chainage), y(elevation)); }
};

} // namespace

ProfileManager::ProfileManager(QWidget *parent)
    : QWidget(CALL_TRACE_INIT(parent)), m_Scene(new QGraphicsScene()), m_View(new QGraphicsView())
{
    CALL_TRACE_GUARD();
    setWindowTitle(QStringLiteral("Profile View"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    m_View->setScene(m_Scene);
    m_View->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden scroll bars could still be moved by the wheel; disabling them keeps the drawing in
    // place.
    m_View->verticalScrollBar()->setEnabled(false);
    m_View->horizontalScrollBar()->setEnabled(false);
    m_View->setRenderHint(QPainter::Antialiasing, true);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_View);
    resize(1200, 600);
}

ProfileManager::~ProfileManager()
{
    CALL_TRACE_GUARD();
    // The layout made the view a child of this widget, and deleting it here takes it off the child
    // list before the base destructor runs. The scene has no parent and setScene takes no
    // ownership, so it needs its own delete.
    delete m_View;
    delete m_Scene;
}

// When the selection is not a path the earlier one is kept. Nothing is redrawn until refresh runs.
void ProfileManager::setPath()
{
    CALL_TRACE_GUARD();
    Maybe<QList<ComponentID>> selected = SelectionManager::currentSelection_Path();
    if (selected.hasValue())
        s_Path = selected.value();
}

QList<ComponentID> ProfileManager::path()
{
    CALL_TRACE_GUARD();
    return s_Path;
}

// Leaves the scene as it is; only the stored path and the plan's highlighting go.
void ProfileManager::clearProfile()
{
    CALL_TRACE_GUARD();
    s_Path.clear();
    PlanManager::highlightComponentsForProfile({});
}

QGraphicsScene *ProfileManager::scene() const
{
    CALL_TRACE_GUARD();
    return m_Scene;
}

QGraphicsView *ProfileManager::view() const
{
    CALL_TRACE_GUARD();
    return m_View;
}

// The result is at least 5, so axes can divide by it. Lengths of 1000 to 1499 give 150, 1500 gives
// 200, and 4500 reaches the cap with 150 + 50 * 7 = 500.
int ProfileManager::chainageStep(int roundedLength)
{
    CALL_TRACE_GUARD();
    if (roundedLength <= 49)
        return 5;
    if (roundedLength <= 99)
        return 10;
    if (roundedLength <= 199)
        return 20;
    if (roundedLength <= 499)
        return 50;
    if (roundedLength <= 999)
        return 100;
    // From 1000 on, 150 and then 50 more for every further 500, up to 500.
    return std::min(500, 150 + 50 * ((roundedLength - 1000) / 500));
}

// The chainage axis ends on a whole step: a rounded length of 124 takes step 20, and 124 / 20 =
// 6.2 makes 7 steps, ending at 140.
ProfileManager::Axes ProfileManager::axes(double totalLength, double lowestInvert, double highestTop)
{
    CALL_TRACE_GUARD();
    Axes result;
    result.roundedLength = Round::floatUpToInt(totalLength);
    result.step = chainageStep(result.roundedLength);
    result.steps = Round::floatUpToInt(double(result.roundedLength) / double(result.step));
    result.end = result.step * result.steps;
    double lowest = lowestInvert;
    // A negative invert moves down a full unit before rounding, so -0.4 is rounded from -1.4 and
    // the axis starts below it.
    if (lowest < 0.0)
        lowest -= 1.0;
    result.elevationMin = Round::floatDownToInt(lowest);
    result.elevationMax = Round::floatUpToInt(highestTop);
    return result;
}

// Gives the components in drawing order. Every failure (no project or scenario, an ID not found,
// no valid chain) returns an empty list, which refresh takes as no profile.
QList<Data_Component *> ProfileManager::workingList()
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> components;
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    if (!scenario || s_Path.isEmpty())
        return components;
    if (s_Path.size() == 1) {
        Maybe<Data_Component_Node *> node = DataGetter::Component::node(s_Path.first(), scenario);
        if (!node.hasValue())
            return components;
        // A single stored ID must be a node; the profile then follows the first downstream path
        // found from it, and any further paths are ignored.
        const QList<SewerPath> paths = DataWalker::getFirstOrderPathsFromComponentBasedOnCondition(
            node.value(), PathDirections::Downstream, nullptr);
        if (paths.isEmpty())
            return components;
        for (Data_Component *component : paths.first())
            components.append(component);
        // Drawn from the downstream end, at chainage 0, up to the node.
        if (components.first() == node.value())
            std::reverse(components.begin(), components.end());
        return components;
    }
    QList<Data_Component *> group;
    for (const ComponentID &id : std::as_const(s_Path)) {
        Maybe<Data_Component *> found = DataGetter::Component::any(id, scenario);
        // One missing component voids the whole path, since a chain with a gap could not be drawn.
        if (!found.hasValue())
            return components;
        group.append(found.value());
    }
    Maybe<QList<Data_Component *>> chain = DataWalker::getValidNodeConduitPathFromGroupOfComponents(group);
    if (!chain.hasValue())
        return components;
    components = chain.value();
    // The walker's order is flipped as a whole, so chainage 0 falls on the last component of its
    // chain.
    std::reverse(components.begin(), components.end());
    return components;
}

void ProfileManager::refresh()
{
    CALL_TRACE_GUARD();
    // This deletes the items too, so no pointer to one may be kept across refreshes.
    m_Scene->clear();
    // The transform has to be reset before any mapToScene call, so that one scene unit equals one
    // pixel in the positions worked out below.
    m_View->resetTransform();
    m_Scene->addRect(m_View->mapToScene(m_View->viewport()->rect()).boundingRect(), QPen(Qt::white), Qt::NoBrush);
    const QList<Data_Component *> components = workingList();
    if (components.isEmpty()) {
        // The stored path is dropped as well, so a later resize does not retry it; setPath must
        // supply a new one.
        clearProfile();
        return;
    }
    drawProfile(components);
    PlanManager::highlightComponentsForProfile(components);
}

// Needs a non-empty list, as it reads the first and last component. A first pass collects the
// length and elevation range that fix the frame; the second draws, carrying the chainage from node
// to node.
void ProfileManager::drawProfile(const QList<Data_Component *> &components)
{
    CALL_TRACE_GUARD();
    double total = 0.0;
    // Opposite infinities let the first node replace both limits.
    double lowestInvert = std::numeric_limits<double>::infinity();
    double highestTop = -std::numeric_limits<double>::infinity();
    for (Data_Component *component : components) {
        if (component->isConduit()) {
            // Only conduits add length: it counts from node centre to node centre, so node widths
            // must not be added.
            total += profileDistance(component->toConduit()->lengthNominal());
        } else if (component->isNode()) {
            lowestInvert = std::min(lowestInvert, profileElevation(component->toNode()->invert()));
            highestTop = std::max(highestTop, profileElevation(component->toNode()->top()));
        }
    }
    const Axes axis = axes(total, lowestInvert, highestTop);
    ProfileFrame frame;
    frame.yMin = axis.elevationMin;
    frame.yMax = axis.elevationMax;
    // Chainage 0 is the first node's centre, so the frame starts half a node earlier to show its
    // outer wall.
    frame.xMin = components.first()->isNode() ? -profileDistance(components.first()->toNode()->innerHalfDimension1())
                                              : 0.0;
    frame.xMax = axis.end;
    if (components.last()->isNode()) {
        // The last node's outer wall may pass the axis end. With a rounded length of 98 and an end
        // of 100, a half size of 3 gives 101 and widens the frame, while a half size of 1 gives 99
        // and does not.
        const double beyond = axis.roundedLength + profileDistance(components.last()->toNode()->innerHalfDimension1());
        if (beyond > axis.end)
            frame.xMax = beyond;
    }
    // A path with no length or no height (one node of no size, or a new path of zero elevations)
    // still gets a frame: the span widens to one unit.
    if (frame.xMax <= frame.xMin) {
        frame.xMin -= 0.5;
        frame.xMax += 0.5;
    }
    // Avoids a division by zero in frame.y: elevations both rounded to 12 give a frame from 12 to
    // 13.
    if (frame.yMax <= frame.yMin)
        frame.yMax = frame.yMin + 1.0;
    const int w = m_View->width();
    const int h = m_View->height();
    // Margins of about 50 pixels at the sides and 30 above and below leave room for the labels. A
    // view of 1200 by 600 puts p1 at pixel (50, 569) and p2 at (1149, 30).
    frame.p1 = m_View->mapToScene(QPoint(50, h - 31));
    frame.p2 = m_View->mapToScene(QPoint(w - 51, 30));

    // The grid.
    QPen gridPen(QColor(0, 0, 0, 40), 1.0);
    gridPen.setCosmetic(true);
    // Runs to the frame's top and not to elevationMax, so a frame widened from 12 to 13 also gets
    // its line at 13.
    for (int e = axis.elevationMin; e <= int(frame.yMax); ++e) {
        m_Scene->addLine(QLineF(frame.at(0.0, e), frame.at(axis.end, e)), gridPen);
        m_Scene->addItem(new Profile_Label(QPointF(frame.p1.x() - 10.0, frame.y(e)), QString::number(e), 2, 1));
        m_Scene->addItem(new Profile_Label(QPointF(frame.p2.x() + 10.0, frame.y(e)), QString::number(e), 0, 1));
    }
    // Both ends are included: 7 steps of 20 draw 8 lines, from 0 to 140.
    for (int i = 0; i <= axis.steps; ++i) {
        const int d = i * axis.step;
        m_Scene->addLine(QLineF(frame.x(d), frame.p1.y(), frame.x(d), frame.p2.y()), gridPen);
        m_Scene->addItem(new Profile_Label(QPointF(frame.x(d), frame.p1.y() + 10.0), QString::number(d), 1, 0));
    }

    // The components, the chainage running along node centres.
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    // The centre of the node last passed; while a conduit is drawn it still belongs to the near
    // node.
    double c = 0.0;
    Data_Component *previous = nullptr;
    Data_Component_Node *previousNode = nullptr;
    double previousNodeChainage = 0.0;
    double previousNodeTop = 0.0;
    for (qsizetype index = 0; index < components.size(); ++index) {
        Data_Component *component = components.at(index);
        if (component->isConduit()) {
            Data_Component_Conduit *conduit = component->toConduit();
            // Near means the end at the lower chainage, whichever way the pipe flows. Levels and
            // wall distances are then picked to match, so a conduit met from either end is drawn
            // the right way round.
            const bool nearUpstream = previous == conduit->nodeUS();
            Data_Component_Node *near = nearUpstream ? conduit->nodeUS() : conduit->nodeDS();
            Data_Component_Node *far = nearUpstream ? conduit->nodeDS() : conduit->nodeUS();
            const double nearInvert = profileElevation(nearUpstream ? conduit->invertUS() : conduit->invertDS());
            const double nearObvert = profileElevation(nearUpstream ? conduit->obvertUS() : conduit->obvertDS());
            const double farInvert = profileElevation(nearUpstream ? conduit->invertDS() : conduit->invertUS());
            const double farObvert = profileElevation(nearUpstream ? conduit->obvertDS() : conduit->obvertUS());
            // The pipe is drawn from wall to wall though its length runs between centres. With c =
            // 100, length 50 and wall distances 0.6 and 0.5, it spans 100.6 to 149.5.
            const double xa = c + profileDistance(near->distanceFromCenterToWallEntranceOfConduit(conduit));
            const double cEnd = c + profileDistance(conduit->lengthNominal());
            const double xb = cEnd - profileDistance(far->distanceFromCenterToWallEntranceOfConduit(conduit));
            m_Scene->addLine(QLineF(frame.at(xa, nearInvert), frame.at(xb, farInvert)), profileElementPen());
            m_Scene->addLine(QLineF(frame.at(xa, nearObvert), frame.at(xb, farObvert)), profileElementPen());
            const QList<Data_Component_Node *> laterals =
                scenario ? scenario->getLateralNodesFromMainConduit(conduit) : QList<Data_Component_Node *>();
            for (Data_Component_Node *lateral : laterals) {
                const QList<Data_Component_Conduit *> incoming = lateral->listConduitsUS();
                if (incoming.isEmpty())
                    continue;
                // Only the first incoming conduit stands for the lateral, placed at the
                // straight-line distance from the near node.
                Data_Component_Conduit *junction = incoming.first();
                const double xc =
                    c + profileDistance(Formulas::Geometry::distanceBetweenTwoPoints(lateral->position(), near->position()));
                const double jInvert = profileElevation(junction->invertDS());
                const double jObvert = profileElevation(junction->obvertDS());
                const double r = profileDistance(junction->innerWidth()) / 2.0;
                // Chainage and elevation have different scales, so a round pipe appears as an
                // ellipse.
                m_Scene->addEllipse(QRectF(frame.at(xc - r, jObvert), frame.at(xc + r, jInvert)).normalized(),
                                    profileElementPen(), Qt::NoBrush);
                const double mid = (jObvert + jInvert) / 2.0;
                for (const double xd : {xc - r, xc + r}) {
                    // The main pipe's crown there, along the drawn obvert line.
                    const double crown = xb == xa ? nearObvert : nearObvert + (farObvert - nearObvert) * (xd - xa) / (xb - xa);
                    // Dashes mark a drop, drawn only where the lateral's invert lies above the
                    // main crown. If the crown rises from 10 at 100 to 12 at 150, it is 11 at 125,
                    // so an invert of 11.5 gets dashes there.
                    if (jInvert > crown)
                        m_Scene->addLine(QLineF(frame.at(xd, mid), frame.at(xd, crown)), profileElementPen(Qt::DashLine));
                }
            }
            // Moves on to the far node's centre, where the next node is drawn.
            c = cEnd;
        } else if (component->isNode()) {
            Data_Component_Node *node = component->toNode();
            // Null at either end of the chain, as is after, and passed on that way, so
            // distanceFromCenterToWallEntranceOfConduit must accept null.
            Data_Component_Conduit *before =
                previous && previous->isConduit() ? previous->toConduit() : nullptr;
            Data_Component *nextComponent = index + 1 < components.size() ? components.at(index + 1) : nullptr;
            Data_Component_Conduit *after =
                nextComponent && nextComponent->isConduit() ? nextComponent->toConduit() : nullptr;
            // The same wall distance that trimmed the conduit, so walls and pipe ends meet: with c
            // = 150 and 0.5 the left wall stands at 149.5.
            const double l = c - profileDistance(node->distanceFromCenterToWallEntranceOfConduit(before));
            const double r = c + profileDistance(node->distanceFromCenterToWallEntranceOfConduit(after));
            const double invert = profileElevation(node->invert());
            const double top = profileElevation(node->top());
            m_Scene->addLine(QLineF(frame.at(l, invert), frame.at(r, invert)), profileElementPen());
            m_Scene->addLine(QLineF(frame.at(l, top), frame.at(r, top)), profileElementPen());
            m_Scene->addItem(new Profile_Label(QPointF((frame.x(l) + frame.x(r)) / 2.0, frame.y(top) - 10.0),
                                               node->name(), 1, 2));
            m_Scene->addLine(QLineF(frame.at(l, invert), frame.at(l, top)), profileElementPen());
            m_Scene->addLine(QLineF(frame.at(r, invert), frame.at(r, top)), profileElementPen());
            // The ground line joins the tops at node centres, so it starts with the second node.
            if (previousNode) {
                QPen ground = profileElementPen();
                ground.setColor(Qt::darkGreen);
                m_Scene->addLine(QLineF(frame.at(previousNodeChainage, previousNodeTop), frame.at(c, top)), ground);
            }
            QPen sidePen(QColor(Qt::black), 1.0);
            sidePen.setCosmetic(true);
            // Conduits off the profile appear as outlines at the node's centre, using their levels
            // at this node: the downstream end for incoming ones, the upstream end for outgoing
            // ones.
            for (Data_Component_Conduit *side : node->listConduitsUS()) {
                if (components.contains(side))
                    continue;
                const double half = profileDistance(side->innerHeight()) / 2.0;
                m_Scene->addEllipse(QRectF(frame.at(c - half, profileElevation(side->obvertDS())),
                                           frame.at(c + half, profileElevation(side->invertDS())))
                                        .normalized(),
                                    sidePen, Qt::NoBrush);
            }
            for (Data_Component_Conduit *side : node->listConduitsDS()) {
                if (components.contains(side))
                    continue;
                const double half = profileDistance(side->innerWidth()) / 2.0;
                m_Scene->addEllipse(QRectF(frame.at(c - half, profileElevation(side->obvertUS())),
                                           frame.at(c + half, profileElevation(side->invertUS())))
                                        .normalized(),
                                    sidePen, Qt::NoBrush);
            }
            previousNode = node;
            previousNodeChainage = c;
            previousNodeTop = top;
        }
        // Set for nodes and conduits alike, since the next conduit finds its near end by it.
        previous = component;
    }
}

void ProfileManager::resizeEvent(QResizeEvent *event)
{
    CALL_TRACE_GUARD();
    QWidget::resizeEvent(event);
    // Positions depend on the view's pixel size, so they are all worked out again. Qt also sends a
    // resize event when the window is first shown, which makes the first drawing.
    refresh();
}

void ProfileManager::closeEvent(QCloseEvent *event)
{
    CALL_TRACE_GUARD();
    // The path is static and would outlive the window, so it is cleared here along with the plan's
    // highlighting.
    clearProfile();
    QWidget::closeEvent(event);
}
