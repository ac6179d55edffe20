#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

// The quantity-control results of one storage group of the current scenario, chosen by its outflow
// control devices, one row per storm event. Modeless, kept once per project by GuiManager. The
// group is remembered by its index only, so the choice survives refreshes while that many groups
// exist; nothing of the results is kept between refreshes.
class ResultsTable_StorageGroupSummary : public QDialog
{
    Q_OBJECT

public:
    explicit ResultsTable_StorageGroupSummary(QWidget *parent = nullptr);

    QTableWidget *tableWidget() const;
    QComboBox *comboBox() const;
    void refresh();

public Q_SLOTS:
    void comboBox_Activated(int index);

private:
    QTableWidget *m_TableWidget;
    QComboBox *m_ComboBox;
    // Stands in the table's place while the scenario has no storage group.
    QLabel *m_Label_NoStorageGroups;
    int m_ChosenGroupIndex = 0;
};
