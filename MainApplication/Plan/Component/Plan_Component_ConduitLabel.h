#pragma once

#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Component/Plan_DrawnFromData.h"
#include "Plan/Component/Plan_LabelTextLine.h"

#include <QLineF>

class Data_Component_Conduit;
class Data_Component_ConduitLabel;

// A conduit's label: length and size, then material, layer and slope; on one line when the pipe is
// long enough, inside the drawn pipe when it is wide enough, else one line above and one below it.
// Automatic labels lie along the conduit reading left to right; a manual label stands upright at
// its stored centre with a leader to the conduit. The item's origin is the label's centre.
class Plan_Component_ConduitLabel : public Plan_Component_Label
{
public:
    explicit Plan_Component_ConduitLabel(ComponentID id);

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void updateGripPosition() override;

    QString textTopLine() const;
    QString textBottomLine() const;
    // Centred for an automatic label, the leader's side (left or right) for a manual or held one.
    int textAlignment() const;
    int isTextOutsideConduit() const;
    // Recomputes the leader for the label's current place; the grip calls it on each drag. A ghosted
    // (light grey) label keeps the leader it has.
    void updateLeader();

protected:
    Plan_Grip *newGrip() override;
    Maybe<QPointF> ownerPosition() override;
    bool anchoredOutside(const QRectF &area) override;

private:
    // Manual, or held by its grip.
    bool isPlacedManually(const Data_Component_ConduitLabel *label) const;
    // The two lines as the data gives them, before a long pipe joins them into one.
    static QString topLine(Data_Component_Conduit *conduit);
    static QString bottomLine(Data_Component_Conduit *conduit);
    void layoutText(Data_Component_Conduit *conduit, bool manual);
    // Stores the alignment the two lines are drawn with; they are laid out for it when next drawn.
    void setDrawnAlignment(int alignment);

    QString m_TextTopLine;
    QString m_TextBottomLine;
    // The top line at the top of the text box, the bottom line at its bottom, laid out for paint;
    // stale after a change until the next paint.
    Plan_LabelTextLine m_DrawnTopLine;
    Plan_LabelTextLine m_DrawnBottomLine;
    bool m_DrawnLinesStale = true;
    // What an automatic label was laid out from: when it stays, so does everything drawn.
    struct AutomaticLayout
    {
        QString topLine;
        QString bottomLine;
        QLineF line;
        double lengthActual = -1.0;
        double innerWidth = 0.0;
        double outerWidth = 0.0;
        double scale = 0.0;
        bool operator==(const AutomaticLayout &other) const = default;
    };
    AutomaticLayout m_AutomaticLayout;
    // The top and bottom lines an automatic layout takes.
    Plan_DrawnFromData<std::pair<QString, QString>> m_AutomaticLines;
    // Where that layout put the label: a grip dragging it leaves it elsewhere.
    QPointF m_AutomaticPosition;
    int m_TextAlignment = Qt::AlignHCenter;
    int m_IsTextOutsideConduit = 0;
};
