#pragma once

#include <QString>

// Kind of a design catalog; the code is what project and catalog files store.
enum class CatalogType : quint16
{
    Conduit_Pipe = 0,
    Node_ManholeAndCatchbasin = 1,
};

// Cross-section shared by every size of a catalog; pipe catalogs are never custom.
enum class CatalogGeometry : quint16
{
    Circular = 0,
    Rectangular = 1,
    Custom = 2,
};

class Data_Catalog_Conduit_Pipe;
class Data_Catalog_Node_ManholeAndCatchbasin;

// A named table of sizes the design may choose from; the catalog manager owns every catalog.
class Data_Catalog
{
public:
    Data_Catalog() = default;

    virtual CatalogType type() const = 0;
    virtual qint64 numRecords() const = 0;
    virtual ~Data_Catalog() = default;

    QString name() const;
    void setName(const QString &name);

    // Unchecked casts: callers that do not know the kind test type() first. Static so that a
    // null catalog casts to null without calling through a null pointer.
    static Data_Catalog_Conduit_Pipe *toCatalog_Conduit_Pipe(Data_Catalog *catalog);
    static Data_Catalog_Node_ManholeAndCatchbasin *toCatalog_Node_ManholeAndCatchbasin(Data_Catalog *catalog);

    QString m_Name;

protected:
    // Only whole catalogs are copied (the catalog dialogs duplicate them), never a sliced base.
    Data_Catalog(const Data_Catalog &) = default;
    Data_Catalog &operator=(const Data_Catalog &) = default;
};
