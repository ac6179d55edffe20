#pragma once

#include <QtGlobal>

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

    // When the object last came into the scene, counted by Plan_Scene::addItem: the scene keeps
    // its items in that order, and takes them out fastest in it.
    quint64 sceneArrival() const;
    void setSceneArrival(quint64 arrival);

private:
    quint64 m_SceneArrival = 0;
};
