#pragma once

#include "Data/Component/Data_Component.h"

#include <QList>

// A node of the network: a manhole, catchbasin, headwall, stub or other custom node type, or a
// lateral connection point on a main conduit.
class Data_Component_Node : public Data_Component
{
public:
    Data_Component_Node();
    ~Data_Component_Node() override;

    qint32 customNodeTypeIndex() const;
    void setCustomNodeTypeIndex(qint32 index);

    // The attached conduits (both ends), in the order they were attached; rebuilt on every call.
    QList<Data_Component_Conduit *> listConduitsAll() const;
    void attachConduit(Data_Component *component);
    void detachConduit(Data_Component *component);

    // The conduits that end here and the links that leave here, in the order they were attached.
    QList<Data_Component *> m_ListAttachedComponents;

private:
    qint32 m_CustomNodeTypeIndex;
};
