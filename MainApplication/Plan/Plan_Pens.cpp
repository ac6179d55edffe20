/*
 * Each function returns a fresh pen built by planPen, which sets width, colour, style, cap, join
 * and the cosmetic flag. Outlines, ghosts and highlights go through planRoundPen and differ only
 * in width and colour; grips, previews, the snap icon and the selection box choose their own
 * style.
 */
#include "Plan_Pens.h"

#include "CallTraceGuard.h"

namespace {

QPen planPen(double width, const QColor &colour, Qt::PenStyle style, Qt::PenCapStyle cap,
             Qt::PenJoinStyle join, bool cosmetic)
{
    CALL_TRACE_GUARD();
    QPen pen;
    pen.setWidthF(width);
    pen.setColor(colour);
    pen.setStyle(style);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    pen.setCosmetic(cosmetic);
    return pen;
}

// The look of every plan item's outline and underlay.
QPen planRoundPen(double width, const QColor &colour)
{
    CALL_TRACE_GUARD();
    // Round joins keep sharp corners from growing long points, which would show most at the wide
    // highlight widths.
    return planPen(width, colour, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin, true);
}

} // namespace

QPen Plan_Pens::componentUnselectedPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(1.0, Qt::black);
}

QPen Plan_Pens::componentSelectedPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(2.0, Qt::black);
}

QPen Plan_Pens::componentHighlightPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(8.0, QColor(129, 177, 195));
}

QPen Plan_Pens::componentGhostPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(1.0, Qt::lightGray);
}

QPen Plan_Pens::componentHighlightIssueSelectedPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(8.0, QColor(255, 0, 75));
}

QPen Plan_Pens::componentHighlightIssueUnselectedPen()
{
    CALL_TRACE_GUARD();
    return planRoundPen(5.0, Qt::red);
}

QPen Plan_Pens::profilePathHighlightPen()
{
    CALL_TRACE_GUARD();
    // On the same path as an 8 wide highlight, a width of 12 leaves 2 pixels showing on each side.
    return planRoundPen(12.0, Qt::yellow);
}

QPen Plan_Pens::gripPen()
{
    CALL_TRACE_GUARD();
    return planPen(1.0, Qt::black, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin, true);
}

QPen Plan_Pens::componentPreviewPen()
{
    CALL_TRACE_GUARD();
    return planPen(1.0, Qt::black, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin, true);
}

QPen Plan_Pens::snapIconPen()
{
    CALL_TRACE_GUARD();
    // Not cosmetic, so the width follows the item's scale: at 0.5 scene units per pixel, 3 becomes
    // 1.5 scene units, again 3 pixels.
    return planPen(3.0, Qt::darkGreen, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin, false);
}

QPen Plan_Pens::selectionBoxPen()
{
    CALL_TRACE_GUARD();
    return planPen(1.0, Qt::blue, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin, true);
}
