/*
 * Saves and loads a storage area in three parts tied to minor versions 0, 1 and 3: position and
 * stage-area table, then bottom reference, then outlet links and bottom adjustment. Each part
 * reads exactly the fields it writes, in the same order, except that files older than 3 carry one
 * link inside the first part. Both forms of link end in the same list. After reading an older
 * file, the upgrade step fills in the fields that its parts did not hold.
 */
#include "SaveLoad/ReadWrite_Component_StorageArea.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/ComponentReference.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::Component::StorageArea::exec(Data_Component_StorageArea *component)
{
    CALL_TRACE_GUARD();
    return Section::exec<Data_Component_StorageArea>(__LINE__, component, {{0, &v0}, {1, &v1}, {3, &v3}},
                                                     &updateOlderFileVersionOnRead);
}

bool SaveLoadManager::ReadWrite::Component::StorageArea::v0(Data_Component_StorageArea *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" STORAGE v0"), __LINE__);
    QPointF position = component->position();
    field_QPointF(__LINE__, "storageArea->m_Position", &position);
    if (isReading()) {
        // The link lies between the position and the table, so it has to be taken here to keep the
        // following reads aligned. From version 3 on, v3 fills the list instead. The lookup is
        // lenient, so an unresolved link leaves the pointer null and the read goes on.
        component->setPosition(position);
        // Files older than 3 had one outlet link; an undeclared one is dropped.
        if (s_FileVersion_Minor < 3) {
            Data_Component_Link *link = nullptr;
            ComponentReference::lenient<Data_Component_Link>(__LINE__, "storageArea->m_LinkDS", &link,
                                                             "oldLinkDSPointer");
            if (link)
                component->m_listLinksDS.append(link);
        }
    }
    // The table: one elevation and one area per row, the areas without a count of their own.
    if (isWriting()) {
        // One count stands for both columns, so they must be equally long or reading would take
        // areas for elevations. Three rows make one count of 3, three elevations and then three
        // areas: 8 + 24 + 24 = 56 bytes.
        const qsizetype rows = component->m_ListRelativeElevations.size();
        if (component->m_ListAreas.size() != rows) {
            qDebug().noquote() << QStringLiteral(
                "ERROR: A stage-area table has columns of different lengths.");
            return false;
        }
        bufferAdd_quint64(__LINE__, "storageArea->m_ListRelativeElevations.size()", quint64(rows));
        for (double elevation : std::as_const(component->m_ListRelativeElevations))
            bufferAdd_qreal(__LINE__, "elevation", elevation);
        for (double area : std::as_const(component->m_ListAreas))
            bufferAdd_qreal(__LINE__, "area", area);
        return true;
    }
    quint64 rows = 0;
    // A row needs at least 16 bytes, 8 for its elevation and 8 for its area, although the two are
    // stored apart.
    if (!bufferTake_count(__LINE__, "numEntries", 16, &rows))
        return false;
    // All elevations come before the first area, hence two loops. Testing the stream on each pass
    // ends the loop early when the data runs out, whatever the count said.
    for (quint64 i = 0; i < rows && streamOk(); ++i) {
        double elevation = 0.0;
        bufferTake_qreal(__LINE__, "elevation", &elevation);
        component->m_ListRelativeElevations.append(elevation);
    }
    for (quint64 i = 0; i < rows && streamOk(); ++i) {
        double area = 0.0;
        bufferTake_qreal(__LINE__, "area", &area);
        component->m_ListAreas.append(area);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::StorageArea::v1(Data_Component_StorageArea *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" STORAGE v1"), __LINE__);
    quint16 bottomRelativeTo = component->bottomRelativeTo();
    double fixedBottom = component->fixedBottomElevation();
    field_quint16(__LINE__, "(quint16)storageArea->m_BottomRelativeTo", &bottomRelativeTo,
                  "bottomRelativeTo");
    field_qreal(__LINE__, "storageArea->m_FixedBottomElevation", &fixedBottom);
    // The code is checked before either setter is called, so a refused one changes neither the
    // reference nor the elevation.
    if (!FieldDomains::readAccepts(FieldDomains::Field::StorageAreaBottomRelativeTo, bottomRelativeTo))
        return false;
    if (isReading()) {
        component->setBottomRelativeTo(bottomRelativeTo);
        component->setFixedBottomElevation(fixedBottom);
    }
    return true;
}

bool SaveLoadManager::ReadWrite::Component::StorageArea::v3(Data_Component_StorageArea *component)
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral(" STORAGE v3"), __LINE__);
    if (isWriting()) {
        bufferAdd_quint64(__LINE__, "storageArea->m_listLinksDS.size()",
                          quint64(component->m_listLinksDS.size()));
        // The loop variable is a copy of the pointer, so passing its address cannot alter the list
        // entry.
        for (Data_Component_Link *link : std::as_const(component->m_listLinksDS))
            if (!ComponentReference::strict<Data_Component_Link>(__LINE__, "linkDS", &link,
                                                                 "Attached component does not exist."))
                return false;
    } else {
        quint64 count = 0;
        // Each entry is one 8-byte reference, which makes 8 the least size. A count of 0 is normal
        // and means no outlet links.
        if (!bufferTake_count(__LINE__, "numLinksDS", 8, &count))
            return false;
        for (quint64 i = 0; i < count; ++i) {
            Data_Component_Link *link = nullptr;
            // Unlike the single link in v0, a link that cannot be resolved here fails the whole
            // read. Links resolved before it stay in the list.
            if (!ComponentReference::strict<Data_Component_Link>(
                    __LINE__, "linkDS", &link, "Attached component does not exist.", "oldLinkDSPointer"))
                return false;
            component->m_listLinksDS.append(link);
        }
    }
    double adjustment = component->relativeBottomElevationAdjustment();
    field_qreal(__LINE__, "storageArea->m_RelativeBottomElevationAdjustment", &adjustment);
    if (isReading())
        component->setRelativeBottomElevationAdjustment(adjustment);
    return true;
}

void SaveLoadManager::ReadWrite::Component::StorageArea::updateOlderFileVersionOnRead(
    Data_Component_StorageArea *component)
{
    CALL_TRACE_GUARD();
    const int minor = s_FileVersion_Minor;
    // These thresholds must match the part numbers given in exec. A file of minor version 0 gets
    // all three defaults; one of version 2 keeps the bottom fields read by v1 and gets only the
    // zero adjustment.
    if (minor < 1) {
        component->setFixedBottomElevation(0.0);
        component->setBottomRelativeTo(BottomRelativeToCodes::AbsoluteElevations);
    }
    if (minor < 3)
        component->setRelativeBottomElevationAdjustment(0.0);
}
