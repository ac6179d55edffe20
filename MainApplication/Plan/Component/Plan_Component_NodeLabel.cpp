/*
 * Builds a node label's text, places it by the node, draws it and leads a line back to the node
 * when the label stands elsewhere. A refresh turns the node's data into measured lines, joins them
 * into the text and its box, places the box, and then sets the leader, the drawn alignment and the
 * grip from that place. Each of these steps reads what the one before it stored, so their order
 * matters. The box is kept unscaled, and the code that places things in the plan applies the label
 * text scale. Laying the lines out for drawing waits until the next paint.
 */
#include "Plan_Component_NodeLabel.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "General/FixedText.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_Grip_NodeLabel.h"
#include "Plan/Plan_PathManager.h"
#include "PrimitiveCollisionShape.h"
#include "UnitsManager.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// This character takes two UTF-16 units in a QString, so code that cuts it off has to use the
// string's size and not 1.
const QString k_PlanNodeLabelLock = QStringLiteral("\U0001F512");

// The direction a conduit leaves the node in, by the angle of the line to its far end.
QLatin1StringView planNodeLabelDirection(double angle)
{
    CALL_TRACE_GUARD();
    // Seven sectors of 45 degrees starting at 22.5; east, which spans the wrap at 360, is handled
    // apart. QLineF measures angles for a y axis pointing down while plan y points up, so 270 is
    // north: (270 - 22.5) / 45 = 5.5, entry 5. The bounds below keep the index within 0 to 6.
    static const char *const directions[] = {"SE", "S", "SW", "W", "NW", "N", "NE"};
    // An angle that is no number (two points at one place far out) reads as east, never as an index.
    if (!(angle >= 22.5 && angle < 337.5))
        return QLatin1StringView("E");
    return QLatin1StringView(directions[int((angle - 22.5) / 45.0)]);
}

// The prefixes, the elevation in user units and the lock when locked, as one line.
QString planNodeLabelElevationLine(QLatin1StringView direction, QStringView prefix, double userValue, bool locked,
                                   int decimals)
{
    CALL_TRACE_GUARD();
    QString line;
    line.reserve(direction.size() + prefix.size() + 24);
    // Empty for the node's own top and invert, whose lines then start with the prefix. The conduit
    // prefix brings its own leading space to stand off from the direction.
    line.append(direction);
    line.append(prefix);
    FixedText::append(line, userValue, decimals);
    if (locked)
        line.append(k_PlanNodeLabelLock);
    return line;
}

// Whether text holds the lines, each ended by a line break, without joining them first.
bool planNodeLabelTextIs(const QString &text, const QStringList &lines)
{
    CALL_TRACE_GUARD();
    // No lines read as a lone line break, which no text set from lines is.
    if (lines.isEmpty())
        return false;
    // Start of the next expected line in the text. The length is tested first, so that neither the
    // slice nor the character after it reads past the end. For the lines "A" and "BC" it goes 0,
    // 2, 5, and the final test against the size rejects a text with further lines.
    qsizetype at = 0;
    for (const QString &line : lines) {
        if (text.size() - at < line.size() + 1 || QStringView(text).sliced(at, line.size()) != line ||
            text.at(at + line.size()) != QLatin1Char('\n'))
            return false;
        at += line.size() + 1;
    }
    return at == text.size();
}

// One invert line of an attached conduit, with its value in user units for the ordering.
struct PlanNodeLabelInvertLine
{
    double value;
    QString line;
};

} // namespace

Plan_Component_NodeLabel::Plan_Component_NodeLabel(ComponentID id) : Plan_Component_Label(CALL_TRACE_INIT(id))
{
    CALL_TRACE_GUARD();
    firstUpdate();
}

QString Plan_Component_NodeLabel::directionText(double angle)
{
    CALL_TRACE_GUARD();
    return planNodeLabelDirection(angle);
}

