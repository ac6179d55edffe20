#pragma once

#include <QVarLengthArray>

class Data_Component_ControlDevice;
class Result_Rational_Conduit;

// What flows into one conduit, as gathered from the drawing for its design-sheet flows: the sums
// over its catchments and constant flow inputs, the results of the conduits upstream and the
// control devices whose discharge it takes, in the order they were gathered. The sums are taken
// in that order, so adding the upstream results to them gives the values a full gathering would.
class Result_Rational_ConduitInflows
{
public:
    double m_CatchmentsAxR = 0.0;
    double m_CatchmentsTimeMax = 0.0;
    double m_FlowInputsFlow = 0.0;
    QVarLengthArray<const Result_Rational_Conduit *, 4> m_UpstreamResults;
    QVarLengthArray<const Data_Component_ControlDevice *, 2> m_Devices;
};
