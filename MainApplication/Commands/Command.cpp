/*
 * Shared helpers that let commands find the current scenario and their components afresh at each
 * step, and put a node's primary outlet back in its list position.
 */
#include "Command.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "ProgramManager.h"

#include <QDebug>

Command::Command() : QUndoCommand(CALL_TRACE_INIT(nullptr)) {}

Command::~Command()
{
    CALL_TRACE_GUARD();
}

Data_Scenario *Command::currentScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    if (!scenario)
        qDebug() << "ERROR: a command ran without a current scenario";
    return scenario;
}

Data_Component *Command::componentInCurrentScenario(ComponentID id)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component *> found = DataGetter::Component::any(id, currentScenario());
    if (!found.hasValue()) {
        qDebug() << "ERROR: the component of a command is not in the current scenario";
        return nullptr;
    }
    return found.value();
}

void Command::restorePrimaryOutlet(Data_Component_Node *node, Data_Component_Conduit *primary)
{
    CALL_TRACE_GUARD();
    // Only a conduit whose upstream node is this one can be its primary outlet; otherwise the list
    // stays untouched.
    if (!node || !primary || primary->nodeUS() != node)
        return;
    Data_Component_Conduit *current = node->primaryDownstreamConduit();
    if (current == primary)
        return;
    QList<Data_Component *> &attached = node->m_ListAttachedComponents;
    if (!attached.removeOne(primary))
        return;
    // The index is looked up after the removal, which may have shifted it: with A current, [A, B,
    // P] becomes [A, B], then [P, A, B].
    attached.insert(attached.indexOf(current), primary);
}
