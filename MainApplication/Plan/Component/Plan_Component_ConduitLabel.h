#pragma once

#include "Plan/Component/Plan_Component_Label.h"
#include "Plan/Component/Plan_LabelTextLine.h"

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

private:
    // Manual, or held by its grip.
    bool isPlacedManually(const Data_Component_ConduitLabel *label) const;
    void layoutText(Data_Component_Conduit *conduit, bool manual);
    // Stores the alignment the two lines are drawn with and lays them out for it.
    void setDrawnAlignment(int alignment);

    QString m_TextTopLine;
    QString m_TextBottomLine;
    // The top line at the top of the text box, the bottom line at its bottom, laid out for paint.
    Plan_LabelTextLine m_DrawnTopLine;
    Plan_LabelTextLine m_DrawnBottomLine;
    int m_TextAlignment = Qt::AlignHCenter;
    int m_IsTextOutsideConduit = 0;
};
