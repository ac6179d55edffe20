#pragma once

#include "Data/Component/Data_Component_Conduit.h"
#include "Maybe.h"
#include "PropertiesPanel_SubPanel.h"
#include "QLineEditWithUnits.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Shows and edits one selected conduit: name, pipe catalog and nominal size with their locks,
// length and downstream deflection, the four elevations of each end with their locks, cover and
// minimum cover, downstream drop, slope with its lock and target, and the minor-flow results marked
// against the current layer's rules. Hidden unless exactly one conduit is selected.
class PropertiesPanel_Conduit : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_Conduit(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_BottomUS_EditingFinished();
    void lineEdit_BottomDS_EditingFinished();
    void lineEdit_InvertUS_EditingFinished();
    void lineEdit_InvertDS_EditingFinished();
    void lineEdit_ObvertUS_EditingFinished();
    void lineEdit_ObvertDS_EditingFinished();
    void lineEdit_TopUS_EditingFinished();
    void lineEdit_TopDS_EditingFinished();
    void lineEdit_MinCoverUS_EditingFinished();
    void lineEdit_MinCoverDS_EditingFinished();
    void lineEdit_Slope_EditingFinished();
    void lineEdit_TargetSlope_EditingFinished();
    void comboBox_Catalog_Activated(int index);
    void comboBox_NominalSize_Activated(int index);
    void lockButton_Catalog_Clicked(bool checked);
    void lockButton_NominalSize_Clicked(bool checked);
    void lockButton_BottomUS_Clicked(bool locked);
    void lockButton_BottomDS_Clicked(bool locked);
    void lockButton_InvertUS_Clicked(bool locked);
    void lockButton_InvertDS_Clicked(bool locked);
    void lockButton_ObvertUS_Clicked(bool locked);
    void lockButton_ObvertDS_Clicked(bool locked);
    void lockButton_TopUS_Clicked(bool locked);
    void lockButton_TopDS_Clicked(bool locked);
    void lockButton_MinCoverUS_Clicked(bool locked);
    void lockButton_MinCoverDS_Clicked(bool locked);
    void lockButton_Slope_Clicked(bool checked);

private:
    enum class End
    {
        Upstream,
        Downstream,
    };

    // The conduit of the first selected ID in the current scenario, null when it is not there.
    Data_Component_Conduit *conduit() const;
    static double elevation(const Data_Component_Conduit *conduit, End end, LockedElevationType type);
    static void lockElevationAt(ComponentID id, End end, LockedElevationType type, Maybe<double> elevation);
    // A typed elevation locks its end at that elevation of that kind, unless it is the one shown.
    void editElevation(QLineEditWithUnits *field, End end, LockedElevationType type, bool refreshAfter);
    void lockButtonElevation(End end, LockedElevationType type, bool locked);
    void lockButtonMinCover(QLineEditWithUnits *field, End end, bool locked);
    void refreshResults(const Data_Component_Conduit *conduit);

    QLineEditWithUnits *newField(const QString &objectName, UnitRole role, RoundingMode mode, bool showUnits,
                                 bool withLockButton, int width);
    QLayout *pair(QWidget *first, QWidget *second);

    QLineEdit *m_LineEdit_Name;
    QComboBox *m_ComboBox_Catalog;
    QPushButton *m_LockButton_Catalog;
    QComboBox *m_ComboBox_NominalSize;
    QPushButton *m_LockButton_NominalSize;
    QLineEditWithUnits *m_LineEdit_Length;
    QLineEditWithUnits *m_LineEdit_DSDeflection;
    QLabel *m_Label_Elevations;
    // "US" and "DS" over the two columns of elevation fields, as wide as the fields.
    QLabel *m_Label_ElevationsUS;
    QLabel *m_Label_ElevationsDS;
    QLineEditWithUnits *m_LineEdit_BottomUS;
    QLineEditWithUnits *m_LineEdit_BottomDS;
    QLineEditWithUnits *m_LineEdit_InvertUS;
    QLineEditWithUnits *m_LineEdit_InvertDS;
    QLineEditWithUnits *m_LineEdit_ObvertUS;
    QLineEditWithUnits *m_LineEdit_ObvertDS;
    QLineEditWithUnits *m_LineEdit_TopUS;
    QLineEditWithUnits *m_LineEdit_TopDS;
    QLineEditWithUnits *m_LineEdit_CoverUS;
    QLineEditWithUnits *m_LineEdit_CoverDS;
    QLineEditWithUnits *m_LineEdit_MinCoverUS;
    QLineEditWithUnits *m_LineEdit_MinCoverDS;
    QLineEditWithUnits *m_LineEdit_DSDrop;
    QLineEditWithUnits *m_LineEdit_Slope;
    QPushButton *m_LockButton_Slope;
    QLineEditWithUnits *m_LineEdit_TargetSlope;
    QLineEditWithUnits *m_LineEdit_Flow;
    QLineEditWithUnits *m_LineEdit_Capacity;
    QLineEdit *m_LineEdit_PercentFull;
    QLineEditWithUnits *m_LineEdit_VelocityFull;
    QLineEditWithUnits *m_LineEdit_VelocityActual;

    // Set only while the slope lock button locks the slope at the shown value.
    static bool m_FlagForceSlopeLock;
};
