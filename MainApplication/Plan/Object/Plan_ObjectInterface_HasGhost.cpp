#include "Plan_ObjectInterface_HasGhost.h"

#include "CallTraceGuard.h"
#include "Plan/Plan_GhostManager.h"

Plan_ObjectInterface_HasGhost::~Plan_ObjectInterface_HasGhost()
{
    CALL_TRACE_GUARD();
    // A ghost never outlives its owner.
    Plan_GhostManager::deleteGhost(this);
}
