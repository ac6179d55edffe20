#pragma once

#include <QDialog>

class Data_AutoCadImageExportObject;
class Ui_Form_ImageEditor_AddedFromAutoCAD;

// The settings with which an AutoCAD drawing is plotted into background image tiles: drawing,
// units, resolution, plotted area and opacity. Ok checks and stores them and plots the drawing
// again, or only applies the opacity to the existing tiles when nothing else changed; "Replot"
// plots even then. A new import becomes an export object of the project at its first Ok.
class Form_ImageEditor_AddedFromAutoCAD : public QDialog
{
    Q_OBJECT

public:
    explicit Form_ImageEditor_AddedFromAutoCAD(Data_AutoCadImageExportObject *exportObject);
    explicit Form_ImageEditor_AddedFromAutoCAD(const QString &autoCadDrawingFilepath);
    ~Form_ImageEditor_AddedFromAutoCAD() override;

private Q_SLOTS:
    void on_pushButton_ChangeAutoCadFile_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Replot_clicked();
    void on_pushButton_Cancel_clicked();
    void on_comboBox_DrawingUnits_activated(int index);

private:
    void setUpForm();
    void setDrawingFilepath(const QString &filepath);
    // Unit labels and the unit's default resolution for the units box's current text.
    void refreshDrawingUnits();
    void applySettings();
    // Applies the opacity alone to the tiles already on the plan.
    void applyOpacity(double opacity);

    Ui_Form_ImageEditor_AddedFromAutoCAD *ui;
    Data_AutoCadImageExportObject *m_ExportObject;
    bool m_Replot;
};
