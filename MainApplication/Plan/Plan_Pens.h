#pragma once

#include <QPen>

// Every line style of the plan. Each call builds a new pen from Qt's default pen, so a caller may
// change what it gets. All pens are cosmetic (widths in screen pixels) but the snap icon's, whose
// item the snapping scales with the zoom.
namespace Plan_Pens {

QPen componentUnselectedPen();
QPen componentSelectedPen();
QPen componentHighlightPen();
QPen componentGhostPen();
QPen componentHighlightIssueSelectedPen();
QPen componentHighlightIssueUnselectedPen();
QPen profilePathHighlightPen();
QPen gripPen();
QPen componentPreviewPen();
QPen snapIconPen();
QPen selectionBoxPen();

} // namespace Plan_Pens
