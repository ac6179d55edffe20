#pragma once

#include <QGraphicsItem>
#include <QString>

// One text of the profile view, anchored at a point: horizontally it starts at (0), is centred on
// (1) or ends at (2, and any other code) the anchor; vertically its baseline lies half a text height
// below (0), a quarter below (1) or on (2, and any other code) the anchor.
class Profile_Label : public QGraphicsItem
{
public:
    Profile_Label(const QPointF &anchor, const QString &text, quint8 horizontalAlignment,
                  quint8 verticalAlignment);

    // Always 200 by 200 about the anchor, whatever the text.
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString text() const;
    quint8 horizontalAlignment() const;
    quint8 verticalAlignment() const;
    // Where paint puts the baseline's start, relative to the anchor.
    QPointF baselinePoint() const;
    // The font the labels are drawn with: the default font, unhinted.
    static QFont labelFont();

private:
    QString m_Text;
    quint8 m_HorizontalAlignment;
    quint8 m_VerticalAlignment;
};
