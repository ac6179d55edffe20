#pragma once

#include "CallTraceGuard.h"
#include "ComponentID.h"
#include "Data/Catalog/Data_Catalog.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component.h"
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
#include "SaveLoad/PointerRecordList.h"
#include "SaveLoad/SaveLoadState.h"

class Data_AutoCadImageExportObject;
class Data_Layer;
class Data_RatingCurve;
class Data_Scenario;

namespace SaveLoadManager {

// The kinds of object a reference field takes: object kinds as bits of 1 << ObjectKind, and for
// components the type codes as bits of 1 << code.
struct ReferenceAccept
{
    quint32 kinds = 0;
    quint32 componentTypes = 0;

    static constexpr quint32 kindBit(ObjectKind kind)
    {
        return 1u << quint32(kind);
    }
    static constexpr quint32 typeBit(quint16 componentType)
    {
        return 1u << componentType;
    }
    static constexpr ReferenceAccept components(quint32 componentTypes)
    {
        return {kindBit(ObjectKind::Component), componentTypes};
    }
};

// The fields that name another object by its old ID. The table stores a component as its
// Data_Component pointer and a catalog as its Data_Catalog pointer, so every field of a base or
// derived type finds it; the traits convert.
template <typename T> struct ReferenceTraits;

template <typename T, ObjectKind Kind> struct ReferenceTraits_Plain
{
    static constexpr ReferenceAccept accept()
    {
        return {ReferenceAccept::kindBit(Kind), 0};
    }
    static const void *toVoid(const T *object)
    {
        return object;
    }
    static T *fromVoid(void *object)
    {
        return static_cast<T *>(object);
    }
};

template <> struct ReferenceTraits<Data_Scenario> : ReferenceTraits_Plain<Data_Scenario, ObjectKind::Scenario>
{
};
template <> struct ReferenceTraits<Data_Layer> : ReferenceTraits_Plain<Data_Layer, ObjectKind::Layer>
{
};
template <>
struct ReferenceTraits<Data_RatingCurve> : ReferenceTraits_Plain<Data_RatingCurve, ObjectKind::RatingCurve>
{
};
template <>
struct ReferenceTraits<Data_AutoCadImageExportObject>
    : ReferenceTraits_Plain<Data_AutoCadImageExportObject, ObjectKind::AutoCadImageExportObject>
{
};

template <typename T, quint32 Kinds> struct ReferenceTraits_Catalog
{
    static constexpr ReferenceAccept accept()
    {
        return {Kinds, 0};
    }
    static const void *toVoid(const T *catalog)
    {
        return static_cast<const Data_Catalog *>(catalog);
    }
    static T *fromVoid(void *catalog)
    {
        return static_cast<T *>(static_cast<Data_Catalog *>(catalog));
    }
};

template <>
struct ReferenceTraits<Data_Catalog>
    : ReferenceTraits_Catalog<Data_Catalog,
                              ReferenceAccept::kindBit(ObjectKind::Catalog_Node_ManholeAndCatchbasin) |
                                  ReferenceAccept::kindBit(ObjectKind::Catalog_Conduit_Pipe)>
{
};

template <>
struct ReferenceTraits<Data_Catalog_Conduit_Pipe>
    : ReferenceTraits_Catalog<Data_Catalog_Conduit_Pipe,
                              ReferenceAccept::kindBit(ObjectKind::Catalog_Conduit_Pipe)>
{
};
template <>
struct ReferenceTraits<Data_Catalog_Node_ManholeAndCatchbasin>
    : ReferenceTraits_Catalog<Data_Catalog_Node_ManholeAndCatchbasin,
                              ReferenceAccept::kindBit(ObjectKind::Catalog_Node_ManholeAndCatchbasin)>
{
};

// A component of the kinds in Types (bits of 1 << type code).
template <typename T, quint32 Types> struct ReferenceTraits_Component
{
    static constexpr ReferenceAccept accept()
    {
        return ReferenceAccept::components(Types);
    }
    static const void *toVoid(const T *component)
    {
        return static_cast<const Data_Component *>(component);
    }
    static T *fromVoid(void *component)
    {
        return static_cast<T *>(static_cast<Data_Component *>(component));
    }
};

// Every component type code that names a kind.
constexpr quint32 k_ReferenceAnyComponentType = 0xFFEu;

template <>
struct ReferenceTraits<Data_Component>
    : ReferenceTraits_Component<Data_Component, k_ReferenceAnyComponentType>
{
};

template <>
struct ReferenceTraits<Data_Component_Catchment>
    : ReferenceTraits_Component<Data_Component_Catchment, ReferenceAccept::typeBit(ComponentType::Catchment)>
{
};
template <>
struct ReferenceTraits<Data_Component_Conduit>
    : ReferenceTraits_Component<Data_Component_Conduit, ReferenceAccept::typeBit(ComponentType::Conduit)>
{
};
template <>
struct ReferenceTraits<Data_Component_ConduitLabel>
    : ReferenceTraits_Component<Data_Component_ConduitLabel,
                                ReferenceAccept::typeBit(ComponentType::ConduitLabel)>
{
};
template <>
struct ReferenceTraits<Data_Component_ControlDevice>
    : ReferenceTraits_Component<Data_Component_ControlDevice,
                                ReferenceAccept::typeBit(ComponentType::ControlDevice)>
{
};
template <>
struct ReferenceTraits<Data_Component_FlowGage>
    : ReferenceTraits_Component<Data_Component_FlowGage, ReferenceAccept::typeBit(ComponentType::FlowGage)>
{
};
template <>
struct ReferenceTraits<Data_Component_FlowInput>
    : ReferenceTraits_Component<Data_Component_FlowInput, ReferenceAccept::typeBit(ComponentType::FlowInput)>
{
};
template <>
struct ReferenceTraits<Data_Component_Image>
    : ReferenceTraits_Component<Data_Component_Image, ReferenceAccept::typeBit(ComponentType::Image)>
{
};
template <>
struct ReferenceTraits<Data_Component_Link>
    : ReferenceTraits_Component<Data_Component_Link, ReferenceAccept::typeBit(ComponentType::Link)>
{
};
template <>
struct ReferenceTraits<Data_Component_Node>
    : ReferenceTraits_Component<Data_Component_Node, ReferenceAccept::typeBit(ComponentType::Node)>
{
};
template <>
struct ReferenceTraits<Data_Component_NodeLabel>
    : ReferenceTraits_Component<Data_Component_NodeLabel, ReferenceAccept::typeBit(ComponentType::NodeLabel)>
{
};
template <>
struct ReferenceTraits<Data_Component_StorageArea>
    : ReferenceTraits_Component<Data_Component_StorageArea,
                                ReferenceAccept::typeBit(ComponentType::StorageArea)>
{
};

class Reference
{
public:
    // Whether the object stands in the table of the operation as an accepted kind; a writer
    // names only such objects, so the reader never meets an ID the file does not declare.
    static bool isDeclared(const void *object, ReferenceAccept accept);
    // The object of an old ID when it is declared as an accepted kind, otherwise null.
    static void *resolve(quint64 oldID, ReferenceAccept accept);

