#pragma once

#include "UnitsManager.h"

#include <QDialog>

class Ui_Form_Units;

// Chooses the unit system, flow and land-area units of the open project and, when asked (or when
// the configured defaults were unusable), the defaults of new projects. Values stay metric inside:
// OK changes what is shown, then re-runs the design.
class Form_Units : public QDialog
{
    Q_OBJECT

public:
    explicit Form_Units(bool setAsDefaultLocked, QWidget *parent = nullptr);
    ~Form_Units() override;

    void refreshWithNewUnitSystem(UnitSystem system);

private Q_SLOTS:
    void on_comboBox_UnitSystem_activated(int index);
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void selectUnits(UnitSystem system, FlowUnits flow, LandSurfaceAreaUnits landArea);
    FlowUnits selectedFlowUnits() const;
    LandSurfaceAreaUnits selectedLandAreaUnits() const;

    Ui_Form_Units *ui;
};
