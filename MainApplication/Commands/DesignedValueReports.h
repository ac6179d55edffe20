#pragma once

// While one is alive, the components reported change only in values that the automated design
// itself writes: pipe and manhole sizes, inverts, tops, storage bottoms and device elevations. Every
// pass of a design run changes these, so nothing a run keeps of the drawing depends on them.
class DesignedValueReports
{
public:
    DesignedValueReports();
    ~DesignedValueReports();
    DesignedValueReports(const DesignedValueReports &) = delete;
    DesignedValueReports &operator=(const DesignedValueReports &) = delete;

    static bool reporting();

private:
    static int s_Depth;
};
