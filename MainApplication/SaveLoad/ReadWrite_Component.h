#pragma once

#include <QString>
#include <QtGlobal>

class Data_Component;

namespace SaveLoadManager::ReadWrite {

// One component record: the common header (old ID, name, layer), then the section of the
// component's kind. The kinds' sections plug into a table by type code, each with the minor
// version that introduced it; a file older than that carries the header alone for the kind. A
// kind without a section (flow gauges, codes 0 and above 11) can be neither written nor read.
class Component
{
public:
    using KindSection = bool (*)(Data_Component *component);

    static bool exec(Data_Component *component);

    // The kinds' own sections, each in its file.
    class Catchment;
    class Conduit;
    class ConduitLabel;
    class ControlDevice;
    class FlowInput;
    class Image;
    class Link;
    class Node;
    class NodeLabel;
    class StorageArea;

    static void setKindSection(quint16 componentType, KindSection section, int firstMinorVersion);
    // Back to the sections the program has.
    static void resetKindSections();

    // "INVALID", "Catchment", ... "ConduitLabel" by type code; "INVALID" for other codes too.
    static QString typeName(quint16 componentType);
};

} // namespace SaveLoadManager::ReadWrite
