#include "Plan_Component_Label.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "FontManager.h"
#include "Plan/Component/Plan_Leader.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "Plan/Plan_View.h"
#include "ProgramManager.h"

#include <QPainter>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <limits>

namespace {

constexpr int k_PlanLabelGrip = 0;
// The plan label font is one item unit high (pixel size 1): text drawn smaller than this many
// pixels cannot be read.
constexpr double k_PlanLabelLeastReadablePixels = 2.0;
// A label is hidden only when clearly under that size, so that the rounding of the painter's
// transform never hides one that the paint would draw.
constexpr double k_PlanLabelHiddenPixels = k_PlanLabelLeastReadablePixels * (1.0 - 1e-9);

// Every label item, for the zoom to reach; and the view's zoom, everything readable before a view
// tells it.
QSet<Plan_Component_Label *> &planLabelItems()
{
    CALL_TRACE_GUARD();
    static QSet<Plan_Component_Label *> items;
    return items;
}

double s_PlanLabelViewPixelsPerUnit = std::numeric_limits<double>::infinity();
bool s_PlanLabelTextsWaitWhileHidden = false;

// A label drawn this many times the font's unit high is hidden (unless selected).
bool planLabelHiddenAt(double scale)
{
    CALL_TRACE_GUARD();
    return std::abs(scale) * s_PlanLabelViewPixelsPerUnit < k_PlanLabelHiddenPixels;
}

} // namespace

Plan_Component_Label::Plan_Component_Label(ComponentID id)
    : Plan_Component(CALL_TRACE_INIT(id)), QGraphicsPathItem(), m_Leader(new Plan_Leader())
{
    CALL_TRACE_GUARD();
    setGraphicsItem(this);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setZValue(4.0);
    // Scaled, and shown or hidden at the view's zoom, before the scene files it.
    planLabelItems().insert(this);
    setTextScale(Data_ProjectOptions::plan_LabelTextScale());
    Plan_Scene::addItem(this, this);
    m_Leader->setZValue(3.0);
    m_Leader->setColour(Qt::black);
    Plan_Scene::addItem(m_Leader, m_Leader);
}

Plan_Component_Label::~Plan_Component_Label()
{
    CALL_TRACE_GUARD();
    planLabelItems().remove(this);
    Plan_GripManager::deleteGrip(this, k_PlanLabelGrip);
    // While a project closes the scene clears its own items, the leader among them.
    if (m_OwnsLeader && ProgramManager::programState() == ProgramState::ProjectOpen) {
        Plan_Scene::removeItem(m_Leader);
        delete m_Leader;
    }
}

QRectF Plan_Component_Label::boundingRect() const
{
    CALL_TRACE_GUARD();
    return m_TextRect;
}

void Plan_Component_Label::displayUnselected()
{
    CALL_TRACE_GUARD();
    m_ShownSelected = false;
    setSelected(false);
    deleteGrips();
    updateShown();
    update();
}

void Plan_Component_Label::displaySelected()
{
    CALL_TRACE_GUARD();
    // Qt selects only what it shows.
    m_ShownSelected = true;
    updateShown();
    setSelected(true);
    createGrips();
    update();
}

void Plan_Component_Label::showGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Label::hideGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Label::createGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::addGrip(this, newGrip(), k_PlanLabelGrip);
    updateGripPosition();
}

void Plan_Component_Label::deleteGrips()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::deleteGrip(this, k_PlanLabelGrip);
}

void Plan_Component_Label::setTextScale(double scale)
{
    CALL_TRACE_GUARD();
    setTransform(QTransform::fromScale(scale, -scale));
    updateShown();
}

void Plan_Component_Label::setViewPixelsPerUnit(double pixelsPerUnit)
{
    CALL_TRACE_GUARD();
    if (pixelsPerUnit == s_PlanLabelViewPixelsPerUnit)
        return;
    s_PlanLabelViewPixelsPerUnit = pixelsPerUnit;
    for (Plan_Component_Label *label : std::as_const(planLabelItems()))
        label->updateShown();
}

bool Plan_Component_Label::hiddenAtViewZoom()
{
    CALL_TRACE_GUARD();
    return planLabelHiddenAt(Data_ProjectOptions::plan_LabelTextScale());
}

void Plan_Component_Label::setTextsWaitWhileHidden(bool wait)
{
    CALL_TRACE_GUARD();
    s_PlanLabelTextsWaitWhileHidden = wait;
}

