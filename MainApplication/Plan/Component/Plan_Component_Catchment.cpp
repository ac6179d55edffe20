/*
 * Draws a catchment as a filled circle with two numbers inside and keeps those numbers as
 * ready-made text. updateFromData copies position, area and coefficient from the component and
 * discards the kept text layout. A later paint that is large enough to show texts measures them
 * again through drawTextParameters and keeps the result until the texts or the bubble radius
 * change. The radius is worked out from the icon width option on each call, so the layout is
 * stored together with the radius it was measured for.
 */
#include "Plan_Component_Catchment.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Data_ProjectOptions.h"
#include "DataGetter.h"
#include "FontManager.h"
#include "General/FixedText.h"
#include "Plan/Grip/Plan_Grip_Catchment_Position.h"
#include "Plan/Grip/Plan_Grip_Catchment_UnassignedOutlet.h"
#include "Plan/Plan_PathManager.h"
#include "UnitsManager.h"

#include <QPainter>

namespace {

// Higher than the 6.0 of the conduits, so Qt paints a bubble over a conduit that passes under it.
constexpr double k_PlanCatchmentZValue = 8.0;
// Text whose font is drawn smaller than this many pixels cannot be read: it is not drawn.
constexpr double k_PlanCatchmentLeastReadablePixels = 2.0;

} // namespace

Plan_Component_Catchment::Plan_Component_Catchment(ComponentID id)
    : Plan_Component_TextFrame(CALL_TRACE_INIT(id), k_PlanCatchmentZValue)
{
    // During construction this resolves to this class's version, even if the object is of a
    // further derived class.
    updateFromData();
}

double Plan_Component_Catchment::bubbleRadius()
{
    CALL_TRACE_GUARD();
    return 0.6 * Data_ProjectOptions::plan_IconWidth();
}

QString Plan_Component_Catchment::areaText() const
{
    CALL_TRACE_GUARD();
    return m_AreaText;
}

QString Plan_Component_Catchment::runoffCoefText() const
{
    CALL_TRACE_GUARD();
    return m_RunoffCoefText;
}

void Plan_Component_Catchment::drawTextParameters(QRectF &areaRect, QRectF &runoffCoefRect, double &textScale,
                                                  double &areaTextWidth, double &runoffCoefTextWidth,
                                                  double &fontAscent) const
{
    CALL_TRACE_GUARD();
    const double r = bubbleRadius();
    // The kept widths: most bubbles repeat their texts, and shaping each is a first paint's cost.
    areaTextWidth = FontManager::planLabelTextWidth(m_AreaText);
    runoffCoefTextWidth = FontManager::planLabelTextWidth(m_RunoffCoefText);
    fontAscent = FontManager::planLabelAscent();
    // Short texts fill half the bubble's width, longer ones 80 %; an empty text has no width to fit.
    const double fill = areaTextWidth >= 1.7 ? 0.8 : 0.5;
    // The area text alone sets the scale and the coefficient shares it. With a radius of 6 and an
    // area text 3.0 wide, the fill is 0.8 and the scale 12 * 0.8 / 3.0 = 3.2.
    textScale = areaTextWidth > 0.0 ? 2.0 * r * fill / areaTextWidth : 1.0;
    // The bubble's radius in text units: 6 / 3.2 = 1.875. The boxes are sized by it because the
    // painter multiplies them by the scale again.
    const double h = r / textScale;
    // With y running downwards here, the area box reaches from -0.07 h up to -0.67 h, above the
    // dividing line, and the coefficient box from 0.68 h up to 0.08 h, below it.
    areaRect = QRectF(-h, -0.07 * h, 2.0 * h, -0.6 * h);
    runoffCoefRect = QRectF(-h, 0.68 * h, 2.0 * h, -0.6 * h);
}

Maybe<Data_Component_Link *> Plan_Component_Catchment::dataLink()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment =
        DataGetter::Component::catchment(m_ComponentID, currentScenario());
    if (!catchment.hasValue())
        return Maybe<Data_Component_Link *>();
    return catchment.value()->link();
}

Plan_Grip *Plan_Component_Catchment::newPositionGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_Catchment_Position(this);
}

