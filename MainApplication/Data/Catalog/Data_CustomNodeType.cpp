/*
 * Builds a node type from its two texts, its linework and two catalog pointers, which are stored
 * as given without a test for null or for the catalog's kind.
 */
#include "Data_CustomNodeType.h"

#include "CallTraceGuard.h"

Data_CustomNodeType::Data_CustomNodeType(const QString &shortName, const QString &hotkey,
                                         Data_Catalog *defaultNodeCatalog,
                                         Data_Catalog *defaultDownstreamPipeCatalog,
                                         const QPainterPath &linework)
    : m_ShortName(CALL_TRACE_INIT(shortName)), m_Hotkey(hotkey), m_DefaultNodeCatalog(defaultNodeCatalog),
      m_DefaultDownstreamPipeCatalog(defaultDownstreamPipeCatalog), m_Linework(linework)
{
}
