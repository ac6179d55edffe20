/*
 * Shows and edits one selected storage area: its name, what its bottom is measured from, and the
 * bottom itself or an adjustment to it. The chosen reference decides which inputs are available,
 * so refresh() reads it before it sets up the fields. Top, depth and volume are only shown; the
 * storage table has a form of its own, opened by the button. Edits go to CommandManager by
 * component ID, and the slots that need stored values look the storage area up again.
 */
#include "PropertiesPanel_StorageArea.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "DataGetter.h"
#include "GUI/GuiManager.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PropertiesPanel_StorageArea::PropertiesPanel_StorageArea(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::StorageArea), parent),
      m_LineEdit_Name(new QLineEdit(this)), m_ComboBox_BottomRelativeTo(new QComboBox(this)),
      m_PushButton_Curve(new QPushButton(QStringLiteral("Edit Storage Table"), this))
{
    setObjectName(QStringLiteral("PropertiesPanel_StorageArea"));
    using namespace UnitRoles;
    const int wide = PropertiesPanel::widthEntryWithoutLockButton();
    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    setFixedWidthOf(m_LineEdit_Name, wide);
    m_ComboBox_BottomRelativeTo->setObjectName(QStringLiteral("comboBox_BottomRelativeTo"));
    // The order must follow the numbers of BottomRelativeToCodes: refresh() uses the code as the
    // row, and the slot casts the row back to a code.
    m_ComboBox_BottomRelativeTo->addItems(
        {QStringLiteral("Invert (Lowest Linked)"), QStringLiteral("Top (Lowest Linked)"),
         QStringLiteral("Fixed Elevation"), QStringLiteral("Absolute Elevations")});
    setFixedWidthOf(m_ComboBox_BottomRelativeTo, wide);
    m_LineEdit_Bottom = newField(QStringLiteral("lineEdit_Bottom"), Elevation);
    m_LineEdit_RelativeBottomElevationAdjustment =
        newField(QStringLiteral("lineEdit_RelativeBottomElevationAdjustment"), Elevation);
    m_LineEdit_Top = newField(QStringLiteral("lineEdit_Top"), Elevation);
    m_LineEdit_TotalDepth = newField(QStringLiteral("lineEdit_TotalDepth"), Elevation);
    m_LineEdit_TotalVolume = newField(QStringLiteral("lineEdit_TotalVolume"), Volume);
    m_PushButton_Curve->setObjectName(QStringLiteral("pushButton_Curve"));

    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Relative to:"), false), m_ComboBox_BottomRelativeTo);
    m_FormLayout->addRow(newLabel(QStringLiteral("Bottom:"), false), m_LineEdit_Bottom);
    m_FormLayout->addRow(newLabel(QStringLiteral("Bottom +/-:"), false),
                         m_LineEdit_RelativeBottomElevationAdjustment);
    m_FormLayout->addRow(newLabel(QStringLiteral("Top:"), false), m_LineEdit_Top);
    m_FormLayout->addRow(newLabel(QStringLiteral("Total Depth:"), false), m_LineEdit_TotalDepth);
    m_FormLayout->addRow(newLabel(QStringLiteral("Total Volume:"), false), m_LineEdit_TotalVolume);
    // Below the rows, across the panel.
    m_FormLayout->addRow(m_PushButton_Curve);

    using Panel = PropertiesPanel_StorageArea;
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this, &Panel::lineEdit_Name_EditingFinished);
    connect(m_LineEdit_Bottom, &QLineEdit::editingFinished, this, &Panel::lineEdit_Bottom_EditingFinished);
    connect(m_LineEdit_RelativeBottomElevationAdjustment, &QLineEdit::editingFinished, this,
            &Panel::lineEdit_RelativeBottomElevationAdjustment_EditingFinished);
    connect(m_ComboBox_BottomRelativeTo, &QComboBox::activated, this,
            &Panel::comboBox_BottomRelativeTo_Activated);
    connect(m_PushButton_Curve, &QPushButton::clicked, this, &Panel::pushButton_Curve_Clicked);
}

// The same set-up for each numeric field: rounding to nearest, no lock button and the common
// width. Only the object name and the unit role differ.
QLineEditWithUnits *PropertiesPanel_StorageArea::newField(const QString &objectName, UnitRole role)
{
    CALL_TRACE_GUARD();
    auto *field = new QLineEditWithUnits(role, RoundingModes::Nearest, true, false, this);
    field->setObjectName(objectName);
    setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    return field;
}

// Gives null when the first selected ID is not a storage area of the current scenario. Callers
// test for this before they read values, and fetch it again instead of storing the pointer.
Data_Component_StorageArea *PropertiesPanel_StorageArea::storageArea() const
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_StorageArea *> found =
        DataGetter::Component::storageArea(firstID(), currentScenario());
    return found.hasValue() ? found.value() : nullptr;
}

