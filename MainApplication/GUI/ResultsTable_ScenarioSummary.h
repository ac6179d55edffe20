#pragma once

#include <QDialog>

class QTableWidget;

// The quantity-control results of the current scenario, one row per storm event. Modeless, kept
// once per project by GuiManager; reads the stored result anew on every refresh and keeps nothing
// of it (result pointers die with the next results update).
class ResultsTable_ScenarioSummary : public QDialog
{
    Q_OBJECT

public:
    explicit ResultsTable_ScenarioSummary(QWidget *parent = nullptr);

    QTableWidget *tableWidget() const;
    // Rebuilds title, headers, rows and size.
    void refresh();

private:
    QTableWidget *m_TableWidget;
};
