#pragma once

#include "Commands/Command.h"

#include <QList>

// Base of the create and destroy commands. A component that one of them takes out of its scenario
// belongs to that command until a later step puts it back, and a component handed to a create
// command belongs to it until its first redo. The command records which components it holds after
// every step and frees exactly those when it is discarded, whatever the program state: a history
// that is cleared or dropped frees what only it held, and never what the scenario holds.
class Command_ComponentHolder : public Command
{
public:
    ~Command_ComponentHolder() override;

protected:
    Command_ComponentHolder();

    // From now on the command owns these components (null entries are skipped).
    void hold(const QList<Data_Component *> &components);
    // The scenario owns them again.
    void release();
    // The held component of the given ID; null after a debug line when the command does not hold it.
    Data_Component *heldComponent(ComponentID id) const;

    // Adds the held components (invalid IDs skipped) to the current scenario in order and gives
    // them to it; false, changing nothing, when the command does not hold them all.
    bool putIntoScenario(const QList<ComponentID> &components);
    // Removes the components (invalid IDs skipped) from the current scenario in order and holds
    // them; false, changing nothing, when the scenario does not hold them all.
    bool takeOutOfScenario(const QList<ComponentID> &components);

private:
    QList<ComponentID> m_Held;
};
