#pragma once

#include "ComponentID.h"

#include <QDialog>
#include <QList>

#include <memory>

class Data_Component_Catchment;

namespace Ui {
class Form_CatchmentLandUseEditor;
}

// Edits one catchment's area on each project land use, showing the total area and the
// area-weighted runoff coefficient as the user types. Ok writes the three as one undo step
// "Catchment areas"; Cancel writes nothing.
class Form_CatchmentLandUseEditor : public QDialog
{
    Q_OBJECT

public:
    Form_CatchmentLandUseEditor(Data_Component_Catchment *catchment, QWidget *parent);
    ~Form_CatchmentLandUseEditor() override;

    // Runs the editor for the catchment of the current scenario with that id; nothing when the
    // scenario has no such catchment.
    static void editCatchment(ComponentID id, QWidget *parent);

    // Rebuilds the table from the project's land uses and the catchment's stored areas.
    void refresh();

private slots:
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();
    void on_pushButton_LandUseManager_clicked();

private:
    // Re-shows every readable area at the shown decimals and fills the totals row.
    void updateTotalsRow();
    // Reads the area cells in internal units; a cell that is not a number, or is negative, is
    // reported and gives false.
    bool calculateTotal(double *totalArea, double *runoffCoef, QList<double> *areas);

    std::unique_ptr<Ui::Form_CatchmentLandUseEditor> ui;
    Data_Component_Catchment *m_Catchment; // not owned; nothing can delete it while the dialog runs
};
