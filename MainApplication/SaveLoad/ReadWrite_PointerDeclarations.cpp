/*
 * Gives the objects of a project their identity in the file before their data follows. Writing
 * puts out the address of an object as its ID; reading turns that number into a new, empty object
 * and files it under the ID in s_PointerRecordList, the table shared by both directions and by the
 * sections that run later. exec() hands the versioned parts to Section::exec, and v0, v4 and v11
 * hold a write half and a read half that must name the same counts and IDs in the same order. The
 * small functions ahead of them decide whether an ID may be repeated: for components it may, for
 * the other kinds it is an error.
 */
#include "SaveLoad/ReadWrite_PointerDeclarations.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Catchment.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_FlowGage.h"
#include "Data/Component/Data_Component_FlowInput.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Data_Scenario.h"
#include "Data/Data_ScenarioManager.h"
#include "SaveLoad/AutosaveRecords.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/ReadWrite_Component.h"
#include "SaveLoad/ReadWrite_Scenario.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>
#include <QSet>

namespace {

using SaveLoadManager::ObjectKind;

// The least bytes one declaration takes: an old ID, and for a scenario its component count, for
// a component its type code.
constexpr quint64 k_DeclarationIDBytes = 8;
// A scenario without components still takes 16 bytes, 8 for its ID and 8 for a component count of
// 0, so this is a floor and not a typical size.
constexpr quint64 k_DeclarationScenarioBytes = 8 + 8;
// An ID and a 16-bit type code make 10 bytes, so three components need 30. Change this together
// with the pair of values that v0 writes for a component.
constexpr quint64 k_DeclarationComponentBytes = 8 + 2;

// Writing: records a declared object so that references to it can be checked, and refuses an
// object listed twice (its data would be read twice into one object).
bool declarationsWrite(unsigned line, const char *name, void *object, ObjectKind kind,
                       quint16 componentType = 0)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // In this mode the table still holds the records of the last write, and addIfNew() would
    // refuse an object recorded then. The ID therefore goes out without the duplicate test. A null
    // object does not take this path and fails below.
    if (object && AutosaveRecords::keepsPointerRecords()) {
        Buffer::bufferAdd_quint64(line, name, object);
        return true;
    }
    // Null is tested first, so the table gets no record under 0. On failure nothing has been added
    // to the buffer for this object, but the count ahead of it has, so the caller has to give up
    // the whole write.
    if (!object ||
        !s_PointerRecordList.addIfNew(quint64(reinterpret_cast<quintptr>(object)), object, kind, componentType)) {
        qDebug().noquote() << QStringLiteral("ERROR: An object is listed twice or is null:")
                           << QLatin1String(name);
        return false;
    }
    Buffer::bufferAdd_quint64(line, name, object);
    return true;
}

// Writing a component or image, which several lists may name.
void declarationsWriteComponent(unsigned line, const char *name, Data_Component *component)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // The parameter type turns an image into its Data_Component base before the address is taken.
    // An image reached through a scenario and the same image reached through the image list
    // therefore give one ID.
    const quint64 id = quint64(reinterpret_cast<quintptr>(component));
    // A write that keeps the last one's table adds only the components added since, without
    // copying the table for the others.
    if (!AutosaveRecords::keepsPointerRecords() || !s_PointerRecordList.contains(id))
        s_PointerRecordList.addIfNew(id, component, ObjectKind::Component, component->componentType());
    // The ID is written even if the table already had it. A repeat is no error here, because
    // declarationsComponent() leads it back to the one object on reading.
    Buffer::bufferAdd_quint64(line, name, component);
}

// Reading: an ID that no earlier declaration holds (0 is never an object's address).
bool declarationsIsNew(quint64 oldID)
{
    CALL_TRACE_GUARD();
    // This is a test and leaves the table as it was. The caller has to add the ID once it has made
    // the object, or a later repeat would go unnoticed.
    if (oldID != 0 && !SaveLoadManager::s_PointerRecordList.contains(oldID))
        return true;
    qDebug().noquote() << QStringLiteral("ERROR: Old ID declared twice or null:") << oldID;
    return false;
}

