#pragma once

// A plan item with editing handles while it is shown selected. The grips are registered in
// Plan_GripManager under the item and a fixed index per grip kind.
class Plan_ObjectInterface_HasGrips
{
public:
    virtual void createGrips() = 0;
    virtual void updateGripPosition() = 0;
    virtual void deleteGrips() = 0;

protected:
    Plan_ObjectInterface_HasGrips() = default;
    ~Plan_ObjectInterface_HasGrips() = default;
};