    // Writing: a strict reference refuses a null or undeclared object with its debug line; a
    // lenient one writes 0 for them (a stale address could name another object of the file).
    static bool addStrict(unsigned line, const char *name, const void *object, ReferenceAccept accept,
                          const char *missingText);
    static void addLenient(unsigned line, const char *name, const void *object, ReferenceAccept accept);
    // Reading: a strict reference fails with its debug line unless the old ID is declared as an
    // accepted kind; a lenient one gives null then.
    static bool takeStrict(unsigned line, const char *name, ReferenceAccept accept, const char *missingText,
                           void **object);
    static void takeLenient(unsigned line, const char *name, ReferenceAccept accept, void **object);
    // A strict reference that may be null: written as 0 and read back as null; any other object
    // or ID is strict.
    static bool addStrictOrNull(unsigned line, const char *name, const void *object, ReferenceAccept accept,
                                const char *missingText);
    static bool takeStrictOrNull(unsigned line, const char *name, ReferenceAccept accept,
                                 const char *missingText, void **object);

    // One routine for both directions. Writing a null member writes the fallback instead.
    template <typename T>
    static bool strict(unsigned line, const char *name, T **member, const char *missingText,
                       T *fallbackOnWrite = nullptr, const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        using Traits = ReferenceTraits<T>;
        if (isWriting())
            return addStrict(line, name, Traits::toVoid(*member ? *member : fallbackOnWrite),
                             Traits::accept(), missingText);
        void *object = nullptr;
        if (!takeStrict(line, readName ? readName : name, Traits::accept(), missingText, &object))
            return false;
        *member = Traits::fromVoid(object);
        return true;
    }

    template <typename T>
    static bool strictOrNull(unsigned line, const char *name, T **member, const char *missingText,
                             const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        using Traits = ReferenceTraits<T>;
        if (isWriting())
            return addStrictOrNull(line, name, Traits::toVoid(*member), Traits::accept(), missingText);
        void *object = nullptr;
        if (!takeStrictOrNull(line, readName ? readName : name, Traits::accept(), missingText, &object))
            return false;
        *member = Traits::fromVoid(object);
        return true;
    }

    template <typename T>
    static void lenient(unsigned line, const char *name, T **member, const char *readName = nullptr)
    {
        CALL_TRACE_GUARD();
        using Traits = ReferenceTraits<T>;
        if (isWriting()) {
            addLenient(line, name, Traits::toVoid(*member), Traits::accept());
            return;
        }
        void *object = nullptr;
        takeLenient(line, readName ? readName : name, Traits::accept(), &object);
        *member = Traits::fromVoid(object);
    }
};

} // namespace SaveLoadManager
