#include "Plan_Component_NodeLabel.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_Scenario.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Grip/Plan_Grip_NodeLabel.h"
#include "Plan/Plan_PathManager.h"
#include "Plan/Plan_Scene.h"
#include "PrimitiveCollisionShape.h"
#include "ProgramManager.h"
#include "UnitsManager.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int k_PlanNodeLabelGrip = 0;
const QString k_PlanNodeLabelLock = QStringLiteral("\U0001F512");

Maybe<Data_Component_NodeLabel *> planNodeLabelData(ComponentID id)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    if (!scenario)
        return Maybe<Data_Component_NodeLabel *>();
    return DataGetter::Component::nodeLabel(id, scenario);
}

QString planNodeLabelElevation(double value)
{
    CALL_TRACE_GUARD();
    return QString::number(UnitsManager::convertUnitsFromInternalToUser(value, UnitRoles::Elevation), 'f',
                           int(UnitsManager::unitPrecision(UnitRoles::Elevation)));
}

// One invert line of an attached conduit, with its value in user units for the ordering.
struct PlanNodeLabelInvertLine
{
    double value;
    QString line;
};

} // namespace

Plan_Component_NodeLabel::Plan_Component_NodeLabel(ComponentID id)
    : Plan_Component(CALL_TRACE_INIT(id)), QGraphicsPathItem(), m_Leader(new Plan_Leader())
{
    CALL_TRACE_GUARD();
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setZValue(4.0);
    Plan_Scene::addItem(this);
    m_Leader->setZValue(3.0);
    m_Leader->setColour(Qt::black);
    Plan_Scene::addItem(m_Leader);
    setTextScale(Data_ProjectOptions::plan_LabelTextScale());
    updateFromData();
}

Plan_Component_NodeLabel::~Plan_Component_NodeLabel()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanNodeLabelGrip);
    // While a project closes the scene clears its own items, the leader among them.
    if (ProgramManager::programState() == ProgramState::ProjectOpen) {
        Plan_Scene::removeItem(m_Leader);
        delete m_Leader;
    }
}

QString Plan_Component_NodeLabel::directionText(double angle)
{
    CALL_TRACE_GUARD();
    static const char *const directions[] = {"SE", "S", "SW", "W", "NW", "N", "NE"};
    if (angle < 22.5 || angle >= 337.5)
        return QStringLiteral("E");
    return QString::fromLatin1(directions[int((angle - 22.5) / 45.0)]);
}

void Plan_Component_NodeLabel::buildText(Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    QStringList lines;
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
        lines.append(QStringLiteral("TOP ") + planNodeLabelElevation(node->top()) +
                     (node->flag_TopLocked() ? k_PlanNodeLabelLock : QString()));
        lines.append(QStringLiteral("INV. ") + planNodeLabelElevation(node->invert()) +
                     (node->flag_InvertLocked() ? k_PlanNodeLabelLock : QString()));
    }
    QList<PlanNodeLabelInvertLine> inverts;
    for (Data_Component_Conduit *conduit : node->listConduitsUS()) {
        const double value = UnitsManager::convertUnitsFromInternalToUser(conduit->invertDS(), UnitRoles::Elevation);
        inverts.append({value, directionText(QLineF(node->position(), conduit->positionUS()).angle()) +
                                   QStringLiteral(" INV. ") + planNodeLabelElevation(conduit->invertDS()) +
                                   (conduit->isInvertDSLocked() ? k_PlanNodeLabelLock : QString())});
    }
    for (Data_Component_Conduit *conduit : node->listConduitsDS()) {
        const double value = UnitsManager::convertUnitsFromInternalToUser(conduit->invertUS(), UnitRoles::Elevation);
        inverts.append({value, directionText(QLineF(node->position(), conduit->positionDS()).angle()) +
                                   QStringLiteral(" INV. ") + planNodeLabelElevation(conduit->invertUS()) +
                                   (conduit->isInvertUSLocked() ? k_PlanNodeLabelLock : QString())});
    }
    // Highest first; of equal values the one gathered later leads.
    std::reverse(inverts.begin(), inverts.end());
    std::stable_sort(inverts.begin(), inverts.end(),
                     [](const PlanNodeLabelInvertLine &a, const PlanNodeLabelInvertLine &b) { return a.value > b.value; });
    for (const PlanNodeLabelInvertLine &invert : inverts)
        lines.append(invert.line);

    const QFontMetricsF metrics(FontManager::planLableFont());
    double width = 0.0;
    m_Text.clear();
    for (const QString &line : lines) {
        m_Text += line + QLatin1Char('\n');
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    const double height = double(lines.size()) * metrics.height() * 0.8;
    m_TextRect = QRectF(0.0, -height, width, height);
}

