#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QGraphicsPathItem>
#include <QRectF>
#include <QString>

class QFont;

// A catchment on the plan: a white bubble split by a line, its area in the user's land-area unit
// above and its runoff coefficient below, both scaled to fit the bubble. Its grips move it and,
// while it has no outlet, start its outlet link.
class Plan_Component_Catchment : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit Plan_Component_Catchment(ComponentID id);
    ~Plan_Component_Catchment() override;

    // 0.6 icon widths, in plan units.
    static double bubbleRadius();

    QString areaText() const;
    QString runoffCoefText() const;
    // The text layout in the font's units: the two text boxes (negative heights: the painter is
    // flipped), the scale that fits the area text to the bubble, the two text advances and the
    // font's ascent. The CAD export lays the texts out the same way.
    void drawTextParameters(const QFont &font, QRectF &areaRect, QRectF &runoffCoefRect, double &textScale,
                            double &areaTextWidth, double &runoffCoefTextWidth, double &fontAscent) const;
    // The item of the catchment's link, or null.
    Plan_Component *planLink();

    void updateFromData() override;
    void displayNoIssue() override;
    void displayHavingIssue() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

private:
    QString m_AreaText;
    QString m_RunoffCoefText;
};
