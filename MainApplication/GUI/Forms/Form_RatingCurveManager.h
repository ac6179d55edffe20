#pragma once

#include "Maybe.h"

#include <QDialog>

class Data_RatingCurve;
class QListWidgetItem;
class Ui_Form_RatingCurveManager;

// Keeps the project's rating curves: lists them by name and edits, adds, deletes, imports and
// exports them. Each operation commits what it changed before it returns, so closing the dialog
// commits nothing. Editing and adding are static, for the control device panel as well.
class Form_RatingCurveManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_RatingCurveManager(QWidget *parent = nullptr);
    ~Form_RatingCurveManager() override;

    // Refills the list with the names of the project's curves, in list order.
    void refresh();
    // The curve at the list's current row when that row is selected; null otherwise.
    Data_RatingCurve *getCurrentlySelectedRatingCurve() const;

    // Runs the editor on the curve, then, whatever it answered, clears every undo history, runs the
    // design, autosaves, refreshes and redraws the plan. Nothing with a null curve.
    static void editRatingCurve(Data_RatingCurve *curve);
    // A new curve made in the editor and appended to the project (then autosaved); no value when
    // the editor was cancelled.
    static Maybe<Data_RatingCurve *> addRatingCurve();

private Q_SLOTS:
    void on_pushButton_Edit_clicked();
    void on_listWidget_RatingCurveNames_itemDoubleClicked(QListWidgetItem *item);
    void on_pushButton_Add_clicked();
    void on_pushButton_Delete_clicked();
    void on_pushButton_Import_clicked();
    void on_pushButton_Export_clicked();
    void on_pushButton_Close_clicked();

private:
    void editSelectedRatingCurve();

    Ui_Form_RatingCurveManager *ui;
};
