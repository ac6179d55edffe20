#pragma once

#include "Data/Catalog/Data_CustomNodeType.h"

#include <QList>

class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;

// The catalogs and custom node types of one project. It owns the catalogs of both lists; the
// creators (new project, file readers, catalog dialogs) append to and remove from the lists
// directly.
class Data_CatalogManager
{
public:
    Data_CatalogManager();
    ~Data_CatalogManager();
    Q_DISABLE_COPY_MOVE(Data_CatalogManager)

    QList<Data_Catalog_Node_ManholeAndCatchbasin *> listCatalogs_Node_ManholeAndCatchbasin() const;
    QList<Data_Catalog_Conduit_Pipe *> listCatalogs_Conduit_Pipe() const;
    QList<Data_CustomNodeType> listCustomNodeTypes() const;

    QList<Data_Catalog_Node_ManholeAndCatchbasin *> m_ListCatalogs_Node_ManholeAndCatchbasin;
    QList<Data_Catalog_Conduit_Pipe *> m_ListCatalogs_Conduit_Pipe;
    // A node's custom node type index points into this list.
    QList<Data_CustomNodeType> m_ListCustomNodeTypes;
};
