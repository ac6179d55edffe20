#pragma once

#include "Data/Component/Data_Component.h"

// A pipe of the storm sewer, from an upstream node to a downstream node.
class Data_Component_Conduit : public Data_Component
{
public:
    Data_Component_Conduit();
    ~Data_Component_Conduit() override;

    Data_Component_Node *nodeUS() const;
    Data_Component_Node *nodeDS() const;

    // The creation and move-end commands and the file reader set the end nodes directly, together
    // with the nodes' attached lists.
    Data_Component_Node *m_NodeUS;
    Data_Component_Node *m_NodeDS;
};