// Reading: the component an earlier list declared under the ID (then *declaredEarlier is set), or a
// new one of the code's kind; null when the ID names another kind or the code no kind.
Data_Component *declarationsComponent(quint64 oldID, quint16 type, bool *declaredEarlier = nullptr)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    // The table comes before the type switch, so that a second declaration finds the first object
    // instead of making another. If two scenarios list ID 500 with the Node code, the first call
    // creates the node and the second returns the same pointer; with the Conduit code the second
    // call returns null.
    if (const PointerRecordList::Record *earlier = s_PointerRecordList.find(oldID)) {
        // The flag is set before the kinds are compared, so it can be true although the result is
        // null. It is not cleared when the ID is new, so the caller must start it at false.
        if (declaredEarlier)
            *declaredEarlier = true;
        // Kind and type code must both agree. The kind test also makes the cast valid, since
        // component records hold a Data_Component pointer, as stored at the end of this function.
        if (earlier->kind == ObjectKind::Component && earlier->componentType == type)
            return static_cast<Data_Component *>(earlier->object);
        qDebug().noquote() << QStringLiteral("ERROR: Old ID declared again as another kind:") << oldID;
        return nullptr;
    }
    if (oldID == 0) {
        qDebug().noquote() << QStringLiteral("ERROR: Component declared with a null ID.");
        return nullptr;
    }
    Data_Component *component = nullptr;
    switch (type) {
    case ComponentType::Catchment:
        component = new Data_Component_Catchment();
        break;
    case ComponentType::Conduit:
        component = new Data_Component_Conduit();
        break;
    case ComponentType::ControlDevice:
        component = new Data_Component_ControlDevice();
        break;
    case ComponentType::FlowGage:
        component = new Data_Component_FlowGage();
        break;
    case ComponentType::FlowInput:
        component = new Data_Component_FlowInput();
        break;
    case ComponentType::Image:
        component = new Data_Component_Image();
        break;
    case ComponentType::Link:
        component = new Data_Component_Link();
        break;
    case ComponentType::Node:
        component = new Data_Component_Node();
        break;
    case ComponentType::StorageArea:
        component = new Data_Component_StorageArea();
        break;
    case ComponentType::NodeLabel:
        component = new Data_Component_NodeLabel();
        break;
    case ComponentType::ConduitLabel:
        component = new Data_Component_ConduitLabel();
        break;
    // An unknown code returns before the table is touched, so no record without an object is left
    // behind.
    default:
        qDebug().noquote() << QStringLiteral("ERROR: Cannot load component type:")
                           << SaveLoadManager::ReadWrite::Component::typeName(type) << type;
        return nullptr;
    }
    // The pointer is stored as the base type that the cast above expects, and the type code goes
    // with it so that a later declaration of this ID can be compared.
    s_PointerRecordList.add(oldID, component, ObjectKind::Component, type);
    return component;
}

// Reads a count of declarations and then each old ID; make() creates and files the object.
template <typename Make> bool declarationsReadList(unsigned line, const char *countName, Make make)
{
    CALL_TRACE_GUARD();
    using namespace SaveLoadManager;
    quint64 count = 0;
    // The count comes from the file, so it is taken together with the 8 bytes that one ID needs at
    // least.
    if (!Buffer::bufferTake_count(line, countName, k_DeclarationIDBytes, &count))
        return false;
    for (quint64 i = 0; i < count; ++i) {
        quint64 oldID = 0;
        Buffer::bufferTake_quint64(line, "oldID", &oldID);
        // The stream is tested before make() runs, so that a read that failed does not create an
        // object under a meaningless ID. The first refusal ends the list; objects made in earlier
        // rounds stay where make() put them.
        if (!Buffer::streamOk() || !make(oldID))
            return false;
    }
    return true;
}

} // namespace

bool SaveLoadManager::ReadWrite::PointerDeclarations::exec(Data_Project *project)
{
    CALL_TRACE_GUARD();
    // The number in a pair is the minor version that brought the part. A file of minor 7 thus
    // holds v0 and v4 but no AutoCAD export objects. The order of the pairs is the order in the
    // file.
    return Section::exec<Data_Project>(__LINE__, project, {{0, &v0}, {4, &v4}, {11, &v11}});
}