// Brings the form in line with the stored storage area. Editability is rebuilt each time, from
// everything closed to what the reference allows, so nothing carries over from the area shown
// before. Several selected areas hide the panel, and an empty selection leaves it untouched.
void PropertiesPanel_StorageArea::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // The bottom is closed here too, although it can be an input. It is opened again below for a
    // fixed elevation only; without this step it would stay editable after a switch to another
    // reference.
    for (QLineEdit *field :
         {m_LineEdit_Bottom, m_LineEdit_Top, m_LineEdit_TotalDepth, m_LineEdit_TotalVolume})
        makeShownOnly(field);
    if (m_ListComponentIDs.size() > 1) {
        hide();
        return;
    }
    const Data_Component_StorageArea *storageArea = this->storageArea();
    if (!storageArea)
        return;
    m_LineEdit_Name->setText(storageArea->name());
    m_LineEdit_Name->setReadOnly(false);
    m_LineEdit_Name->setPalette(QPalette());
    m_PushButton_Curve->setEnabled(true);

    const BottomRelativeTo code = storageArea->bottomRelativeTo();
    // The adjustment has a meaning only when the bottom follows the invert or top of a linked
    // component, so its row disappears for the other two references.
    const bool relative =
        code == BottomRelativeToCodes::InvertLowestLinked || code == BottomRelativeToCodes::TopLowestLinked;
    m_FormLayout->setRowVisible(m_LineEdit_RelativeBottomElevationAdjustment, relative);
    if (code == BottomRelativeToCodes::FixedElevation) {
        m_LineEdit_Bottom->setReadOnly(false);
        m_LineEdit_Bottom->setPalette(QPalette());
    }
    // A code beyond the last entry falls back to row 0, which keeps the combo from ending up with
    // no current entry.
    m_ComboBox_BottomRelativeTo->setCurrentIndex(code <= BottomRelativeToCodes::AbsoluteElevations ? int(code)
                                                                                                   : 0);

    m_LineEdit_RelativeBottomElevationAdjustment->setValue(storageArea->relativeBottomElevationAdjustment());
    m_LineEdit_Bottom->setValue(storageArea->bottom());
    m_LineEdit_Top->setValue(storageArea->top());
    // Depth is not read from the storage area but worked out from the two elevations: a top of 105
    // and a bottom of 101.5 give 3.5.
    m_LineEdit_TotalDepth->setValue(storageArea->top() - storageArea->bottom());
    m_LineEdit_TotalVolume->setValue(storageArea->totalVolume());
}

void PropertiesPanel_StorageArea::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

// Sends the adjustment only if the text gives a value and differs from what the field shows for
// the stored one. If the field showed 0.123 as 0.12, for example, merely leaving it would
// otherwise store 0.12.
void PropertiesPanel_StorageArea::lineEdit_RelativeBottomElevationAdjustment_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_StorageArea *storageArea = this->storageArea();
    Maybe<double> typed = m_LineEdit_RelativeBottomElevationAdjustment->value();
    // Leaving the field as it shows the adjustment keeps the adjustment's own decimals.
    if (storageArea && typed.hasValue() &&
        !m_LineEdit_RelativeBottomElevationAdjustment->showsAsIs(storageArea->relativeBottomElevationAdjustment()))
        CommandManager::Data::StorageArea::relativeBottomElevationAdjustment(firstID(), typed.value());
}

void PropertiesPanel_StorageArea::lineEdit_Bottom_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_StorageArea *storageArea = this->storageArea();
    // For any other reference the field is display-only, and sending its text would store a fixed
    // elevation that nobody entered.
    if (!storageArea || storageArea->bottomRelativeTo() != BottomRelativeToCodes::FixedElevation)
        return;
    Maybe<double> typed = m_LineEdit_Bottom->value();
    // The same text is read twice for two purposes: value() is what the command gets, while
    // userValue() is compared with the number the field would display for the stored bottom. The
    // comparison is thus made in the user's units, after display rounding, and not against the
    // stored decimals.
    Maybe<double> typedUser = m_LineEdit_Bottom->userValue();
    // Leaving the field as it shows the bottom keeps the bottom's own decimals.
    const bool shownAsIs = typedUser.hasValue() &&
                           typedUser.value() == m_LineEdit_Bottom->displayedUserValue(storageArea->bottom());
    // Text without a value sends nothing, so the stored bottom is kept.
    if (typed.hasValue() && !shownAsIs)
        CommandManager::Data::StorageArea::fixedBottomElevation(firstID(), typed.value());
}

void PropertiesPanel_StorageArea::pushButton_Curve_Clicked()
{
    CALL_TRACE_GUARD();
    // The form is opened by ID, so the ID is first checked to belong to an existing storage area.
    if (!storageArea())
        return;
    GuiManager::openForm_StageStorageTable(firstID(), this);
}

void PropertiesPanel_StorageArea::comboBox_BottomRelativeTo_Activated(int index)
{
    CALL_TRACE_GUARD();
    // Only rows 1 to 3 need to be recognised. Row 0 and any unexpected index, such as -1, both end
    // up as InvertLowestLinked, so the cast is never applied to a number outside the known codes.
    const bool known = index == BottomRelativeToCodes::TopLowestLinked ||
                       index == BottomRelativeToCodes::FixedElevation ||
                       index == BottomRelativeToCodes::AbsoluteElevations;
    CommandManager::Data::StorageArea::bottomRelativeTo(
        firstID(),
        known ? BottomRelativeTo(index) : BottomRelativeTo(BottomRelativeToCodes::InvertLowestLinked));
}
