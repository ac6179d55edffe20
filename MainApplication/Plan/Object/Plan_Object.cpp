#include "Plan_Object.h"

#include "CallTraceGuard.h"

Plan_Object::~Plan_Object()
{
    CALL_TRACE_GUARD();
}
