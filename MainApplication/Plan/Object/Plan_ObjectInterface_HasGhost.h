#pragma once

// A plan item that shows a grey copy of itself at its old place while a grip moves it. The copy
// lives in Plan_GhostManager under the address of this interface part, and goes with its owner.
class Plan_ObjectInterface_HasGhost
{
public:
    virtual void showGhost() = 0;
    virtual void hideGhost() = 0;

protected:
    Plan_ObjectInterface_HasGhost() = default;
    // Not virtual: nothing deletes an item through this part.
    ~Plan_ObjectInterface_HasGhost();
};
