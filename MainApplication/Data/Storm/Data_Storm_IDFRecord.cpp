/*
 * Holds one storm event's parameters and converts A and B between the user's time unit and the
 * stored minutes. The two conversions undo each other only while the time unit stays the same
 * between them, as setting the unit does not rescale what is stored.
 */
#include "Data/Storm/Data_Storm_IDFRecord.h"

#include "CallTraceGuard.h"

#include <cmath>

namespace {
constexpr double k_MinutesPerHour = 60.0;
}

Data_Storm_IDFRecord::Data_Storm_IDFRecord()
{
    CALL_TRACE_GUARD();
}

QString Data_Storm_IDFRecord::name() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

void Data_Storm_IDFRecord::setName(const QString &name)
{
    CALL_TRACE_GUARD();
    m_Name = name;
}

QString Data_Storm_IDFRecord::RModifier() const
{
    CALL_TRACE_GUARD();
    return m_RModifier;
}

void Data_Storm_IDFRecord::setRModifier(const QString &rModifier)
{
    CALL_TRACE_GUARD();
    m_RModifier = rModifier;
}

double Data_Storm_IDFRecord::A() const
{
    CALL_TRACE_GUARD();
    return m_A;
}

double Data_Storm_IDFRecord::B() const
{
    CALL_TRACE_GUARD();
    return m_B;
}

double Data_Storm_IDFRecord::C() const
{
    CALL_TRACE_GUARD();
    return m_C;
}

void Data_Storm_IDFRecord::setParameters_ConvertUserToInternal(double a, double b, double c)
{
    CALL_TRACE_GUARD();
    m_C = c;
    if (m_IdfEquationTimeUnit == TimeUnit_Minutes) {
        m_A = a;
        m_B = b;
        return;
    }
    // A / (t_h + B_h)^C = A 60^C / (t_min + 60 B_h)^C
    m_A = a * std::pow(k_MinutesPerHour, c);
    // Entered in hours, a = 10, b = 0.5, c = 1 is stored as A = 600, B = 30. At 30 minutes both
    // forms give 10.
    m_B = b * k_MinutesPerHour;
}

void Data_Storm_IDFRecord::getParameters_ConvertInternalToUser(double &a, double &b, double &c) const
{
    CALL_TRACE_GUARD();
    c = m_C;
    if (m_IdfEquationTimeUnit == TimeUnit_Minutes) {
        a = m_A;
        b = m_B;
        return;
    }
    // Uses the stored C, the exponent A was scaled with: 600 and 30 come back as 10 and 0.5.
    a = m_A / std::pow(k_MinutesPerHour, m_C);
    b = m_B / k_MinutesPerHour;
}
