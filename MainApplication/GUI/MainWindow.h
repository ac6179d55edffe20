#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class QHBoxLayout;
class Ui_MainWindow;

// The program's top-level window: the menus of everything not drawn on the plan, the project's
// name in the title, the plan's mouse position in a strip at the bottom, and the question whether
// to save before the program ends. GuiManager puts the components panel, the plan view and the
// properties panel into its horizontalLayout.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QHBoxLayout *horizontalLayout() const;
    // Title and menu enabling by the program state.
    void refresh();
    void toggleMenuButtonsBasedOnProgramState(int state);
    void setMousePositionText(const QString &text);
    // Centres the plan and shows its no-project text.
    void displayNoProjectText();

    // Writes a workbook to the path; true when written (a failure says so itself).
    using WorkbookExporter = std::function<bool(const QString &path)>;
    // The exporters behind the two workbook entries of the Export menu; an empty function takes
    // the entry back to the program's own exporter.
    static void setExporter_StormSewerDesignSheet(const WorkbookExporter &exporter);
    static void setExporter_RationalStorageDesignSheets(const WorkbookExporter &exporter);

public Q_SLOTS:
    void displayWindowIcon();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private Q_SLOTS:
    void on_action_New_triggered();
    void on_action_Open_triggered();
    void on_actionSave_triggered();
    void on_actionSave_As_triggered();
    void on_actionClose_triggered();
    void on_actionOpen_Template_triggered();
    void on_actionSave_Template_triggered();
    void on_actionExit_triggered();

    void on_actionProject_Info_triggered();
    void on_actionScenarios_triggered();
    void on_actionImages_triggered();
    void on_actionIDF_Data_triggered();
    void on_actionAutomatedDesignOptions_triggered();
    void on_actionDesign_Catalogs_triggered();
    void on_actionLand_Use_Manager_triggered();
    void on_actionRating_Curves_triggered();
    void on_actionUnits_triggered();
    void on_actionLayer_Manager_triggered();
    void on_actionFlow_Nodes_triggered();
    void on_actionFlow_Targets_triggered();

    void on_actionPeak_Flow_Summary_triggered();
    void on_actionScenario_Summary_triggered();
    void on_actionSWM_Details_Storage_Groups_triggered();
    void on_actionIssue_List_triggered();

    void on_actionExcelStormSewerDesignSheet_triggered();
    void on_actionRational_Storage_Design_Sheets_triggered();
    void on_actionAutoCAD_triggered();

    void on_actionZoom_to_extents_triggered();
    void on_actionDisplay_Options_triggered();
    void on_actionView_Profile_triggered();

    void on_actionVersion_triggered();
    void on_actionTerms_and_Conditions_triggered();
    void on_actionReport_Issue_triggered();
    void on_actionLicense_Notices_triggered();
    void on_actionConsole_triggered();

    void on_actionTutorial_Videos_triggered();

private:
    // Asks where to write the workbook, writes it and opens it.
    void exportWorkbook(const WorkbookExporter &exporter, const QString &workbookName);

    Ui_MainWindow *ui;
    QString m_MousePositionText;
};
