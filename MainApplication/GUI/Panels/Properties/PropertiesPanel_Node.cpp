/*
 * Fills a form from one selected node and turns the user's edits into CommandManager calls or, for
 * the position, into a simulated grip move. refresh() is the path from data to widgets: it resets
 * colours and lists, writes the plain values and leaves the catalog, drop and outlet rows to three
 * helpers. In the other direction, slots that need the node look it up again through node()
 * instead of keeping a pointer between calls. Combo rows stand for list positions, so the order in
 * which refresh() fills a combo must match the order its slot reads.
 */
#include "PropertiesPanel_Node.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Node_ManholeAndCatchbasin.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "Plan/Grip/Plan_GripManager.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "ProgramManager.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"
#include "SelectionManager.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QGraphicsSceneMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PropertiesPanel_Node::PropertiesPanel_Node(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::Node), parent), m_LineEdit_Name(new QLineEdit(this)),
      m_ComboBox_NodeType(new QComboBox(this)), m_ComboBox_Catalog(new QComboBox(this)),
      m_PushButton_CatalogLocked(newLockButton(QStringLiteral("pushButton_CatalogLocked"))),
      m_ComboBox_NominalSize(new QComboBox(this)),
      m_PushButton_NominalSizeLocked(newLockButton(QStringLiteral("pushButton_NominalSizeLocked"))),
      m_Layout_Catalog(new QHBoxLayout), m_Layout_NominalSize(new QHBoxLayout)
{
    setObjectName(QStringLiteral("PropertiesPanel_Node"));
    using namespace UnitRoles;
    const int wide = PropertiesPanel::widthEntryWithoutLockButton();

    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    setFixedWidthOf(m_LineEdit_Name, wide);
    m_ComboBox_NodeType->setObjectName(QStringLiteral("comboBox_NodeType"));
    setFixedWidthOf(m_ComboBox_NodeType, wide);
    m_ComboBox_Catalog->setObjectName(QStringLiteral("comboBox_Catalog"));
    m_ComboBox_NominalSize->setObjectName(QStringLiteral("comboBox_NominalSize"));
    // Narrower than the other fields, because this combo shares its row with a separate lock
    // button.
    setFixedWidthOf(m_ComboBox_NominalSize, PropertiesPanel::widthEntryWithLockButton());
    m_LineEdit_Invert = newField(QStringLiteral("lineEdit_Invert"), Elevation, true);
    m_LineEdit_Top = newField(QStringLiteral("lineEdit_Top"), Elevation, true);
    m_LineEdit_MinDrop = newField(QStringLiteral("lineEdit_MinDrop"), Elevation, false);
    m_LineEdit_MaxDrop = newField(QStringLiteral("lineEdit_MaxDrop"), Elevation, false);
    m_LineEdit_PositionX = newField(QStringLiteral("lineEdit_PositionX"), PlanCoordinate, false);
    m_LineEdit_PositionY = newField(QStringLiteral("lineEdit_PositionY"), PlanCoordinate, false);
    m_LineEdit_Rotation = newField(QStringLiteral("lineEdit_Rotation"), Angle, true);
    m_ComboBox_PrimaryConduit = new QComboBox(this);
    m_ComboBox_PrimaryConduit->setObjectName(QStringLiteral("comboBox_PrimaryConduit"));
    setFixedWidthOf(m_ComboBox_PrimaryConduit, wide);
    makeShownOnly(m_LineEdit_MinDrop);
    makeShownOnly(m_LineEdit_MaxDrop);

    // Combo and lock button sit in one layout so that refreshCatalogRows() can hide both, with
    // their label, as a single form row. The two layouts are created without a parent; addRow()
    // below hands them to the form layout, which then owns them.
    m_Layout_Catalog->addWidget(m_ComboBox_Catalog);
    m_Layout_Catalog->addWidget(m_PushButton_CatalogLocked);
    m_Layout_NominalSize->addWidget(m_ComboBox_NominalSize);
    m_Layout_NominalSize->addWidget(m_PushButton_NominalSizeLocked);
    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Type: "), false), m_ComboBox_NodeType);
    m_FormLayout->addRow(newLabel(QStringLiteral("Catalog:"), false), m_Layout_Catalog);
    m_FormLayout->addRow(newLabel(QStringLiteral("Nominal Size:"), false), m_Layout_NominalSize);
    m_FormLayout->addRow(newLabel(QStringLiteral("Invert:"), false), m_LineEdit_Invert);
    m_FormLayout->addRow(newLabel(QStringLiteral("Top:"), false), m_LineEdit_Top);
    m_FormLayout->addRow(newLabel(QStringLiteral("Min. drop:"), false), m_LineEdit_MinDrop);
    m_FormLayout->addRow(newLabel(QStringLiteral("Max. drop:"), false), m_LineEdit_MaxDrop);
    m_FormLayout->addRow(newLabel(QStringLiteral("Position (X):"), false), m_LineEdit_PositionX);
    m_FormLayout->addRow(newLabel(QStringLiteral("Position (Y):"), false), m_LineEdit_PositionY);
    m_FormLayout->addRow(newLabel(QStringLiteral("Rotation:"), false), m_LineEdit_Rotation);
    m_FormLayout->addRow(newLabel(QStringLiteral("Primary Outlet:"), false), m_ComboBox_PrimaryConduit);

    using Panel = PropertiesPanel_Node;
    // editingFinished and activated report user actions and are not emitted by setText() or
    // setCurrentIndex(). This lets refresh() fill the widgets without sending commands back.
    // Connecting to currentIndexChanged instead would make each refill of a combo look like an
    // edit.
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this, &Panel::lineEdit_Name_EditingFinished);
    connect(m_LineEdit_Invert, &QLineEdit::editingFinished, this, &Panel::lineEdit_Invert_EditingFinished);
    connect(m_LineEdit_Top, &QLineEdit::editingFinished, this, &Panel::lineEdit_Top_EditingFinished);
    connect(m_LineEdit_Rotation, &QLineEdit::editingFinished, this, &Panel::lineEdit_Rotation_EditingFinished);
    connect(m_LineEdit_PositionX, &QLineEdit::editingFinished, this, &Panel::lineEdit_PositionX_EditingFinished);
    connect(m_LineEdit_PositionY, &QLineEdit::editingFinished, this, &Panel::lineEdit_PositionY_EditingFinished);
    connect(m_ComboBox_NodeType, &QComboBox::activated, this, &Panel::comboBox_NodeType_Activated);
    connect(m_ComboBox_Catalog, &QComboBox::activated, this, &Panel::comboBox_Catalog_Activated);
    connect(m_ComboBox_NominalSize, &QComboBox::activated, this, &Panel::comboBox_NominalSize_Activated);
    connect(m_ComboBox_PrimaryConduit, &QComboBox::activated, this, &Panel::comboBox_PrimaryConduit_Activated);
    // Invert, top and rotation carry their lock button inside the field and report it through
    // lockButtonClicked; catalog and nominal size have separate buttons, connected further down.
    connect(m_LineEdit_Invert, &QLineEditWithUnits::lockButtonClicked, this, &Panel::pushButton_InvertLocked_Clicked);
    connect(m_LineEdit_Top, &QLineEditWithUnits::lockButtonClicked, this, &Panel::pushButton_TopLocked_Clicked);
    connect(m_LineEdit_Rotation, &QLineEditWithUnits::lockButtonClicked, this,
            &Panel::pushButton_RotationLocked_Clicked);
    connect(m_PushButton_CatalogLocked, &QPushButton::clicked, this, &Panel::pushButton_CatalogLocked_Clicked);
    connect(m_PushButton_NominalSizeLocked, &QPushButton::clicked, this,
            &Panel::pushButton_NominalSizeLocked_Clicked);
}

