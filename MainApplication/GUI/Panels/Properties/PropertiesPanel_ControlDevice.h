#pragma once

#include "PropertiesPanel_SubPanel.h"
#include "UnitsManager.h"

#include <functional>

class Data_Component_ControlDevice;
class Data_Component_Node;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QLineEditWithUnits;
class QPushButton;

// Shows and edits one selected control device: name, control type with the settings of that type,
// what its invert and overflow are measured from, the pipe it controls at a node, and the depth and
// the storage volume behind it up to the overflow. Hidden unless exactly one device is selected.
class PropertiesPanel_ControlDevice : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_ControlDevice(QWidget *parent);
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_RelativeInvertElevationAdjustment_EditingFinished();
    void lineEdit_Invert_EditingFinished();
    void lineEdit_Diameter_EditingFinished();
    void lineEdit_Width_EditingFinished();
    void lineEdit_Height_EditingFinished();
    void lineEdit_OrificeCoef_EditingFinished();
    void lineEdit_WeirCoef_EditingFinished();
    void lineEdit_ConstantDischarge_EditingFinished();
    void lineEdit_RelativeOverflowElevationAdjustment_EditingFinished();
    void lineEdit_FixedOverflowElevation_EditingFinished();
    void comboBox_ControlType_Activated();
    void comboBox_OrificeGeometry_Activated();
    void comboBox_OrificeOrientation_Activated();
    void comboBox_WeirGeometry_Activated();
    void comboBox_InvertRelativeTo_Activated();
    void comboBox_OnPipeTo_Activated();
    void comboBox_RatingCurve_Activated();
    void comboBox_OverflowAt_Activated();
    void pushButton_EditRatingCurve_Clicked();

private:
    // The device of the first selected ID in the current scenario, null when it is not there.
    Data_Component_ControlDevice *controlDevice() const;

    void hideProperties_Orifice();
    void hideProperties_Weir();
    void hideProperties_ConstantDischarge();
    void hideProperties_RatingCurve();
    void updateIfOrifice(const Data_Component_ControlDevice *device);
    void updateIfWeir(const Data_Component_ControlDevice *device);
    void updateIfConstantDischarge(const Data_Component_ControlDevice *device);
    void updateIfRatingCurve(const Data_Component_ControlDevice *device);
    void populateOnPipeToComboBox(const Data_Component_Node *node);

    // A valid value that is not the stored one as the field shows it goes to apply; keep limits
    // it to values above 0. Then the panel shows the stored values again when refreshAfter.
    void editValue(QLineEditWithUnits *field, double stored, bool positiveOnly, bool refreshAfter,
                   const std::function<void(double)> &apply);

    QLineEditWithUnits *newField(const QString &objectName, UnitRole role, bool showUnits);
    QComboBox *newCombo(const QString &objectName, const QStringList &items, int width);

    QLineEdit *m_LineEdit_Name;
    QComboBox *m_ComboBox_ControlType;
    QComboBox *m_ComboBox_OrificeGeometry;
    QComboBox *m_ComboBox_OrificeOrientation;
    QComboBox *m_ComboBox_WeirGeometry;
    QLineEditWithUnits *m_LineEdit_ConstantDischarge;
    QHBoxLayout *m_Layout_RatingCurve;
    QComboBox *m_ComboBox_RatingCurve;
    QPushButton *m_PushButton_EditRatingCurve;
    QLineEdit *m_LineEdit_ElevationsAre;
    QComboBox *m_ComboBox_OnPipeTo;
    QComboBox *m_ComboBox_InvertRelativeTo;
    QLineEditWithUnits *m_LineEdit_Invert;
    QLineEditWithUnits *m_LineEdit_RelativeInvertElevationAdjustment;
    QLineEditWithUnits *m_LineEdit_Diameter;
    QLineEditWithUnits *m_LineEdit_Width;
    QLineEditWithUnits *m_LineEdit_Height;
    QLineEdit *m_LineEdit_OrificeCoef;
    QLineEditWithUnits *m_LineEdit_WeirCoef;
    QComboBox *m_ComboBox_OverflowAt;
    QLineEditWithUnits *m_LineEdit_FixedOverflowElevation;
    QLineEditWithUnits *m_LineEdit_RelativeOverflowElevationAdjustment;
    QLineEditWithUnits *m_LineEdit_TotalDepth;
    QLineEditWithUnits *m_LineEdit_TotalVolume;
    // The pipes of the "Location:" items, by item: far-end node names may repeat.
    QList<ComponentID> m_ListOnPipeToConduitIDs;
};
