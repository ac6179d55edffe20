#pragma once

#include "Plan/Component/Plan_Component.h"

#include <QDateTime>
#include <QGraphicsPixmapItem>
#include <QString>

// A background picture under everything else: loaded from the image's file, flipped upright on the
// y-up plan, placed, scaled, turned about its lower-left corner and faded as the image says. It
// shows no selection, ghost or grips.
class Plan_Component_Image : public Plan_Component, public QGraphicsPixmapItem
{
public:
    explicit Plan_Component_Image(ComponentID id);

    // The picture's rectangle in item units times the item scale, for zooming to the extents.
    QRectF boundingRectForZoomExtents() const;

    void updateFromData() override;
    void displayUnselected() override;
    void displaySelected() override;
    void showGhost() override;
    void hideGhost() override;
    void createGrips() override;
    void updateGripPosition() override;
    void deleteGrips() override;

private:
    // Decodes the file only when its path or modification time changed since the last load; a
    // path that is not a regular file gives the empty picture.
    void loadPicture(const QString &filepath);

    QString m_LoadedPath;
    QDateTime m_LoadedModified;
    bool m_Loaded = false;
};
