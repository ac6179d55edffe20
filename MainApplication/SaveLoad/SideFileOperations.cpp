// The side-file operations of SaveLoadManager: each kind's content in the frame of SideFile.
#include "SaveLoad/SaveLoadManager.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ReadWrite_CatalogManager.h"
#include "SaveLoad/ReadWrite_LandUseManager.h"
#include "SaveLoad/ReadWrite_RatingCurveManager.h"
#include "SaveLoad/ReadWrite_StormManager.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/SideFile.h"

#include <QDebug>

#include <functional>
#include <memory>
#include <vector>

using namespace SaveLoadManager::Buffer;

namespace {

// The least bytes of one IDF record: a name, A, B and C.
constexpr quint64 k_SideFileIDFRecordBytes = 4 + 3 * 8;

// Runs before SideFile::save, so an unsupported kind is refused before a file or device is
// touched. It also lets the writer below treat everything that is not a pipe as a manhole or
// catchbasin.
bool sideFileCatalogKindKnown(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    const CatalogType type = catalog->type();
    if (type == CatalogType::Conduit_Pipe || type == CatalogType::Node_ManholeAndCatchbasin)
        return true;
    PopUpMessageManager::popup(QStringLiteral("Mornvale"),
                               QStringLiteral("ERROR: Catalog file could not be saved."),
                               PopUpMessageManager::Critical, __FILE__, __LINE__);
    return false;
}

// A catalog's content: its kind, then its own section; the file and the in-memory copy alike.
std::function<bool()> sideFileCatalogWriter(Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    // Only the pointer is captured, so the catalog must live until the function has run. The save
    // routes run it before they return.
    return [catalog] {
        const CatalogType type = catalog->type();
        // The kind comes first because the reader must know which class to create before it can
        // read the section.
        bufferAdd_quint16(__LINE__, "(quint16)catalog->catalogType()", quint16(type));
        if (type == CatalogType::Conduit_Pipe)
            return SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(
                Data_Catalog::toCatalog_Conduit_Pipe(catalog));
        // Reached for the second known kind alone, provided the caller has passed
        // sideFileCatalogKindKnown; a third kind needs a branch here, in that check and in the
        // reader.
        return SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(
            Data_Catalog::toCatalog_Node_ManholeAndCatchbasin(catalog));
    };
}

// Reads into *read, which keeps what was read until the caller's commit takes it.
std::function<bool()> sideFileCatalogReader(std::unique_ptr<Data_Catalog> *read)
{
    CALL_TRACE_GUARD();
    // Captures the address of the caller's unique_ptr, which must outlive this function; the
    // loaders keep it as a local beside the load call.
    return [read] {
        quint16 type = 0;
        bufferTake_quint16(__LINE__, "catalogTypeInt", &type);
        // Checked before the comparison, so a file that ends here is not logged as having an
        // unknown type.
        if (!streamOk())
            return false;
        if (type == quint16(CatalogType::Conduit_Pipe)) {
            auto *pipe = new Data_Catalog_Conduit_Pipe();
            // Ownership passes to *read before the section is read, so a catalog left half filled
            // by a failure is freed when the loader returns. The raw pointer remains because exec
            // needs the concrete class.
            read->reset(pipe);
            return SaveLoadManager::ReadWrite::Catalogs::Catalog_Conduit_Pipe::exec(pipe);
        }
        if (type == quint16(CatalogType::Node_ManholeAndCatchbasin)) {
            auto *node = new Data_Catalog_Node_ManholeAndCatchbasin();
            read->reset(node);
            return SaveLoadManager::ReadWrite::Catalogs::Catalog_Node_ManholeAndCatchbasin::exec(node);
        }
        // The log keeps the number found; the user sees the general load error that readFrame
        // shows on false.
        qDebug().noquote() << QStringLiteral("ERROR: Unknown catalog type:") << type;
        return false;
    };
}

} // namespace

bool SaveLoadManager::saveFile_LandUse(const QString &path, Data_LandUseManager *manager)
{
    CALL_TRACE_GUARD();
    // The same exec serves saving and loading; the mode given to FileOperation inside the frame
    // sets the direction.
    return SideFile::save(path, SideFile::LandUse,
                          [manager] { return ReadWrite::LandUseManager::exec(manager); });
}

// Adds to the manager instead of replacing its records: 3 present and 2 in the file give 5. Until
// commit the records sit in a local manager, so a failure leaves the 3 as they were.
bool SaveLoadManager::loadFile_LandUse(const QString &path, Data_LandUseManager *manager)
{
    CALL_TRACE_GUARD();
    Data_LandUseManager read;
    return SideFile::load(
        path, SideFile::LandUse, [&read] { return ReadWrite::LandUseManager::exec(&read); },
        [&read, manager] { manager->m_Records.append(read.m_Records); });
}

