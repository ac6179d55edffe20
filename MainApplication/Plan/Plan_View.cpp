/*
 * Pans and zooms the plan, handles the Ctrl shortcuts and passes other input on to the scene.
 * Mouse and key handlers act only while the view is active, and a right or middle press switches
 * from Default to Panning until a button is released. The member m_ViewportScale caches the scene
 * units per pixel and must be recalculated after each change of the transform. Wheel zooming and
 * zoomToRect() then hand the new scale to the grips and icons through viewportScaleChanged(). The
 * y axis is flipped, so scene y grows up the screen.
 */
#include "Plan_View.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_SnapManager.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Plan/Component/Plan_Component_Icon.h"
#include "Plan/Component/Plan_Component_Image.h"
#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Data/Component/Data_Component_Image.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"
#include "UnitsManager.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// The plane the view scrolls over: large enough for any coordinates in metres.
const QRectF k_PlanViewPlane(-5.0e17, -5.0e17, 1.0e18, 1.0e18);

// The position of a component that has one of its own on the plan; nothing for the others.
Maybe<QPointF> planViewExtentsPosition(Data_Component *component)
{
    // Kinds that fall to the default do not stretch the extents; images are among them here
    // because zoomToPlanExtents() measures them separately.
    CALL_TRACE_GUARD();
    switch (component->componentType()) {
    case ComponentType::Catchment:
        return component->toCatchment()->position();
    case ComponentType::ControlDevice:
        return component->toControlDevice()->position();
    case ComponentType::FlowGage:
        return component->toFlowGage()->position();
    case ComponentType::FlowInput:
        return component->toFlowInput()->position();
    case ComponentType::Node:
        return component->toNode()->position();
    case ComponentType::StorageArea:
        return component->toStorageArea()->position();
    default:
        return Maybe<QPointF>();
    }
}

} // namespace

Plan_View::Plan_View()
    : QGraphicsView(CALL_TRACE_INIT(static_cast<QWidget *>(nullptr))), m_ViewState(Default), m_ViewportScale(1.0),
      m_Active(false)
{
    setObjectName(QStringLiteral("Plan_View"));
    setAttribute(Qt::WA_MouseTracking);
    // The view's own plane, whatever the scene's (smaller) index rectangle.
    setSceneRect(k_PlanViewPlane);
    centerOn(0.0, 0.0);
    // Turns y upwards and leaves the horizontal scale at 1, which agrees with the initial
    // m_ViewportScale of 1.0.
    scale(1.0, -1.0);
    // The bars are hidden but still hold the scroll position: panning and wheel zooming move the
    // view by setting their values.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::Antialiasing);
    // Every plan item sets the pen, brush and font it draws with (the scene sets its transform and
    // opacity): saving and restoring the painter around each of tens of thousands of items at the
    // plan's extents buys nothing.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
}

Plan_View::~Plan_View()
{
    CALL_TRACE_GUARD();
    // The label setting is static and outlives the view. With no view left to measure, it goes to
    // infinity instead of keeping the last zoom.
    Plan_Component_Label::setViewPixelsPerUnit(std::numeric_limits<double>::infinity());
}

void Plan_View::activate()
{
    CALL_TRACE_GUARD();
    m_Active = true;
}

void Plan_View::deactivate()
{
    CALL_TRACE_GUARD();
    m_Active = false;
    // A pan under way must be ended here: once the view is inactive the button release is ignored,
    // and the closed hand cursor would stay on for the whole application.
    if (m_ViewState == Panning) {
        QGuiApplication::restoreOverrideCursor();
        m_ViewState = Default;
    }
    // The scale is reset first and the centring comes last, so a shift caused by the zoom cannot
    // move the view off the origin.
    setViewportScale(1.0);
    centerOn(0.0, 0.0);
    setMousePositionText(QString());
}

bool Plan_View::isActive() const
{
    CALL_TRACE_GUARD();
    return m_Active;
}

Plan_View::ViewState Plan_View::viewState() const
{
    CALL_TRACE_GUARD();
    return m_ViewState;
}

double Plan_View::viewportScale() const
{
    CALL_TRACE_GUARD();
    return m_ViewportScale;
}

// Must follow each scale() call, as the zoom limits, the grips and the icons all work from the
// cached value. The absolute value of the horizontal scale is used, so the result is positive.
void Plan_View::recalculateViewportScale()
{
    CALL_TRACE_GUARD();
    // Every zoom of the view ends here: the labels learn whether they can be read.
    Plan_Component_Label::setViewPixelsPerUnit(std::abs(transform().m11()));
    const int w = viewport()->width();
    const int h = viewport()->height();
    if (w <= 1 || h <= 1) {
        // Not laid out yet: the transform alone says it.
        m_ViewportScale = 1.0 / std::abs(transform().m11());
        return;
    }
    m_ViewportScale = (mapToScene(QPoint(w - 1, h - 1)).x() - mapToScene(QPoint(0, 0)).x()) / w;
    PlanManager::viewMoved();
}