bool Plan_Component_Label::madeWithoutText() const
{
    CALL_TRACE_GUARD();
    return m_MadeWithoutText;
}

void Plan_Component_Label::firstUpdate()
{
    CALL_TRACE_GUARD();
    Maybe<QPointF> owner =
        s_PlanLabelTextsWaitWhileHidden && Data_ProjectOptions::plan_ShowLabels() && !isVisible()
            ? ownerPosition()
            : Maybe<QPointF>();
    if (!owner.hasValue()) {
        updateFromData();
        return;
    }
    // Filed in the scene's index at its owner until the text comes: filed all at one point, each
    // would then be taken out of a list of them all.
    m_MadeWithoutText = true;
    setPos(owner.value());
}

void Plan_Component_Label::updateShown()
{
    CALL_TRACE_GUARD();
    // Hidden rather than merely empty: Qt's index leaves hidden items out of a paint's query and
    // sort, and hit tests never picked unreadable text. A selected label stays shown. Its leader
    // goes and comes with it.
    const bool shown = m_ShownSelected || !planLabelHiddenAt(transform().m22());
    setVisible(shown);
    m_Leader->setLabelShown(shown);
}

bool Plan_Component_Label::liesOutside(const QRectF &area, Plan_Component *&along)
{
    CALL_TRACE_GUARD();
    along = nullptr;
    return drawnOutside(area) && (m_Leader->path().isEmpty() || boxOutside(area, m_Leader->sceneBoundingRect())) &&
           anchoredOutside(area);
}

bool Plan_Component_Label::isReadable() const
{
    CALL_TRACE_GUARD();
    // Without a view nothing is drawn to judge by.
    const Plan_View *view = PlanManager::currentView();
    if (!view || !(view->viewportScale() > 0.0))
        return true;
    return std::abs(transform().m22()) / view->viewportScale() >= k_PlanLabelLeastReadablePixels;
}

bool Plan_Component_Label::isReadableWith(const QPainter *painter)
{
    CALL_TRACE_GUARD();
    return QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) >=
           k_PlanLabelLeastReadablePixels;
}

void Plan_Component_Label::setColour(const QColor &colour)
{
    CALL_TRACE_GUARD();
    m_Colour = colour;
    m_Leader->setColour(colour);
    update();
}

QColor Plan_Component_Label::colour() const
{
    CALL_TRACE_GUARD();
    return m_Colour;
}

QRectF Plan_Component_Label::textRect() const
{
    CALL_TRACE_GUARD();
    return m_TextRect;
}

QPainterPath Plan_Component_Label::leaderPath() const
{
    CALL_TRACE_GUARD();
    return m_Leader->path();
}

Plan_Leader *Plan_Component_Label::leader() const
{
    CALL_TRACE_GUARD();
    return m_Leader;
}

Plan_Leader *Plan_Component_Label::takeLeader()
{
    CALL_TRACE_GUARD();
    m_OwnsLeader = false;
    return m_Leader;
}

bool Plan_Component_Label::isGripHeld() const
{
    CALL_TRACE_GUARD();
    return Plan_GripManager::isActive(const_cast<Plan_Component_Label *>(this), k_PlanLabelGrip);
}

void Plan_Component_Label::placeGrip(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripPosition(this, scenePosition, k_PlanLabelGrip);
}

bool Plan_Component_Label::isGhosted() const
{
    CALL_TRACE_GUARD();
    return m_Colour == QColor(Qt::lightGray);
}

void Plan_Component_Label::clearTextBox()
{
    CALL_TRACE_GUARD();
    m_TextRect = QRectF();
    setPath(QPainterPath());
    m_Leader->clearRoute();
}

void Plan_Component_Label::setPathToTextBox()
{
    CALL_TRACE_GUARD();
    QPainterPath box;
    box.addRect(m_TextRect);
    setPath(box);
}

void Plan_Component_Label::setUpTextPainter(QPainter *painter) const
{
    CALL_TRACE_GUARD();
    QPen textPen(m_Colour.isValid() ? m_Colour : QColor(Qt::black));
    textPen.setCosmetic(true);
    painter->setPen(textPen);
    painter->setFont(FontManager::planLableFont());
}

void Plan_Component_Label::paintSelectionFrame(QPainter *painter) const
{
    CALL_TRACE_GUARD();
    if (!isSelected())
        return;
    QPen selectedPen(Qt::blue, 0.0, Qt::DashLine);
    selectedPen.setCosmetic(true);
    painter->setPen(selectedPen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
}
