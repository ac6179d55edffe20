/*
 * Lays out, places and paints the two-line text of a conduit label. updateFromData compares the
 * data with what the last automatic layout used and, when something differs, has layoutText fill
 * the text lines and m_TextRect, then sets position and rotation, and then updates the leader and
 * the grip, which both depend on those results. m_TextRect is kept in unscaled text units, so
 * lengths measured at the label text scale are divided by it. Painting works from the stored
 * lines, rectangle and alignment, and builds the drawable lines when they are marked stale.
 */
#include "Plan_Component_ConduitLabel.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Layer.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "General/FixedText.h"
#include "Formulas/Geometry.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_ConduitLabel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_PathManager.h"
#include "PrimitiveCollisionShape.h"
#include "UnitsManager.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

Plan_Component_ConduitLabel::Plan_Component_ConduitLabel(ComponentID id)
    : Plan_Component_Label(CALL_TRACE_INIT(id))
{
    CALL_TRACE_GUARD();
    // Called from this constructor's body because the members are initialised by now and virtual
    // calls reach this class's overrides; from the base constructor they would not.
    firstUpdate();
}

// A held grip counts as manual even while the data still says automatic, so a label being dragged
// at once stands upright, takes two lines and gets a leader.
bool Plan_Component_ConduitLabel::isPlacedManually(const Data_Component_ConduitLabel *label) const
{
    CALL_TRACE_GUARD();
    return label->positionType() == ConduitLabelPositionTypes::Manual || isGripHeld();
}

// The length is converted to the user's unit before it is written: 120.25 at two decimals with the
// size text 200 gives 120.25-200. The hyphen is there even if the size is empty, so the result is
// not an empty string.
QString Plan_Component_ConduitLabel::topLine(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const double length = UnitsManager::convertUnitsFromInternalToUser(conduit->length(), UnitRoles::Length);
    const QString size = conduit->nominalSize();
    QString line;
    line.reserve(size.size() + 24);
    FixedText::append(line, length, int(UnitsManager::unitPrecision(UnitRoles::Length)));
    line.append(QLatin1Char('-'));
    line.append(size);
    return line;
}

QString Plan_Component_ConduitLabel::bottomLine(Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    // A conduit may have no layer; the name is then empty and the rest of the line is still
    // written.
    const QString layerName = conduit->layer() ? conduit->layer()->nameShort() : QString();
    const QString material = conduit->materialNameShort();
    QString line;
    line.reserve(material.size() + layerName.size() + 32);
    line.append(material);
    line.append(QLatin1Char(' '));
    line.append(layerName);
    line.append(QLatin1String(" @ "));
    // Always in percent, whatever the slope unit shown elsewhere.
    FixedText::append(line, conduit->slope() * 100.0, int(UnitsManager::unitPrecision(UnitRoles::Slope)));
    line.append(QLatin1Char('%'));
    return line;
}

