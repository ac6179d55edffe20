#pragma once

#include "Plan/Component/Plan_Component_TextFrame.h"

#include <QString>

// A constant flow input on the plan: a white square box one icon width wide, its flow above and
// the flow unit below, scaled to the box. Its grips move it and, while it has no outlet, start its
// outlet link.
class Plan_Component_FlowInput : public Plan_Component_TextFrame
{
public:
    explicit Plan_Component_FlowInput(ComponentID id);

    // One icon width, in plan units.
    static double boxWidth();

    QString flowText() const;
    QString flowUnitText() const;

    void updateFromData() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    Maybe<Data_Component_Link *> dataLink() override;
    Plan_Grip *newPositionGrip() override;
    Plan_Grip *newUnassignedOutletGrip() override;
    double outletGripDrop() const override;

private:
    QString m_FlowText;
    QString m_FlowUnitText;
};
