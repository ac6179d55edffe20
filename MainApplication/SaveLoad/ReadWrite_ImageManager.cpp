/*
 * Saves and loads the manager's images, and its AutoCAD image export objects from minor version 11
 * on. Both lists have the same layout: a count, then for each entry its reference followed
 * directly by its record. On reading, the reference yields the object, which joins the manager's
 * list and then has its record read into it. A failure in a reference or a record stops the
 * section at once.
 */
#include "SaveLoad/ReadWrite_ImageManager.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/Reference.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::ImageManager::exec(Data_ImageManager *manager)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_ImageManager>(__LINE__, manager, {{0, &v0}, {11, &v11}});
}

bool SaveLoadManager::ReadWrite::ImageManager::v0(Data_ImageManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("IMAGE MANAGER v0"), __LINE__);
    if (isWriting()) {
        // A template swaps in an empty list instead of skipping the part, so a count of 0 is still
        // written and the reader finds the layout it expects.
        const QList<Data_Component_Image *> images =
            s_IsSavingTemplate ? QList<Data_Component_Image *>() : manager->m_ListImages;
        bufferAdd_quint64(__LINE__, "numImages", quint64(images.size()));
        for (Data_Component_Image *image : images) {
            if (!Reference::strict<Data_Component_Image>(__LINE__, "image", &image, "Image does not exist."))
                return false;
            // The record has to follow its own reference directly, because the reader alternates
            // between the two in the same way.
            if (!Component::exec(image))
                return Section::fail(__LINE__);
        }
        return true;
    }
    // The least entry: an old ID and a component record's ID, name and layer.
    quint64 count = 0;
    // The sum is 28 bytes, which is an image whose name is empty. Fields added to the record may
    // raise this figure, but a figure above the true least size could refuse valid files.
    if (!bufferTake_count(__LINE__, "numImages", 8 + 8 + 4 + 8, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        Data_Component_Image *image = nullptr;
        // The reference is resolved first because the record has no object to be read into until
        // then.
        if (!Reference::strict<Data_Component_Image>(__LINE__, "image", &image, "Image does not exist.",
                                                     nullptr, "oldImagePointer"))
            return false;
        // The image joins the list before its record is read, so it is there even when the record
        // then fails.
        manager->m_ListImages.append(image);
        if (!Component::exec(image))
            return Section::fail(__LINE__);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::ImageManager::v11(Data_ImageManager *manager)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("IMAGE MANAGER v11"), __LINE__);
    if (isWriting()) {
        // As with the images, a template writes a count of 0 and no entries.
        const QList<Data_AutoCadImageExportObject *> objects = s_IsSavingTemplate
                                                                   ? QList<Data_AutoCadImageExportObject *>()
                                                                   : manager->m_ListAutoCadImageExportObjects;
        bufferAdd_quint64(__LINE__, "numObjects", quint64(objects.size()));
        for (Data_AutoCadImageExportObject *object : objects) {
            if (!Reference::strict<Data_AutoCadImageExportObject>(__LINE__, "autoCadImageExportObject",
                                                                  &object,
                                                                  "AutoCadImageExportObject does not exist."))
                return false;
            if (!AutoCadImageExportObject::exec(object))
                return Section::fail(__LINE__);
        }
        return true;
    }
    // The least entry: an old ID, two strings, a path count, the units and six doubles.
    quint64 count = 0;
    // The sum is 74 bytes: both strings empty, no paths, a 2-byte unit code and 48 bytes of
    // doubles. A new field in the record's v11 layout would have to be reflected here too.
    if (!bufferTake_count(__LINE__, "numAutoCadImageExportObjects", 8 + 4 + 4 + 8 + 2 + 6 * 8, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        Data_AutoCadImageExportObject *object = nullptr;
        if (!Reference::strict<Data_AutoCadImageExportObject>(__LINE__, "autoCadImageExportObject", &object,
                                                              "AutoCadImageExportObject does not exist.",
                                                              nullptr, "oldPointer"))
            return false;
        manager->m_ListAutoCadImageExportObjects.append(object);
        if (!AutoCadImageExportObject::exec(object))
            return Section::fail(__LINE__);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::AutoCadImageExportObject::exec(Data_AutoCadImageExportObject *object)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_AutoCadImageExportObject>(__LINE__, object, {{11, &v11}});
}

// Unlike the component records that use locals and setters, this one reads straight into the
// object's public fields. The order of the calls is the file layout, so lines cannot be swapped
// without breaking existing files.
bool SaveLoadManager::ReadWrite::AutoCadImageExportObject::v11(Data_AutoCadImageExportObject *object)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("AUTOCAD IMAGE EXPORT OBJECT v11"), __LINE__);
    field_QString(__LINE__, "m_ImageID", &object->m_ImageID);
    field_QString(__LINE__, "m_AutoCadDrawingFilepath", &object->m_AutoCadDrawingFilepath);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "m_ListImageFilepaths.size()",
                          quint64(object->m_ListImageFilepaths.size()));
        for (const QString &path : std::as_const(object->m_ListImageFilepaths))
            bufferAdd_QString(__LINE__, "imageFilepath", path);
    } else {
        quint64 count = 0;
        // The least path is an empty string, which still takes 4 bytes.
        if (!bufferTake_count(__LINE__, "numImageFilepaths", 4, &count))
            return false;
        // The stream is tested before each path, so a file that is cut short does not keep the
        // loop running for the full count.
        for (quint64 i = 0; i < count && streamOk(); ++i) {
            QString path;
            bufferTake_QString(__LINE__, "imageFilepath", &path);
            object->m_ListImageFilepaths.append(path);
        }
    }
    field_quint16(__LINE__, "m_DrawingUnits", &object->m_DrawingUnits, "drawingUnits");
    // A refused unit code ends the record here, before the six doubles are taken.
    if (!FieldDomains::readAccepts(FieldDomains::Field::ExportObjectDrawingUnits, object->m_DrawingUnits))
        return false;
    field_qreal(__LINE__, "m_Resolution", &object->m_Resolution);
    field_qreal(__LINE__, "m_TopLeftCoordinateX", &object->m_TopLeftCoordinateX);
    field_qreal(__LINE__, "m_TopLeftCoordinateY", &object->m_TopLeftCoordinateY);
    field_qreal(__LINE__, "m_MinWidth", &object->m_MinWidth);
    field_qreal(__LINE__, "m_MinHeight", &object->m_MinHeight);
    field_qreal(__LINE__, "m_Opacity", &object->m_Opacity);
    return true;
}
