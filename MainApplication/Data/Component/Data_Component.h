#pragma once

#include "CallTraceGuard.h"
#include "ComponentID.h"

#include <QString>

class Data_Layer;
class Data_Component_Catchment;
class Data_Component_Conduit;
class Data_Component_ConduitLabel;
class Data_Component_ControlDevice;
class Data_Component_FlowGage;
class Data_Component_FlowInput;
class Data_Component_Image;
class Data_Component_Link;
class Data_Component_Node;
class Data_Component_NodeLabel;
class Data_Component_StorageArea;

// Base of the network's components: identity, name and design layer. The kinds are told apart by
// their type code and reached through the checked casts below instead of dynamic_cast.
class Data_Component
{
public:
    explicit Data_Component(quint16 componentType);
    virtual ~Data_Component();
    Data_Component(const Data_Component &) = delete;
    Data_Component &operator=(const Data_Component &) = delete;

    ComponentID id() const;
    quint16 componentType() const;
    QString name() const;
    void setName(const QString &name);
    Data_Layer *layer() const;
    void setLayer(Data_Layer *layer);

    bool isCatchment() const;
    bool isConduit() const;
    bool isControlDevice() const;
    bool isFlowGage() const;
    bool isFlowInput() const;
    bool isImage() const;
    bool isLink() const;
    bool isNode() const;
    bool isStorageArea() const;
    bool isNodeLabel() const;
    bool isConduitLabel() const;

    Data_Component_Catchment *toCatchment();
    Data_Component_Conduit *toConduit();
    Data_Component_ControlDevice *toControlDevice();
    Data_Component_FlowGage *toFlowGage();
    Data_Component_FlowInput *toFlowInput();
    Data_Component_Image *toImage();
    Data_Component_Link *toLink();
    Data_Component_Node *toNode();
    Data_Component_StorageArea *toStorageArea();
    Data_Component_NodeLabel *toNodeLabel();
    Data_Component_ConduitLabel *toConduitLabel();

    // Ends the program when this component is not of the expected kind: a wrong cast is a
    // programming error that would otherwise corrupt memory. The casts call it only when the kind
    // differs, as they run on every step of every network walk.
    void checkTypeBeforeCasting(quint16 expectedType);

    // Scratch of the automated design, which splits the network into independent parts after each
    // edit: a number of its own choosing per component, kept from one design to the next.
    qint32 designPart() const;
    void setDesignPart(qint32 part) const;

private:
    const ComponentID m_ComponentID;
    // The kind again, beside the ID: the type tests and casts run on every step of every network
    // walk and read it here directly.
    const quint16 m_ComponentType;
    QString m_Name;
    Data_Layer *m_Layer;
    mutable qint32 m_DesignPart = -1;
};

// The kind tests run on every step of every network walk and of the design: inline.
inline quint16 Data_Component::componentType() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType;
}

[[gnu::always_inline]] inline qint32 Data_Component::designPart() const
{
    CALL_TRACE_GUARD();
    return m_DesignPart;
}

[[gnu::always_inline]] inline void Data_Component::setDesignPart(qint32 part) const
{
    CALL_TRACE_GUARD();
    m_DesignPart = part;
}

inline bool Data_Component::isCatchment() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Catchment;
}

inline bool Data_Component::isConduit() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Conduit;
}

inline bool Data_Component::isControlDevice() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::ControlDevice;
}

inline bool Data_Component::isFlowGage() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::FlowGage;
}

inline bool Data_Component::isFlowInput() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::FlowInput;
}

inline bool Data_Component::isImage() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Image;
}

inline bool Data_Component::isLink() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Link;
}

inline bool Data_Component::isNode() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::Node;
}

inline bool Data_Component::isStorageArea() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::StorageArea;
}

inline bool Data_Component::isNodeLabel() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::NodeLabel;
}

inline bool Data_Component::isConduitLabel() const
{
    CALL_TRACE_GUARD();
    return m_ComponentType == ComponentType::ConduitLabel;
}

// Asked for every component whose design rules are looked up: inline.
inline Data_Layer *Data_Component::layer() const
{
    CALL_TRACE_GUARD();
    return m_Layer;
}