QStringList Plan_Component_NodeLabel::textLines(Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const int decimals = int(UnitsManager::unitPrecision(UnitRoles::Elevation));
    const auto user = [](double value) {
        return UnitsManager::convertUnitsFromInternalToUser(value, UnitRoles::Elevation);
    };
    const QList<Data_Component_Conduit *> entering = node->listConduitsUS();
    const QList<Data_Component_Conduit *> leaving = node->listConduitsDS();
    QStringList lines;
    lines.reserve(4 + entering.size() + leaving.size());
    // Nodes of another category show neither name, top nor invert, but still get the size line and
    // the conduit inverts.
    const bool regular = node->nodeCategory() == 0;
    if (regular)
        lines.append(node->name());
    Data_Catalog *catalog = node->catalog();
    if (catalog && catalog->type() == CatalogType::Node_ManholeAndCatchbasin) {
        auto *manholes = Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog);
        if (manholes->showNominalSizeInLabel()) {
            QString line;
            const QString material = manholes->materialNameShort(node->catalogIndex());
            if (manholes->showMaterialInLabel() && !material.isEmpty())
                line = material + QLatin1Char(' ');
            line += manholes->nominalSize(node->catalogIndex());
            if (node->flag_CatalogIndexLocked())
                line += k_PlanNodeLabelLock;
            lines.append(line);
        }
    }
    if (regular) {
        lines.append(planNodeLabelElevationLine({}, u"TOP ", user(node->top()), node->flag_TopLocked(), decimals));
        lines.append(
            planNodeLabelElevationLine({}, u"INV. ", user(node->invert()), node->flag_InvertLocked(), decimals));
    }
    QList<PlanNodeLabelInvertLine> inverts;
    inverts.reserve(entering.size() + leaving.size());
    // The value is converted once and used both for the text and for the sort, so the order
    // follows the numbers the label shows.
    const auto addInvert = [&](const QPointF &farEnd, double invert, bool locked) {
        const double value = user(invert);
        const QLatin1StringView direction = planNodeLabelDirection(QLineF(node->position(), farEnd).angle());
        inverts.append({value, planNodeLabelElevationLine(direction, u" INV. ", value, locked, decimals)});
    };
    // An entering conduit meets this node at its downstream end, so the invert and lock come from
    // that end and the direction from the upstream one. The leaving conduits below are the mirror
    // image.
    for (Data_Component_Conduit *conduit : entering)
        addInvert(conduit->positionUS(), conduit->invertDS(), conduit->isInvertDSLocked());
    for (Data_Component_Conduit *conduit : leaving)
        addInvert(conduit->positionDS(), conduit->invertUS(), conduit->isInvertUSLocked());
    // Highest first; of equal values the one gathered later leads.
    std::reverse(inverts.begin(), inverts.end());
    // The sort has to be stable to keep the reversed order among equals: values 101.5, 102.0 and
    // 101.5 gathered as A, B, C are reversed to C, B, A and end as B, C, A.
    std::stable_sort(inverts.begin(), inverts.end(),
                     [](const PlanNodeLabelInvertLine &a, const PlanNodeLabelInvertLine &b) { return a.value > b.value; });
    for (PlanNodeLabelInvertLine &invert : inverts)
        lines.append(std::move(invert.line));
    return lines;
}

Plan_Component_NodeLabel::MeasuredLines Plan_Component_NodeLabel::measuredLines(QStringList lines) const
{
    CALL_TRACE_GUARD();
    // The previous lines and widths match index by index, because both lists are filled together
    // here. Reuse goes by place: a line added at the front shifts the others, and these are
    // measured again unless the same text stood at their new place.
    const MeasuredLines &last = m_Lines.last();
    MeasuredLines measured{std::move(lines), {}};
    measured.widths.reserve(measured.lines.size());
    for (qsizetype i = 0; i < measured.lines.size(); ++i) {
        const QString &line = measured.lines.at(i);
        measured.widths.append(i < last.lines.size() && last.lines.at(i) == line
                                   ? last.widths.at(i)
                                   : FontManager::planLabelTextWidth(line));
    }
    return measured;
}

void Plan_Component_NodeLabel::setText(const MeasuredLines &lines)
{
    CALL_TRACE_GUARD();
    qsizetype size = 0;
    for (const QString &line : lines.lines)
        size += line.size() + 1;
    // Every line, the last one included, ends with a line break. planNodeLabelTextIs, the line
    // count in updateLeader and the split in layOutDrawnLines rely on that.
    m_Text.clear();
    m_Text.reserve(size);
    for (const QString &line : lines.lines) {
        m_Text.append(line);
        m_Text.append(QLatin1Char('\n'));
    }
    double width = 0.0;
    for (const double lineWidth : lines.widths)
        width = std::max(width, lineWidth);
    // Lines are set closer than the font's own spacing: five lines at a line height of 10 make a
    // box 40 high, not 50.
    const double height = double(lines.lines.size()) * FontManager::planLabelLineHeight() * 0.8;
    // The box runs from -height to 0, which puts its lower left corner on the item's position.
    m_TextRect = QRectF(0.0, -height, width, height);
}

