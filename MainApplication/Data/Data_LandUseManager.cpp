/*
 * Answers lookups in the land-use table by index, the same index that a catchment's area list
 * uses. Both lookups pass through one range check, so a bad index yields a neutral value and a
 * debug line instead of an out-of-range read.
 */
#include "Data/Data_LandUseManager.h"

#include "CallTraceGuard.h"

#include <QDebug>

Data_LandUseManager::Data_LandUseManager()
{
    CALL_TRACE_GUARD();
}

qint64 Data_LandUseManager::numRecords() const
{
    CALL_TRACE_GUARD();
    return m_Records.size();
}

bool Data_LandUseManager::isIndexInTable(qint64 index) const
{
    // A catchment's area list read from a damaged file may be longer than the table.
    if (index >= 0 && index < m_Records.size())
        return true;
    qDebug() << "ERROR: land use index" << index << "outside the" << m_Records.size() << "land uses";
    return false;
}

QString Data_LandUseManager::landUseName(qint64 index) const
{
    CALL_TRACE_GUARD();
    return isIndexInTable(index) ? m_Records.at(index).m_LandUseName : QString();
}

double Data_LandUseManager::runoffCoef(qint64 index) const
{
    CALL_TRACE_GUARD();
    return isIndexInTable(index) ? m_Records.at(index).m_RunoffCoef : 0.0;
}

QList<double> Data_LandUseManager::getListOfBlankAreas() const
{
    CALL_TRACE_GUARD();
    // Parentheses choose the size-and-value constructor: three land uses give 0.0, 0.0, 0.0.
    return QList<double>(m_Records.size(), 0.0);
}
