/*
 * Shows an image file as a picture on the plan. updateFromData looks the image up in the current
 * scenario, lets loadPicture refresh the pixels if the file has changed, then applies position,
 * scale, rotation and opacity. An image that is not found leaves the item as it was.
 */
#include "Plan_Component_Image.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "DataGetter.h"
#include "Plan/Plan_Scene.h"

#include <QFileInfo>
#include <QTransform>

namespace {

constexpr double k_PlanImageZValue = 1.0;

} // namespace

Plan_Component_Image::Plan_Component_Image(ComponentID id) : Plan_Component(CALL_TRACE_INIT(id))
{
    setGraphicsItem(this);
    Plan_Scene::addItem(this, this);
    setZValue(k_PlanImageZValue);
    updateFromData();
}

QRectF Plan_Component_Image::boundingRectForZoomExtents() const
{
    CALL_TRACE_GUARD();
    const QRectF r = QGraphicsPixmapItem::boundingRect();
    const QPixmap &picture = pixmap();
    // Only the size is scaled; position and rotation are not applied. An 800 by 600 picture at
    // scale 0.5 gives 400 by 300.
    return QRectF(r.topLeft(), QSizeF(picture.width() * scale(), picture.height() * scale()));
}

void Plan_Component_Image::loadPicture(const QString &filepath)
{
    CALL_TRACE_GUARD();
    const QFileInfo file(filepath);
    // Only regular files: a named pipe or a device would block the plan while it is read.
    const bool regular = !filepath.isEmpty() && file.isFile();
    const QDateTime modified = regular ? file.lastModified() : QDateTime();
    // m_Loaded keeps the first call from matching the blank initial values. A failed load is
    // remembered too, and is retried only when the path or time changes; a missing file has an
    // invalid time, so its later appearance triggers a load.
    if (m_Loaded && filepath == m_LoadedPath && modified == m_LoadedModified)
        return;
    m_Loaded = true;
    m_LoadedPath = filepath;
    m_LoadedModified = modified;
    QPixmap picture;
    if (regular)
        picture.load(filepath);
    // Mirroring moves the bottom row to y = 0, which puts the item's origin at the picture's
    // lower-left corner. Pixels map one to one, so the fast mode loses nothing.
    setPixmap(picture.isNull()
                  ? picture
                  : picture.transformed(QTransform::fromScale(1.0, -1.0), Qt::FastTransformation));
}

void Plan_Component_Image::updateFromData()
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Image *> found = DataGetter::Component::image(m_ComponentID, currentScenario());
    if (!found.hasValue())
        return;
    Data_Component_Image *image = found.value();
    // Cheap to call on every update, since an unchanged file is not decoded again.
    loadPicture(image->filepath());
    setPos(image->position());
    setScale(image->scale());
    setRotation(image->rotation());
    setOpacity(image->opacity());
}

// This override and those after it do nothing but trace, so callers can treat an image like any
// other component.
void Plan_Component_Image::displayUnselected()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Image::displaySelected()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Image::showGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Image::hideGhost()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Image::createGrips()
{
    CALL_TRACE_GUARD();
}

void Plan_Component_Image::updateGripPosition()
{
    CALL_TRACE_GUARD();
}

// No grips are ever made here, so unlike the icon kinds this class needs no destructor to remove
// them.
void Plan_Component_Image::deleteGrips()
{
    CALL_TRACE_GUARD();
}
