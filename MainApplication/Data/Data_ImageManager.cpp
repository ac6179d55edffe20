#include "Data_ImageManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"

Data_ImageManager::Data_ImageManager()
{
    CALL_TRACE_GUARD();
}

Data_ImageManager::~Data_ImageManager()
{
    CALL_TRACE_GUARD();
    for (Data_Component_Image *image : std::as_const(m_ListImages))
        delete image;
}