void Plan_Component_NodeLabel::placeLabel(Data_Component_NodeLabel *label, Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const double sw = m_TextRect.width() * s;
    const double sh = m_TextRect.height() * s;
    if (label->positionType() == NodeLabelPositionTypes::Manual) {
        // A manual position marks the middle of the text, while the item stands at its lower left
        // corner. A middle of (100, 50) and a scaled box of 20 by 10 put the item at (90, 45).
        setPos(label->relativePosition() - QPointF(sw / 2.0, sh / 2.0));
        return;
    }
    // Half the inner size serves as the node's radius, and without a catalog the label is placed
    // from the node's centre. Diagonal places start at (r, r) from the centre, and the straight
    // ones use 1.41 r, about the same distance. With r = 2, the top place begins 2.82 above the
    // node.
    const double r = node->catalog() ? node->innerDimension1() / 2.0 : 0.0;
    const double x = node->position().x();
    const double y = node->position().y();
    QPointF position = node->position();
    int alignment = m_TextAlignment_AutomaticPosition;
    switch (label->automaticPositionAlignment()) {
    case NodeLabelAutomaticPositionAlignments::TopLeft:
        // Left of the node the scaled width is taken off as well, and the text is aligned right so
        // that its even edge faces the node.
        position = QPointF(x - sw - r, y + r);
        alignment = Qt::AlignRight;
        break;
    case NodeLabelAutomaticPositionAlignments::Top:
        position = QPointF(x - sw / 2.0, y + 1.41 * r);
        alignment = Qt::AlignLeft;
        break;
    case NodeLabelAutomaticPositionAlignments::TopRight:
        position = QPointF(x + r, y + r);
        alignment = Qt::AlignLeft;
        break;
    case NodeLabelAutomaticPositionAlignments::Right:
        position = QPointF(x + 1.41 * r, y - sh / 2.0);
        alignment = Qt::AlignLeft;
        break;
    case NodeLabelAutomaticPositionAlignments::BottomRight:
        // Below the node the scaled height is taken off too, since the position is the bottom of
        // the box and the top has to face the node.
        position = QPointF(x + r, y - r - sh);
        alignment = Qt::AlignLeft;
        break;
    case NodeLabelAutomaticPositionAlignments::Bottom:
        position = QPointF(x - sw / 2.0, y - 1.41 * r - sh);
        alignment = Qt::AlignLeft;
        break;
    case NodeLabelAutomaticPositionAlignments::BottomLeft:
        position = QPointF(x - sw - r, y - r - sh);
        alignment = Qt::AlignRight;
        break;
    case NodeLabelAutomaticPositionAlignments::Left:
        position = QPointF(x - 1.41 * r - sw, y - sh / 2.0);
        alignment = Qt::AlignRight;
        break;
    default:
        break;
    }
    // Stored here without changing what is drawn; updateLeader applies it while the label is
    // automatic and its grip is not held.
    m_TextAlignment_AutomaticPosition = alignment;
    setPos(position);
}

void Plan_Component_NodeLabel::updateFromData()
{
    CALL_TRACE_GUARD();
    if (!Data_ProjectOptions::plan_ShowLabels()) {
        prepareGeometryChange();
        m_Text.clear();
        // The default radius of -1 matches no computed place, so the first refresh after labels
        // are shown again does the whole layout.
        m_AutomaticPlace = AutomaticPlace();
        m_DrawnLines.clear();
        clearTextBox();
        return;
    }
    Maybe<Data_Component_NodeLabel *> found =
        DataGetter::Component::nodeLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->node())
        return;
    Data_Component_NodeLabel *label = found.value();
    Data_Component_Node *node = label->node();
    if (node->isLateral()) {
        setPos(node->position());
        // Forgetting the place forces a full layout should the node stop being lateral, as this
        // branch moves the item and leaves its text alone.
        m_AutomaticPlace = AutomaticPlace();
        return;
    }
    const MeasuredLines lines = m_Lines.value([this, node] { return measuredLines(textLines(node)); });
    // Keeps its radius of -1 for a manual label or a held grip, and the shortcut below then never
    // applies to them. For the others the item must also still stand where it was put, be drawn
    // with the automatic alignment and have no leader, or traces of an earlier drag would stay.
    AutomaticPlace place;
    if (label->positionType() != NodeLabelPositionTypes::Manual && !isGripHeld())
        place = {node->position(), node->catalog() ? node->innerDimension1() / 2.0 : 0.0,
                 label->automaticPositionAlignment(), Data_ProjectOptions::plan_LabelTextScale()};
    // Many labels a refresh reaches show what they showed: nothing to lay out, move or repaint.
    if (place.radius >= 0.0 && place == m_AutomaticPlace && pos() == m_AutomaticPosition &&
        m_TextAlignment_ManualPosition == m_TextAlignment_AutomaticPosition && m_Leader->path().isEmpty() &&
        planNodeLabelTextIs(m_Text, lines.lines))
        return;
    m_AutomaticPlace = place;
    // Qt has to be told before the box changes, or it may leave parts of the old one on screen.
    // The text comes next because placeLabel needs the size of the new box.
    prepareGeometryChange();
    setText(lines);
    placeLabel(label, node);
    setPathToTextBox();
    // The new text's lines, on the side they had until the leader says otherwise.
    setDrawnAlignment(m_TextAlignment_ManualPosition);
    // Runs after placeLabel because the leader is worked out from the item's position. It also
    // settles the alignment the text is drawn with.
    updateLeader();
    updateGripPosition();
    m_AutomaticPosition = pos();
}

