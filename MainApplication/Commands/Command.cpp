#include "Command.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "ProgramManager.h"

#include <QDebug>

Command::Command() : QUndoCommand(nullptr)
{
    CALL_TRACE_GUARD();
}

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
