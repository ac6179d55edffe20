#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QGraphicsPathItem>

// The kinds drawn as a path (nodes, conduits, links, catchments, flow inputs): a selectable item at
// its kind's z value. Selected, it shows its grips, and a wide pen, never drawn with, widens its
// bounding rectangle to the highlight's 8 pixels; the issue flag repaints it, and the kinds that
// show issues read the flag in their paint.
class Plan_Component_Path : public Plan_Component, public QGraphicsPathItem
{
public:
    Plan_Component_Path(ComponentID id, double zValue);

    void displayNoIssue() override;
    void displayHavingIssue() override;
    void displayUnselected() override;
    void displaySelected() override;
};
