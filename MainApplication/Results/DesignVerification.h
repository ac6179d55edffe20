#pragma once

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_Scenario.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <bit>

class Data_Component;
class Data_Scenario;

// A check of the design and the results that follow each edit, for development: with the
// environment variable MORNVALE_VERIFY_DESIGN=1 (off by default) every design is repeated from
// nothing on the side and every results update recomputed from nothing, and the program aborts at
// the first value that differs, naming the component, the field and both values. Whatever either
// keeps from one run to the next is thus shown to leave every designed value, lock, pass count,
// result and issue line exactly as a run from nothing gives it.
class DesignVerification
{
public:
    DesignVerification() = delete;

    // What a state entry holds: designed values and locks are put back from it.
    enum class Field : quint8 {
        ConduitCatalogIndex,
        ConduitUnlockedInvertUS,
        ConduitUnlockedInvertDS,
        ConduitLockedElevationUS,
        ConduitLockedElevationDS,
        ConduitLockTypeUS,
        ConduitLockTypeDS,
        ConduitCatalogIndexLocked,
        ConduitNodeUS,
        ConduitNodeDS,
        NodeInvert,
        NodeTop,
        NodeCatalogIndex,
        NodeInvertLocked,
        NodeTopLocked,
        NodeCatalogIndexLocked,
        NodeAttachedConduit,
        StorageAreaBottom,
        ControlDeviceInvert,
        ControlDeviceOverflow,
        ComponentCount,
        DesignPasses,
        // Results, compared only.
        Result,
        IssueText,
    };

    struct Entry
    {
        // The component the value belongs to, or null (the scenario, the design, the report).
        Data_Component *component = nullptr;
        Field field = Field::Result;
        // The result's name for Field::Result.
        const char *name = nullptr;
        // Place in a list: the attached conduit's, the event's, the storage group's.
        qint64 index = -1;
        // Doubles by their bits; integers, flags and components as they are.
        quint64 bits = 0;
        bool isDouble = false;
        QString text;
    };
    using State = QList<Entry>;

    // Reads MORNVALE_VERIFY_DESIGN once; tests switch it themselves.
    static bool isEnabled();
    static void setEnabled(bool enabled);
    // True while the side run or the recomputation of a check is going.
    static bool isVerifying();
    // Checks passed since start-up, for the figures of a long check.
    static qint64 designChecks();
    static qint64 resultsChecks();

    // Every value the design writes and every lock it reads, of every node, conduit, storage area
    // and control device in the scenario's order, with each node's attached conduits, the
    // scenario's component count and the pass counts of the last design.
    static State designState(const Data_Scenario *scenario);
    // The component values of that state in its order, without building it:
    // visit(component, field, bits, isDouble, index), index -1 but for attached conduits.
    template <typename Visit> static void visitDesignValues(const Data_Scenario *scenario, Visit &&visit);
    // Puts back the designed values and locks of a state taken of the same components.
    static void restoreDesignState(const State &state);
    // Puts back one value of such an entry; the drawing, counts and results are only compared.
    static void restoreValue(Data_Component *component, Field field, quint64 bits);
    // Every conduit result, every scenario's storage and peak flows and the issue report as the
    // managers hold them now.
    static State resultsState();
    // Empty when both are the same bit for bit; else the first difference in words.
    static QString firstDifference(const State &kept, const State &full);

    // After a design that started from before: designs again from before, from nothing and on
    // the side, and aborts when the two differ. The scenario is left as the first design left it.
    static void verifyDesign(Data_Scenario *scenario, const State &before);
    // After a results update: recomputes every result from nothing and aborts when any differs.
    static void verifyResults();

private:
    static QString describe(const Entry &entry);
    static QString valueText(const Entry &entry);
    static void abortOnDifference(const char *what, const State &kept, const State &full);
};

template <typename Visit>
void DesignVerification::visitDesignValues(const Data_Scenario *scenario, Visit &&visit)
{
    CALL_TRACE_GUARD();
    const auto bits = [](double value) { return std::bit_cast<quint64>(value); };
    for (Data_Component_Conduit *conduit : scenario->listConduits()) {
        visit(conduit, Field::ConduitCatalogIndex, quint64(conduit->catalogIndex()), false, -1);
        visit(conduit, Field::ConduitUnlockedInvertUS, bits(conduit->unlockedInvertUS()), true, -1);
        visit(conduit, Field::ConduitUnlockedInvertDS, bits(conduit->unlockedInvertDS()), true, -1);
        visit(conduit, Field::ConduitLockedElevationUS, bits(conduit->lockedElevationUS()), true, -1);
        visit(conduit, Field::ConduitLockedElevationDS, bits(conduit->lockedElevationDS()), true, -1);
        visit(conduit, Field::ConduitLockTypeUS, quint64(conduit->lockedElevationTypeUS()), false, -1);
        visit(conduit, Field::ConduitLockTypeDS, quint64(conduit->lockedElevationTypeDS()), false, -1);
        visit(conduit, Field::ConduitCatalogIndexLocked, quint64(conduit->flag_CatalogIndexLocked()), false,
              -1);
        visit(conduit, Field::ConduitNodeUS, quint64(quintptr(conduit->nodeUS())), false, -1);
        visit(conduit, Field::ConduitNodeDS, quint64(quintptr(conduit->nodeDS())), false, -1);
    }
    for (Data_Component_Node *node : scenario->listNodes()) {
        visit(node, Field::NodeInvert, bits(node->invert()), true, -1);
        visit(node, Field::NodeTop, bits(node->top()), true, -1);
        visit(node, Field::NodeCatalogIndex, quint64(node->catalogIndex()), false, -1);
        visit(node, Field::NodeInvertLocked, quint64(node->flag_InvertLocked()), false, -1);
        visit(node, Field::NodeTopLocked, quint64(node->flag_TopLocked()), false, -1);
        visit(node, Field::NodeCatalogIndexLocked, quint64(node->flag_CatalogIndexLocked()), false, -1);
        const QVarLengthArray<Data_Component_Conduit *, 8> attached = node->attachedConduits();
        for (qsizetype i = 0; i < attached.size(); ++i)
            visit(node, Field::NodeAttachedConduit, quint64(quintptr(attached.at(i))), false, i);
    }
    for (Data_Component_StorageArea *storageArea : scenario->listStorageAreas())
        visit(storageArea, Field::StorageAreaBottom, bits(storageArea->fixedBottomElevation()), true, -1);
    for (Data_Component_ControlDevice *device : scenario->listControlDevices()) {
        visit(device, Field::ControlDeviceInvert, bits(device->invert_Stored()), true, -1);
        visit(device, Field::ControlDeviceOverflow, bits(device->overflowElevation()), true, -1);
    }
}
