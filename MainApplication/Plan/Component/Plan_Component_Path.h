#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QBrush>
#include <QGraphicsPathItem>

class Plan_Component_Label;

// The kinds drawn as a path (nodes, conduits, links, catchments, flow inputs): a selectable item at
// its kind's z value. Selected, it shows its grips, and a wide pen, never drawn with, widens its
// bounding rectangle to the highlight's 8 pixels; the issue flag repaints it, and the kinds that
// show issues read the flag in their paint. Moving it leaves a ghost of its path.
class Plan_Component_Path : public Plan_Component, public QGraphicsPathItem
{
public:
    Plan_Component_Path(ComponentID id, double zValue);

    // The path's control rectangle widened by all the pen could reach, measured once per change of
    // either. The base item strokes the whole path for a tighter box each time the path changes,
    // which costs more than the rest of an item's refresh; a box a pen's width looser only
    // repaints a little more.
    QRectF boundingRect() const override;
    // The outline and the pen are set through these (not through the base item), which tell the
    // box to measure again.
    void setPath(const QPainterPath &path);
    void setPen(const QPen &pen);
    void displayNoIssue() override;
    void displayHavingIssue() override;
    void displayUnselected() override;
    void displaySelected() override;
    // A ghost of the path where the item stands, in the ghost pen; the item's label turns light
    // grey meanwhile.
    void showGhost() override;
    void hideGhost() override;

protected:
    // The item's label, or null (the default).
    virtual Plan_Component_Label *labelItem();
    // The ghost's fill; none by default.
    virtual QBrush ghostBrush() const;

private:
    mutable QRectF m_Bounds;
    mutable bool m_BoundsKnown = false;
};