PropertiesPanel_Node::~PropertiesPanel_Node()
{
    CALL_TRACE_GUARD();
}

// Builds a field whose unit role decides which kind of quantity it holds. The width is the one
// without a lock button even when withLockButton is true, since that button is part of the field
// and takes no extra room in the row. The panel is the parent and so owns the field.
QLineEditWithUnits *PropertiesPanel_Node::newField(const QString &objectName, quint16 unitRole, bool withLockButton)
{
    CALL_TRACE_GUARD();
    auto *field = new QLineEditWithUnits(unitRole, RoundingModes::Nearest, true, withLockButton, this);
    field->setObjectName(objectName);
    setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    return field;
}

// Looks the node up on each call, so a caller gets null rather than a stale pointer when the node
// is gone from the current scenario. The scenario and the list are tested first, because firstID()
// needs at least one selected ID. The pointer is meant for use within the calling method.
Data_Component_Node *PropertiesPanel_Node::node() const
{
    CALL_TRACE_GUARD();
    const Data_Scenario *scenario = currentScenario();
    if (!scenario || m_ListComponentIDs.isEmpty())
        return nullptr;
    Maybe<Data_Component_Node *> found = DataGetter::Component::node(firstID(), scenario);
    return found.hasValue() ? found.value() : nullptr;
}

