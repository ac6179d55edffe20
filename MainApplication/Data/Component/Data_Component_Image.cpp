#include "Data_Component_Image.h"

#include "CallTraceGuard.h"

Data_Component_Image::Data_Component_Image() : Data_Component(ComponentType::Image)
{
    CALL_TRACE_GUARD();
}

Data_Component_Image::~Data_Component_Image()
{
    CALL_TRACE_GUARD();
}
