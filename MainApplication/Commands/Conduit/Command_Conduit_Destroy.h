#pragma once

#include "Commands/Command_ComponentHolder.h"

class Data_Component_Conduit;

// Deletion of a conduit together with its label, detached from both end nodes. Undo puts the
// conduit back at its former place in the upstream node's list, so that a node's primary outlet
// stays primary; at the downstream node it comes back last.
class Command_Conduit_Destroy : public Command_ComponentHolder
{
public:
    explicit Command_Conduit_Destroy(const Data_Component_Conduit *conduit);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_Conduit;
    // Where the conduit stood in its upstream node's attached list when it was last removed; -1
    // when it was not found there.
    qint64 m_PositionAtNodeUS;
    // The upstream node's primary outlet before the removal, which undo gives back to it.
    ComponentID m_PrimaryAtNodeUS;
};
