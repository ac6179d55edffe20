#pragma once

#include "Plan/Component/Plan_Component.h"
#include "Plan/Component/Plan_LabelTextLine.h"

#include <QColor>
#include <QGraphicsPathItem>
#include <QRectF>

class Data_Component_Conduit;
class Data_Component_ConduitLabel;
class Plan_Leader;

// A conduit's label: length and size, then material, layer and slope; on one line when the pipe is
// long enough, inside the drawn pipe when it is wide enough, else one line above and one below it.
// Automatic labels lie along the conduit reading left to right; a manual label stands upright at
// its stored centre with a leader to the conduit. The item's origin is the label's centre.
class Plan_Component_ConduitLabel : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit Plan_Component_ConduitLabel(ComponentID id);
    ~Plan_Component_ConduitLabel() override;

    void updateFromData() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

    void setTextScale(double scale);
    void setColour(const QColor &colour);
    QColor colour() const;
    QString textTopLine() const;
    QString textBottomLine() const;
    QRectF textRect() const;
    // Centred for an automatic label, the leader's side (left or right) for a manual or held one.
    int textAlignment() const;
    int isTextOutsideConduit() const;
    QPainterPath leaderPath() const;
    Plan_Leader *leader() const;
    // Recomputes the leader for the label's current place; the grip calls it on each drag. A ghosted
    // (light grey) label keeps the leader it has.
    void updateLeader();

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
    QColor m_Colour;
    QRectF m_TextRect;
    int m_TextAlignment = Qt::AlignHCenter;
    int m_IsTextOutsideConduit = 0;
    Plan_Leader *m_Leader;
};
