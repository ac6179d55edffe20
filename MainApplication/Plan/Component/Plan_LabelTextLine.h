#pragma once

#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

// One line of a plan label's text, laid out when the label's data or alignment changes: its glyphs
// and the top left corner they are drawn from, in the label's item units, in the plan label font.
// Paint only draws it, so that panning over many labels lays out no text.
class Plan_LabelTextLine
{
public:
    Plan_LabelTextLine() = default;
    // Placed in the box as QPainter::drawText places one line with these alignment flags: at the
    // left or right side or centred, at the top or the bottom.
    Plan_LabelTextLine(const QString &text, const QRectF &box, int alignment);

    void draw(QPainter *painter) const;

private:
    QStaticText m_Text;
    QPointF m_TopLeft;
};
