/*
 * Saves and loads a node as a base section plus a label section from version 12 and a category
 * section from version 13. Values go through locals in file order and are set when reading, while
 * attached components and the label go straight into the component's members. Older files are
 * brought up to date in two places: v0 converts the former node type as it reads it, and the
 * upgrade step makes the missing label.
 */
#include "SaveLoad/ReadWrite_Component_Node.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

using namespace SaveLoadManager::Buffer;

// The upgrade step has no part for version 13, because v0 already turns the former node type into
// the category and type index that v13 would bring.
bool SaveLoadManager::ReadWrite::Component::Node::exec(Data_Component_Node *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_Node>(__LINE__, component, {{0, &v0}, {12, &v12}, {13, &v13}},
                                              &updateOlderFileVersionOnRead);
}

bool SaveLoadManager::ReadWrite::Component::Node::v0(Data_Component_Node *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" NODE v0"), __LINE__);
    QPointF position = component->position();
    double invert = component->invert();
    double top = component->top();
    double rotation = component->rotation();
    field_QPointF(__LINE__, "node->m_Position", &position);
    field_qreal(__LINE__, "node->m_Invert", &invert);
    field_qreal(__LINE__, "node->m_Top", &top);
    field_qreal(__LINE__, "node->m_Rotation", &rotation);
    // Files older than 13 hold a single node type between the rotation and the catalog. It must be
    // taken here even if its value is unknown, or the catalog reference would be read from the
    // wrong place. Writing leaves it out, since v13 stores the category and type index.
    if (isReading() && s_FileVersion_Minor < 13) {
        quint16 nodeType = 0;
        bufferTake_quint16(__LINE__, "nodeType_Deprecated", &nodeType);
        quint16 category = 0;
        qint32 customNodeTypeIndex = 0;
        // An unknown type does not fail the node: its category and type index stay as they were.
        if (categoryOfFormerNodeType(nodeType, &category, &customNodeTypeIndex)) {
            component->setNodeCategory(category);
            component->setCustomNodeTypeIndex(customNodeTypeIndex);
        }
    }
    Data_Catalog *catalog = component->catalog();
    // A node whose catalog cannot be resolved is still read, unlike a conduit, whose catalog
    // reference can fail its section.
    ComponentReference::catalogLenient(__LINE__, "node->m_Catalog", &catalog,
                                       ReferenceTraits<Data_Catalog_Node_ManholeAndCatchbasin>::accept(),
                                       "oldCatalogPointer");
    quint64 catalogIndex = quint64(component->catalogIndex());
    field_quint64(__LINE__, "node->m_CatalogIndex", &catalogIndex, "catalogIndex");
    // The unsigned number from the file is cast back to signed first, so that a stored -1 is
    // checked as -1 and not as a huge index.
    if (!FieldDomains::readAccepts(FieldDomains::Field::NodeCatalogIndex, qint64(catalogIndex)))
        return false;

    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "node->m_ListAttachedComponents.size()",
                          quint64(component->m_ListAttachedComponents.size()));
        // The loop variable is a copy of the pointer, so handing out its address cannot change the
        // node's list. An entry that is null or neither conduit nor link stops the save, as the
        // read below would refuse it too.
        for (Data_Component *attached : std::as_const(component->m_ListAttachedComponents))
            if (!isAttachable(attached) ||
                !ComponentReference::strict<Data_Component>(__LINE__, "attachedComponent", &attached,
                                                            "Attached component does not exist."))
                return false;
    } else {
        quint64 count = 0;
        if (!bufferTake_count(__LINE__, "numAttachedComponents", 8, &count))
            return false;
        // Entries are appended in file order. The first one that fails ends the section, with the
        // earlier ones already in the list and the position, elevations and locks not yet set.
        for (quint64 i = 0; i < count; ++i) {
            Data_Component *attached = nullptr;
            if (!ComponentReference::strict<Data_Component>(__LINE__, "attachedComponent", &attached,
                                                            "Attached component does not exist.",
                                                            "oldAttachedComponentPointer"))
                return false;
            // The kind can be tested only after the reference has resolved, so the two checks run
            // in the opposite order from the write above.
            if (!isAttachable(attached))
                return false;
            component->m_ListAttachedComponents.append(attached);
        }
    }

    bool invertLocked = component->flag_InvertLocked();
    bool topLocked = component->flag_TopLocked();
    bool rotationLocked = component->flag_RotationLocked();
    bool catalogLocked = component->flag_CatalogLocked();
    bool catalogIndexLocked = component->flag_CatalogIndexLocked();
    field_bool(__LINE__, "node->flag_InvertLocked()", &invertLocked);
    field_bool(__LINE__, "node->flag_TopLocked()", &topLocked);
    field_bool(__LINE__, "node->flag_RotationLocked()", &rotationLocked);
    field_bool(__LINE__, "node->flag_CatalogLocked()", &catalogLocked);
    field_bool(__LINE__, "node->flag_CatalogIndexLocked()", &catalogIndexLocked);
    if (isReading()) {
        component->setPosition(position);
        component->setInvert(invert);
        component->setTop(top);
        component->setRotation(rotation);
        component->setCatalog(catalog);
        component->setCatalogIndex(qint64(catalogIndex));
        component->setFlag_InvertLocked(invertLocked);
        component->setFlag_TopLocked(topLocked);
        component->setFlag_RotationLocked(rotationLocked);
        component->setFlag_CatalogLocked(catalogLocked);
        component->setFlag_CatalogIndexLocked(catalogIndexLocked);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::Node::v12(Data_Component_Node *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" NODE v12"), __LINE__);
    // A node made without a label keeps none.
    return ComponentReference::strictOrNull<Data_Component_NodeLabel>(
        __LINE__, "node->m_NodeLabel", &component->m_NodeLabel, "Node Label does not exist.",
        "oldNodeLabelPointer");
}

