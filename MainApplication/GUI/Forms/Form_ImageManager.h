#pragma once

#include "Maybe.h"

#include <QDialog>
#include <QList>

class Data_AutoCadImageExportObject;
class Data_Component_Image;
class QListWidgetItem;
class Ui_Form_ImageManager;

// The project's background images: the drawings plotted from AutoCAD (one entry per drawing, whose
// tiles are many images) and the images added from files, with a check box per scenario saying
// where the selected image is shown. Images change directly, not through commands, and each change
// is autosaved at once.
class Form_ImageManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_ImageManager(QWidget *parent = nullptr);
    ~Form_ImageManager() override;

    // Fills both image lists from the project; the remembered row becomes the manual list's current
    // row (row 0 when it is beyond the list).
    void refreshImageNameList();
    // One check box per scenario for the image that the active list selects; empty when it selects
    // nothing.
    void refreshIncludedInScenarioList();
    // Applies the check boxes to the selected image, or to every tile of the selected drawing.
    void checkForScenarioDisplayToggle();
    Maybe<Data_Component_Image *> getCurrentlySelectedImage() const;
    Maybe<Data_AutoCadImageExportObject *> getCurrentlySelectedAutoCadImageExportObject() const;

    // The guide's file name in the resources and in the user guides folder.
    static const QString k_ImportGuideFileName;

private Q_SLOTS:
    void on_pushButton_AddImageFromAutoCAD_clicked();
    void on_pushButton_AddImageManually_clicked();
    void on_pushButton_Edit_clicked();
    void on_pushButton_Remove_clicked();
    void on_pushButton_Close_clicked();
    void on_pushButton_ReadInstructions_clicked();
    void on_listWidget_ImageNames_LoadedFromAutoCAD_itemClicked(QListWidgetItem *item);
    void on_listWidget_ImageNames_LoadedManually_itemClicked(QListWidgetItem *item);

private:
    // The image list the user last clicked; none until the first click.
    enum class ActiveList
    {
        None,
        AutoCad,
        Manual,
    };

    // The row of the list that Edit and Remove act on: the manual list only when it was clicked
    // last, the AutoCAD list otherwise; -1 when that row holds no entry, or, after saying so, when
    // no image is selected.
    int rowForEditOrRemove(bool *manual) const;

    Ui_Form_ImageManager *ui;
    QList<Data_Component_Image *> m_ListImages;
    QList<Data_AutoCadImageExportObject *> m_ListAutoCadImageExportObjects;
    int m_RememberedRow = 0;
    // The AutoCAD list's row after a refresh while that list is active; none (-1) at first.
    int m_RememberedRow_AutoCad = -1;
    ActiveList m_ActiveList = ActiveList::None;
};
