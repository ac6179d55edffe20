#pragma once

#include <QDialog>

class Data_RatingCurve;
class Ui_Form_RatingCurveEditor;

// Edits one rating curve in place: its name, whether its first column holds heads above the
// control device's invert or absolute elevations, and its elevation-discharge table in user
// units. The curve changes only when Ok finds a valid table; Cancel and the close box leave it as
// it was. The caller decides what is committed around the run.
class Form_RatingCurveEditor : public QDialog
{
    Q_OBJECT

public:
    // Never fewer rows: a curve with more records gets one row for each.
    static constexpr int k_MinimumRows = 100;

    explicit Form_RatingCurveEditor(Data_RatingCurve *ratingCurve, QWidget *parent = nullptr);
    ~Form_RatingCurveEditor() override;

    // Every cell of both columns rewritten in fixed notation with its unit's display decimals;
    // a cell that does not read as a number is emptied.
    void formatColumns();

private Q_SLOTS:
    void on_comboBox_ElevationsRelativeTo_activated(int index);
    void on_pushButton_InsertRow_clicked();
    void on_pushButton_DeleteRow_clicked();
    void on_pushButton_Clear_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void reportInputError(const QString &message);

    Ui_Form_RatingCurveEditor *ui;
    Data_RatingCurve *m_RatingCurve;
    int m_RowCount = k_MinimumRows;
};
