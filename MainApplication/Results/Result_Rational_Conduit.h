#pragma once

#include <memory>

class Data_Component_Conduit;
class Result_Rational_ConduitCache;

// The design-sheet flows of one conduit in internal units (ha, minutes, m3/s, m/s). It has no
// setters: ResultsManager::calculate_RationalConduitResults writes the members all at once. It owns
// only what that function keeps in it for a caller that recomputes it on an unchanged drawing.
class Result_Rational_Conduit
{
public:
    explicit Result_Rational_Conduit(Data_Component_Conduit *conduit);
    ~Result_Rational_Conduit();
    Result_Rational_Conduit &operator=(Result_Rational_Conduit &&other) noexcept;

    Data_Component_Conduit *conduit() const;
    double cumAxR() const;
    double timeTotal() const;
    double cumConstantFlow() const;
    double flowFull() const;
    double flowActual() const;
    double flowRatio() const;
    double velocityFull() const;
    double velocityActual() const;

    Data_Component_Conduit *m_Conduit;
    double m_CumAxR = 0.0;
    double m_TimeTotal = 0.0;
    double m_CumConstantFlow = 0.0;
    double m_FlowFull = 0.0;
    double m_FlowActual = 0.0;
    double m_FlowRatio = 0.0;
    double m_VelocityFull = 0.0;
    double m_VelocityActual = 0.0;
    // Null until kept.
    std::unique_ptr<Result_Rational_ConduitCache> m_Cache;
};
