#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Data_Component;
class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_FlowGage;
class Data_Component_FlowInput;
class Data_Component_Image;
class Data_Component_Link;
class Data_Component_Node;
class Data_Component_StorageArea;
class QUndoStack;

// One design alternative of a project: its components, the links between them, the lateral
// connections of lateral nodes to their main conduits, and its undo history. It owns the
// components of its list except images, which belong to the image manager.
//
// The component list and the two maps keep their order (shown, walked and stored in it); the
// hashes beside them answer membership and the map queries without searching, so every writer
// goes through the functions below.
class Data_Scenario
{
public:
    Data_Scenario();
    ~Data_Scenario();

    // Scenarios that each hold a part of this one's components, without owning them, with the
    // links and lateral connections among them in this scenario's order: the design works on
    // parts of the network that share nothing as if each were the whole. partOf gives the index
    // of a component's part, or -1; parts lists each part's components in this scenario's order.
    std::vector<std::unique_ptr<Data_Scenario>>
    splitIntoParts(const QList<QList<Data_Component *>> &parts,
                   const std::function<qsizetype(const Data_Component *)> &partOf) const;
    Data_Scenario(const Data_Scenario &) = delete;
    Data_Scenario &operator=(const Data_Scenario &) = delete;

    QString name() const;

    // The lists come back const, so that a range-for over the call reads the list the scenario
    // keeps instead of copying it.
    const QList<Data_Component *> listComponents() const;
    // Takes ownership (images stay the image manager's); no duplicate test.
    void addComponent(Data_Component *component);
    // Removes the first occurrence and hands the component back to the caller.
    void removeComponent(Data_Component *component);
    bool containsComponent(const Data_Component *component) const;

    const QList<Data_Component_Catchment *> listCatchments() const;
    const QList<Data_Component_Conduit *> listConduits() const;
    const QList<Data_Component_ControlDevice *> listControlDevices() const;
    // The control devices holding the conduit, whatever their link ends at; in no set order.
    QList<Data_Component_ControlDevice *>
    listControlDevicesAttachedTo(const Data_Component_Conduit *conduit) const;
    const QList<Data_Component_FlowGage *> listFlowGages() const;
    const QList<Data_Component_FlowInput *> listFlowInputs() const;
    const QList<Data_Component_Image *> listImages() const;
    const QList<Data_Component_Link *> listLinks() const;
    const QList<Data_Component_Node *> listNodes() const;
    const QList<Data_Component_StorageArea *> listStorageAreas() const;

    QString getFirstAvailableNameForComponent(Data_Component *component) const;

    void addLink(Data_Component_Link *link, Data_Component *target);
    void removeLink(Data_Component_Link *link, Data_Component *target);
    void reassignLinkTarget(Data_Component_Link *link, Data_Component *oldTarget, Data_Component *newTarget);
    QList<Data_Component_Link *> getUpstreamLinks(const Data_Component *target) const;
    // The link map as parallel lists, in map order.
    QList<Data_Component *> linkMapTargets() const;
    QList<Data_Component_Link *> linkMapLinks() const;

    void addLateralNodeConnection(Data_Component_Node *lateralNode, Data_Component_Conduit *mainConduit);
    void removalLateralNodeConnection(Data_Component_Node *lateralNode);
    Data_Component_Conduit *getMainConduitFromLateralNode(Data_Component_Node *lateralNode) const;
    QList<Data_Component_Node *> getLateralNodesFromMainConduit(Data_Component_Conduit *mainConduit) const;
    // The lateral-connection map as parallel lists, in map order.
    QList<Data_Component_Node *> lateralMapNodes() const;
    QList<Data_Component_Conduit *> lateralMapConduits() const;

    // Written directly by the rename dialog and the project file reader.
    QString m_Name;
    // Used by the command manager only.
    QUndoStack *const m_UndoStack;

private:
    struct PartTag
    {
    };
    Data_Scenario(PartTag, const QString &name);
    // False for the parts made by splitIntoParts.
    bool m_OwnsComponents = true;
    // Removals from the component list and the link map are put off until the next read, then
    // done in one pass, so that a cascade deleting thousands of components stays linear.
    void dropRemovedComponents() const;
    void dropRemovedLinks() const;
    // Fills every list of one kind in a single pass over the components, at the first read after
    // the components changed: the design and the results read the same lists many times per edit.
    void fillKindLists() const;

    struct KindLists
    {
        QList<Data_Component_Catchment *> catchments;
        QList<Data_Component_Conduit *> conduits;
        QList<Data_Component_ControlDevice *> controlDevices;
        QList<Data_Component_FlowGage *> flowGages;
        QList<Data_Component_FlowInput *> flowInputs;
        QList<Data_Component_Image *> images;
        QList<Data_Component_Link *> links;
        QList<Data_Component_Node *> nodes;
        QList<Data_Component_StorageArea *> storageAreas;
    };
    mutable KindLists m_KindLists;
    // False from any change to the component list until the next list read.
    mutable bool m_KindListsKnown = false;

    mutable QList<Data_Component *> m_ListComponents;
    // How many times each component is in the list, pending removals left out.
    QHash<const Data_Component *, qsizetype> m_ComponentCount;
    // How many first occurrences of each are still to leave the list.
    mutable QHash<const Data_Component *, qsizetype> m_ComponentsToDrop;
    // The control devices among them, so that a deletion finds those holding a conduit without a
    // pass over every component.
    QSet<Data_Component_ControlDevice *> m_ControlDevices;

    mutable QList<Data_Component *> m_LinkMapKey_Target;
    mutable QList<Data_Component_Link *> m_LinkMapValue_Link;
    // Map entries (target, link) of which the first occurrences are still to leave the lists.
    mutable QHash<QPair<const Data_Component *, const Data_Component_Link *>, qsizetype> m_LinksToDrop;
    // Per target, its links in map order.
    QHash<const Data_Component *, QList<Data_Component_Link *>> m_LinksByTarget;

    QList<Data_Component_Node *> m_LateralNodeMap_LateralNode;
    QList<Data_Component_Conduit *> m_LateralNodeMap_MainConduit;
    // Per lateral node its main conduits, per main conduit its lateral nodes, both in map order
    // and with repeated entries kept.
    QHash<const Data_Component_Node *, QList<Data_Component_Conduit *>> m_ConduitsByLateralNode;
    QHash<const Data_Component_Conduit *, QList<Data_Component_Node *>> m_LateralNodesByConduit;
};
