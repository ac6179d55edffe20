#pragma once

#include <QDialog>

class Data_Component_Image;
class Ui_Form_ImageEditor_AddedManually;

// Edits a background image added from a picture file: the file, the bottom-left corner on the plan
// (metres), the rotation (degrees), the scale (metres per pixel) and the opacity, or places it from
// two known corner points through Form_ImageSync. "Refresh" and Ok apply the fields; a new image
// joins the project at its first application. The changes are autosaved, not undoable.
class Form_ImageEditor_AddedManually : public QDialog
{
    Q_OBJECT

public:
    explicit Form_ImageEditor_AddedManually(Data_Component_Image *image);
    explicit Form_ImageEditor_AddedManually(const QString &imageFilepath);
    ~Form_ImageEditor_AddedManually() override;

private Q_SLOTS:
    void on_pushButton_SyncImage_clicked();
    void on_pushButton_ChangeImage_clicked();
    void on_pushButton_RefreshImage_clicked();
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void setUpForm();
    void setFilepath(const QString &filepath);
    void refreshProperties();
    // Writes the fields into the image, creating it first for a new one; a field that is not a
    // number leaves its value, and the position changes only as a pair.
    void processUpates();

    Ui_Form_ImageEditor_AddedManually *ui;
    Data_Component_Image *m_Image;
};
