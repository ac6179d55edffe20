#pragma once

#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Component/Plan_DrawnFromData.h"
#include "Plan/Component/Plan_LabelTextLine.h"

class Data_Component_Node;
class Data_Component_NodeLabel;

// A node's label: its name, catalog size, top and invert, and one invert line per conduit with the
// direction the conduit leaves in, each locked value followed by a padlock. Placed in one of eight
// places around the node or, when manual, anywhere with a leader to the node. The item's position
// is the lower left corner of the text box.
class Plan_Component_NodeLabel : public Plan_Component_Label
{
public:
    explicit Plan_Component_NodeLabel(ComponentID id);

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void updateGripPosition() override;

    QString text() const;
    QString textWithoutLockSymbols() const;
    int textAlignment_AutomaticPosition() const;
    // The alignment the text is drawn with: the automatic one, or the leader's side when the label
    // is manual or its grip is held. Kept up to date without a paint (the DXF export reads it).
    int textAlignment_ManualPosition() const;
    // Recomputes the leader for the label's current place; the label's grip calls it on each drag.
    // A ghosted (light grey) label keeps the leader it has.
    void updateLeader();

    // The compass direction of a line leaving the node at this plan angle (degrees, as QLineF::angle).
    static QString directionText(double angle);

protected:
    Plan_Grip *newGrip() override;
    Maybe<QPointF> ownerPosition() override;
    bool anchoredOutside(const QRectF &area) override;

private:
    // The text's lines and each one's width in the plan label font. The widths go with the lines,
    // so that a refresh that takes the lines back measures nothing.
    struct MeasuredLines
    {
        QStringList lines;
        QList<double> widths;
    };

    // The text's lines, each locked value followed by a padlock.
    static QStringList textLines(Data_Component_Node *node);
    // The lines with their widths; a line the label last had at the same place keeps its width.
    MeasuredLines measuredLines(QStringList lines) const;
    // The text and its box in the plan label font.
    void setText(const MeasuredLines &lines);
    void placeLabel(Data_Component_NodeLabel *label, Data_Component_Node *node);
    // Stores the alignment the text is drawn with; the lines are laid out for it when next drawn.
    void setDrawnAlignment(int alignment);
    void layOutDrawnLines();

    QString m_Text;
    Plan_DrawnFromData<MeasuredLines> m_Lines;
    // What an automatic label's place was worked out from: when it and the text stay, so does
    // everything drawn.
    struct AutomaticPlace
    {
        QPointF nodePosition;
        double radius = -1.0;
        quint16 alignment = 0;
        double scale = 0.0;
        bool operator==(const AutomaticPlace &other) const = default;
    };
    AutomaticPlace m_AutomaticPlace;
    // Where that place put the label: a grip dragging it leaves it elsewhere.
    QPointF m_AutomaticPosition;
    // The text's lines laid out for paint: with right alignment a padlock at a line's end moves to
    // its front, so that the values end flush. Stale after a change until the next paint.
    QList<Plan_LabelTextLine> m_DrawnLines;
    bool m_DrawnLinesStale = true;
    int m_TextAlignment_AutomaticPosition = Qt::AlignLeft;
    int m_TextAlignment_ManualPosition = Qt::AlignLeft;
};