// Rewrites the form from the stored node. The order matters: the selection is reloaded before it
// is counted, and the palettes are reset before the checks that may colour a field again. An empty
// selection returns before any widget is touched, and several nodes hide the panel. Slots also
// call this method to replace a rejected or unchanged entry with the stored value.
void PropertiesPanel_Node::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // Clears the issue colours of the previous node. The code below and refreshDrops() only ever
    // set the issue palette, so without this reset a mark would stay on a node that has no issue.
    // The drop fields go back to grey because they cannot be edited.
    m_LineEdit_Invert->setPalette(QPalette());
    m_LineEdit_MinDrop->setPalette(greyPalette());
    m_LineEdit_MaxDrop->setPalette(greyPalette());
    const Data_Project *project = ProgramManager::activeProject();
    // Refilled on each refresh, since the custom types belong to the active project. Without a
    // project the combo stays empty. Row n is custom type n, which is why the node's
    // customNodeTypeIndex() can be used as the row below.
    m_ComboBox_NodeType->clear();
    if (project)
        for (const Data_CustomNodeType &type : project->catalogManager()->listCustomNodeTypes())
            m_ComboBox_NodeType->addItem(type.shortName());
    if (m_ListComponentIDs.size() > 1) {
        hide();
        return;
    }
    const Data_Component_Node *node = this->node();
    if (!node)
        return;
    m_LineEdit_Name->setText(node->name());
    m_LineEdit_Name->setReadOnly(false);
    m_LineEdit_Name->setPalette(QPalette());
    m_LineEdit_Invert->setValue(node->invert());
    m_LineEdit_Top->setValue(node->top());
    m_LineEdit_PositionX->setValue(node->position().x());
    m_LineEdit_PositionY->setValue(node->position().y());
    // Either condition is enough to mark the invert: a conduit invert below the node's own, or a
    // mismatch with the downstream conduits.
    if (node->hasConduitInvertBelowNodeInvert() || node->hasInvertMismatchWithDSConduits())
        m_LineEdit_Invert->setPalette(issuePalette());
    m_ComboBox_NodeType->setCurrentIndex(node->customNodeTypeIndex());
    refreshCatalogRows(node);
    // The field counts the other way round from the stored rotation.
    const double rotation = node->rotation();
    // A stored 270 is shown as 90 and a stored 90 as 270, while 0 stays 0. A negative stored angle
    // only loses its sign: -90 is shown as 90, the same as its equivalent 270.
    // lineEdit_Rotation_EditingFinished() does the reverse.
    m_LineEdit_Rotation->setValue(rotation > 0.0 ? qAbs(360.0 - rotation) : qAbs(rotation));
    m_LineEdit_Rotation->setLocked(node->flag_RotationLocked(), false);
    m_LineEdit_Invert->setLocked(node->flag_InvertLocked(), false);
    m_LineEdit_Top->setLocked(node->flag_TopLocked(), false);
    refreshDrops(node);
    refreshPrimaryOutlet(node);
}

// Fills the catalog and nominal size rows, or hides both when the node has no catalog. The early
// return leaves the combos as they were, which does no harm to the display because their rows are
// hidden.
void PropertiesPanel_Node::refreshCatalogRows(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    Data_Catalog *catalog = node->catalog();
    m_FormLayout->setRowVisible(m_Layout_Catalog, catalog != nullptr);
    m_FormLayout->setRowVisible(m_Layout_NominalSize, catalog != nullptr);
    if (!catalog)
        return;
    m_ComboBox_Catalog->clear();
    int current = 0;
    const QList<Data_Catalog_Node_ManholeAndCatchbasin *> catalogs =
        ProgramManager::activeProject()->catalogManager()->listCatalogs_Node_ManholeAndCatchbasin();
    for (qsizetype index = 0; index < catalogs.size(); ++index) {
        m_ComboBox_Catalog->addItem(catalogs.at(index)->name());
        // Matches by pointer, not by name, so two catalogs with the same name are still told
        // apart. If no entry matches, the current row stays 0.
        if (static_cast<Data_Catalog *>(catalogs.at(index)) == catalog)
            current = int(index);
    }
    m_ComboBox_Catalog->setCurrentIndex(current);
    setLockButton(m_PushButton_CatalogLocked, node->flag_CatalogLocked());
    m_ComboBox_NominalSize->clear();
    // The type is tested before the static_cast, which does no check of its own. For another
    // catalog type the size combo stays empty. Records are added from 0 upwards without gaps, so
    // row and catalogIndex() are the same number: index 2 selects the third size.
    if (catalog->type() == CatalogType::Node_ManholeAndCatchbasin) {
        const auto *manholes = static_cast<const Data_Catalog_Node_ManholeAndCatchbasin *>(catalog);
        for (qint64 record = 0; record < manholes->numRecords(); ++record)
            m_ComboBox_NominalSize->addItem(manholes->nominalSize(record));
        m_ComboBox_NominalSize->setCurrentIndex(int(node->catalogIndex()));
    }
    setLockButton(m_PushButton_NominalSizeLocked, node->flag_CatalogIndexLocked());
}

