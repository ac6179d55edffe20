#pragma once

#include "Maybe.h"

#include <QDialog>
#include <QList>

#include <memory>

class Data_Catalog;
class Data_CatalogManager;
class Data_CustomNodeType;
class QListWidgetItem;
class QTableWidgetItem;

namespace Ui {
class Form_CatalogsManager;
}

// The project's catalogs and custom node types. Every change goes straight into the project and
// brings the network in line at once (node types, catalogs, names); closing the dialog, by any
// way, commits once: design, cleared undo histories, autosave, refresh, redraw and the panel's
// node type buttons.
class Form_CatalogsManager : public QDialog
{
    Q_OBJECT

public:
    explicit Form_CatalogsManager(QWidget *parent);
    ~Form_CatalogsManager() override;

    // Closing by Escape or reject() ends in done() without a close event: both routes commit.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_pushButton_Catalog_Edit_clicked();
    void on_listWidget_CatalogNames_itemDoubleClicked(QListWidgetItem *item);
    void on_pushButton_Catalog_Add_clicked();
    void on_pushButton_Catalog_Duplicate_clicked();
    void on_pushButton_Catalog_Delete_clicked();
    void on_pushButton_Catalog_Import_clicked();
    void on_pushButton_Catalog_Export_clicked();
    void on_pushButton_NodeType_Add_clicked();
    void on_pushButton_NodeType_Insert_clicked();
    void on_pushButton_NodeType_Delete_clicked();
    void on_pushButton_NodeType_MoveUp_clicked();
    void on_pushButton_NodeType_MoveDown_clicked();
    void on_tableWidget_NodeTypes_itemChanged(QTableWidgetItem *item);
    void on_pushButton_Close_clicked();
    void comboBox_DefaultNodeCatalog_Activated(int index);
    void comboBox_DefaultDSPipeCatalog_Activated(int index);
    void pushButton_Linework_Clicked();

private:
    void refresh();
    Maybe<Data_Catalog *> getCatalogFromList();
    void fillNodeTypeRow(int row, const Data_CustomNodeType &type);
    void addNewNodeType(int index);
    void swapNodeTypes(int a, int b);
    void moveNodeType(int row, int column, int toRow);
    bool saveCatalogFile(const QString &path, Data_Catalog *catalog, bool showMessages);
    bool loadCatalogFile(const QString &path);
    void appendCatalog(Data_Catalog *catalog);
    int rowOfCellWidget(int column, const QObject *widget) const;
    void commitOnClosing();

    std::unique_ptr<Ui::Form_CatalogsManager> ui;
    // One entry per row of the catalog list; null for its headers and the separator.
    QList<Data_Catalog *> m_ListCatalogs;
    bool m_Committed = false;
    // The catalogs and the components as the dialog found them: closing commits only when they
    // differ.
    QByteArray m_StateWhenOpened;
};
