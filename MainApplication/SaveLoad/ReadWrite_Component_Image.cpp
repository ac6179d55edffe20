/*
 * Saves and loads a background image's path and placement, and from version 11 on how the image
 * was added. What goes into the file is the path, not the picture itself. The base section uses
 * locals and setters, while the later one works on the component's member directly; files without
 * it get a default from the upgrade step.
 */
#include "SaveLoad/ReadWrite_Component_Image.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::Component::Image::exec(Data_Component_Image *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_Image>(__LINE__, component, {{0, &v0}, {11, &v11}},
                                               &updateOlderFileVersionOnRead);
}

// Nothing is checked here, so the section reports success whatever the values are. The order of
// the buffer calls is the file layout.
bool SaveLoadManager::ReadWrite::Component::Image::v0(Data_Component_Image *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" IMAGE v0"), __LINE__);
    QString filepath = component->filepath();
    QPointF position = component->position();
    double rotation = component->rotation();
    double scale = component->scale();
    double opacity = component->opacity();
    field_QString(__LINE__, "image->m_Filepath", &filepath);
    field_QPointF(__LINE__, "image->m_Position", &position);
    field_qreal(__LINE__, "image->m_Rotation", &rotation);
    field_qreal(__LINE__, "image->m_Scale", &scale);
    field_qreal(__LINE__, "image->m_Opacity", &opacity);
    if (isReading()) {
        component->setFilepath(filepath);
        component->setPosition(position);
        component->setRotation(rotation);
        component->setScale(scale);
        component->setOpacity(opacity);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::Image::v11(Data_Component_Image *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" IMAGE v11"), __LINE__);
    // The code is read straight into the component and checked afterwards. When this returns
    // false, the component already holds the refused code.
    field_quint16(__LINE__, "(quint16)image->m_ImageAddedMethod", &component->m_ImageAddedMethod,
                  "imageAddedMethod");
    return FieldDomains::readAccepts(FieldDomains::Field::ImageAddedMethod, component->m_ImageAddedMethod);
}

void SaveLoadManager::ReadWrite::Component::Image::updateOlderFileVersionOnRead(
    Data_Component_Image *component)
{
    CALL_TRACE_GUARD();
    // Images in files older than 11 carry no record of how they were added, so they count as added
    // manually.
    if (s_FileVersion_Minor < 11)
        component->m_ImageAddedMethod = ImageAddedMethodCodes::AddedManually;
}