// Shows the smallest and largest drop across the attached conduits. Each is optional, and a
// missing one is written as plain text because there is no number to format. Only an existing drop
// can be coloured as an issue; the grey set earlier by refresh() remains otherwise.
void PropertiesPanel_Node::refreshDrops(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    Maybe<double> minimum = node->minimumDropAcrossAttachedConduits();
    if (!minimum.hasValue()) {
        m_LineEdit_MinDrop->setText(QStringLiteral("No drop"));
    } else {
        m_LineEdit_MinDrop->setValue(minimum.value());
        if (node->isDropBelowMin())
            m_LineEdit_MinDrop->setPalette(issuePalette());
    }
    Maybe<double> maximum = node->maximumDropAcrossAttachedConduits();
    if (!maximum.hasValue()) {
        m_LineEdit_MaxDrop->setText(QStringLiteral("No drop"));
    } else {
        m_LineEdit_MaxDrop->setValue(maximum.value());
        if (node->isDropAboveMax(maximum.value()))
            m_LineEdit_MaxDrop->setPalette(issuePalette());
    }
}

// Lists the downstream conduits by the node they lead to and shows the first as the current
// outlet. The combo is enabled only from two conduits on: with one there is nothing to choose, and
// with none it holds a single "N/A" row. A conduit without a downstream node still gets a row, so
// that the rows keep matching listConduitsDS().
void PropertiesPanel_Node::refreshPrimaryOutlet(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    m_ComboBox_PrimaryConduit->clear();
    m_ComboBox_PrimaryConduit->setEnabled(node->numConduitsDS() >= 2);
    const QList<Data_Component_Conduit *> outlets = node->listConduitsDS();
    for (const Data_Component_Conduit *conduit : outlets)
        m_ComboBox_PrimaryConduit->addItem(QStringLiteral("Pipe to ") +
                                           (conduit->nodeDS() ? conduit->nodeDS()->name() : QString()));
    if (outlets.isEmpty())
        m_ComboBox_PrimaryConduit->addItem(QStringLiteral("N/A"));
    m_ComboBox_PrimaryConduit->setCurrentIndex(0);
}

void PropertiesPanel_Node::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

void PropertiesPanel_Node::lineEdit_Invert_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> invert = m_LineEdit_Invert->value();
    const Data_Component_Node *node = this->node();
    // Leaving the field as it shows the invert keeps the invert's own decimals and its lock.
    if (invert.hasValue() && node && !m_LineEdit_Invert->showsAsIs(node->invert()))
        CommandManager::Data::Node::invert(firstID(), invert.value());
    // Runs whether or not a command was sent, so text that gives no value is replaced by the
    // stored invert.
    refresh();
}

void PropertiesPanel_Node::lineEdit_Top_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> top = m_LineEdit_Top->value();
    const Data_Component_Node *node = this->node();
    // Leaving the field as it shows the top keeps the top's own decimals and its lock.
    if (top.hasValue() && node && !m_LineEdit_Top->showsAsIs(node->top()))
        CommandManager::Data::Node::top(firstID(), top.value());
    refresh();
}

void PropertiesPanel_Node::lineEdit_Rotation_EditingFinished()
{
    CALL_TRACE_GUARD();
    bool ok = false;
    const float shown = m_LineEdit_Rotation->text().toFloat(&ok);
    // The open range keeps the stored angle from 0 up to, but not including, 360. Text that is not
    // a number, or 360 itself, sends no command, and the refresh at the end brings the old angle
    // back.
    if (ok && shown > -360.0f && shown < 360.0f) {
        // Back to the stored sense: 90 shown is 270 stored, -90 shown is 90 stored.
        float stored = 0.0f;
        if (shown > 0.0f)
            stored = 360.0f - shown;
        else if (shown < 0.0f)
            stored = 360.0f - (shown + 360.0f);
        // The field may come back with a different but equal angle: -30 typed gives 360 - 330 = 30
        // stored, which refresh() then shows as 330.
        CommandManager::Data::Node::rotation(firstID(), double(stored), true);
    }
    refresh();
}