void Plan_Component_ConduitLabel::layoutText(Data_Component_Conduit *conduit, bool manual)
{
    CALL_TRACE_GUARD();
    m_TextTopLine = topLine(conduit);
    m_TextBottomLine = bottomLine(conduit);

    const double s = Data_ProjectOptions::plan_LabelTextScale();
    // Text widths and line height are multiplied by the scale so that they can be compared with
    // the conduit's length and drawn widths.
    const double w1 = FontManager::planLabelTextWidth(m_TextTopLine) * s;
    const double w2 = FontManager::planLabelTextWidth(m_TextBottomLine) * s;
    const double w0 = FontManager::planLabelSpaceWidth() * s;
    const double h = FontManager::planLabelLineHeight() * s;
    double width = std::max(w1, w2);
    int lineCount = 2;
    // The lines are joined only when the pipe is over 10% longer than the joined text. With widths
    // 40 and 50 and a space of 2, the text takes 92, so the pipe must be longer than 101.2. A
    // manual label keeps two lines whatever the length.
    if (!manual && conduit->lengthActual() > 1.1 * (w1 + w2 + w0)) {
        m_TextTopLine += QLatin1Char(' ') + m_TextBottomLine;
        m_TextBottomLine.clear();
        width = w1 + w2 + w0;
        lineCount = 1;
    }
    double innerWidth = 0.0;
    double outerWidth = 0.0;
    Plan_Component_Conduit::getDisplayWidths_FromData(conduit, innerWidth, outerWidth);
    // Text inside has to fit between the inner walls, while text outside has to clear the outer
    // ones, so each case prefers a different width and falls back on the other when its own is 0.
    const double drawnWidth = innerWidth > 0.0 ? innerWidth : outerWidth;
    const double clearWidth = outerWidth > 0.0 ? outerWidth : innerWidth;
    const double w = width / s;
    // Text may be slightly taller than the pipe it is put in: with a line height of 10, two lines
    // go inside once the drawn width exceeds 18, and one line once it exceeds 9.
    if (manual || (innerWidth == 0.0 && outerWidth == 0.0) || drawnWidth <= lineCount * h * 0.9) {
        m_IsTextOutsideConduit = 1;
        // The box spans both lines plus the pipe between them: line height 10, pipe 12 and scale 1
        // give 32, from -16 to 16. A joined line takes just the half from -16 to 0, which leaves 6
        // for the pipe's half width. A manual label has no pipe running through it, so its height
        // is 20.
        const double h2 = (2.0 * h + (manual ? 0.0 : clearWidth)) / s;
        m_TextRect = QRectF(-w / 2.0, -h2 / 2.0, w, lineCount == 2 ? h2 : h2 / 2.0);
    } else {
        m_IsTextOutsideConduit = 0;
        const double l = lineCount * h / s;
        m_TextRect = QRectF(-w / 2.0, -l / 2.0, w, l);
    }
}

// Gives the midpoint between the two end nodes, wherever the label itself stands, and an empty
// result when the conduit or either node is missing.
Maybe<QPointF> Plan_Component_ConduitLabel::ownerPosition()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ConduitLabel *> found =
        DataGetter::Component::conduitLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->conduit())
        return Maybe<QPointF>();
    const Data_Component_Conduit *conduit = found.value()->conduit();
    if (!conduit->nodeUS() || !conduit->nodeDS())
        return Maybe<QPointF>();
    return QLineF(conduit->nodeUS()->position(), conduit->nodeDS()->position()).center();
}

// Decides from the data alone, without the item's geometry. A manual label must have both its
// conduit's box and its own stored position outside the area, since it may stand far from the
// pipe. If the conduit or a node is missing the answer is false.
bool Plan_Component_ConduitLabel::anchoredOutside(const QRectF &area)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ConduitLabel *> found =
        DataGetter::Component::conduitLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->conduit())
        return false;
    const Data_Component_ConduitLabel *label = found.value();
    const Data_Component_Conduit *conduit = label->conduit();
    if (!conduit->nodeUS() || !conduit->nodeDS())
        return false;
    return boxOutside(area, QRectF(conduit->nodeUS()->position(), conduit->nodeDS()->position())) &&
           (label->positionType() != ConduitLabelPositionTypes::Manual ||
            boxOutside(area, QRectF(label->relativePosition(), QSizeF())));
}

