#pragma once

#include "Data/Component/Data_Component_Image.h"

#include <QList>
#include <QString>

class Data_AutoCadImageExportObject;
class Data_Scenario;

// The project's background images, which scenarios only show, and its AutoCAD image export
// objects. The manager owns both; the image dialogs and the project file reader write the lists
// directly.
class Data_ImageManager
{
public:
    Data_ImageManager();
    ~Data_ImageManager();
    Data_ImageManager(const Data_ImageManager &) = delete;
    Data_ImageManager &operator=(const Data_ImageManager &) = delete;

    QList<Data_Component_Image *> listImages() const;
    QList<Data_AutoCadImageExportObject *> listAutoCadImageExportObjects() const;

    // A new image named after its file, on the current layer, shown in the current scenario only.
    // The caller places it.
    Data_Component_Image *addImageToProject(const QString &filepath, ImageAddedMethod addedMethod);
    // Takes the image out of every scenario and deletes it.
    void removeImageFromProject(Data_Component_Image *image);
    // Both report to the change tracker only when the scenario is the current one.
    static void addImageToScenario(Data_Scenario *scenario, Data_Component_Image *image);
    static void removeImageFromScenario(Data_Scenario *scenario, Data_Component_Image *image);

    // The images whose paths the export object lists, in image-list order.
    QList<Data_Component_Image *>
    listImagesOfAutoCadImageExportObject(const Data_AutoCadImageExportObject *exportObject) const;
    // Removes the object's images now and queues the object; its files go at the next save.
    void removeAutoCadImageExportObject(Data_AutoCadImageExportObject *exportObject);
    // Called after a successful save.
    void deleteFilesOfRemovedAutoCadImageExportObjects();

    QList<Data_Component_Image *> m_ListImages;
    QList<Data_AutoCadImageExportObject *> m_ListAutoCadImageExportObjects;
    // Removed since the last save, waiting for their tile files to be deleted.
    QList<Data_AutoCadImageExportObject *> m_ListAutoCadImageExportObjectsToDelete;
};