Maybe<QPointF> Plan_Component_NodeLabel::ownerPosition()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = DataGetter::Component::nodeLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->node())
        return Maybe<QPointF>();
    return found.value()->node()->position();
}

bool Plan_Component_NodeLabel::anchoredOutside(const QRectF &area)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = DataGetter::Component::nodeLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->node())
        return false;
    const Data_Component_NodeLabel *label = found.value();
    // A manual label counts as outside when both its node and its own place are, because its
    // leader can run between the two. An automatic one is judged by the node alone.
    return boxOutside(area, QRectF(label->node()->position(), QSizeF())) &&
           (label->positionType() != NodeLabelPositionTypes::Manual ||
            boxOutside(area, QRectF(label->relativePosition(), QSizeF())));
}

void Plan_Component_NodeLabel::updateLeader()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found =
        DataGetter::Component::nodeLabel(m_ComponentID, currentScenario());
    if (!found.hasValue() || !found.value()->node() || m_Text.isEmpty())
        return;
    Data_Component_NodeLabel *label = found.value();
    Data_Component_Node *node = label->node();
    if (label->positionType() != NodeLabelPositionTypes::Manual && !isGripHeld()) {
        setDrawnAlignment(m_TextAlignment_AutomaticPosition);
        m_Leader->clearRoute();
        return;
    }
    // A ghost keeps its leader, and the side the text is aligned to with it.
    if (isGhosted()) {
        setDrawnAlignment(m_TextAlignment_ManualPosition);
        return;
    }
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    // Counting the breaks counts the lines, and dividing the box height by this gives the height
    // of one line for the stub's gap.
    const double lineCount = std::max<qsizetype>(1, m_Text.count(QLatin1Char('\n')));
    // Worked out relative to the label's place, then moved into the plan.
    const Plan_Leader::Box box = Plan_Leader::labelBox(m_TextRect, s, QPointF());
    const double xm = (box.left + box.right) / 2.0;
    const double ym = (box.top + box.bottom) / 2.0;
    const QPointF origin = pos();
    const QPointF centre = node->position() - origin;
    // The four corners decide which stub is used. The middles of the sides count just for the
    // nearest distance, which decides whether there is a leader at all.
    double distances[4];
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        distances[i] = QLineF(centre, box.corner(i)).length();
        nearest = std::min(nearest, distances[i]);
    }
    for (const QPointF &middle :
         {QPointF(xm, box.top), QPointF(xm, box.bottom), QPointF(box.right, ym), QPointF(box.left, ym)})
        nearest = std::min(nearest, QLineF(centre, middle).length());
    const Plan_Leader::Stub stub = Plan_Leader::stubForCorner(
        Plan_Leader::nearestCorner(distances), box, Plan_Leader::stubGap(m_TextRect.height() / lineCount, s));
    setDrawnAlignment(stub.alignment);
    // A node less than 2 plan units from one of the eight points gets no leader. The alignment was
    // set before this return, so the text still takes the side that faces the node.
    if (nearest < 2.0) {
        m_Leader->setPos(origin);
        m_Leader->clearRoute();
        return;
    }
    const QPointF elbow = stub.elbow + origin;
    // The path is built between two collision shapes, so the elbow, a bare point, is passed as a
    // circle of radius 0.
    PrimitiveCollisionShape elbowShape;
    elbowShape.setShape_Circle(elbow, 0.0);
    QPainterPath toNode = Plan_PathManager::conduitBetweenTwoShapes(
        elbow, node->position(), 0.0, 0.0, elbowShape, node->collisionShape_FromData());
    // Pins the start of the path to the elbow so that the stub and the path meet exactly. An empty
    // path has no element to move.
    if (toNode.elementCount() > 0)
        toNode.setElementPositionAt(0, elbow.x(), elbow.y());
    m_Leader->setRoute(origin, stub.start + origin, elbow, toNode);
}

