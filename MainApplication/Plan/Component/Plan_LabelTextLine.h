#pragma once

#include <QPointF>
#include <QRectF>
#include <QStaticText>
#include <QString>

class QPainter;

// One line of a plan label's text, placed when the label's data or alignment changes: the top left
// corner it is drawn from, in the label's item units, in the plan label font. Its glyphs are laid out
// at its first draw, for the painter's transform, and kept while that transform holds.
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
