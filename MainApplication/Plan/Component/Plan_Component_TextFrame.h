#pragma once

#include "Maybe.h"
#include "Plan/Component/Plan_Component_Path.h"

class Data_Component_Link;
class QFont;
class Plan_Grip;

// The kinds drawn as a white frame holding their values as text (the catchment's bubble, the flow
// input's box) that drain through one outlet link. Moving it leaves a ghost of the frame. One grip
// moves it and, while it has no outlet, another at the bottom of the frame starts its outlet link.
// Each kind draws its own frame and texts.
class Plan_Component_TextFrame : public Plan_Component_Path
{
public:
    Plan_Component_TextFrame(ComponentID id, double zValue);
    ~Plan_Component_TextFrame() override;

    // The item of the component's outlet link, or null.
    Plan_Component *planLink();

    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

protected:
    // The component's outlet link (null while it has none), read in the current scenario; empty
    // when the component is not found.
    virtual Maybe<Data_Component_Link *> dataLink() = 0;
    virtual Plan_Grip *newPositionGrip() = 0;
    virtual Plan_Grip *newUnassignedOutletGrip() = 0;
    // How far below the centre the outlet grip sits.
    virtual double outletGripDrop() const = 0;

    // The white fill of the frame: its pen and brush.
    static void setUpFillPainter(QPainter *painter);
    // The texts: black, red while flagged, unfilled, in the font.
    void setUpTextPainter(QPainter *painter, const QFont &font) const;
};