bool SaveLoadManager::ReadWrite::Component::Node::v13(Data_Component_Node *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" NODE v13"), __LINE__);
    quint16 category = component->nodeCategory();
    qint32 customNodeTypeIndex = component->customNodeTypeIndex();
    field_quint16(__LINE__, "(quint16)node->m_NodeCategory", &category, "nodeCategory");
    field_int(__LINE__, "node->m_CustomNodeTypeIndex", &customNodeTypeIndex);
    // The type index is checked once the custom node types are read (ProjectReadCheck); a write
    // checks it against the project's types here, so that no save makes a file that check refuses.
    if (!FieldDomains::readAccepts(FieldDomains::Field::NodeCategory, category))
        return false;
    // Lateral nodes are exempt, since their category does not use a custom node type; the
    // conversion of a former lateral type just gives index 0. Without a current project there is
    // no list to check against, and the index is written as it is.
    if (isWriting() && category != NodeCategories::Lateral && s_Project &&
        !FieldDomains::readAccepts(FieldDomains::Field::NodeCustomNodeTypeIndex, customNodeTypeIndex,
                                   s_Project->catalogManager()->m_ListCustomNodeTypes.size()))
        return false;
    if (isReading()) {
        component->setNodeCategory(category);
        component->setCustomNodeTypeIndex(customNodeTypeIndex);
    }
    return true;
}

// Gives a node from a file older than 12 the label such a file cannot hold, placed automatically
// at the top right. The label takes the node's layer, so the node's header must have been read
// first. Without a current scenario no label is made.
void SaveLoadManager::ReadWrite::Component::Node::updateOlderFileVersionOnRead(Data_Component_Node *component)
{
    CALL_TRACE_GUARD();
    if (s_FileVersion_Minor < 12 && s_Scenario) {
        auto *label = new Data_Component_NodeLabel();
        label->setPositionType(NodeLabelPositionTypes::Automatic);
        label->setRelativePosition(QPointF(0.0, 0.0));
        label->setAutomaticPositionAlignment(NodeLabelAutomaticPositionAlignments::TopRight);
        label->setLayer(component->layer());
        // Both directions are set, as label and node refer to each other.
        label->m_NodeComponent = component;
        component->m_NodeLabel = label;
        s_Scenario->addComponent(label);
    }
}

// Turns a former node type into a category and a custom node type index. Type 7 gives Regular with
// index 6, because type 6 has no place among the custom types; type 6 itself gives Lateral with
// index 0. On false neither output is touched, so the caller must not use them.
bool SaveLoadManager::ReadWrite::Component::Node::categoryOfFormerNodeType(quint16 nodeType,
                                                                           quint16 *category,
                                                                           qint32 *customNodeTypeIndex)
{
    CALL_TRACE_GUARD();
    // Types 0 to 5 and 7 became the default custom node types MH, CB, DCB, CBMH, DCBMH, HW and STUB;
    // type 6 was the lateral connection point.
    static constexpr qint32 indexOfType[8] = {0, 1, 2, 3, 4, 5, 0, 6};
    // The type comes from the file, so this test also keeps the table lookup below within its
    // eight entries.
    if (nodeType >= 8)
        return false;
    *category = nodeType == 6 ? NodeCategories::Lateral : NodeCategories::Regular;
    *customNodeTypeIndex = indexOfType[nodeType];
    return true;
}

// Used for both directions, so a save and a read accept the same kinds. Null is tested first and
// gives false, with the same message as a component of another kind.
bool SaveLoadManager::ReadWrite::Component::Node::isAttachable(const Data_Component *component)
{
    CALL_TRACE_GUARD();
    // A node holds its conduits and the links that leave it.
    if (component && (component->isConduit() || component->isLink()))
        return true;
    qDebug().noquote() << QStringLiteral("Attached component does not exist. (not a conduit or link)");
    return false;
}
