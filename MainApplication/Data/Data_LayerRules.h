#pragma once

// The design switches and limits of one layer. The automated design options dialog, the plan
// display options dialog and the project file reader write the members directly.
class Data_LayerRules
{
public:
    // The velocity limit follows the project's unit system at this moment and not afterwards.
    Data_LayerRules();

    bool option_AutomateDesign() const;
    bool option_HighlightIssues() const;
    bool option_HoldMinSlopeOnLockedPaths() const;
    bool option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops() const;
    bool option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign() const;
    double conduit_FlowRatioMax() const;
    double conduit_VelocityMax() const;

    // A catchment area or time of concentration at or below these is invalid.
    static double catchment_InvalidArea();
    static double catchment_InvalidTimeOfConc();
    // 0 and 1 included.
    static bool catchment_CheckIfOk_RunoffCoef(double runoffCoef);

    bool m_Option_AutomateDesign = true;
    bool m_Option_HighlightIssues = true;
    // Read by the automated design only; never stored in the project file.
    bool m_Option_HoldMinSlopeOnLockedPaths = true;
    bool m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops = false;
    bool m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign = false;
    // Largest ratio of actual to full-pipe flow.
    double m_Conduit_FlowRatioMax = 0.9;
    // m/s in both unit systems.
    double m_Conduit_VelocityMax = 0.0;
};