bool SaveLoadManager::ReadWrite::PointerDeclarations::v0(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("POINTER DECLARATIONS v0"), __LINE__);
    Data_CatalogManager *catalogs = project->catalogManager();
    // A reference, so that the read half appends straight to the project's own list.
    QList<Data_Scenario *> &scenarios = project->scenarioManager()->m_ListScenarios;

    if (isWriting()) {
        s_BufferLogger.addLabel(QStringLiteral(" SCENARIOS"), __LINE__);
        // A project without a scenario cannot be written, and this is found out before the count
        // goes into the buffer.
        if (scenarios.isEmpty())
            return false;
        // A template keeps the first scenario alone, and its component list is replaced by an
        // empty one below. A project with three scenarios gives a count of 1 here and then a
        // component count of 0.
        const QList<Data_Scenario *> written = s_IsSavingTemplate ? scenarios.mid(0, 1) : scenarios;
        Buffer::bufferAdd_quint64(__LINE__, "numScenarios", quint64(written.size()));
        const QList<Data_Component_Image *> &projectImages = project->imageManager()->m_ListImages;
        // Built once for all scenarios, because the filter below asks about the images for each
        // listed component.
        const QSet<const Data_Component *> images(projectImages.cbegin(), projectImages.cend());
        for (Data_Scenario *scenario : written) {
            // The scenario's own ID is written before the reusable span begins, so it goes out on
            // each write, whether or not the span is reused.
            if (!declarationsWrite(__LINE__, "scenario", scenario, ObjectKind::Scenario))
                return false;
            s_BufferLogger.addLabel(QStringLiteral(" COMPONENTS"), __LINE__);
            const QList<Data_Component *> listed =
                s_IsSavingTemplate ? QList<Data_Component *>() : scenario->listComponents();
            // These are the two inputs that decide what the span contains: the listed components,
            // and the images that the filter consults. Both belong to the comparison, or a change
            // in one could leave an outdated span in use.
            const AutosaveRecords::Lists lists = AutosaveRecords::Lists().with(listed).with(projectImages);
            // When an earlier span could be put into the buffer again, it already contains the
            // component count and the entries, so writing them here as well would double them.
            if (AutosaveRecords::writeReusedSpan(scenario, AutosaveRecords::Span::Declarations, lists))
                continue;
            const qsizetype start = AutosaveRecords::spanStart();
            QList<Data_Component *> components;
            components.reserve(listed.size());
            // Filtering has to come before the count, which stands ahead of the entries. With five
            // components listed and one of them not written, the count must be 4, or the reader
            // would take the next bytes for a fifth component.
            for (Data_Component *component : listed)
                if (Scenario::isWrittenToFile(component, images))
                    components.append(component);
            Buffer::bufferAdd_quint64(__LINE__, "numComponents", quint64(components.size()));
            for (Data_Component *component : std::as_const(components)) {
                declarationsWriteComponent(__LINE__, "component", component);
                Buffer::bufferAdd_quint16(__LINE__, "(quint16)component->componentType()",
                                          component->componentType());
            }
            // The span is filed under the scenario with the lists it was made from and its
            // starting point, for writeReusedSpan() to use later. It must be closed before the
            // next scenario's ID is written.
            AutosaveRecords::spanWritten(scenario, AutosaveRecords::Span::Declarations, lists, start);
        }
        s_BufferLogger.addLabel(QStringLiteral(" DESIGN CHARTS: NODE MH/CB"), __LINE__);
        Buffer::bufferAdd_quint64(
            __LINE__, "project->catalogManager()->m_ListCatalogs_Node_ManholeAndCatchbasin.size()",
            quint64(catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.size()));
        // The cast to Data_Catalog fixes which address serves as the ID and is recorded. The read
        // half records the base pointer too, so both directions agree on the type behind the
        // untyped pointer.
        for (Data_Catalog_Node_ManholeAndCatchbasin *catalog :
             catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin)
            if (!declarationsWrite(__LINE__, "catalog", static_cast<Data_Catalog *>(catalog),
                                   ObjectKind::Catalog_Node_ManholeAndCatchbasin))
                return false;
        s_BufferLogger.addLabel(QStringLiteral(" DESIGN CHARTS: CONDUIT PIPE"), __LINE__);
        Buffer::bufferAdd_quint64(__LINE__, "project->catalogManager()->m_ListCatalogs_Conduit_Pipe.size()",
                                  quint64(catalogs->m_ListCatalogs_Conduit_Pipe.size()));
        for (Data_Catalog_Conduit_Pipe *catalog : catalogs->m_ListCatalogs_Conduit_Pipe)
            if (!declarationsWrite(__LINE__, "catalog", static_cast<Data_Catalog *>(catalog),
                                   ObjectKind::Catalog_Conduit_Pipe))
                return false;
        s_BufferLogger.addLabel(QStringLiteral(" LAYERS"), __LINE__);
        const QList<Data_Layer *> &layers = project->layerManager()->m_ListLayers;
        Buffer::bufferAdd_quint64(__LINE__, "project->layerManager()->m_ListLayers.size()",
                                  quint64(layers.size()));
        // The list order becomes the file order, and the reader appends in that order. The layer
        // section depends on it when it reads the layers' data.
        for (Data_Layer *layer : layers)
            if (!declarationsWrite(__LINE__, "layer", layer, ObjectKind::Layer))
                return false;
        s_BufferLogger.addLabel(QStringLiteral(" IMAGES"), __LINE__);
        // A template writes a count of 0 instead of leaving the field out, because the reader
        // takes a count here in either case.
        Buffer::bufferAdd_quint64(__LINE__, "numImages",
                                  quint64(s_IsSavingTemplate ? 0 : projectImages.size()));
        // An image may already have been declared as a component of a scenario, so the function
        // that permits repeats is used. No type code follows the ID; the reader supplies the Image
        // code itself.
        if (!s_IsSavingTemplate)
            for (Data_Component_Image *image : projectImages)
                declarationsWriteComponent(__LINE__, "image", image);
        return true;
    }

    s_BufferLogger.addLabel(QStringLiteral(" SCENARIOS"), __LINE__);
    quint64 numScenarios = 0;
    if (!Buffer::bufferTake_count(__LINE__, "numScenarios", k_DeclarationScenarioBytes, &numScenarios))
        return false;
    for (quint64 s = 0; s < numScenarios; ++s) {
        quint64 oldID = 0;
        Buffer::bufferTake_quint64(__LINE__, "oldID", &oldID);
        if (!Buffer::streamOk() || !declarationsIsNew(oldID))
            return false;
        auto *scenario = new Data_Scenario();
        // The scenario is recorded and listed before its components are read. If one of them
        // fails, the scenario remains in the project's list with the components added so far.
        s_PointerRecordList.add(oldID, scenario, ObjectKind::Scenario);
        scenarios.append(scenario);
        s_BufferLogger.addLabel(QStringLiteral(" COMPONENTS"), __LINE__);
        quint64 numComponents = 0;
        if (!Buffer::bufferTake_count(__LINE__, "numComponents", k_DeclarationComponentBytes, &numComponents))
            return false;
        for (quint64 c = 0; c < numComponents; ++c) {
            quint64 componentID = 0;
            quint16 type = 0;
            Buffer::bufferTake_quint64(__LINE__, "oldID", &componentID);
            Buffer::bufferTake_quint16(__LINE__, "type", &type);
            if (!Buffer::streamOk() ||
                !FieldDomains::accepts(FieldDomains::Field::DeclaredComponentType, type))
                return false;
            // Starts afresh for each component, since declarationsComponent() sets it but does not
            // clear it. An ID seen in an earlier scenario passes the test below as long as this
            // scenario does not hold it yet; a second mention in the same scenario fails.
            bool declaredEarlier = false;
            Data_Component *component = declarationsComponent(componentID, type, &declaredEarlier);
            if (!component)
                return false;
            // Listed twice, the component would be read twice and stand twice in the scenario.
            if (declaredEarlier && scenario->containsComponent(component)) {
                qDebug().noquote() << QStringLiteral("ERROR: A component is declared twice in one scenario:")
                                   << componentID;
                return false;
            }
            scenario->addComponent(component);
        }
    }

    s_BufferLogger.addLabel(QStringLiteral(" DESIGN CHARTS: NODE MH/CB"), __LINE__);
    const bool nodeCatalogsRead = declarationsReadList(__LINE__, "numCatalogs", [catalogs](quint64 oldID) {
        if (!declarationsIsNew(oldID))
            return false;
        auto *catalog = new Data_Catalog_Node_ManholeAndCatchbasin();
        catalogs->m_ListCatalogs_Node_ManholeAndCatchbasin.append(catalog);
        s_PointerRecordList.add(oldID, static_cast<Data_Catalog *>(catalog),
                                ObjectKind::Catalog_Node_ManholeAndCatchbasin);
        return true;
    });
    if (!nodeCatalogsRead)
        return false;
    s_BufferLogger.addLabel(QStringLiteral(" DESIGN CHARTS: CONDUIT PIPE"), __LINE__);
    // All kinds share one table, so an ID already used for a manhole catalog or a scenario is
    // refused here as well.
    const bool pipeCatalogsRead = declarationsReadList(__LINE__, "numCatalogs", [catalogs](quint64 oldID) {
        if (!declarationsIsNew(oldID))
            return false;
        auto *catalog = new Data_Catalog_Conduit_Pipe();
        catalogs->m_ListCatalogs_Conduit_Pipe.append(catalog);
        s_PointerRecordList.add(oldID, static_cast<Data_Catalog *>(catalog),
                                ObjectKind::Catalog_Conduit_Pipe);
        return true;
    });
    if (!pipeCatalogsRead)
        return false;
    s_BufferLogger.addLabel(QStringLiteral(" LAYERS"), __LINE__);
    Data_LayerManager *layers = project->layerManager();
    const bool layersRead = declarationsReadList(__LINE__, "numLayers", [layers](quint64 oldID) {
        if (!declarationsIsNew(oldID))
            return false;
        auto *layer = new Data_Layer();
        layers->m_ListLayers.append(layer);
        s_PointerRecordList.add(oldID, layer, ObjectKind::Layer);
        return true;
    });
    if (!layersRead)
        return false;
    // Images go into the table only; the image manager section files them.
    s_BufferLogger.addLabel(QStringLiteral(" IMAGES"), __LINE__);
    return declarationsReadList(__LINE__, "numImages", [](quint64 oldID) {
        // An image that a scenario has already declared resolves to that object. An ID that
        // belongs to another kind gives null and ends the read.
        return declarationsComponent(oldID, ComponentType::Image) != nullptr;
    });
}