void PropertiesPanel_Node::lineEdit_PositionX_EditingFinished()
{
    CALL_TRACE_GUARD();
    positionChanged();
}

void PropertiesPanel_Node::lineEdit_PositionY_EditingFinished()
{
    CALL_TRACE_GUARD();
    positionChanged();
}

// Shared by both coordinate slots. It always builds a full point, because the grip can only be
// moved to a point: the field that was not edited supplies its own value, and one without a valid
// number falls back to the node's present coordinate. With a node at (10, 20), typing 15 for X
// moves it to (15, 20).
void PropertiesPanel_Node::positionChanged()
{
    CALL_TRACE_GUARD();
    const Data_Component_Node *node = this->node();
    if (!node)
        return;
    const ComponentID id = firstID();
    Maybe<double> typedX = m_LineEdit_PositionX->value();
    Maybe<double> typedY = m_LineEdit_PositionY->value();
    const QPointF position(typedX.hasValue() ? typedX.value() : node->position().x(),
                           typedY.hasValue() ? typedY.value() : node->position().y());
    // Leaving a field without a new coordinate adds no step to the undo history.
    if (position == node->position()) {
        refresh();
        return;
    }
    // A grip held on the plan is let go first: only one grip can be active.
    Plan_Scene::returnToDefaultState();
    // Looked up after the reset above. When the node has no plan item, or the item no grip 0,
    // nothing is moved and the final refresh puts the stored coordinates back into the fields.
    Plan_Component *item = PlanManager::getPlanComponent(id);
    Maybe<Plan_Grip *> grip = item ? Plan_GripManager::getGrip(item, 0) : Maybe<Plan_Grip *>();
    if (grip.hasValue()) {
        // The same pick-up, move and drop as the mouse, so the move is one "Move node" step.
        Plan_GripManager::grabNewGrip(grip.value());
        // One event serves both calls, so the drop happens at exactly the point the move went to.
        // The press is what releases the grip; without it the node would stay attached to the
        // cursor.
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        event.setScenePos(position);
        Plan_GripManager::mouseMoveEvent(&event);
        Plan_GripManager::mousePressEvent(&event);
    }
    refresh();
}

// The row is passed on unchanged as the custom type index, which holds as long as refresh() adds
// the types in project order.
void PropertiesPanel_Node::comboBox_NodeType_Activated(int index)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::customNodeTypeIndex(firstID(), index);
}

void PropertiesPanel_Node::comboBox_Catalog_Activated(int index)
{
    CALL_TRACE_GUARD();
    if (index == -1) {
        qDebug() << "ERROR: no catalog set";
        return;
    }
    const Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    const QList<Data_Catalog_Node_ManholeAndCatchbasin *> catalogs =
        project->catalogManager()->listCatalogs_Node_ManholeAndCatchbasin();
    // The list is fetched anew, so the row is checked against its present size in case it is
    // shorter than when the combo was filled.
    if (index < catalogs.size())
        CommandManager::Data::Node::catalog(firstID(), catalogs.at(index));
}

void PropertiesPanel_Node::comboBox_NominalSize_Activated(int index)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::catalogIndex(firstID(), index);
}

void PropertiesPanel_Node::comboBox_PrimaryConduit_Activated(int index)
{
    CALL_TRACE_GUARD();
    const Data_Component_Node *node = this->node();
    // Guards the lookup together with the size test below. The "N/A" row has index 0 but an empty
    // conduit list, so choosing it sends no command.
    if (index < 0 || !node)
        return;
    const QList<Data_Component_Conduit *> outlets = node->listConduitsDS();
    if (index < outlets.size())
        CommandManager::Data::Node::changePrimaryConduit(firstID(), outlets.at(index)->id());
}

// As in the other lock slots, the new state arrives with the signal and is passed on as it is; the
// stored flag is not read or toggled here.
void PropertiesPanel_Node::pushButton_InvertLocked_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::flagInvertLocked(firstID(), locked);
}

void PropertiesPanel_Node::pushButton_TopLocked_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::flagTopLocked(firstID(), locked);
}

void PropertiesPanel_Node::pushButton_CatalogLocked_Clicked(bool checked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::flagCatalogLocked(firstID(), checked, true);
}

void PropertiesPanel_Node::pushButton_NominalSizeLocked_Clicked(bool checked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::flagCatalogIndexLocked(firstID(), checked);
}

void PropertiesPanel_Node::pushButton_RotationLocked_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Node::flagRotationLocked(firstID(), locked);
}
