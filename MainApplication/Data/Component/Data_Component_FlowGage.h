#pragma once

#include "Data/Component/Data_Component.h"

#include <QList>
#include <QPointF>

// A measuring point whose links name the catchments and nodes whose flows are reported together.
class Data_Component_FlowGage : public Data_Component
{
public:
    Data_Component_FlowGage();
    ~Data_Component_FlowGage() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    QList<Data_Component_Link *> links() const;
    // The target of each link in list order; a component linked twice is listed twice.
    QList<Data_Component *> gagedComponents() const;

    // One link per gauged component in the order assigned; written by the assign-link commands and
    // the project file reader. The links are the scenario's.
    QList<Data_Component_Link *> m_ListLinks;

private:
    QPointF m_Position;
};