Plan_Grip *Plan_Component_Catchment::newUnassignedOutletGrip()
{
    CALL_TRACE_GUARD();
    return new Plan_Grip_Catchment_UnassignedOutlet(this);
}

double Plan_Component_Catchment::outletGripDrop() const
{
    CALL_TRACE_GUARD();
    return bubbleRadius();
}

void Plan_Component_Catchment::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> found =
        DataGetter::Component::catchment(m_ComponentID, currentScenario());
    if (!found.hasValue())
        return;
    Data_Component_Catchment *catchment = found.value();
    // The bubble is drawn around the item's own origin, so a move of the catchment needs nothing
    // but a new position.
    setPos(catchment->position());
    setPath(Plan_PathManager::catchmentBubble_Frame(bubbleRadius()));
    m_AreaText =
        FixedText::number(UnitsManager::convertUnitsFromInternalToUser(catchment->area(), UnitRoles::LandArea),
                          int(UnitsManager::unitPrecision(UnitRoles::LandArea)));
    m_RunoffCoefText = FixedText::number(catchment->runoffCoef_Raw(),
                                         int(UnitsManager::unitPrecision(UnitRoles::Coefficient2Decimals)));
    // A fresh layout has radius -1, which no bubble with a positive icon width matches, so the new
    // texts are measured before they are next drawn.
    m_TextLayout = TextLayout();
    update();
    updateGripPosition();
}

void Plan_Component_Catchment::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    const double r = bubbleRadius();
    const double pixels = pixelsPerUnit(painter);
    setUpFillPainter(painter);
    // Under a pixel: the white bubble as a white dot under its outline, drawn whole (its
    // antialiased ring around the white is what the bubble looks like there); no texts.
    if (showsAsDot(QRectF(-r, -r, 2.0 * r, 2.0 * r), pixels)) {
        painter->drawPoint(QPointF(0.0, 0.0));
        Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue, false);
        return;
    }
    // Fill, texts, outline, in this order: a later fill would cover the texts, and the outline's
    // stroke has to lie on top of the fill's edge.
    painter->drawEllipse(QRectF(-r, -r, 2.0 * r, 2.0 * r));
    paintTexts(painter, pixels);
    Plan_Component::paintOutline(painter, path(), isSelected(), m_HasIssue);
}

void Plan_Component_Catchment::paintTexts(QPainter *painter, double pixelsPerUnit)
{
    CALL_TRACE_GUARD();
    // Measured on the first paint after the texts or the bubble changed, then kept.
    if (m_TextLayout.radius != bubbleRadius()) {
        m_TextLayout.radius = bubbleRadius();
        drawTextParameters(m_TextLayout.areaRect, m_TextLayout.runoffRect, m_TextLayout.scale,
                           m_TextLayout.areaWidth, m_TextLayout.runoffWidth, m_TextLayout.ascent);
    }
    const TextLayout &layout = m_TextLayout;
    // At scale 3.2 and half a pixel per plan unit the font comes to 1.6 pixels, below the limit of
    // 2, and both texts are left out. The measured layout stays for a closer zoom.
    if (layout.scale * pixelsPerUnit < k_PlanCatchmentLeastReadablePixels)
        return;
    setUpTextPainter(painter, FontManager::planLableFont());
    painter->save();
    // The negative y factor turns the glyphs upright under the flipped painter. The surrounding
    // save and restore keep this scale from the outline that paint draws next.
    painter->scale(layout.scale, -layout.scale);
    // Centres the digits vertically, taking them as 0.8 of the ascent tall. For a box from -0.131
    // to -1.256 and an ascent of 0.9, dy is -0.9225 and the baseline -0.334; the digits then reach
    // up to -1.054, leaving about 0.2 free on both sides.
    const double dy = (layout.areaRect.height() - 0.8 * layout.ascent) / 2.0;
    painter->drawText(QPointF((layout.areaRect.width() - layout.areaWidth) / 2.0 + layout.areaRect.x(),
                              layout.areaRect.y() + layout.areaRect.height() - dy),
                      m_AreaText);
    painter->drawText(QPointF((layout.runoffRect.width() - layout.runoffWidth) / 2.0 + layout.runoffRect.x(),
                              layout.runoffRect.y() + layout.runoffRect.height() - dy),
                      m_RunoffCoefText);
    painter->restore();
}
