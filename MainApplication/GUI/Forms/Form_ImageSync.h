#pragma once

#include <QDialog>
#include <QString>

class Ui_Form_ImageSync;

// Places a picture from two known plan points: the user gives where its bottom-left and top-right
// corners lie and in which units; Ok works out the position (the bottom-left corner), the scale in
// metres per pixel and the rotation, and hands them back through the caller's pointers with the
// success flag set. A picture that cannot be read, or has no pixels, gets a message instead.
class Form_ImageSync : public QDialog
{
    Q_OBJECT

public:
    Form_ImageSync(const QString &imageFilepath, double *newX, double *newY, double *newScale,
                   double *newRotation, bool *success);
    ~Form_ImageSync() override;

private Q_SLOTS:
    void on_pushButton_Ok_clicked();
    void on_pushButton_Cancel_clicked();

private:
    Ui_Form_ImageSync *ui;
    QString m_ImageFilepath;
    double *m_NewX;
    double *m_NewY;
    double *m_NewScale;
    double *m_NewRotation;
    bool *m_Success;
};