void Plan_Component_ConduitLabel::updateFromData()
{
    CALL_TRACE_GUARD();
    if (!Data_ProjectOptions::plan_ShowLabels()) {
        prepareGeometryChange();
        // Forgetting the last layout makes the next refresh with labels shown run in full;
        // otherwise it could match the old inputs and leave the cleared text empty.
        m_AutomaticLayout = AutomaticLayout();
        m_TextTopLine.clear();
        m_TextBottomLine.clear();
        m_DrawnTopLine = Plan_LabelTextLine();
        m_DrawnBottomLine = Plan_LabelTextLine();
        clearTextBox();
        return;
    }
    Maybe<Data_Component_ConduitLabel *> found =
        DataGetter::Component::conduitLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->conduit())
        return;
    Data_Component_ConduitLabel *label = found.value();
    Data_Component_Conduit *conduit = label->conduit();
    const bool manual = isPlacedManually(label);
    // Gathers everything an automatic layout depends on. The comparison below also checks
    // position, alignment and leader, because a drag can change those while the data stays the
    // same.
    AutomaticLayout from;
    if (!manual) {
        // The bindings refer to a copy of the pair, so moving the strings out of them cannot empty
        // anything m_AutomaticLines keeps.
        auto [top, bottom] = m_AutomaticLines.value([conduit] { return std::pair(topLine(conduit), bottomLine(conduit)); });
        from = {std::move(top), std::move(bottom), conduit->lineUpstreamToDownstream(), conduit->lengthActual(),
                0.0, 0.0, Data_ProjectOptions::plan_LabelTextScale()};
        Plan_Component_Conduit::getDisplayWidths_FromData(conduit, from.innerWidth, from.outerWidth);
    }
    // Many labels a refresh reaches show what they showed: nothing to lay out, move or repaint.
    if (!manual && from == m_AutomaticLayout && pos() == m_AutomaticPosition && m_TextAlignment == Qt::AlignHCenter &&
        m_Leader->path().isEmpty())
        return;
    // For a manual label this stores the default value, whose top line is empty. No automatic
    // layout equals it, so a label that returns to automatic is laid out again.
    m_AutomaticLayout = from;
    // Qt requires this call before the bounding rectangle changes, so it has to precede
    // layoutText, which replaces m_TextRect.
    prepareGeometryChange();
    layoutText(conduit, manual);
    if (manual) {
        setPos(isGripHeld() ? Plan_GripManager::activeGripPosition() : label->relativePosition());
        setRotation(0.0);
    } else {
        const QLineF line = conduit->lineUpstreamToDownstream();
        setPos(line.center());
        // Taken from the left end, the text never reads upside down.
        QLineF reading = line;
        // A conduit running from (10, 0) to (0, 0) is reversed, giving an angle of 0 instead of
        // 180. A vertical one is reversed as well, so it reads from its downstream end.
        if (line.p1().x() > line.p2().x() || line.p1().x() == line.p2().x())
            reading = QLineF(line.p2(), line.p1());
        // Turned in item units, before the flip of the text transform.
        setRotation(reading.angle());
    }
    setPathToTextBox();
    // The new lines, on the side they had until the leader says otherwise.
    setDrawnAlignment(m_TextAlignment);
    // Must follow layoutText and setPos, because the leader starts from the text box at the item's
    // current position.
    updateLeader();
    updateGripPosition();
    m_AutomaticPosition = pos();
}

void Plan_Component_ConduitLabel::updateLeader()
{
    CALL_TRACE_GUARD();
    if (isGhosted())
        return;
    // Starts from the automatic state, centred with no leader, so each early return below leaves
    // exactly that, and a label that is no longer manual loses its old leader.
    setDrawnAlignment(Qt::AlignHCenter);
    m_Leader->clearRoute();
    Maybe<Data_Component_ConduitLabel *> found =
        DataGetter::Component::conduitLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->conduit() || !isPlacedManually(found.value()))
        return;
    Data_Component_Conduit *conduit = found.value()->conduit();
    auto *conduitPlan = dynamic_cast<Plan_Component_Conduit *>(PlanManager::getPlanComponent(conduit->id()));
    if (!conduitPlan)
        return;
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const QPointF origin = pos();
    const Plan_Leader::Box box = Plan_Leader::labelBox(m_TextRect, s, origin);
    // The ends of the drawn centre line are used, not the node positions, so the leader does not
    // point at a stretch hidden by a node's outline.
    const QPointF endUS = conduitPlan->positionEndUS();
    const QPointF endDS = conduitPlan->positionEndDS();
    double distances[4];
    QPointF nearestPoints[4];
    // Each corner of the box is paired with its closest point on the centre line; the pair with
    // the shortest distance decides where the leader leaves the label and where it points.
    for (int i = 0; i < 4; ++i) {
        const QPointF boxCorner = box.corner(i);
        nearestPoints[i] = Formulas::Geometry::closestPointOnLineSegment(endUS, endDS, boxCorner);
        distances[i] = QLineF(boxCorner, nearestPoints[i]).length();
    }
    const int corner = Plan_Leader::nearestCorner(distances);
    // The stub's height goes by one of the two lines of a manual label.
    const Plan_Leader::Stub stub =
        Plan_Leader::stubForCorner(corner, box, Plan_Leader::stubGap(m_TextRect.height() / 2.0, s));
    setDrawnAlignment(stub.alignment);
    // A label this close to the conduit gets no leader, but it keeps the side alignment just set.
    if (distances[corner] < 1.5)
        return;
    QPointF target = nearestPoints[corner];
    // Keeps the target from lying at exactly the elbow's height: with both at 50, the target moves
    // to 50.001.
    if (std::abs(target.y() - stub.elbow.y()) <= 0.001)
        target.ry() += 0.001;
    double innerWidth = 0.0;
    double outerWidth = 0.0;
    Plan_Component_Conduit::getDisplayWidths_FromData(conduit, innerWidth, outerWidth);
    // The target lies on the centre line, so half the drawn width is passed on for the leader to
    // end at the wall. It is 0 when only the centre line is drawn.
    const double halfWidth = outerWidth > 0.0 ? outerWidth / 2.0 : innerWidth / 2.0;
    PrimitiveCollisionShape elbowShape;
    elbowShape.setShape_Circle(stub.elbow, 0.0);
    m_Leader->setRoute(
        origin, stub.start, stub.elbow,
        Plan_PathManager::lateralConduitFromShape(stub.elbow, target, 0.0, 0.0, elbowShape, halfWidth));
}

