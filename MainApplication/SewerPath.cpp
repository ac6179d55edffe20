/*
 * Edits a path at its downstream end, index 0, and searches it from the upstream end, the back of
 * the list.
 */
#include "SewerPath.h"

#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"

void SewerPath::addComponentAtDownstreamEnd(Data_Component *component)
{
    m_ListComponents.prepend(component);
    // The counts are kept in step only once they are known.
    if (m_ComponentCountKnown)
        ++m_ComponentCount[component];
}

void SewerPath::removeDownstreamComponentsUpTo(Data_Component *component)
{
    const qsizetype at = m_ListComponents.indexOf(component);
    // For a match at index 2 this drops indexes 0 to 2.
    if (at >= 0)
        removeRange(0, at + 1);
}

Data_Component_Conduit *SewerPath::lastUpstreamConduitWithUnlockedElevationDS() const
{
    // Reverse order visits the most upstream component first.
    for (auto component = m_ListComponents.crbegin(); component != m_ListComponents.crend(); ++component)
        if ((*component)->isConduit() &&
            (*component)->toConduit()->lockedElevationTypeDS() == LockedElevationTypes::None)
            return (*component)->toConduit();
    return nullptr;
}