void Plan_Component_NodeLabel::placeLabel(Data_Component_NodeLabel *label, Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const double sw = m_TextRect.width() * s;
    const double sh = m_TextRect.height() * s;
    if (label->positionType() == NodeLabelPositionTypes::Manual) {
        setPos(label->relativePosition() - QPointF(sw / 2.0, sh / 2.0));
        return;
    }
    const double r = node->catalog() ? node->innerDimension1() / 2.0 : 0.0;
    const double x = node->position().x();
    const double y = node->position().y();
    QPointF position = node->position();
    int alignment = m_TextAlignment_AutomaticPosition;
    switch (label->automaticPositionAlignment()) {
    case NodeLabelAutomaticPositionAlignments::TopLeft:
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
    m_TextAlignment_AutomaticPosition = alignment;
    setPos(position);
}

void Plan_Component_NodeLabel::updateFromData()
{
    CALL_TRACE_GUARD();
    if (!Data_ProjectOptions::plan_ShowLabels()) {
        prepareGeometryChange();
        m_Text.clear();
        m_DrawnLines.clear();
        m_TextRect = QRectF();
        setPath(QPainterPath());
        m_Leader->setPath(QPainterPath());
        return;
    }
    Maybe<Data_Component_NodeLabel *> found = planNodeLabelData(m_ComponentID);
    if (!found.hasValue() || !found.value()->node())
        return;
    Data_Component_NodeLabel *label = found.value();
    Data_Component_Node *node = label->node();
    if (node->isLateral()) {
        setPos(node->position());
        return;
    }
    prepareGeometryChange();
    buildText(node);
    placeLabel(label, node);
    QPainterPath box;
    box.addRect(m_TextRect);
    setPath(box);
    // The new text's lines, on the side they had until the leader says otherwise.
    setDrawnAlignment(m_TextAlignment_ManualPosition);
    updateLeader();
    updateGripPosition();
}

void Plan_Component_NodeLabel::updateLeader()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_NodeLabel *> found = planNodeLabelData(m_ComponentID);
    if (!found.hasValue() || !found.value()->node() || m_Text.isEmpty())
        return;
    Data_Component_NodeLabel *label = found.value();
    Data_Component_Node *node = label->node();
    const bool held = Plan_GripManager::isActive(this, k_PlanNodeLabelGrip);
    if (label->positionType() != NodeLabelPositionTypes::Manual && !held) {
        setDrawnAlignment(m_TextAlignment_AutomaticPosition);
        m_Leader->setPath(QPainterPath());
        return;
    }
    // A ghost keeps its leader, and the side the text is aligned to with it.
    if (m_Colour == QColor(Qt::lightGray)) {
        setDrawnAlignment(m_TextAlignment_ManualPosition);
        return;
    }
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const double lineCount = std::max<qsizetype>(1, m_Text.count(QLatin1Char('\n')));
    const double h = m_TextRect.height() / lineCount;
    const double gap = s * (0.8 * h / 2.0 + h / 7.0);
    const double x1 = m_TextRect.left() * s;
    const double x2 = m_TextRect.right() * s;
    const double yt = -m_TextRect.top() * s;
    const double yb = -m_TextRect.bottom() * s;
    const double xm = (x1 + x2) / 2.0;
    const double ym = (yt + yb) / 2.0;
    const QPointF origin = pos();
    const QPointF centre = node->position() - origin;
    const QPointF corners[4] = {{x1, yt}, {x2, yt}, {x2, yb}, {x1, yb}};
    double distances[4];
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 4; ++i) {
        distances[i] = QLineF(centre, corners[i]).length();
        nearest = std::min(nearest, distances[i]);
    }
    for (const QPointF &middle : {QPointF(xm, yt), QPointF(xm, yb), QPointF(x2, ym), QPointF(x1, ym)})
        nearest = std::min(nearest, QLineF(centre, middle).length());
    const Plan_Leader::Stub stub =
        Plan_Leader::stubForCorner(Plan_Leader::nearestCorner(distances), x1, x2, yt, yb, gap);
    setDrawnAlignment(stub.alignment);
    QPainterPath leaderPath;
    if (nearest >= 2.0) {
        // In the plan, then moved to the label's place.
        const QPointF elbow = stub.elbow + origin;
        PrimitiveCollisionShape elbowShape;
        elbowShape.setShape_Circle(elbow, 0.0);
        QPainterPath toNode = Plan_PathManager::conduitBetweenTwoShapes(
            elbow, node->position(), 0.0, 0.0, elbowShape, node->collisionShape_FromData());
        if (toNode.elementCount() > 0)
            toNode.setElementPositionAt(0, elbow.x(), elbow.y());
        leaderPath.moveTo(stub.start + origin);
        leaderPath.lineTo(elbow);
        leaderPath.addPath(toNode);
        leaderPath.translate(-origin);
    }
    m_Leader->setPos(origin);
    m_Leader->setPath(leaderPath);
}