void Plan_Component_NodeLabel::setDrawnAlignment(int alignment)
{
    CALL_TRACE_GUARD();
    // The same alignment is skipped only if the lines are already stale. Otherwise it still drops
    // them, which is how updateFromData discards lines laid out for the old text.
    if (alignment == m_TextAlignment_ManualPosition && m_DrawnLinesStale)
        return;
    m_TextAlignment_ManualPosition = alignment;
    m_DrawnLines.clear();
    m_DrawnLinesStale = true;
}

void Plan_Component_NodeLabel::layOutDrawnLines()
{
    CALL_TRACE_GUARD();
    m_DrawnLinesStale = false;
    m_DrawnLines.clear();
    const int alignment = m_TextAlignment_ManualPosition;
    QStringList lines = m_Text.split(QLatin1Char('\n'));
    // The final line break leaves an empty piece after the split. An empty text splits into that
    // one piece, so the list becomes empty and the return below avoids a division by zero.
    lines.removeLast();
    if (lines.isEmpty())
        return;
    // Line i is drawn at the bottom of the text box grown by h/7 and cut short by the lines below.
    const double h = m_TextRect.height() / double(lines.size());
    m_DrawnLines.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Changes just the drawn copy; the stored text keeps its padlock at the end, as the
        // comparison in updateFromData expects.
        if ((alignment & Qt::AlignRight) && line.endsWith(k_PlanNodeLabelLock))
            line = k_PlanNodeLabelLock + line.chopped(k_PlanNodeLabelLock.size());
        QRectF area = m_TextRect;
        // Areas share the box's top, and the text sits at their bottom. With four lines in a box
        // 40 high, h is 10 and the heights are about 11.4, 21.4, 31.4 and 41.4, so the lines fall
        // 10 apart.
        area.setHeight(m_TextRect.height() + h / 7.0 - double(lines.size() - 1 - i) * h);
        m_DrawnLines.append(Plan_LabelTextLine(line, area, alignment | Qt::AlignBottom));
    }
}

void Plan_Component_NodeLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    if (!Data_ProjectOptions::plan_ShowLabels() || m_Text.isEmpty() || !isReadableWith(painter))
        return;
    // However often the text or alignment changed since the last paint, the lines are laid out
    // once.
    if (m_DrawnLinesStale)
        layOutDrawnLines();
    setUpTextPainter(painter);
    for (const Plan_LabelTextLine &line : std::as_const(m_DrawnLines))
        line.draw(painter);
    paintSelectionFrame(painter);
}

Plan_Grip *Plan_Component_NodeLabel::newGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_NodeLabel(this);
}

void Plan_Component_NodeLabel::updateGripPosition()
{
    CALL_TRACE_GUARD();
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    // The box's centre has a negative y, and plan y points up, hence the sign change. A box 100 by
    // 40 at scale 0.5 puts the grip 25 right of and 10 above the label's position.
    const QPointF centre(m_TextRect.center().x() * s, -m_TextRect.center().y() * s);
    placeGrip(scenePos() + centre);
}

QString Plan_Component_NodeLabel::text() const
{
    CALL_TRACE_GUARD();
    return m_Text;
}

QString Plan_Component_NodeLabel::textWithoutLockSymbols() const
{
    CALL_TRACE_GUARD();
    // Works on a copy because remove changes the string it is called on.
    QString plain = m_Text;
    return plain.remove(k_PlanNodeLabelLock);
}

int Plan_Component_NodeLabel::textAlignment_AutomaticPosition() const
{
    CALL_TRACE_GUARD();
    return m_TextAlignment_AutomaticPosition;
}

int Plan_Component_NodeLabel::textAlignment_ManualPosition() const
{
    CALL_TRACE_GUARD();
    return m_TextAlignment_ManualPosition;
}
