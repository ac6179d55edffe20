#pragma once

// A plan item with a selected and an unselected look.
class Plan_ObjectInterface_IsSelectable
{
public:
    virtual void displayUnselected() = 0;
    virtual void displaySelected() = 0;

protected:
    Plan_ObjectInterface_IsSelectable() = default;
    ~Plan_ObjectInterface_IsSelectable() = default;
};