void Plan_Component_NodeLabel::setDrawnAlignment(int alignment)
{
    CALL_TRACE_GUARD();
    m_TextAlignment_ManualPosition = alignment;
    m_DrawnLines.clear();
    QStringList lines = m_Text.split(QLatin1Char('\n'));
    lines.removeLast();
    if (lines.isEmpty())
        return;
    // Line i is drawn at the bottom of the text box grown by h/7 and cut short by the lines below.
    const double h = m_TextRect.height() / double(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if ((alignment & Qt::AlignRight) && line.endsWith(k_PlanNodeLabelLock))
            line = k_PlanNodeLabelLock + line.chopped(k_PlanNodeLabelLock.size());
        QRectF area = m_TextRect;
        area.setHeight(m_TextRect.height() + h / 7.0 - double(lines.size() - 1 - i) * h);
        m_DrawnLines.append(Plan_LabelTextLine(line, area, alignment | Qt::AlignBottom));
    }
}

QRectF Plan_Component_NodeLabel::boundingRect() const
{
    CALL_TRACE_GUARD();
    return m_TextRect;
}

void Plan_Component_NodeLabel::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    if (!Data_ProjectOptions::plan_ShowLabels() || m_Text.isEmpty())
        return;
    QPen textPen(m_Colour.isValid() ? m_Colour : QColor(Qt::black));
    textPen.setCosmetic(true);
    painter->setPen(textPen);
    painter->setFont(FontManager::planLableFont());
    for (const Plan_LabelTextLine &line : m_DrawnLines)
        line.draw(painter);
    if (isSelected()) {
        QPen selectedPen(Qt::blue, 0.0, Qt::DashLine);
        selectedPen.setCosmetic(true);
        painter->setPen(selectedPen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path());
    }
}

void Plan_Component_NodeLabel::displayUnselected()
{
    CALL_TRACE_GUARD();
    setSelected(false);
    deleteGrips();
    update();
}

void Plan_Component_NodeLabel::displaySelected()
{
    CALL_TRACE_GUARD();
    setSelected(true);
    createGrips();
    update();
}

void Plan_Component_NodeLabel::showGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_NodeLabel::hideGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_NodeLabel::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, new Plan_Grip_NodeLabel(this), k_PlanNodeLabelGrip);
    updateGripPosition();
}

void Plan_Component_NodeLabel::updateGripPosition()
{
    CALL_TRACE_GUARD();
    const double s = Data_ProjectOptions::plan_LabelTextScale();
    const QPointF centre(m_TextRect.center().x() * s, -m_TextRect.center().y() * s);
    Plan_GripManager::setGripPosition(this, scenePos() + centre, k_PlanNodeLabelGrip);
}

void Plan_Component_NodeLabel::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanNodeLabelGrip);
}

void Plan_Component_NodeLabel::setTextScale(double scale)
{
    CALL_TRACE_GUARD();
    setTransform(QTransform::fromScale(scale, -scale));
}

void Plan_Component_NodeLabel::setColour(const QColor &colour)
{
    CALL_TRACE_GUARD();
    m_Colour = colour;
    m_Leader->setColour(colour);
    update();
}

QColor Plan_Component_NodeLabel::colour() const
{
    CALL_TRACE_GUARD();
    return m_Colour;
}

QString Plan_Component_NodeLabel::text() const
{
    CALL_TRACE_GUARD();
    return m_Text;
}

QString Plan_Component_NodeLabel::textWithoutLockSymbols() const
{
    CALL_TRACE_GUARD();
    QString plain = m_Text;
    return plain.remove(k_PlanNodeLabelLock);
}

QRectF Plan_Component_NodeLabel::textRect() const
{
    CALL_TRACE_GUARD();
    return m_TextRect;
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

QPainterPath Plan_Component_NodeLabel::leaderPath() const
{
    CALL_TRACE_GUARD();
    return m_Leader->path();
}

Plan_Leader *Plan_Component_NodeLabel::leader() const
{
    CALL_TRACE_GUARD();
    return m_Leader;
}
