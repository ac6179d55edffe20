#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QGraphicsPixmapItem>
#include <QString>

// The kinds drawn as a 64 by 64 pixel picture (control devices, flow gauges, storage areas): the
// picture is centred on the component's position at every zoom and scaled to one plan icon width;
// selected, an 8-pixel highlight frames it; moving it leaves a translucent ghost picture. The
// bounding rectangle reaches past the picture by a few screen pixels for that highlight, so it
// follows the zoom: the view tells every icon when its scale changes.
class Plan_Component_Icon : public Plan_Component, public QGraphicsPixmapItem
{
public:
    Plan_Component_Icon(ComponentID id, const QString &pixmapPath, const QString &ghostPixmapPath);
    ~Plan_Component_Icon() override;

    // The scale of a 64-pixel picture one plan icon width wide.
    static double iconScale();
    // Called by the view after every zoom: each icon's bounding rectangle follows the new scale.
    static void setViewportScale(double scale);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;

protected:
    // Places the item at the position with the icon scale, then its grips.
    void placeAt(const QPointF &position);

private:
    void viewportScaleChanged(double scale);

    QString m_GhostPixmapPath;
    // The scene units per pixel the bounding rectangle was last given.
    double m_BoundingViewportScale;
};
