#include "PropertiesPanel.h"

#include "CallTraceGuard.h"

PropertiesPanel::PropertiesPanel(QWidget *parent) : QWidget(parent)
{
    CALL_TRACE_GUARD();
    setObjectName(QStringLiteral("PropertiesPanel"));
    setMinimumWidth(240);
}
