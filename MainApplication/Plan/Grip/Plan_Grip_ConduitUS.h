#pragma once

#include "Plan/Grip/Plan_Grip_ConduitEnd.h"

// Moves the upstream end of a conduit: while dragged the conduit previews its new course
// ending square at the cursor; dropped on a node, it reconnects that end in one "Move conduit" step.
class Plan_Grip_ConduitUS : public Plan_Grip_ConduitEnd
{
public:
    explicit Plan_Grip_ConduitUS(Plan_Component_Conduit *conduit);

    void grabGrip() override;

protected:
    bool acceptsSnapTarget(quint16 componentType) const override;
};