// Qt calls this when a scroll bar value changes, so panning, centring and the wheel's correction
// all report the move from here. The base class goes first so that the view has already scrolled
// when viewMoved() runs.
void Plan_View::scrollContentsBy(int dx, int dy)
{
    CALL_TRACE_GUARD();
    QGraphicsView::scrollContentsBy(dx, dy);
    PlanManager::viewMoved();
}

void Plan_View::resizeEvent(QResizeEvent *event)
{
    CALL_TRACE_GUARD();
    QGraphicsView::resizeEvent(event);
    PlanManager::viewMoved();
}

void Plan_View::setViewportScale(double unitsPerPixel)
{
    CALL_TRACE_GUARD();
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(unitsPerPixel > 0.0) || !std::isfinite(unitsPerPixel))
        return;
    // Fewer units per pixel means a larger picture: going from 1.0 to 0.5 gives a factor of 2.
    const double factor = m_ViewportScale / unitsPerPixel;
    scale(factor, factor);
    recalculateViewportScale();
}

// Works out the area that would be visible after a zoom that keeps one scene point fixed, then
// tests its farthest coordinate in pixels.
bool Plan_View::zoomStaysInScrollRange(double factor, const QPointF &about) const
{
    CALL_TRACE_GUARD();
    // Qt keeps the scroll position in integer pixels: every coordinate shown, in pixels after the
    // zoom, must stay inside that range with a viewport to spare.
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    // Distances from the fixed point shrink by the factor: an edge 100 units away is 50 away after
    // a zoom by 2.
    const QRectF zoomed(about + (visible.topLeft() - about) / factor,
                        about + (visible.bottomRight() - about) / factor);
    const double pixelsPerUnit = std::abs(transform().m11()) * factor;
    const double largest = qMax(qMax(std::abs(zoomed.left()), std::abs(zoomed.right())),
                                qMax(std::abs(zoomed.top()), std::abs(zoomed.bottom())));
    // With a viewport 1000 pixels across the limit is 2147481645, so at a coordinate of 1000000
    // the view can go to about 2147 pixels per unit.
    const double limit = double(INT_MAX) - 2.0 * qMax(viewport()->width(), viewport()->height()) - 2.0;
    return largest * pixelsPerUnit < limit;
}

// Reads the cached scale, so recalculateViewportScale() has to run first.
void Plan_View::viewportScaleChanged()
{
    CALL_TRACE_GUARD();
    Plan_GripManager::setGripScaling(m_ViewportScale);
    Plan_SnapManager::setSnapIconScale(m_ViewportScale);
    Plan_Component_Icon::setViewportScale(m_ViewportScale);
}

// Fits the rectangle into the view around its centre, zooming less than asked where the limits
// require it.
void Plan_View::zoomToRect(double xMin, double xMax, double yMin, double yMax)
{
    CALL_TRACE_GUARD();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const QPointF topLeft = mapToScene(QPoint(0, 0));
    const QPointF bottomRight = mapToScene(QPoint(w - 1, h - 1));
    const double vw = bottomRight.x() - topLeft.x();
    // The top of the screen has the larger y, hence top minus bottom.
    const double vh = topLeft.y() - bottomRight.y();
    const double rw = xMax - xMin;
    const double rh = yMax - yMin;
    // A rectangle without size or with a broken corner cannot be fitted.
    if (!(rw > 0.0) || !(rh > 0.0) || !std::isfinite(rw) || !std::isfinite(rh) || !(vw > 0.0) || !(vh > 0.0))
        return;
    // Takes the tighter of the two fits. A view of 200 by 100 and a rectangle of 100 by 20 compare
    // 5 with 2, so the width decides: factor 2, which shows 100 by 50.
    double factor = rw / rh > vw / vh ? vw / rw : vh / rh;
    // Within the zoom limits, and with every coordinate shown inside the scroll range.
    factor =
        qBound(m_ViewportScale / k_LargestViewportScale, factor, m_ViewportScale / k_SmallestViewportScale);
    const QPointF centre(xMin + rw / 2.0, yMin + rh / 2.0);
    const QRectF visible = mapToScene(viewport()->rect()).boundingRect();
    // Where wheelEvent() refuses a zoom that leaves the scroll range, this backs off step by step.
    // Half the viewport keeps the same size in pixels, so each step shrinks only the centre's
    // share of the sum. The step count is bounded so that the loop ends in any case.
    for (int step = 0; step < 200; ++step) {
        const double pixelsPerUnit = std::abs(transform().m11()) * factor;
        const double halfWidth = visible.width() / factor / 2.0;
        const double halfHeight = visible.height() / factor / 2.0;
        const double largest = qMax(std::abs(centre.x()) + halfWidth, std::abs(centre.y()) + halfHeight);
        if (largest * pixelsPerUnit < double(INT_MAX) - 2.0 * qMax(w, h) - 2.0)
            break;
        factor /= k_ZoomInFactor;
    }
    scale(factor, factor);
    recalculateViewportScale();
    // Centring follows the scaling because the scroll position for a given centre depends on the
    // transform.
    centerOn(centre);
    viewportScaleChanged();
}

