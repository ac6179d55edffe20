#pragma once

#include "PropertiesPanel_SubPanel.h"

class Data_Component_Node;
class QComboBox;
class QLineEditWithUnits;
class QPushButton;

// Shows and edits one selected node: name, custom node type, catalog and nominal size with their
// locks, invert and top with their locks, the drops across it (shown only), its plan position, the
// symbol rotation with its lock and the primary outlet. A typed position moves the node through
// its position grip, as a drag on the plan does. Hidden unless exactly one node is selected.
class PropertiesPanel_Node : public PropertiesPanel_SubPanel
{
    Q_OBJECT

public:
    explicit PropertiesPanel_Node(QWidget *parent);
    ~PropertiesPanel_Node() override;
    void refresh() override;

public Q_SLOTS:
    void lineEdit_Name_EditingFinished();
    void lineEdit_Invert_EditingFinished();
    void lineEdit_Top_EditingFinished();
    void lineEdit_Rotation_EditingFinished();
    void lineEdit_PositionX_EditingFinished();
    void lineEdit_PositionY_EditingFinished();
    void comboBox_NodeType_Activated(int index);
    void comboBox_Catalog_Activated(int index);
    void comboBox_NominalSize_Activated(int index);
    void comboBox_PrimaryConduit_Activated(int index);
    void pushButton_InvertLocked_Clicked(bool locked);
    void pushButton_TopLocked_Clicked(bool locked);
    void pushButton_CatalogLocked_Clicked(bool checked);
    void pushButton_NominalSizeLocked_Clicked(bool checked);
    void pushButton_RotationLocked_Clicked(bool locked);

private:
    void positionChanged();
    // The node of the first selected ID in the current scenario, null when it is not there.
    Data_Component_Node *node() const;
    void refreshCatalogRows(const Data_Component_Node *node);
    void refreshDrops(const Data_Component_Node *node);
    void refreshPrimaryOutlet(const Data_Component_Node *node);
    QLineEditWithUnits *newField(const QString &objectName, quint16 unitRole, bool withLockButton);

    QLineEdit *m_LineEdit_Name;
    QComboBox *m_ComboBox_NodeType;
    QComboBox *m_ComboBox_Catalog;
    QPushButton *m_PushButton_CatalogLocked;
    QComboBox *m_ComboBox_NominalSize;
    QPushButton *m_PushButton_NominalSizeLocked;
    QLayout *m_Layout_Catalog;
    QLayout *m_Layout_NominalSize;
    QLineEditWithUnits *m_LineEdit_Invert;
    QLineEditWithUnits *m_LineEdit_Top;
    QLineEditWithUnits *m_LineEdit_MinDrop;
    QLineEditWithUnits *m_LineEdit_MaxDrop;
    QLineEditWithUnits *m_LineEdit_PositionX;
    QLineEditWithUnits *m_LineEdit_PositionY;
    QLineEditWithUnits *m_LineEdit_Rotation;
    QComboBox *m_ComboBox_PrimaryConduit;
};