bool SaveLoadManager::ReadWrite::PointerDeclarations::v4(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" RATING CURVES"), __LINE__);
    // Curves are written in full for a template too, unlike components and images. The reference
    // lets the reader append to the manager's list.
    QList<Data_RatingCurve *> &curves = project->ratingCurveManager()->m_ListRatingCurves;
    if (isWriting()) {
        Buffer::bufferAdd_quint64(__LINE__, "project->ratingCurveManager()->listRatingCurves().size()",
                                  quint64(curves.size()));
        for (Data_RatingCurve *curve : curves)
            if (!declarationsWrite(__LINE__, "ratingCurve", curve, ObjectKind::RatingCurve))
                return false;
        return true;
    }
    return declarationsReadList(__LINE__, "numRatingCurves", [&curves](quint64 oldID) {
        if (!declarationsIsNew(oldID))
            return false;
        auto *curve = new Data_RatingCurve();
        curves.append(curve);
        s_PointerRecordList.add(oldID, curve, ObjectKind::RatingCurve);
        return true;
    });
}

bool SaveLoadManager::ReadWrite::PointerDeclarations::v11(Data_Project *project)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" AUTOCAD IMAGE EXPORT OBJECTS"), __LINE__);
    if (isWriting()) {
        const QList<Data_AutoCadImageExportObject *> &objects =
            project->imageManager()->m_ListAutoCadImageExportObjects;
        // As with the images, a template writes an explicit 0 so that the layout stays the same.
        Buffer::bufferAdd_quint64(__LINE__, "numObjects", quint64(s_IsSavingTemplate ? 0 : objects.size()));
        if (!s_IsSavingTemplate)
            for (Data_AutoCadImageExportObject *object : objects)
                if (!declarationsWrite(__LINE__, "autoCadImageExportObjects", object,
                                       ObjectKind::AutoCadImageExportObject))
                    return false;
        return true;
    }
    // Into the table only; the image manager section attaches them.
    return declarationsReadList(__LINE__, "numAutoCadImageExportObjects", [](quint64 oldID) {
        if (!declarationsIsNew(oldID))
            return false;
        // The table is the one place that holds the new object until the image manager section
        // looks it up by its old ID.
        s_PointerRecordList.add(oldID, new Data_AutoCadImageExportObject(),
                                ObjectKind::AutoCadImageExportObject);
        return true;
    });
}
