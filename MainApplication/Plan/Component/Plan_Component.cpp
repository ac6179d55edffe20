#include "Plan_Component.h"

#include "CallTraceGuard.h"
#include "Data/Data_Project.h"
#include "Plan/Component/Plan_Component_Catchment.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ControlDevice.h"
#include "Plan/Component/Plan_Component_FlowGage.h"
#include "Plan/Component/Plan_Component_FlowInput.h"
#include "Plan/Component/Plan_Component_Link.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_StorageArea.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/Plan_Pens.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"

#include <QDebug>

#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

Plan_Component::Plan_Component(ComponentID id) : m_ComponentID(CALL_TRACE_INIT(id))
{
}

Plan_Component::~Plan_Component()
{
    CALL_TRACE_GUARD();
    leavePreviewGroup(this);
    // Every index a kind may use, so that no grip outlives its owner whatever the kind did.
    for (int index = 0; index < Plan_GripManager::k_GripsPerOwner; ++index)
        Plan_GripManager::deleteGrip(this, index);
}

ComponentID Plan_Component::componentID() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID;
}

quint16 Plan_Component::componentType() const
{
    CALL_TRACE_GUARD();
    return m_ComponentID.componentType();
}

bool Plan_Component::isCatchment() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Catchment;
}

bool Plan_Component::isConduit() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Conduit;
}

bool Plan_Component::isControlDevice() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::ControlDevice;
}

bool Plan_Component::isFlowGage() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::FlowGage;
}

bool Plan_Component::isFlowInput() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::FlowInput;
}

bool Plan_Component::isImage() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Image;
}

bool Plan_Component::isLink() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Link;
}

bool Plan_Component::isNode() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::Node;
}

bool Plan_Component::isStorageArea() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::StorageArea;
}

bool Plan_Component::isNodeLabel() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::NodeLabel;
}

bool Plan_Component::isConduitLabel() const
{
    CALL_TRACE_GUARD();
    return componentType() == ComponentType::ConduitLabel;
}

Plan_Component_Conduit *Plan_Component::toConduit()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Conduit);
    return static_cast<Plan_Component_Conduit *>(this);
}

Plan_Component_Node *Plan_Component::toNode()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Node);
    return static_cast<Plan_Component_Node *>(this);
}

Plan_Component_Catchment *Plan_Component::toCatchment()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Catchment);
    return static_cast<Plan_Component_Catchment *>(this);
}

Plan_Component_ControlDevice *Plan_Component::toControlDevice()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::ControlDevice);
    return static_cast<Plan_Component_ControlDevice *>(this);
}

Plan_Component_FlowGage *Plan_Component::toFlowGage()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::FlowGage);
    return static_cast<Plan_Component_FlowGage *>(this);
}

Plan_Component_FlowInput *Plan_Component::toFlowInput()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::FlowInput);
    return static_cast<Plan_Component_FlowInput *>(this);
}

Plan_Component_Link *Plan_Component::toLink()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::Link);
    return static_cast<Plan_Component_Link *>(this);
}

Plan_Component_StorageArea *Plan_Component::toStorageArea()
{
    CALL_TRACE_GUARD();
    checkTypeBeforeCasting(ComponentType::StorageArea);
    return static_cast<Plan_Component_StorageArea *>(this);
}

void Plan_Component::checkTypeBeforeCasting(quint16 expectedType) const
{
    CALL_TRACE_GUARD();
    if (componentType() == expectedType)
        return;
    PopUpMessageManager::popup(QStringLiteral("ERROR"),
                               QStringLiteral("Casting to wrong data component type. Program aborting."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    qDebug() << "Casting plan item of type" << componentType() << "to type" << expectedType;
    std::abort();
}

void Plan_Component::displayNoIssue()
{
    CALL_TRACE_GUARD();
}

void Plan_Component::displayHavingIssue()
{
    CALL_TRACE_GUARD();
}

Data_Scenario *Plan_Component::currentScenario()
{
    CALL_TRACE_GUARD();
    Data_Project *project = ProgramManager::activeProject();
    return project ? project->currentScenario() : nullptr;
}

QGraphicsItem *Plan_Component::graphicsItem()
{
    CALL_TRACE_GUARD();
    return dynamic_cast<QGraphicsItem *>(this);
}

void Plan_Component::paintOutline(QPainter *painter, const QPainterPath &path, bool selected, bool hasIssue)
{
    CALL_TRACE_GUARD();
    painter->setBrush(Qt::NoBrush);
    if (selected) {
        painter->setOpacity(0.5);
        painter->setPen(hasIssue ? Plan_Pens::componentHighlightIssueSelectedPen() : Plan_Pens::componentHighlightPen());
        painter->drawPath(path);
        painter->setOpacity(1.0);
        painter->setPen(Plan_Pens::componentSelectedPen());
        painter->drawPath(path);
        return;
    }
    if (hasIssue) {
        painter->setOpacity(0.5);
        painter->setPen(Plan_Pens::componentHighlightIssueUnselectedPen());
        painter->drawPath(path);
        painter->setOpacity(1.0);
    }
    painter->setPen(Plan_Pens::componentUnselectedPen());
    painter->drawPath(path);
}
