/*
 * Keeps a catchment's runoff inputs and derives two things from them: the component it drains to,
 * found through its link, and the runoff coefficient adjusted for a storm record. The setters
 * store what they get without range checks and don't update one another.
 */
#include "Data_Component_Catchment.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "RunoffCoefficientAdjustmentEquationParser.h"

// A new catchment has no link and no area, but a time of concentration of 10 minutes.
Data_Component_Catchment::Data_Component_Catchment()
    : Data_Component(CALL_TRACE_INIT(ComponentType::Catchment)), m_Link(nullptr), m_Position(0.0, 0.0),
      m_Area(0.0), m_RunoffCoef(0.0), m_TimeOfConcentration(10.0), m_Flags(0)
{
}

// The link is left alone, as the scenario owns it.
Data_Component_Catchment::~Data_Component_Catchment()
{
    CALL_TRACE_GUARD();
}

QPointF Data_Component_Catchment::position() const
{
    CALL_TRACE_GUARD();
    return m_Position;
}

void Data_Component_Catchment::setPosition(const QPointF &position)
{
    CALL_TRACE_GUARD();
    m_Position = position;
}

double Data_Component_Catchment::area() const
{
    CALL_TRACE_GUARD();
    return m_Area;
}

void Data_Component_Catchment::setArea(double area)
{
    CALL_TRACE_GUARD();
    m_Area = area;
}

double Data_Component_Catchment::runoffCoef_Raw() const
{
    CALL_TRACE_GUARD();
    return m_RunoffCoef;
}

void Data_Component_Catchment::setRunoffCoef(double runoffCoef)
{
    CALL_TRACE_GUARD();
    m_RunoffCoef = runoffCoef;
}

double Data_Component_Catchment::timeOfConcentration() const
{
    CALL_TRACE_GUARD();
    return m_TimeOfConcentration;
}

void Data_Component_Catchment::setTimeOfConcentration(double timeOfConcentration)
{
    CALL_TRACE_GUARD();
    m_TimeOfConcentration = timeOfConcentration;
}

QList<double> Data_Component_Catchment::listLandUseAreas() const
{
    CALL_TRACE_GUARD();
    return m_ListLandUseAreas;
}

// Leaves area and runoff coefficient as they are; a caller that derives them from the land uses
// must set them too.
void Data_Component_Catchment::setLandUseAreas(const QList<double> &areas)
{
    CALL_TRACE_GUARD();
    m_ListLandUseAreas = areas;
}

bool Data_Component_Catchment::flag_AreaAndRunoffCoefSetManually() const
{
    CALL_TRACE_GUARD();
    return (m_Flags & flag_AreaAndRunoffCoefSetManuallyBit) != 0;
}

// Touches only its own bit, so further flags could share the word.
void Data_Component_Catchment::setFlag_AreaAndRunoffCoefSetManually(bool set)
{
    CALL_TRACE_GUARD();
    if (set)
        m_Flags |= flag_AreaAndRunoffCoefSetManuallyBit;
    else
        m_Flags &= ~flag_AreaAndRunoffCoefSetManuallyBit;
}

Data_Component_Link *Data_Component_Catchment::link() const
{
    CALL_TRACE_GUARD();
    return m_Link;
}

// The target comes back as the base type, so test its kind before casting it.
Data_Component *Data_Component_Catchment::outlet() const
{
    CALL_TRACE_GUARD();
    return m_Link ? m_Link->target() : nullptr;
}

double Data_Component_Catchment::runoffCoef_Adjusted(const Data_Storm_IDFRecord *record) const
{
    CALL_TRACE_GUARD();
    if (!record)
        return m_RunoffCoef;
    // The parser reports a wrong equation in the log and hands back the raw coefficient, which is
    // what the design should go on with.
    bool ok = false;
    // The flag is there for the parser's signature; the result is used whatever it says.
    return RunoffCoefficientAdjustmentEquationParser::evaluate(record->RModifier(), m_RunoffCoef, ok);
}
