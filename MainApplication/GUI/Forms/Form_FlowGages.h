#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class Data_Component_FlowGage;
class Data_Scenario;
class Ui_Form_FlowGages;

// Compares one measuring point across the design alternatives: gauges of the same name in
// different scenarios are the same point. For the name chosen it lists every scenario with a gauge
// of that name and the design-sheet and unmitigated peak flows there (m3/s, 3 decimals). The lists
// are built once per opening: the network cannot change while the dialog runs.
class Form_FlowGages : public QDialog
{
    Q_OBJECT

public:
    explicit Form_FlowGages(QWidget *parent = nullptr);
    ~Form_FlowGages() override;

    void refreshFlowGageNames();
    void refreshFlowGageResults();

private Q_SLOTS:
    void on_pushButton_Close_clicked();

private:
    Ui_Form_FlowGages *ui;
    // Parallel: each gauge and the scenario that holds it.
    QList<Data_Component_FlowGage *> m_ListFlowGages;
    QList<Data_Scenario *> m_ListScenarios;
    // The distinct names, in the order first met.
    QStringList m_ListNames;
};
