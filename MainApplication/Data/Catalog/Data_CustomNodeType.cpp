#include "Data_CustomNodeType.h"

#include "CallTraceGuard.h"

Data_CustomNodeType::Data_CustomNodeType(const QString &shortName, const QString &hotkey,
                                         Data_Catalog *defaultNodeCatalog,
                                         Data_Catalog *defaultDownstreamPipeCatalog,
                                         const QPainterPath &linework)
    : m_ShortName(shortName), m_Hotkey(hotkey), m_DefaultNodeCatalog(defaultNodeCatalog),
      m_DefaultDownstreamPipeCatalog(defaultDownstreamPipeCatalog), m_Linework(linework)
{
    CALL_TRACE_GUARD();
}