void Plan_Component_ConduitLabel::setDrawnAlignment(int alignment)
{
    CALL_TRACE_GUARD();
    // Equal alignment alone is no reason to return: the text or its box may have changed, so lines
    // already laid out must still be dropped.
    if (alignment == m_TextAlignment && m_DrawnLinesStale)
        return;
    m_TextAlignment = alignment;
    m_DrawnTopLine = Plan_LabelTextLine();
    m_DrawnBottomLine = Plan_LabelTextLine();
    m_DrawnLinesStale = true;
}

void Plan_Component_ConduitLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    // These checks come before the layout, so a label that is not going to be drawn costs no text
    // layout and stays stale until it is.
    if (!Data_ProjectOptions::plan_ShowLabels() || m_TextTopLine.isEmpty() || !isReadableWith(painter))
        return;
    // Laying out here means that several changes between two paints, as during a drag, cost a
    // single layout.
    if (m_DrawnLinesStale) {
        m_DrawnLinesStale = false;
        m_DrawnTopLine = Plan_LabelTextLine(m_TextTopLine, m_TextRect, m_TextAlignment | Qt::AlignTop);
        m_DrawnBottomLine = Plan_LabelTextLine(m_TextBottomLine, m_TextRect, m_TextAlignment | Qt::AlignBottom);
    }
    setUpTextPainter(painter);
    m_DrawnTopLine.draw(painter);
    m_DrawnBottomLine.draw(painter);
    paintSelectionFrame(painter);
}

Plan_Grip *Plan_Component_ConduitLabel::newGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_ConduitLabel(this);
}

// The box centre is not always the item's origin: a joined line outside the pipe with a box from
// -16 to 0 has its centre at -8.
void Plan_Component_ConduitLabel::updateGripPosition()
{
    CALL_TRACE_GUARD();
    // The centre of the text box, turned with an automatic label.
    placeGrip(mapToScene(m_TextRect.center()));
}

// For a joined label this returns the whole text, and textBottomLine returns an empty string.
QString Plan_Component_ConduitLabel::textTopLine() const
{
    CALL_TRACE_GUARD();
    return m_TextTopLine;
}

QString Plan_Component_ConduitLabel::textBottomLine() const
{
    CALL_TRACE_GUARD();
    return m_TextBottomLine;
}

int Plan_Component_ConduitLabel::textAlignment() const
{
    CALL_TRACE_GUARD();
    return m_TextAlignment;
}

// Returns 1 or 0 as the last layoutText left it; manual labels and conduits drawn as a bare centre
// line give 1. Hiding the labels does not reset it.
int Plan_Component_ConduitLabel::isTextOutsideConduit() const
{
    CALL_TRACE_GUARD();
    return m_IsTextOutsideConduit;
}
