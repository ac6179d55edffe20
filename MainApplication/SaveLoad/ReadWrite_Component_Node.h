#pragma once

#include "SaveLoad/ReadWrite_Component.h"

class Data_Component_Node;

namespace SaveLoadManager::ReadWrite {

// Position, elevations, rotation, catalog record, attached conduits and links, locks, label, and
// the category and custom node type. Files older than 13 kept a node type that gives both;
// older than 12 had no labels, one is made for each node.
class Component::Node
{
public:
    static bool exec(Data_Component_Node *component);
    static bool v0(Data_Component_Node *component);
    static bool v12(Data_Component_Node *component);
    static bool v13(Data_Component_Node *component);
    static void updateOlderFileVersionOnRead(Data_Component_Node *component);

    // Category and custom node type index of a node type of files older than 13; types 8 and
    // above give nothing.
    static bool categoryOfFormerNodeType(quint16 nodeType, quint16 *category, qint32 *customNodeTypeIndex);

private:
    static bool isAttachable(const Data_Component *component);
};

} // namespace SaveLoadManager::ReadWrite
