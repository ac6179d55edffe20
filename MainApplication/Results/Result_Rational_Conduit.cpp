/*
 * Holds one conduit's computed flow figures and hands them out unchanged through plain getters,
 * with no calculation on reading.
 */
#include "Results/Result_Rational_Conduit.h"

#include "CallTraceGuard.h"
#include "Results/Result_Rational_ConduitCache.h"

Result_Rational_Conduit::Result_Rational_Conduit(Data_Component_Conduit *conduit)
    : m_Conduit(CALL_TRACE_INIT(conduit))
{
}

// Defaulted here, where the cache type is complete: the unique_ptr member cannot delete a type
// that is only forward-declared, as it is in the header.
Result_Rational_Conduit::~Result_Rational_Conduit() = default;

// Takes over the other result's cache and frees its own. Declaring it also rules out implicit
// copying.
Result_Rational_Conduit &Result_Rational_Conduit::operator=(Result_Rational_Conduit &&other) noexcept = default;

Data_Component_Conduit *Result_Rational_Conduit::conduit() const
{
    CALL_TRACE_GUARD();
    return m_Conduit;
}

double Result_Rational_Conduit::cumAxR() const
{
    CALL_TRACE_GUARD();
    return m_CumAxR;
}

double Result_Rational_Conduit::timeTotal() const
{
    CALL_TRACE_GUARD();
    return m_TimeTotal;
}

double Result_Rational_Conduit::cumConstantFlow() const
{
    CALL_TRACE_GUARD();
    return m_CumConstantFlow;
}

double Result_Rational_Conduit::flowFull() const
{
    CALL_TRACE_GUARD();
    return m_FlowFull;
}

double Result_Rational_Conduit::flowActual() const
{
    CALL_TRACE_GUARD();
    return m_FlowActual;
}

// IssueManager compares this with the rules' maximum flow ratio.
double Result_Rational_Conduit::flowRatio() const
{
    CALL_TRACE_GUARD();
    return m_FlowRatio;
}

double Result_Rational_Conduit::velocityFull() const
{
    CALL_TRACE_GUARD();
    return m_VelocityFull;
}

double Result_Rational_Conduit::velocityActual() const
{
    CALL_TRACE_GUARD();
    return m_VelocityActual;
}
