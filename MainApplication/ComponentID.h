#pragma once

#include <QtGlobal>

class Data_Component;

// The kind of a component; the codes are written to the project file as they are.
namespace ComponentType {
constexpr quint16 None = 0;
constexpr quint16 Catchment = 1;
constexpr quint16 Conduit = 2;
constexpr quint16 ControlDevice = 3;
constexpr quint16 FlowGage = 4;
constexpr quint16 FlowInput = 5;
constexpr quint16 Image = 6;
constexpr quint16 Link = 7;
constexpr quint16 Node = 8;
constexpr quint16 StorageArea = 9;
constexpr quint16 NodeLabel = 10;
constexpr quint16 ConduitLabel = 11;
} // namespace ComponentType

// A component's identity: its address and its kind. Two IDs are equal when their addresses are;
// the kind is not compared. Callers keep IDs and look the component up again through DataGetter.
class ComponentID
{
public:
    ComponentID();
    ComponentID(Data_Component *pointer, quint16 componentType);

    static const ComponentID INVALID_ID;

    bool isValid() const;
    quint64 pointer() const;
    Data_Component *rawPointer() const;
    quint16 componentType() const;
    bool operator==(const ComponentID &other) const;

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

private:
    Data_Component *m_Pointer;
    quint16 m_ComponentType;
};

// Hashes by address, like operator==.
size_t qHash(const ComponentID &id, size_t seed = 0);
