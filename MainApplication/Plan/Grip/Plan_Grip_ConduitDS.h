#pragma once

#include "Plan/Grip/Plan_Grip_ConduitEnd.h"

// Moves the downstream end of a conduit: while dragged the conduit previews its new course
// ending square at the cursor; dropped on a node or on another conduit (which gains a
// lateral connection there), it reconnects that end in one "Move conduit" step.
class Plan_Grip_ConduitDS : public Plan_Grip_ConduitEnd
{
public:
    explicit Plan_Grip_ConduitDS(Plan_Component_Conduit *conduit);

    void grabGrip() override;

protected:
    bool acceptsSnapTarget(quint16 componentType) const override;
};
