#include "Data_Component_StorageArea.h"

#include "CallTraceGuard.h"

Data_Component_StorageArea::Data_Component_StorageArea() : Data_Component(ComponentType::StorageArea)
{
    CALL_TRACE_GUARD();
}

Data_Component_StorageArea::~Data_Component_StorageArea()
{
    CALL_TRACE_GUARD();
}
