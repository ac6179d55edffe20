#pragma once

#include <QGraphicsView>

class Plan_Scene;

// The zoomable view of the plan scene.
class Plan_View : public QGraphicsView
{
    Q_OBJECT

public:
    explicit Plan_View(Plan_Scene *scene, QWidget *parent = nullptr);

    // Fits the view to everything on the plan with a margin of 2 scene units; nothing when empty.
    void zoomToPlanExtents();
};
