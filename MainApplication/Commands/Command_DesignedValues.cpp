#include "Commands/Command_DesignedValues.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "DataGetter.h"

#include <utility>

namespace {

using DesignedValue = CommandManager::Data::DesignedValue;
using Field = DesignedValue::Field;

// Whether the component holds the value as its field's single operation compares it.
bool designedValueHeld(Data_Component *component, const DesignedValue &value)
{
    CALL_TRACE_GUARD();
    switch (value.field) {
    case Field::ConduitCatalogIndex:
        return component->toConduit()->catalogIndex() == qint64(value.value);
    case Field::ConduitInvertUS:
        return component->toConduit()->invertUS() == value.value;
    case Field::ConduitInvertDS:
        return component->toConduit()->invertDS() == value.value;
    case Field::NodeInvert:
        return component->toNode()->invert() == value.value;
    case Field::NodeTop:
        return component->toNode()->top() == value.value;
    case Field::NodeCatalogIndex:
        return component->toNode()->catalogIndex() == qint64(value.value);
    case Field::StorageAreaBottom:
        return component->toStorageArea()->fixedBottomElevation() == value.value;
    case Field::ControlDeviceInvert:
        return component->toControlDevice()->invert() == value.value;
    case Field::ControlDeviceOverflow:
        return component->toControlDevice()->overflowElevation() == value.value;
    }
    return true;
}

// Sets the stored field the single command sets and keeps the value it held.
void designedValueSwap(Data_Component *component, DesignedValue &value)
{
    CALL_TRACE_GUARD();
    double held = 0.0;
    switch (value.field) {
    case Field::ConduitCatalogIndex: {
        Data_Component_Conduit *conduit = component->toConduit();
        held = double(conduit->catalogIndex());
        conduit->setCatalogIndex(qint64(value.value));
        break;
    }
    case Field::ConduitInvertUS: {
        Data_Component_Conduit *conduit = component->toConduit();
        held = conduit->unlockedInvertUS();
        conduit->setInvertUS(value.value);
        break;
    }
    case Field::ConduitInvertDS: {
        Data_Component_Conduit *conduit = component->toConduit();
        held = conduit->unlockedInvertDS();
        conduit->setInvertDS(value.value);
        break;
    }
    case Field::NodeInvert: {
        Data_Component_Node *node = component->toNode();
        held = node->invert();
        node->setInvert(value.value);
        break;
    }
    case Field::NodeTop: {
        Data_Component_Node *node = component->toNode();
        held = node->top();
        node->setTop(value.value);
        break;
    }
    case Field::NodeCatalogIndex: {
        Data_Component_Node *node = component->toNode();
        held = double(node->catalogIndex());
        node->setCatalogIndex(qint64(value.value));
        break;
    }
    case Field::StorageAreaBottom: {
        Data_Component_StorageArea *storageArea = component->toStorageArea();
        held = storageArea->fixedBottomElevation();
        storageArea->setFixedBottomElevation(value.value);
        break;
    }
    case Field::ControlDeviceInvert: {
        Data_Component_ControlDevice *device = component->toControlDevice();
        held = device->invert_Stored();
        device->setInvert(value.value);
        break;
    }
    case Field::ControlDeviceOverflow: {
        Data_Component_ControlDevice *device = component->toControlDevice();
        held = device->overflowElevation();
        device->setOverflowElevation(value.value);
        break;
    }
    }
    value.value = held;
}

} // namespace

Command_DesignedValues::Command_DesignedValues(QList<CommandManager::Data::DesignedValue> values)
    : m_Values(std::move(values))
{
    CALL_TRACE_GUARD();
}

bool Command_DesignedValues::changesAny(const QList<CommandManager::Data::DesignedValue> &values)
{
    CALL_TRACE_GUARD();
    for (const DesignedValue &value : values) {
        Maybe<Data_Component *> found = DataGetter::Component::any(value.component, currentScenario());
        if (found.hasValue() && !designedValueHeld(found.value(), value))
            return true;
    }
    return false;
}

void Command_DesignedValues::redo()
{
    CALL_TRACE_GUARD();
    swapAll(false);
}

void Command_DesignedValues::undo()
{
    CALL_TRACE_GUARD();
    swapAll(true);
}

void Command_DesignedValues::swapAll(bool reverse)
{
    CALL_TRACE_GUARD();
    const qsizetype count = m_Values.size();
    QList<bool> held(m_Checked ? 0 : count, false);
    // Each component whose value changed, reported once after all are set.
    QList<ComponentID> reported;
    ComponentID lastId;
    Data_Component *last = nullptr;
    bool lastReported = false;
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = reverse ? count - 1 - k : k;
        DesignedValue &value = m_Values[i];
        // A design lists a component's values together: it is found once for them.
        if (!last || !(value.component == lastId)) {
            lastId = value.component;
            last = componentInCurrentScenario(value.component);
            lastReported = false;
        }
        if (!last)
            continue;
        if (!m_Checked && designedValueHeld(last, value)) {
            held[i] = true;
            continue;
        }
        designedValueSwap(last, value);
        if (!lastReported) {
            reported.append(value.component);
            lastReported = true;
        }
    }
    if (!m_Checked) {
        m_Checked = true;
        QList<DesignedValue> kept;
        kept.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            if (!held.at(i))
                kept.append(m_Values.at(i));
        m_Values = std::move(kept);
        if (m_Values.isEmpty())
            setObsolete(true);
    }
    for (const ComponentID &id : std::as_const(reported))
        ComponentUpdateTracker::componentUpdated(id);
}
