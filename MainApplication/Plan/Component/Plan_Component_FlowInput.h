#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QGraphicsPathItem>
#include <QString>

// A constant flow input on the plan: a white square box one icon width wide, its flow above and
// the flow unit below, scaled to the box. Its grips move it and, while it has no outlet, start its
// outlet link.
class Plan_Component_FlowInput : public Plan_Component, public QGraphicsPathItem
{
public:
    explicit Plan_Component_FlowInput(ComponentID id);
    ~Plan_Component_FlowInput() override;

    // One icon width, in plan units.
    static double boxWidth();

    QString flowText() const;
    QString flowUnitText() const;
    // The item of the flow input's link, or null.
    Plan_Component *planLink();

    void updateFromData() override;
    void displayNoIssue() override;
    void displayHavingIssue() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

private:
    QString m_FlowText;
    QString m_FlowUnitText;
};