void Plan_View::zoomToPlanExtents()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    if (!scenario)
        return;
    bool found = false;
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    const QList<Data_Component *> components = scenario->listComponents();
    for (Data_Component *component : components) {
        Maybe<QPointF> position = planViewExtentsPosition(component);
        if (!position.hasValue())
            continue;
        const QPointF p = position.value();
        // An infinite bound would make zoomToRect() refuse the whole rectangle, so one broken
        // position is left out instead.
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        // The first point sets all four bounds. Starting from the zeros would pull the origin in:
        // points at x 500 and 600 would give 0 to 600.
        if (!found) {
            xMin = xMax = p.x();
            yMin = yMax = p.y();
            found = true;
            continue;
        }
        xMin = qMin(xMin, p.x());
        xMax = qMax(xMax, p.x());
        yMin = qMin(yMin, p.y());
        yMax = qMax(yMax, p.y());
    }
    // Background images count with their whole picture.
    for (Data_Component_Image *data : scenario->listImages()) {
        auto *image = dynamic_cast<Plan_Component_Image *>(PlanManager::getPlanComponent(data->id()));
        // An image with no plan item or no picture has no extent to add.
        if (!image || image->pixmap().isNull())
            continue;
        // The item's rectangle is in its own coordinates, and adding its position brings it into
        // the scene.
        const QRectF r = image->boundingRectForZoomExtents().translated(image->pos());
        if (!found) {
            xMin = r.left();
            xMax = r.right();
            // Here top is the smaller y, although the flipped view shows it lower on the screen.
            yMin = r.top();
            yMax = r.bottom();
            found = true;
            continue;
        }
        xMin = qMin(xMin, r.left());
        xMax = qMax(xMax, r.right());
        yMin = qMin(yMin, r.top());
        yMax = qMax(yMax, r.bottom());
    }
    // With nothing to measure, the view stays where it is.
    if (!found)
        return;
    // The margin also gives a size to a plan with a single component, whose bounds alone have no
    // width or height and would be refused.
    zoomToRect(xMin - k_ExtentsMargin, xMax + k_ExtentsMargin, yMin - k_ExtentsMargin,
               yMax + k_ExtentsMargin);
}

void Plan_View::displayNoProjectText()
{
    CALL_TRACE_GUARD();
    centerOn(0.0, 0.0);
    Plan_Scene::updateNoProjectTextDisplayLocation();
}

QPointF Plan_View::getMousePositionInScene_DEPRECATED() const
{
    CALL_TRACE_GUARD();
    // Asks for the real cursor, not an event's position, so a synthetic move does not show here.
    return mapToScene(viewport()->mapFromGlobal(QCursor::pos()));
}

QString Plan_View::mousePositionText() const
{
    CALL_TRACE_GUARD();
    return m_MousePositionText;
}

// Converts from internal to user length units and keeps two decimals. Where both units are the
// same, (3, 4.5) reads as 3.00, 4.50.
QString Plan_View::mousePositionText(const QPointF &scenePosition)
{
    CALL_TRACE_GUARD();
    const double x = UnitsManager::convertUnitsFromInternalToUser(scenePosition.x(), UnitRoles::Length);
    const double y = UnitsManager::convertUnitsFromInternalToUser(scenePosition.y(), UnitRoles::Length);
    return QString::number(x, 'f', 2) + QStringLiteral(", ") + QString::number(y, 'f', 2);
}

void Plan_View::setMousePositionText(const QString &text)
{
    CALL_TRACE_GUARD();
    // Small moves often round to the same text, and listeners hear only of real changes.
    if (text == m_MousePositionText)
        return;
    // Stored before the signal, so a listener that asks the view for the text gets the new one.
    m_MousePositionText = text;
    Q_EMIT mousePositionTextChanged(text);
}

QSize Plan_View::sizeHint() const
{
    CALL_TRACE_GUARD();
    return QSize(16777215, -1);
}

