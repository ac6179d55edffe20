#pragma once

#include "Data/Component/Data_Component.h"

#include <QList>
#include <QPointF>

class Data_Scenario;

// The reference of a storage area's stored elevations; written to the project file as it is.
using BottomRelativeTo = quint16;
namespace BottomRelativeToCodes {
enum : BottomRelativeTo
{
    InvertLowestLinked = 0, // heights above a bottom the design finds from the linked inverts
    TopLowestLinked = 1,    // the same from the linked tops
    FixedElevation = 2,     // heights above the user's fixed bottom
    AbsoluteElevations = 3,
};
} // namespace BottomRelativeToCodes

// A surface storage described by a stage-area table, from its bottom upward. For references 0 to 2
// the stored elevations are heights above m_FixedBottomElevation, which the design evaluates for
// references 0 and 1. Elevations in metres, areas in m², volumes in m³.
class Data_Component_StorageArea : public Data_Component
{
public:
    Data_Component_StorageArea();
    ~Data_Component_StorageArea() override;

    QPointF position() const;
    void setPosition(const QPointF &position);
    // Changing the reference leaves the table as it is; the command that changes it converts it.
    BottomRelativeTo bottomRelativeTo() const;
    void setBottomRelativeTo(BottomRelativeTo bottomRelativeTo);
    double fixedBottomElevation() const;
    void setFixedBottomElevation(double elevation);
    double relativeBottomElevationAdjustment() const;
    void setRelativeBottomElevationAdjustment(double adjustment);

    QList<double> listElevations_Relative() const;
    QList<double> listAreas() const;
    qint64 numEntries() const;
    bool tableHasValues() const;

    QList<Data_Component_Link *> listLinksDS() const;
    // The target of each outlet link, in list order.
    QList<Data_Component *> listComponentsDS() const;
    // The scenario's links that end here, and their sources, in link-map order.
    QList<Data_Component_Link *> listLinksUS(const Data_Scenario *scenario) const;
    QList<Data_Component *> listComponentsUS(const Data_Scenario *scenario) const;
    // True when no outlet, followed through storage areas, reaches anything but storage areas.
    bool isOnlyLinkedToOtherStorageAreasDownstream() const;

    double convertRelativeElevationToAbsoluteElevation(double elevation) const;
    // For references 0 and 1 measured from the outlets' own inverts or tops, as the table is
    // converted when the reference changes.
    double convertAbsoluteElevationToRelativeElevation(double elevation) const;
    QList<double> listElevations_Absolute() const;
    double bottom() const;
    double top() const;
    // Average end areas; the full table volume above the table, 0 at or below its first row.
    double volumeAtElevation(double elevation) const;
    double totalVolume() const;

    // Outlet links in the order assigned; written by the assign-link command and the project file
    // reader. The scenario owns them.
    QList<Data_Component_Link *> m_listLinksDS;
    // The stage-area table: both columns always have the same length. Written as a whole by the
    // edit-table command, the stage-storage dialog and the project file reader.
    QList<double> m_ListRelativeElevations;
    QList<double> m_ListAreas;

private:
    // The stored elevation that a water elevation stands for when measuring volume.
    double relativeElevationForVolume(double elevation) const;

    QPointF m_Position;
    double m_FixedBottomElevation;
    BottomRelativeTo m_BottomRelativeTo;
    double m_RelativeBottomElevationAdjustment;
};
