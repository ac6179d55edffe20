#pragma once

#include "Plan/Component/Plan_Component_TextFrame.h"

#include <QRectF>
#include <QString>

// A catchment on the plan: a white bubble split by a line, its area in the user's land-area unit
// above and its runoff coefficient below, both scaled to fit the bubble. Its grips move it and,
// while it has no outlet, start its outlet link.
class Plan_Component_Catchment : public Plan_Component_TextFrame
{
public:
    explicit Plan_Component_Catchment(ComponentID id);

    // 0.6 icon widths, in plan units.
    static double bubbleRadius();

    QString areaText() const;
    QString runoffCoefText() const;
    // The text layout in the plan label font's units: the two text boxes (negative heights: the
    // painter is flipped), the scale that fits the area text to the bubble, the two text advances
    // and the font's ascent. The CAD export lays the texts out the same way.
    void drawTextParameters(QRectF &areaRect, QRectF &runoffCoefRect, double &textScale,
                            double &areaTextWidth, double &runoffCoefTextWidth, double &fontAscent) const;

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    Maybe<Data_Component_Link *> dataLink() override;
    Plan_Grip *newPositionGrip() override;
    Plan_Grip *newUnassignedOutletGrip() override;
    double outletGripDrop() const override;

private:
    // The texts, when readable at the painter's zoom.
    void paintTexts(QPainter *painter, double pixelsPerUnit);

    // drawTextParameters for the texts and bubble they were measured for; a radius below 0 is
    // none yet.
    struct TextLayout
    {
        double radius = -1.0;
        QRectF areaRect;
        QRectF runoffRect;
        double scale = 1.0;
        double areaWidth = 0.0;
        double runoffWidth = 0.0;
        double ascent = 0.0;
    };

    QString m_AreaText;
    QString m_RunoffCoefText;
    TextLayout m_TextLayout;
};
