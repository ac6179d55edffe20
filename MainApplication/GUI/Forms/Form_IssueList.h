#pragma once

#include <QDialog>

class Ui_Form_IssueList;

// The issue report of the last results update, one line per issue. Modeless, kept once per project
// by GuiManager and refreshed with every GUI refresh. While hidden it only notes that it is stale
// and fetches the report when shown again, so a long report costs nothing while nobody reads it.
class Form_IssueList : public QDialog
{
    Q_OBJECT

public:
    explicit Form_IssueList(QWidget *parent = nullptr);
    ~Form_IssueList() override;

    void refresh();

private Q_SLOTS:
    void on_pushButton_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui_Form_IssueList *ui;
    QString m_ShownText;
    bool m_Stale = true;
};
