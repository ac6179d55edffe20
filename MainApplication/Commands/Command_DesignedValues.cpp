/*
 * Writes a list of field values into components of the current scenario and takes them back by
 * exchanging each listed value with the one its component stores. Redo and undo share swapAll(),
 * which differs between them only in the direction it walks the list. Its first run also filters
 * the list, and from then on every remaining entry is exchanged on each run whose component is
 * found. changesAny() makes the same comparison as that filter without changing anything.
 */
#include "Commands/Command_DesignedValues.h"

#include "CallTraceGuard.h"
#include "Commands/Conduit/Command_Conduit_CatalogIndex.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertDS.h"
#include "Commands/Conduit/Command_Conduit_UnlockedInvertUS.h"
#include "Commands/ControlDevice/Command_ControlDevice_Invert.h"
#include "Commands/ControlDevice/Command_ControlDevice_OverflowElevation.h"
#include "Commands/Node/Command_Node_CatalogIndex.h"
#include "Commands/Node/Command_Node_Invert.h"
#include "Commands/Node/Command_Node_Top.h"
#include "Commands/StorageArea/Command_StorageArea_FixedBottomElevation.h"
#include "Commands/DesignedValueReports.h"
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
        // The value travels as a double even for an index, so it is converted to an integer first
        // and any fraction is dropped: 3.7 compares as 3.
        return component->toConduit()->catalogIndex() == qint64(value.value);
    case Field::ConduitInvertUS:
        // Compared exactly, without tolerance, so 12.5 against 12.5001 counts as a change.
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
    // A field outside the cases above counts as held, so the first run drops it.
    return true;
}

// Sets the stored field as the field's single command does and keeps the value it held.
void designedValueSwap(Data_Component *component, DesignedValue &value)
{
    CALL_TRACE_GUARD();
    // Copied first because value.value is overwritten with what the component held. With 11.0
    // listed and 12.5 in the component, the component ends at 11.0 and the list at 12.5; a second
    // pass turns that round again.
    const double v = value.value;
    switch (value.field) {
    case Field::ConduitCatalogIndex:
        value.value = double(Command_Conduit_CatalogIndex::exchange(component->toConduit(), qint64(v)));
        break;
    case Field::ConduitInvertUS:
        value.value = Command_Conduit_UnlockedInvertUS::exchange(component->toConduit(), v);
        break;
    case Field::ConduitInvertDS:
        value.value = Command_Conduit_UnlockedInvertDS::exchange(component->toConduit(), v);
        break;
    case Field::NodeInvert:
        value.value = Command_Node_Invert::exchange(component->toNode(), v);
        break;
    case Field::NodeTop:
        value.value = Command_Node_Top::exchange(component->toNode(), v);
        break;
    case Field::NodeCatalogIndex:
        value.value = double(Command_Node_CatalogIndex::exchange(component->toNode(), qint64(v)));
        break;
    case Field::StorageAreaBottom:
        value.value = Command_StorageArea_FixedBottomElevation::exchange(component->toStorageArea(), v);
        break;
    case Field::ControlDeviceInvert:
        value.value = Command_ControlDevice_Invert::exchange(component->toControlDevice(), v);
        break;
    case Field::ControlDeviceOverflow:
        value.value = Command_ControlDevice_OverflowElevation::exchange(component->toControlDevice(), v);
        break;
    }
}

} // namespace

// Nothing is written to a component here; the values first reach them in redo(). Either of the two
// knowledge pointers may be null.
Command_DesignedValues::Command_DesignedValues(QList<CommandManager::Data::DesignedValue> values,
                                               std::shared_ptr<const AutomatedDesignPartsKnown> knownBefore,
                                               std::shared_ptr<const AutomatedDesignPartsKnown> knownAfter)
    : m_Values(std::move(values)),
      m_KnownBefore(std::move(knownBefore)),
      m_KnownAfter(std::move(knownAfter))
{
    CALL_TRACE_GUARD();
}

const std::shared_ptr<const AutomatedDesignPartsKnown> &Command_DesignedValues::knownBefore() const
{
    CALL_TRACE_GUARD();
    return m_KnownBefore;
}

const std::shared_ptr<const AutomatedDesignPartsKnown> &Command_DesignedValues::knownAfter() const
{
    CALL_TRACE_GUARD();
    return m_KnownAfter;
}

bool Command_DesignedValues::changesAny(const QList<CommandManager::Data::DesignedValue> &values)
{
    CALL_TRACE_GUARD();
    for (const DesignedValue &value : values) {
        Maybe<Data_Component *> found = DataGetter::Component::any(value.component, currentScenario());
        // A component that cannot be found counts as unchanged, so a list naming only such
        // components gives false, as does an empty list.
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
    // Filled only on the first run. Later it is empty, and both places that index it are guarded
    // by m_Checked.
    QList<bool> held(m_Checked ? 0 : count, false);
    // Each component whose value changed, reported once after all are set.
    QList<ComponentID> reported;
    ComponentID lastId;
    Data_Component *last = nullptr;
    bool lastReported = false;
    for (qsizetype k = 0; k < count; ++k) {
        // For three values the reverse walk visits 2, 1, 0. The direction matters when a field is
        // listed twice: from 10, values 11 and 12 leave the component at 12 and the list at 10,
        // 11. Going backwards restores 11, then 10; going forwards would end at 11.
        const qsizetype i = reverse ? count - 1 - k : k;
        DesignedValue &value = m_Values[i];
        // A design lists a component's values together: it is found once for them.
        if (!last || !(value.component == lastId)) {
            lastId = value.component;
            last = componentInCurrentScenario(value.component);
            lastReported = false;
        }
        // The entry in held stays false here, so the value of a component that was not found
        // survives the filter below.
        if (!last)
            continue;
        // Compared with the component as the earlier entries have left it, so a later value for
        // the same field is judged against the one just written, not against the starting state.
        if (!m_Checked && designedValueHeld(last, value)) {
            held[i] = true;
            continue;
        }
        designedValueSwap(last, value);
        // Looks back only over neighbouring values, so one report per component depends on the
        // grouping: A, A, B reports A and B, while A, B, A would report A twice.
        if (!lastReported) {
            reported.append(value.component);
            lastReported = true;
        }
    }
    if (!m_Checked) {
        // The filter runs once only. From now on an entry holds the other half of an exchange, and
        // dropping it would lose the value that undo or redo has to bring back.
        m_Checked = true;
        QList<DesignedValue> kept;
        kept.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            if (!held.at(i))
                kept.append(m_Values.at(i));
        m_Values = std::move(kept);
        // Without values it still carries what the design knew, for the edit it belongs to.
        if (m_Values.isEmpty() && !m_KnownBefore && !m_KnownAfter)
            setObsolete(true);
    }
    // Lives until the function returns and so spans every report in the loop; it has to be created
    // before the first of them.
    const DesignedValueReports designed;
    for (const ComponentID &id : std::as_const(reported))
        ComponentUpdateTracker::componentUpdated(id);
}
