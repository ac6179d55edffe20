#include "CommandManager_Data.h"

#include "Commands/Command_DesignedValues.h"

#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "ProgramManager.h"

#include <QDebug>

#include <utility>

Data_Scenario *CommandManager::Data::scenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

bool CommandManager::Data::implicitLockingApplies()
{
    CALL_TRACE_GUARD();
    return isImplicitLockingEnabled() && !isCommandSeriesEnding();
}

const Data_CustomNodeType *CommandManager::Data::customNodeTypeOf(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    if (!project || !node)
        return nullptr;
    const QList<Data_CustomNodeType> &types = project->catalogManager()->m_ListCustomNodeTypes;
    const qint32 index = node->customNodeTypeIndex();
    if (index < 0 || index >= types.size()) {
        qDebug() << "ERROR: node" << node->name() << "has no custom node type at index" << index;
        return nullptr;
    }
    return &types.at(index);
}

void CommandManager::Data::designedValues(QList<DesignedValue> values,
                                          std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore,
                                          std::shared_ptr<const AutomatedDesignPartsKnown> knownAfter)
{
    CALL_TRACE_GUARD();
    // As the single operations: no series at all when nothing would change. Within an edit's
    // series the command still goes in, empty, with what the design knew before and after it:
    // undoing the edit puts that back as it does after a design that changed something, so the
    // edit's own report sends no part to be designed again.
    if (!Command_DesignedValues::changesAny(values) &&
        !((isCommandSeriesInProgress() || isCommandSeriesEnding()) && (knownBefore || knownAfter)))
        return;
    startCommandSeries(QStringLiteral("Automated design"));
    pushCommand(new Command_DesignedValues(std::move(values), std::move(knownBefore), std::move(knownAfter)));
    endCommandSeries();
}
