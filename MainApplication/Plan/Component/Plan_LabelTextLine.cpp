#include "Plan_LabelTextLine.h"

#include "CallTraceGuard.h"
#include "FontManager.h"

#include <QPainter>

Plan_LabelTextLine::Plan_LabelTextLine(const QString &text, const QRectF &box, int alignment)
    : m_Text(CALL_TRACE_INIT(text))
{
    CALL_TRACE_GUARD();
    m_Text.setTextFormat(Qt::PlainText);
    m_Text.setPerformanceHint(QStaticText::AggressiveCaching);
    // Not prepared here: the raster engine lays the glyphs out again for the painter's transform at
    // the first draw whatever was prepared, so a layout now would be thrown away.
    const double width = FontManager::planLabelTextWidth(text);
    double x = box.left();
    if (alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2.0;
    const double y =
        alignment & Qt::AlignBottom ? box.bottom() - FontManager::planLabelLineHeight() : box.top();
    m_TopLeft = QPointF(x, y);
}

void Plan_LabelTextLine::draw(QPainter *painter) const
{
    CALL_TRACE_GUARD();
    painter->drawStaticText(m_TopLeft, m_Text);
}
