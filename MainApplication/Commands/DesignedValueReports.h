#pragma once

#include "ComponentUpdateTracker.h"

class Data_Component;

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
    // Whether a report may change the drawing (the components and how they connect, where they
    // lie, their locks and rules): any report but a design's values and a catchment's own fields.
    static bool mayChangeDrawing(const Data_Component *component, ComponentUpdateTracker::Change change);

private:
    static int s_Depth;
};
