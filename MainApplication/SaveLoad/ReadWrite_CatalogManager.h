#pragma once

class Data_CatalogManager;
class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;
class Data_CustomNodeType;
class QPainterPath;

namespace SaveLoadManager::ReadWrite {

// The catalogs (declared in the object table, so no count) and, from minor 13, the custom node
// types with their linework. Reading a file older than 13 leaves the manager for the default
// custom node types that the layer section builds.
class CatalogManager
{
public:
    static bool exec(Data_CatalogManager *manager);
    static bool v0(Data_CatalogManager *manager);
    static bool v13(Data_CatalogManager *manager);
    static void updateOlderFileVersionOnRead(Data_CatalogManager *manager);
};

// One drawn linework; a path of line segments relative to the node centre.
class LineworkTable
{
public:
    static bool exec(QPainterPath *path);
    static bool v13(QPainterPath *path);
};

namespace Catalogs {

// Also the whole content of a catalog side file of type 1. Reading refuses codes and indexes the
// program could not use.
class Catalog_Node_ManholeAndCatchbasin
{
public:
    static bool exec(Data_Catalog_Node_ManholeAndCatchbasin *catalog);
    static bool v0(Data_Catalog_Node_ManholeAndCatchbasin *catalog);
    static bool v6(Data_Catalog_Node_ManholeAndCatchbasin *catalog);
    static bool v13(Data_Catalog_Node_ManholeAndCatchbasin *catalog);
    static bool isValid(const Data_Catalog_Node_ManholeAndCatchbasin *catalog);
};

// Also the whole content of a catalog side file of type 0.
class Catalog_Conduit_Pipe
{
public:
    static bool exec(Data_Catalog_Conduit_Pipe *catalog);
    static bool v0(Data_Catalog_Conduit_Pipe *catalog);
    static bool v5(Data_Catalog_Conduit_Pipe *catalog);
    static bool isValid(const Data_Catalog_Conduit_Pipe *catalog);
};

// Its catalogs are lenient references: one the file does not declare (or declares as the other
// kind) reads back as none.
class CustomNodeType
{
public:
    static bool exec(Data_CustomNodeType *type);
    static bool v13(Data_CustomNodeType *type);
};

} // namespace Catalogs

} // namespace SaveLoadManager::ReadWrite
