/*
 * Keeps the name of a design catalog and casts a base pointer to one of two concrete catalog
 * classes, whose headers are included because a static_cast down the hierarchy needs the complete
 * types.
 */
#include "Data_Catalog.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"

QString Data_Catalog::name() const
{
    CALL_TRACE_GUARD();
    return m_Name;
}

void Data_Catalog::setName(const QString &name)
{
    CALL_TRACE_GUARD();
    m_Name = name;
}

Data_Catalog_Conduit_Pipe *Data_Catalog::toCatalog_Conduit_Pipe(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    return static_cast<Data_Catalog_Conduit_Pipe *>(catalog);
}

Data_Catalog_Node_ManholeAndCatchbasin *
Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    return static_cast<Data_Catalog_Node_ManholeAndCatchbasin *>(catalog);
}
