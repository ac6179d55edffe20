#include "ComponentsPanel.h"

#include "CallTraceGuard.h"

ComponentsPanel::ComponentsPanel(QWidget *parent) : QWidget(parent)
{
    CALL_TRACE_GUARD();
    setObjectName(QStringLiteral("ComponentsPanel"));
    setMinimumWidth(160);
}