bool SaveLoadManager::saveFile_IDF(const QString &path, const QList<Data_Storm_IDFRecord *> &records)
{
    CALL_TRACE_GUARD();
    return SideFile::save(path, SideFile::IDF, [&records] {
        // The count goes ahead of the records because the loader uses it as its loop limit. An
        // empty list still writes a count of 0.
        bufferAdd_quint64(__LINE__, "stormManager->m_ListRecords_IDF.size()", quint64(records.size()));
        for (Data_Storm_IDFRecord *record : records)
            if (!ReadWrite::Storm_IDFRecord::exec(record))
                return false;
        return true;
    });
}

// Appends the file's records to the caller's list, in file order, once all of them have been read
// and found valid.
bool SaveLoadManager::loadFile_IDF(const QString &path, QList<Data_Storm_IDFRecord *> *records)
{
    CALL_TRACE_GUARD();
    // Owns the records until commit. When any later record is refused, the ones already read are
    // freed on return.
    std::vector<std::unique_ptr<Data_Storm_IDFRecord>> read;
    const bool loaded = SideFile::load(
        path, SideFile::IDF,
        [&read] {
            quint64 count = 0;
            // The least record size, 4 + 3 * 8 = 28 bytes, goes along with the count. A false here
            // ends the read before the loop creates any record.
            if (!bufferTake_count(__LINE__, "numRecords", k_SideFileIDFRecordBytes, &count))
                return false;
            for (quint64 i = 0; i < count; ++i) {
                auto record = std::make_unique<Data_Storm_IDFRecord>();
                // The equation form and time unit are set before exec and isValid see the record,
                // so they hold wherever reading does not set them.
                record->setIdfEquation(Data_Storm_IDFRecord::Equation_AOverTPlusBPowC);
                record->setIdfEquationTimeUnit(Data_Storm_IDFRecord::TimeUnit_Minutes);
                // The range check needs the values exec has just read, hence the order. One bad
                // record refuses the whole file: if the third of five fails, the first two are not
                // added either.
                if (!ReadWrite::Storm_IDFRecord::exec(record.get()) ||
                    !ReadWrite::Storm_IDFRecord::isValid(record.get())) {
                    qDebug().noquote() << QStringLiteral("ERROR: An IDF record of the file is out of range.");
                    return false;
                }
                read.push_back(std::move(record));
            }
            return true;
        },
        [&read, records] {
            // release() hands each record to the list as a raw pointer and leaves a null behind,
            // so the vector's destruction frees nothing the list now holds.
            for (std::unique_ptr<Data_Storm_IDFRecord> &record : read)
                records->append(record.release());
        });
    return loaded;
}

bool SaveLoadManager::saveFile_Catalog(const QString &path, Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    if (!sideFileCatalogKindKnown(catalog))
        return false;
    return SideFile::save(path, SideFile::Catalog, sideFileCatalogWriter(catalog));
}

// *catalog is null after any failure, because it is cleared first and set only by commit. On
// success the caller owns the object that release() gives up.
bool SaveLoadManager::loadFile_Catalog(const QString &path, Data_Catalog **catalog)
{
    CALL_TRACE_GUARD();
    *catalog = nullptr;
    std::unique_ptr<Data_Catalog> read;
    return SideFile::load(path, SideFile::Catalog, sideFileCatalogReader(&read),
                          [&read, catalog] { *catalog = read.release(); });
}

bool SaveLoadManager::saveDevice_Catalog(QIODevice *device, Data_Catalog *catalog)
{
    CALL_TRACE_GUARD();
    // With an unknown kind the device receives no bytes, not even the version.
    if (!sideFileCatalogKindKnown(catalog))
        return false;
    return SideFile::save(device, SideFile::Catalog, sideFileCatalogWriter(catalog));
}

// Same reader and ownership rule as loadFile_Catalog; the device stays the caller's and is not
// closed here.
bool SaveLoadManager::loadDevice_Catalog(QIODevice *device, Data_Catalog **catalog)
{
    CALL_TRACE_GUARD();
    *catalog = nullptr;
    std::unique_ptr<Data_Catalog> read;
    return SideFile::load(device, SideFile::Catalog, sideFileCatalogReader(&read),
                          [&read, catalog] { *catalog = read.release(); });
}

bool SaveLoadManager::saveFile_RatingCurve(const QString &path, Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    return SideFile::save(path, SideFile::RatingCurve,
                          [curve] { return ReadWrite::RatingCurve::exec(curve); });
}

// Replaces the whole curve by assignment, unlike the land use and IDF imports, which append. A
// failed load leaves the caller's curve with its former content.
bool SaveLoadManager::loadFile_RatingCurve(const QString &path, Data_RatingCurve *curve)
{
    CALL_TRACE_GUARD();
    Data_RatingCurve read;
    return SideFile::load(
        path, SideFile::RatingCurve, [&read] { return ReadWrite::RatingCurve::exec(&read); },
        [&read, curve] { *curve = read; });
}
