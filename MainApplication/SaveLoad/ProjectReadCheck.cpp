#include "SaveLoad/ProjectReadCheck.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"

#include <QDebug>
#include <QHash>

namespace {

using SaveLoadManager::ObjectKind;
using SaveLoadManager::PointerRecordList;

bool readCheckIsImage(const PointerRecordList::Record &record)
{
    CALL_TRACE_GUARD();
    return record.object && record.kind == ObjectKind::Component &&
           record.componentType == ComponentType::Image;
}

bool readCheckIsExportObject(const PointerRecordList::Record &record)
{
    CALL_TRACE_GUARD();
    return record.object && record.kind == ObjectKind::AutoCadImageExportObject;
}

// Whether the list holds each declared object of the kind exactly once and nothing else twice.
template <typename T>
bool readCheckOwnsEachOnce(const QList<T *> &list, bool (*isOfKind)(const PointerRecordList::Record &))
{
    CALL_TRACE_GUARD();
    QHash<const void *, int> counts;
    for (T *object : list)
        if (++counts[object] > 1)
            return false;
    for (const PointerRecordList::Record &record : SaveLoadManager::s_PointerRecordList.records())
        if (isOfKind(record) && !counts.contains(record.object))
            return false;
    return true;
}

// Keeps the first entry of each object and appends every declared one the list lacks.
template <typename T, typename Stored>
void readCheckAdopt(QList<T *> &list, bool (*isOfKind)(const PointerRecordList::Record &), Stored toObject)
{
    CALL_TRACE_GUARD();
    QHash<const void *, bool> held;
    QList<T *> kept;
    for (T *object : std::as_const(list))
        if (!held.contains(object)) {
            held.insert(object, true);
            kept.append(object);
        }
    for (const PointerRecordList::Record &record : SaveLoadManager::s_PointerRecordList.records())
        if (isOfKind(record) && !held.contains(record.object)) {
            held.insert(record.object, true);
            kept.append(toObject(record.object));
        }
    list = kept;
}

} // namespace

bool ProjectReadCheck::check(Data_Project *project)
{
    CALL_TRACE_GUARD();
    const Data_ScenarioManager *scenarios = project->scenarioManager();
    if (!scenarios->m_CurrentScenario || !scenarios->m_ListScenarios.contains(scenarios->m_CurrentScenario)) {
        qDebug().noquote() << QStringLiteral("ERROR: The project has no current scenario.");
        return false;
    }
    // A node's type gives its name prefix and its default catalogs: it must be one of the project's.
    // A lateral connection point is of no type; the catalogs manager leaves its index as it is when
    // it deletes a type, so the index may lie outside the list, where the type look-ups find none.
    const qsizetype typeCount = project->catalogManager()->m_ListCustomNodeTypes.size();
    for (const Data_Scenario *scenario : scenarios->m_ListScenarios)
        for (const Data_Component_Node *node : scenario->listNodes())
            if (node->nodeCategory() != NodeCategories::Lateral &&
                !SaveLoadManager::FieldDomains::accepts(
                    SaveLoadManager::FieldDomains::Field::NodeCustomNodeTypeIndex,
                    node->customNodeTypeIndex(), typeCount)) {
                qDebug().noquote() << QStringLiteral("ERROR: A node of the file has no custom node type:")
                                   << node->name() << node->customNodeTypeIndex();
                return false;
            }
    Data_ImageManager *images = project->imageManager();
    if (!readCheckOwnsEachOnce(images->m_ListImages, &readCheckIsImage)) {
        qDebug().noquote() << QStringLiteral(
            "ERROR: The images of the file are not each in the image list once.");
        return false;
    }
    if (!readCheckOwnsEachOnce(images->m_ListAutoCadImageExportObjects, &readCheckIsExportObject)) {
        qDebug().noquote() << QStringLiteral(
            "ERROR: The AutoCAD image export objects of the file are not each in their list once.");
        return false;
    }
    return true;
}

void ProjectReadCheck::adoptDeclaredObjects(Data_Project *project)
{
    CALL_TRACE_GUARD();
    Data_ImageManager *images = project->imageManager();
    // Images are stored in the table as components.
    readCheckAdopt(images->m_ListImages, &readCheckIsImage,
                   [](void *object) { return static_cast<Data_Component *>(object)->toImage(); });
    readCheckAdopt(images->m_ListAutoCadImageExportObjects, &readCheckIsExportObject,
                   [](void *object) { return static_cast<Data_AutoCadImageExportObject *>(object); });
}
