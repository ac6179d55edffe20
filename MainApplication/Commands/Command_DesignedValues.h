#pragma once

#include "Commands/Command.h"
#include "Commands/CommandManager.h"

#include <QList>

#include <memory>

struct AutomatedDesignPartsKnown;

// The values one automated design writes, as one step: each value swaps with its component's as
// the single property commands swap theirs, so undo is redo in the reverse order. The first redo
// passes over the values their components hold already, as the single operations would not push
// them, and drops them; a command left with none is obsolete. Each component is reported once per
// step rather than once per value.
class Command_DesignedValues : public Command
{
public:
    Command_DesignedValues(QList<CommandManager::Data::DesignedValue> values,
                           std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore,
                           std::shared_ptr<const AutomatedDesignPartsKnown> knownAfter);

    // What the design knew of the parts where undoing and redoing the step's series end.
    const std::shared_ptr<const AutomatedDesignPartsKnown> &knownBefore() const;
    const std::shared_ptr<const AutomatedDesignPartsKnown> &knownAfter() const;

    // Whether any of the values differs from what its component holds now, as its operation
    // compares it: when none does, none would be set, whatever the order.
    static bool changesAny(const QList<CommandManager::Data::DesignedValue> &values);

    void redo() override;
    void undo() override;

private:
    void swapAll(bool reverse);

    QList<CommandManager::Data::DesignedValue> m_Values;
    bool m_Checked = false;
    std::shared_ptr<const AutomatedDesignPartsKnown> m_KnownBefore;
    std::shared_ptr<const AutomatedDesignPartsKnown> m_KnownAfter;
};
