/*
 * Creates, shows, hides and deletes the project's background images, and retires AutoCAD export
 * objects in two stages. An image lives in the manager's list while scenarios merely point to it,
 * so removal clears those pointers before the image is freed. Removing an export object deletes
 * its images at once but only moves the object to a second list. A later call, made after a save,
 * deletes the tile files and then the object. Changes to the scenario on display are also reported
 * to ComponentUpdateTracker by image id.
 */
#include "Data_ImageManager.h"

#include "CallTraceGuard.h"
#include "ComponentUpdateTracker.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "ProgramManager.h"

#include <QDebug>
#include <QSet>

namespace {

bool isCurrentScenarioOfActiveProject(const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    const Data_Project *project = ProgramManager::activeProject();
    // The test for a null scenario keeps a project without a current scenario from matching a null
    // argument.
    return project && scenario && project->currentScenario() == scenario;
}

} // namespace

Data_ImageManager::Data_ImageManager()
{
    CALL_TRACE_GUARD();
}

Data_ImageManager::~Data_ImageManager()
{
    CALL_TRACE_GUARD();
    for (Data_Component_Image *image : std::as_const(m_ListImages))
        delete image;
    for (Data_AutoCadImageExportObject *exportObject : std::as_const(m_ListAutoCadImageExportObjects))
        delete exportObject;
    // Objects still queued here are only freed; their tile files stay on disk, because this
    // destructor does not call deleteImageFiles.
    for (Data_AutoCadImageExportObject *exportObject : std::as_const(m_ListAutoCadImageExportObjectsToDelete))
        delete exportObject;
}

QList<Data_Component_Image *> Data_ImageManager::listImages() const
{
    CALL_TRACE_GUARD();
    return m_ListImages;
}

QList<Data_AutoCadImageExportObject *> Data_ImageManager::listAutoCadImageExportObjects() const
{
    CALL_TRACE_GUARD();
    return m_ListAutoCadImageExportObjects;
}

void Data_ImageManager::addImageToScenario(Data_Scenario *scenario, Data_Component_Image *image)
{
    CALL_TRACE_GUARD();
    // An image the scenario already holds is left alone, so adding it twice neither duplicates it
    // nor reports a second addition.
    if (!scenario || !image || scenario->containsComponent(image))
        return;
    scenario->addComponent(image);
    if (isCurrentScenarioOfActiveProject(scenario))
        ComponentUpdateTracker::componentAdded(image->id());
}

void Data_ImageManager::removeImageFromScenario(Data_Scenario *scenario, Data_Component_Image *image)
{
    CALL_TRACE_GUARD();
    if (!scenario || !image || !scenario->containsComponent(image))
        return;
    scenario->removeComponent(image);
    if (isCurrentScenarioOfActiveProject(scenario))
        ComponentUpdateTracker::componentRemoved(image->id());
}

Data_Component_Image *Data_ImageManager::addImageToProject(const QString &filepath,
                                                           ImageAddedMethod addedMethod)
{
    CALL_TRACE_GUARD();
    auto *image = new Data_Component_Image();
    // The path goes in first because the name on the next line is taken from the image's file
    // name.
    image->setFilepath(filepath);
    image->setName(image->filename());
    image->m_ImageAddedMethod = addedMethod;
    const Data_Project *project = ProgramManager::activeProject();
    // Without an active project the image still joins the list and is owned, but it gets no layer
    // here and is shown in no scenario.
    if (project)
        image->setLayer(project->currentLayer());
    m_ListImages.append(image);
    if (project)
        addImageToScenario(project->currentScenario(), image);
    return image;
}

void Data_ImageManager::removeImageFromProject(Data_Component_Image *image)
{
    CALL_TRACE_GUARD();
    // Only an image of this project is the manager's to delete; a second removal of the same image
    // must not free it twice.
    const qsizetype index = m_ListImages.indexOf(image);
    // Null or an already removed image normally ends here: the search compares pointers without
    // reading the image.
    if (index < 0) {
        qDebug() << "ERROR: the image is not in the project";
        return;
    }
    m_ListImages.removeAt(index);
    // Every scenario has to drop its pointer before the delete below, or it would keep a dangling
    // one.
    if (const Data_Project *project = ProgramManager::activeProject())
        for (Data_Scenario *scenario : project->scenarioManager()->listScenarios())
            removeImageFromScenario(scenario, image);
    // Made even when the current scenario did not show the image. It reads the id, so it must come
    // before the delete.
    ComponentUpdateTracker::componentRemoved(image->id());
    delete image;
}

QList<Data_Component_Image *> Data_ImageManager::listImagesOfAutoCadImageExportObject(
    const Data_AutoCadImageExportObject *exportObject) const
{
    CALL_TRACE_GUARD();
    QList<Data_Component_Image *> images;
    if (!exportObject)
        return images;
    // Images are matched by exact path text, so two images with the same listed path are both
    // returned. The set keeps each lookup quick when there are many tiles.
    const QSet<QString> paths(exportObject->m_ListImageFilepaths.cbegin(),
                              exportObject->m_ListImageFilepaths.cend());
    for (Data_Component_Image *image : m_ListImages)
        if (paths.contains(image->filepath()))
            images.append(image);
    return images;
}

void Data_ImageManager::removeAutoCadImageExportObject(Data_AutoCadImageExportObject *exportObject)
{
    CALL_TRACE_GUARD();
    // The helper returns a separate list, so removeImageFromProject can shrink m_ListImages while
    // this loop runs.
    for (Data_Component_Image *image : listImagesOfAutoCadImageExportObject(exportObject))
        removeImageFromProject(image);
    // Queued only when it was the project's, and out of the list entirely, so that no object is
    // owned twice or deleted twice.
    if (m_ListAutoCadImageExportObjects.removeAll(exportObject) > 0)
        m_ListAutoCadImageExportObjectsToDelete.append(exportObject);
}

// Nothing reads a removed export object once its files are gone, so it is deleted with them.
void Data_ImageManager::deleteFilesOfRemovedAutoCadImageExportObjects()
{
    CALL_TRACE_GUARD();
    // The queue is copied and emptied before anything is freed, so the member list never holds a
    // deleted object.
    const QList<Data_AutoCadImageExportObject *> queue = m_ListAutoCadImageExportObjectsToDelete;
    m_ListAutoCadImageExportObjectsToDelete.clear();
    for (Data_AutoCadImageExportObject *exportObject : queue) {
        // The object knows which tile files are its own, so they must go before it does.
        exportObject->deleteImageFiles();
        delete exportObject;
    }
}
