#pragma once

#include "Commands/Command.h"

#include <QList>

class Data_Component_StorageArea;

// A storage area's stage-area table, exchanged whole (its length may change): elevations in m as
// the table stores them, areas in m².
class Command_StorageArea_EditTable : public Command
{
public:
    Command_StorageArea_EditTable(const Data_Component_StorageArea *storageArea,
                                  const QList<double> &elevations, const QList<double> &areas);

    void redo() override;
    void undo() override;

private:
    const ComponentID m_StorageArea;
    // The table the storage area does not hold now.
    QList<double> m_Elevations;
    QList<double> m_Areas;
};
