#pragma once

#include <QPainterPath>
#include <QString>

class Data_Catalog;

// A user-defined kind of node (manhole, catchbasin, headwall...). Held by value in the catalog
// manager; nodes refer to a type by its index there. The two catalogs are not owned and stay null
// until the creator sets them.
class Data_CustomNodeType
{
public:
    Data_CustomNodeType() = default;
    Data_CustomNodeType(const QString &shortName, const QString &hotkey, Data_Catalog *defaultNodeCatalog,
                        Data_Catalog *defaultDownstreamPipeCatalog,
                        const QPainterPath &linework = QPainterPath());

    QString shortName() const
    {
        return m_ShortName;
    }
    QString hotkey() const
    {
        return m_Hotkey;
    }
    Data_Catalog *defaultNodeCatalog() const
    {
        return m_DefaultNodeCatalog;
    }
    Data_Catalog *defaultDownstreamPipeCatalog() const
    {
        return m_DefaultDownstreamPipeCatalog;
    }
    QPainterPath linework() const
    {
        return m_Linework;
    }

    QString m_ShortName; // new nodes of the type are named from it
    QString m_Hotkey;
    Data_Catalog *m_DefaultNodeCatalog = nullptr;           // a manhole/catchbasin catalog
    Data_Catalog *m_DefaultDownstreamPipeCatalog = nullptr; // a pipe catalog
    QPainterPath m_Linework;                                // node-local, centre at the origin, facing +x
};