void Plan_View::mousePressEvent(QMouseEvent *event)
{
    CALL_TRACE_GUARD();
    // Presses during a pan are dropped, so a second button cannot push another override cursor
    // that the single restore would leave behind.
    if (!m_Active || m_ViewState != Default)
        return;
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton) {
        m_ViewState = Panning;
        m_LastPanPosition = event->position().toPoint();
        QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void Plan_View::mouseReleaseEvent(QMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    if (m_ViewState == Default) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // The release of any button ends the pan. This restore pairs with the cursor set in
    // mousePressEvent().
    QGuiApplication::restoreOverrideCursor();
    m_ViewState = Default;
}

void Plan_View::mouseDoubleClickEvent(QMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    // Left double clicks are not passed on, so the scene sees only the first press of the pair.
    if (event->button() == Qt::RightButton || event->button() == Qt::MiddleButton)
        zoomToPlanExtents();
}

void Plan_View::mouseMoveEvent(QMouseEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    const QPoint p = event->position().toPoint();
    if (m_ViewState == Panning) {
        // The content follows the mouse: moving from x 100 to 130 lowers the scroll value by 30.
        // Scroll values are in pixels, so the flipped y axis needs no change of sign.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (m_LastPanPosition.x() - p.x()));
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (m_LastPanPosition.y() - p.y()));
        // Each move is measured from the last one, so the distance already scrolled is not applied
        // again.
        m_LastPanPosition = p;
    }
    QGraphicsView::mouseMoveEvent(event);
    // The event's own position: the same point as the cursor's while it is over the view, and
    // also right when the move is synthetic.
    setMousePositionText(mousePositionText(mapToScene(p)));
}

void Plan_View::wheelEvent(QWheelEvent *event)
{
    CALL_TRACE_GUARD();
    // Accepted even when inactive, so that the wheel does not go on to a parent widget.
    event->accept();
    if (!m_Active)
        return;
    const QPoint p = event->position().toPoint();
    // The scene point under the cursor has to be taken before scale() changes the mapping.
    const QPointF before = mapToScene(p);
    if (event->angleDelta().y() >= 1) {
        // Tests the scale the zoom would lead to and leaves before anything has changed.
        if (m_ViewportScale / k_ZoomInFactor < k_SmallestViewportScale)
            return;
        // Needed only for zooming in, which is what pushes the pixel coordinates up towards the
        // integer limit.
        if (!zoomStaysInScrollRange(k_ZoomInFactor, before))
            return;
        scale(k_ZoomInFactor, k_ZoomInFactor);
    } else {
        if (m_ViewportScale / k_ZoomOutFactor > k_LargestViewportScale)
            return;
        scale(k_ZoomOutFactor, k_ZoomOutFactor);
    }
    recalculateViewportScale();
    // Back under the cursor: scroll by the whole pixels the point drifted, which keeps it within
    // half a pixel wherever it lies (re-centring on a rounded centre drifts further at large
    // coordinates).
    const QPointF drift = viewportTransform().map(before) - QPointF(p);
    // If the point now maps to x 403.4 with the cursor at 400, the drift of 3.4 scrolls 3 pixels
    // and leaves 0.4.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
    viewportScaleChanged();
}

void Plan_View::keyPressEvent(QKeyEvent *event)
{
    CALL_TRACE_GUARD();
    if (!m_Active)
        return;
    // Taken from the application's keyboard state, not from the event.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (modifiers & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_N:
            // Each shortcut first returns the scene to its default state, so that no unfinished
            // drawing or drag is left when the project is replaced, saved or changed by undo and
            // redo.
            Plan_Scene::returnToDefaultState();
            if (ProgramManager::isSafeToCloseProject()) {
                ProgramManager::closeProject();
                ProgramManager::createNewProject();
            }
            return;
        case Qt::Key_O:
            Plan_Scene::returnToDefaultState();
            ProgramManager::openProject(QString(), false);
            return;
        case Qt::Key_S:
            Plan_Scene::returnToDefaultState();
            if (modifiers & Qt::ShiftModifier)
                SaveLoadManager::saveAs();
            else
                SaveLoadManager::save(true);
            return;
        case Qt::Key_Y:
            Plan_Scene::returnToDefaultState();
            CommandManager::redoCommand();
            return;
        case Qt::Key_Z:
            Plan_Scene::returnToDefaultState();
            CommandManager::undoCommand();
            return;
        // Other Ctrl combinations go on to the scene below.
        default:
            break;
        }
    }
    // During a pan keys do not reach the scene, though the shortcuts above still work.
    if (m_ViewState == Default)
        QGraphicsView::keyPressEvent(event);
}
