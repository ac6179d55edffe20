#include "PropertiesPanel.h"

#include "CallTraceGuard.h"

PropertiesPanel::PropertiesPanel(QWidget *parent) : QWidget(CALL_TRACE_INIT(parent))
{
    setObjectName(QStringLiteral("PropertiesPanel"));
    setMinimumWidth(240);
}
