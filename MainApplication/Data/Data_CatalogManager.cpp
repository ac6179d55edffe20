/*
 * Frees the catalogs that the project's two catalog lists own and hands out copies of those lists
 * and of the custom node types. The lists are filled and edited from outside, so the destructor
 * does not trust them to hold distinct entries. It passes one set of already deleted catalogs
 * through both cleanup calls.
 */
#include "Data_CatalogManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"

#include <QDebug>
#include <QSet>

namespace {

// Deletes each catalog of the list once: null entries are skipped, and a catalog that appears
// again (a list edited wrongly) is reported instead of being freed twice.
template <typename Catalog> void deleteCatalogs(const QList<Catalog *> &list, QSet<Data_Catalog *> &deleted)
{
    for (Catalog *catalog : list) {
        if (!catalog)
            continue;
        // The two lists hold different catalog types, so the set stores base pointers. Deleting
        // through the base needs Data_Catalog to have a virtual destructor.
        Data_Catalog *base = catalog;
        if (deleted.contains(base)) {
            qDebug().noquote() << QStringLiteral("ERROR: Data_CatalogManager: a catalog is listed more than "
                                                 "once; it is deleted once.");
            continue;
        }
        deleted.insert(base);
        delete base;
    }
}

} // namespace

Data_CatalogManager::Data_CatalogManager()
{
    CALL_TRACE_GUARD();
}

Data_CatalogManager::~Data_CatalogManager()
{
    CALL_TRACE_GUARD();
    QSet<Data_Catalog *> deleted;
    deleteCatalogs(m_ListCatalogs_Node_ManholeAndCatchbasin, deleted);
    deleteCatalogs(m_ListCatalogs_Conduit_Pipe, deleted);
}

QList<Data_Catalog_Node_ManholeAndCatchbasin *>
Data_CatalogManager::listCatalogs_Node_ManholeAndCatchbasin() const
{
    CALL_TRACE_GUARD();
    // The list is a copy but its pointers are not: the catalogs stay owned by the manager.
    return m_ListCatalogs_Node_ManholeAndCatchbasin;
}

QList<Data_Catalog_Conduit_Pipe *> Data_CatalogManager::listCatalogs_Conduit_Pipe() const
{
    CALL_TRACE_GUARD();
    return m_ListCatalogs_Conduit_Pipe;
}

QList<Data_CustomNodeType> Data_CatalogManager::listCustomNodeTypes() const
{
    return m_ListCustomNodeTypes;
}
