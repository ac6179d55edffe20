#include "Commands/DesignedValueReports.h"

#include "CallTraceGuard.h"

int DesignedValueReports::s_Depth = 0;

DesignedValueReports::DesignedValueReports()
{
    CALL_TRACE_GUARD();
    ++s_Depth;
}

DesignedValueReports::~DesignedValueReports()
{
    CALL_TRACE_GUARD();
    --s_Depth;
}

bool DesignedValueReports::reporting()
{
    CALL_TRACE_GUARD();
    return s_Depth > 0;
}
