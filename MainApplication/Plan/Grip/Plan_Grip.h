#pragma once

#include "Plan/Object/Plan_Object.h"

#include <QBrush>
#include <QPointF>

class Plan_Component;

// A handle shown on a selected plan item: click to pick it up, move, click to drop. Each kind
// derives from this and from one Qt shape item (Plan_GripShape gives the common square and circle
// look), and is registered in Plan_GripManager under its owner and a fixed index.
class Plan_Grip : public Plan_Object
{
public:
    explicit Plan_Grip(Plan_Component *owner);
    ~Plan_Grip() override;

    // The owner item (not owned).
    virtual Plan_Component *componentPlan();
    virtual QPointF gripPosition() = 0;
    virtual void setGripPosition(const QPointF &position) = 0;
    // Once, when the grip becomes the active grip.
    virtual void grabGrip() = 0;
    // On every mouse move while active, with the raw cursor position.
    virtual void dragGrip(const QPointF &scenePosition) = 0;
    // On a Ctrl key press while active; nothing by default.
    virtual void toggleGrip();
    // On a mouse press while active; true when the grip has finished, false keeps it active.
    virtual bool applyGrip(const QPointF &scenePosition) = 0;
    // On Escape: puts everything back as the data has it.
    virtual void cancelGrip() = 0;
    // Scene units per screen pixel, so that the grip keeps its size on the screen.
    virtual void setGripScale(double scale) = 0;

    bool isActiveGrip();
    bool isNotActive();

    // Worn while the grip is not being moved, and from grabGrip until applyGrip finishes or
    // cancelGrip runs.
    static const QBrush s_BrushIdle;
    static const QBrush s_BrushGrabbed;

protected:
    Plan_Component *m_ComponentPlan;
};
