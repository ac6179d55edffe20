#pragma once

#include <QGraphicsScene>

// The plan's scene. A fixed scene rectangle keeps its item index useful on large networks.
class Plan_Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit Plan_Scene(QObject *parent = nullptr);
};
