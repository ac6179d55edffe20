#pragma once

// Base of every graphics object that the plan shows on behalf of the program: plan items of
// components, grips and label leaders. A QGraphicsItem taken from the scene is cast to it (a
// run-time cast) to learn that it belongs to the program; ghosts, previews, the snap icon, the
// selection box and the no-project text are plain Qt items and do not derive from it.
class Plan_Object
{
public:
    Plan_Object() = default;
    virtual ~Plan_Object();

    Plan_Object(const Plan_Object &) = delete;
    Plan_Object &operator=(const Plan_Object &) = delete;
};
