#pragma once

#include <QDialog>

class QTableWidget;

// The peak flows of every scenario side by side, one column per storm event: a row of total
// unmitigated flows per scenario and, for a scenario with storage groups, a row of total mitigated
// flows under it. Modeless, kept once per project by GuiManager; rebuilt on every refresh.
class ResultsTable_PeakFlowSummaryTable : public QDialog
{
    Q_OBJECT

public:
    explicit ResultsTable_PeakFlowSummaryTable(QWidget *parent = nullptr);

    QTableWidget *tableWidget() const;
    void refresh();

private:
    QTableWidget *m_TableWidget;
};
