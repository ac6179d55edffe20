#pragma once

#include "Formulas/Rational.h"
#include "UnitsManager.h"

#include <QVarLengthArray>

#include <limits>

class Data_Catalog;
class Data_Component_Catchment;
class Data_Component_ControlDevice;
class Data_Component_FlowInput;
class Data_Storm_IDFRecord;
class Result_Rational_Conduit;

// The last numbers worked out for one conduit, each with the inputs it followed from: a later call
// whose inputs are the same bit for bit takes the number over instead of working it out again.
struct Result_Rational_ConduitNumbers
{
    // The rainfall intensity for a duration.
    const Data_Storm_IDFRecord *m_IntensityRecord = nullptr;
    UnitSystem m_IntensityUnits = UnitSystems::Metric;
    double m_IntensityDuration = std::numeric_limits<double>::quiet_NaN();
    double m_Intensity = 0.0;
    // The peak flow for that intensity and a sum of runoff coefficient times area.
    bool m_HasPeak = false;
    double m_PeakAxR = 0.0;
    double m_Peak = 0.0;
    // The conduit's nominal length, part of the drawing.
    bool m_HasLengthNominal = false;
    double m_LengthNominal = 0.0;
    // The pipe's size, kept only when it is one that the results can use (null catalog otherwise).
    const Data_Catalog *m_SizeCatalog = nullptr;
    qint64 m_SizeIndex = -1;
    UnitSystem m_SizeUnits = UnitSystems::Metric;
    bool m_Circular = false;
    double m_Roughness = 0.0;
    double m_InnerWidth = 0.0;
    double m_InnerHeight = 0.0;
    // For a circular size: the factors of its full flow that do not follow from the slope.
    Rational::CircularPipe::FullFlow::SizeTerms m_CircularTerms;
    // Full flow for that size and a slope.
    bool m_HasFullFlow = false;
    double m_FullFlowSlope = 0.0;
    double m_FlowFull = 0.0;
    double m_VelocityFull = 0.0;
    // Partial flow for that full flow and an actual flow.
    bool m_HasPartialFlow = false;
    double m_PartialFlowActual = 0.0;
    double m_FlowRatio = 0.0;
    double m_VelocityActual = 0.0;
};

// What the design-sheet flows of one conduit are worked out from, kept between calls for a caller
// whose drawing does not change between them.
//
// First what flows into the conduit, as gathered from the drawing: the sums over its catchments and
// constant flow inputs, the results of the conduits upstream and the control devices whose
// discharge it takes, in the order they were gathered. The sums are taken in that order, so adding
// the upstream results to them gives the values a full gathering would.
//
// Then, as its base, the last numbers worked out from them.
class Result_Rational_ConduitCache : public Result_Rational_ConduitNumbers
{
public:
    double m_CatchmentsAxR = 0.0;
    double m_CatchmentsTimeMax = 0.0;
    double m_FlowInputsFlow = 0.0;
    QVarLengthArray<const Result_Rational_Conduit *, 4> m_UpstreamResults;
    QVarLengthArray<const Data_Component_ControlDevice *, 2> m_Devices;
    // The catchments and flow inputs the sums are taken over: a run on the same drawing takes its
    // sums again from their values without walking the drawing.
    QVarLengthArray<const Data_Component_Catchment *, 2> m_Catchments;
    QVarLengthArray<const Data_Component_FlowInput *, 1> m_FlowInputs;
};
