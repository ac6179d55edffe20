/*
 * Draws one string at an anchor in the profile scene. The constructor makes the anchor the item's
 * position, so painting works in coordinates relative to it and the two alignment codes become a
 * baseline offset. Measuring and painting take the same font, so the offset fits the text as
 * drawn.
 */
#include "Profile_Label.h"

#include "CallTraceGuard.h"

#include <QFontMetricsF>
#include <QPainter>

Profile_Label::Profile_Label(const QPointF &anchor, const QString &text, quint8 horizontalAlignment,
                             quint8 verticalAlignment)
    : QGraphicsItem(CALL_TRACE_INIT(nullptr)), m_Text(text), m_HorizontalAlignment(horizontalAlignment),
      m_VerticalAlignment(verticalAlignment)
{
    CALL_TRACE_GUARD();
    setPos(anchor);
}

QRectF Profile_Label::boundingRect() const
{
    CALL_TRACE_GUARD();
    return QRectF(-100.0, -100.0, 200.0, 200.0);
}

QFont Profile_Label::labelFont()
{
    CALL_TRACE_GUARD();
    QFont font;
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPointF Profile_Label::baselinePoint() const
{
    CALL_TRACE_GUARD();
    const QFontMetricsF metrics(labelFont());
    const double width = metrics.horizontalAdvance(m_Text);
    const double height = metrics.height();
    // Codes other than 0 and 1 keep this end-aligned start. For a text 60 wide and 16 high, codes
    // 1 and 1 give (-30, 4).
    double x = -width;
    if (m_HorizontalAlignment == 0)
        x = 0.0;
    else if (m_HorizontalAlignment == 1)
        x = -width / 2.0;
    // Qt's y axis points down, so a positive value puts the baseline below the anchor.
    double y = 0.0;
    if (m_VerticalAlignment == 0)
        y = height / 2.0;
    else if (m_VerticalAlignment == 1)
        y = height / 4.0;
    return QPointF(x, y);
}

void Profile_Label::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    CALL_TRACE_GUARD();
    painter->setFont(labelFont());
    painter->drawText(baselinePoint(), m_Text);
}

QString Profile_Label::text() const
{
    CALL_TRACE_GUARD();
    return m_Text;
}

quint8 Profile_Label::horizontalAlignment() const
{
    CALL_TRACE_GUARD();
    return m_HorizontalAlignment;
}

quint8 Profile_Label::verticalAlignment() const
{
    CALL_TRACE_GUARD();
    return m_VerticalAlignment;
}
