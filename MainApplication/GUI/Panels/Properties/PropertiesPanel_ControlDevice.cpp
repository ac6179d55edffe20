/*
 * Shows and edits one selected control device, with rows that change with its control type. A
 * refresh runs from the stored device to the widgets: it fills the common rows, lets one of four
 * type-specific methods show and hide the rest, then fills location, overflow and totals. Edits
 * run the other way, from a widget's slot through CommandManager to the device, numeric ones
 * mostly by way of a shared check that drops unchanged or unacceptable input. Several combos pass
 * their index straight on as a code, so the order of their items is part of the data contract. The
 * pipe list is kept beside its combo, entry for entry.
 */
#include "PropertiesPanel_ControlDevice.h"

#include "CallTraceGuard.h"
#include "SaveLoad/NumberDomains.h"
#include "GUI/GuiManager.h"
#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Data_Project.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "DataGetter.h"
#include "Formulas/Storage/Storage.h"
#include "GUI/Forms/Form_RatingCurveManager.h"
#include "ProgramManager.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// The "Relative to:" items list the lowest linked top before the fixed elevation.
const QList<InvertRelativeTo> k_ControlDeviceInvertCodeByIndex = {InvertRelativeToCodes::LowestLinkedInvert,
                                                                  InvertRelativeToCodes::LowestLinkedTop,
                                                                  InvertRelativeToCodes::FixedElevation};

// Put before the far node's name for pipes on both sides of the node, so sorting the full texts
// amounts to sorting by node name.
const QString k_ControlDevicePipeTo = QStringLiteral("Pipe to ");

// Asked for again at each use instead of being kept, so the combo is filled from the project's
// present curves. Without an active project the list is empty, which leaves the combo with its
// "Add new" entry alone.
QList<Data_RatingCurve *> projectRatingCurves()
{
    CALL_TRACE_GUARD();
    const Data_Project *project = ProgramManager::activeProject();
    return project ? project->ratingCurveManager()->listRatingCurves() : QList<Data_RatingCurve *>();
}

} // namespace

// The widgets are children of the panel, so Qt deletes them with it. The constructor fixes the
// order of the rows once; later code changes just their visibility, which is why rows for all
// control types are added here, including two labelled "Geometry:".
PropertiesPanel_ControlDevice::PropertiesPanel_ControlDevice(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::ControlDevice), parent),
      m_LineEdit_Name(new QLineEdit(this)), m_Layout_RatingCurve(new QHBoxLayout),
      m_ComboBox_RatingCurve(new QComboBox(this)), m_PushButton_EditRatingCurve(new QPushButton(this)),
      m_LineEdit_ElevationsAre(new QLineEdit(this)), m_LineEdit_OrificeCoef(new QLineEdit(this))
{
    // This name is more than a label for style sheets or tests: the orifice coefficient slot looks
    // up its number domain by the panel's and the field's object names. Renaming either one makes
    // that lookup miss and fall back to its default.
    setObjectName(QStringLiteral("PropertiesPanel_ControlDevice"));
    using namespace UnitRoles;
    const int wide = PropertiesPanel::widthEntryWithoutLockButton();

    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    setFixedWidthOf(m_LineEdit_Name, wide);
    // The items must stay in the order of the ControlType codes, because refresh uses the code as
    // the index and the slot casts the index back to the code. The orifice, weir and overflow
    // combos work the same way.
    m_ComboBox_ControlType = newCombo(QStringLiteral("comboBox_ControlType"),
                                      {QStringLiteral("Orifice"), QStringLiteral("Weir"),
                                       QStringLiteral("Rating Curve"), QStringLiteral("Constant Discharge")},
                                      wide);
    m_ComboBox_OrificeGeometry = newCombo(QStringLiteral("comboBox_OrificeGeometry"),
                                          {QStringLiteral("Circular"), QStringLiteral("Rectangular")}, wide);
    m_ComboBox_OrificeOrientation =
        newCombo(QStringLiteral("comboBox_OrificeOrientation"),
                 {QStringLiteral("Vertical"), QStringLiteral("Horizontal")}, wide);
    m_ComboBox_WeirGeometry =
        newCombo(QStringLiteral("comboBox_WeirGeometry"), {QStringLiteral("Rectangular")}, wide);
    m_LineEdit_ConstantDischarge = newField(QStringLiteral("lineEdit_ConstantDischarge"), Flow, true);
    m_ComboBox_RatingCurve->setObjectName(QStringLiteral("comboBox_RatingCurve"));
    // Narrower than the other entries, since the edit button beside it takes the width a lock
    // button would have.
    setFixedWidthOf(m_ComboBox_RatingCurve, PropertiesPanel::widthEntryWithLockButton());
    m_PushButton_EditRatingCurve->setObjectName(QStringLiteral("pushButton_EditRatingCurve"));
    m_PushButton_EditRatingCurve->setMaximumWidth(PropertiesPanel::widthLockButton());
    m_Layout_RatingCurve->addWidget(m_ComboBox_RatingCurve);
    m_Layout_RatingCurve->addWidget(m_PushButton_EditRatingCurve);
    m_LineEdit_ElevationsAre->setObjectName(QStringLiteral("lineEdit_ElevationsAre"));
    setFixedWidthOf(m_LineEdit_ElevationsAre, wide);
    m_ComboBox_OnPipeTo = newCombo(QStringLiteral("comboBox_OnPipeTo"), {}, wide);
    // Unlike the other code combos, this one is translated through
    // k_ControlDeviceInvertCodeByIndex. An item added or moved here needs the same change in that
    // list.
    m_ComboBox_InvertRelativeTo =
        newCombo(QStringLiteral("comboBox_InvertRelativeTo"),
                 {QStringLiteral("Invert (Lowest Linked)"), QStringLiteral("Top (Lowest Linked)"),
                  QStringLiteral("Fixed Elevation")},
                 wide);
    m_LineEdit_Invert = newField(QStringLiteral("lineEdit_Invert"), Elevation, true);
    m_LineEdit_RelativeInvertElevationAdjustment =
        newField(QStringLiteral("lineEdit_RelativeInvertElevationAdjustment"), Elevation, true);
    m_LineEdit_Diameter = newField(QStringLiteral("lineEdit_Diameter"), OrificeDiameter, true);
    m_LineEdit_Width = newField(QStringLiteral("lineEdit_Width"), Length, true);
    m_LineEdit_Height = newField(QStringLiteral("lineEdit_Height"), Length, true);
    m_LineEdit_OrificeCoef->setObjectName(QStringLiteral("lineEdit_OrificeCoef"));
    setFixedWidthOf(m_LineEdit_OrificeCoef, wide);
    // One field serves two control types: it is shown for weirs and also for rectangular orifices.
    // Width and height are shared in the same way.
    m_LineEdit_WeirCoef = newField(QStringLiteral("lineEdit_WeirCoef"), WeirCoefficient, false);
    m_ComboBox_OverflowAt = newCombo(QStringLiteral("comboBox_OverflowAt"),
                                     {QStringLiteral("Relative to Top"), QStringLiteral("Relative to Invert"),
                                      QStringLiteral("Fixed Elevation")},
                                     wide);
    m_LineEdit_FixedOverflowElevation =
        newField(QStringLiteral("lineEdit_FixedOverflowElevation"), Elevation, true);
    m_LineEdit_RelativeOverflowElevationAdjustment =
        newField(QStringLiteral("lineEdit_RelativeOverflowElevationAdjustment"), Elevation, true);
    m_LineEdit_TotalDepth = newField(QStringLiteral("lineEdit_TotalDepth"), Elevation, true);
    m_LineEdit_TotalVolume = newField(QStringLiteral("lineEdit_TotalVolume"), Volume, true);
    // The casts give the braced list a single element type; with mixed pointer types the loop's
    // list could not be deduced and would not compile.
    for (QLineEdit *field : {m_LineEdit_ElevationsAre, static_cast<QLineEdit *>(m_LineEdit_TotalDepth),
                             static_cast<QLineEdit *>(m_LineEdit_TotalVolume)})
        makeShownOnly(field);

    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Type:"), false), m_ComboBox_ControlType);
    m_FormLayout->addRow(newLabel(QStringLiteral("Geometry:"), false), m_ComboBox_OrificeGeometry);
    m_FormLayout->addRow(newLabel(QStringLiteral("Orientation:"), false), m_ComboBox_OrificeOrientation);
    m_FormLayout->addRow(newLabel(QStringLiteral("Geometry:"), false), m_ComboBox_WeirGeometry);
    m_FormLayout->addRow(newLabel(QStringLiteral("Discharge:"), false), m_LineEdit_ConstantDischarge);
    // The layout was created without a parent and passes to the form layout here. It also serves
    // as the handle by which the whole row, combo and button together, is shown or hidden later.
    m_FormLayout->addRow(newLabel(QStringLiteral("Rating Curve:"), false), m_Layout_RatingCurve);
    m_FormLayout->addRow(newLabel(QStringLiteral("Elevations are:"), false), m_LineEdit_ElevationsAre);
    m_FormLayout->addRow(newLabel(QStringLiteral("Location:"), false), m_ComboBox_OnPipeTo);
    m_FormLayout->addRow(newLabel(QStringLiteral("Relative to:"), false), m_ComboBox_InvertRelativeTo);
    m_FormLayout->addRow(newLabel(QStringLiteral("Invert:"), false), m_LineEdit_Invert);
    m_FormLayout->addRow(newLabel(QStringLiteral("Invert +/-:"), false),
                         m_LineEdit_RelativeInvertElevationAdjustment);
    m_FormLayout->addRow(newLabel(QStringLiteral("Diameter:"), false), m_LineEdit_Diameter);
    m_FormLayout->addRow(newLabel(QStringLiteral("Width:"), false), m_LineEdit_Width);
    m_FormLayout->addRow(newLabel(QStringLiteral("Height:"), false), m_LineEdit_Height);
    m_FormLayout->addRow(newLabel(QStringLiteral("Orifice Coef.:"), false), m_LineEdit_OrificeCoef);
    m_FormLayout->addRow(newLabel(QStringLiteral("Weir Coef.:"), false), m_LineEdit_WeirCoef);
    m_FormLayout->addRow(newLabel(QStringLiteral("Overflow:"), false), m_ComboBox_OverflowAt);
    m_FormLayout->addRow(newLabel(QStringLiteral("Overflow Elev.:"), false),
                         m_LineEdit_FixedOverflowElevation);
    m_FormLayout->addRow(newLabel(QStringLiteral("Overflow +/-:"), false),
                         m_LineEdit_RelativeOverflowElevationAdjustment);
    m_FormLayout->addRow(newLabel(QStringLiteral("Total Depth:"), false), m_LineEdit_TotalDepth);
    m_FormLayout->addRow(newLabel(QStringLiteral("Total Volume:"), false), m_LineEdit_TotalVolume);

    using Panel = PropertiesPanel_ControlDevice;
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this, &Panel::lineEdit_Name_EditingFinished);
    // Each numeric field is paired with its slot, so a new field needs an entry here as well as a
    // row above; without it, typed values would stay in the widget and send no command.
    const QList<std::pair<QLineEdit *, void (Panel::*)()>> edits = {
        {m_LineEdit_ConstantDischarge, &Panel::lineEdit_ConstantDischarge_EditingFinished},
        {m_LineEdit_Invert, &Panel::lineEdit_Invert_EditingFinished},
        {m_LineEdit_RelativeInvertElevationAdjustment,
         &Panel::lineEdit_RelativeInvertElevationAdjustment_EditingFinished},
        {m_LineEdit_Diameter, &Panel::lineEdit_Diameter_EditingFinished},
        {m_LineEdit_Width, &Panel::lineEdit_Width_EditingFinished},
        {m_LineEdit_Height, &Panel::lineEdit_Height_EditingFinished},
        {m_LineEdit_OrificeCoef, &Panel::lineEdit_OrificeCoef_EditingFinished},
        {m_LineEdit_WeirCoef, &Panel::lineEdit_WeirCoef_EditingFinished},
        {m_LineEdit_FixedOverflowElevation, &Panel::lineEdit_FixedOverflowElevation_EditingFinished},
        {m_LineEdit_RelativeOverflowElevationAdjustment,
         &Panel::lineEdit_RelativeOverflowElevationAdjustment_EditingFinished},
    };
    for (const auto &[field, slot] : edits)
        connect(field, &QLineEdit::editingFinished, this, slot);
    // These slots take no argument, so the index carried by the activated signal is dropped and
    // each slot reads its combo's current index itself. Qt sends activated for a user's choice,
    // even of the entry already current, but not for setCurrentIndex, so a refresh does not
    // trigger commands.
    const QList<std::pair<QComboBox *, void (Panel::*)()>> combos = {
        {m_ComboBox_ControlType, &Panel::comboBox_ControlType_Activated},
        {m_ComboBox_OrificeGeometry, &Panel::comboBox_OrificeGeometry_Activated},
        {m_ComboBox_OrificeOrientation, &Panel::comboBox_OrificeOrientation_Activated},
        {m_ComboBox_WeirGeometry, &Panel::comboBox_WeirGeometry_Activated},
        {m_ComboBox_RatingCurve, &Panel::comboBox_RatingCurve_Activated},
        {m_ComboBox_OnPipeTo, &Panel::comboBox_OnPipeTo_Activated},
        {m_ComboBox_InvertRelativeTo, &Panel::comboBox_InvertRelativeTo_Activated},
        {m_ComboBox_OverflowAt, &Panel::comboBox_OverflowAt_Activated},
    };
    for (const auto &[combo, slot] : combos)
        connect(combo, &QComboBox::activated, this, slot);
    connect(m_PushButton_EditRatingCurve, &QPushButton::clicked, this,
            &Panel::pushButton_EditRatingCurve_Clicked);
}

// The fields made here display rounded to the nearest value and have no lock button. The rounding
// is why editValue compares a typed number with the displayed form of the stored one, not with the
// stored one itself.
QLineEditWithUnits *PropertiesPanel_ControlDevice::newField(const QString &objectName, UnitRole role,
                                                            bool showUnits)
{
    CALL_TRACE_GUARD();
    auto *field = new QLineEditWithUnits(role, RoundingModes::Nearest, showUnits, false, this);
    field->setObjectName(objectName);
    setFixedWidthOf(field, PropertiesPanel::widthEntryWithoutLockButton());
    return field;
}

QComboBox *PropertiesPanel_ControlDevice::newCombo(const QString &objectName, const QStringList &items,
                                                   int width)
{
    CALL_TRACE_GUARD();
    auto *combo = new QComboBox(this);
    combo->setObjectName(objectName);
    combo->addItems(items);
    setFixedWidthOf(combo, width);
    return combo;
}

// Looks the first selected ID up in the current scenario at each call, so no device pointer is
// held between events. Callers must check for null, which means the scenario has no such device.
Data_Component_ControlDevice *PropertiesPanel_ControlDevice::controlDevice() const
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_ControlDevice *> found =
        DataGetter::Component::controlDevice(firstID(), currentScenario());
    return found.hasValue() ? found.value() : nullptr;
}

// Rebuilds the panel from the stored device. The order matters: the common invert rows are set
// before the control type is handled, because an absolute rating curve hides them again.
void PropertiesPanel_ControlDevice::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    // The fields describe a single device, so the panel hides instead of showing one device's
    // values for several.
    if (m_ListComponentIDs.size() > 1) {
        hide();
        return;
    }
    // Editing is enabled before the device is looked up, undoing restrictions left by an earlier
    // selection. The invert field is restricted again below if its elevation is not fixed.
    for (QLineEdit *field :
         {m_LineEdit_Name, static_cast<QLineEdit *>(m_LineEdit_Invert),
          static_cast<QLineEdit *>(m_LineEdit_Diameter), static_cast<QLineEdit *>(m_LineEdit_Width),
          static_cast<QLineEdit *>(m_LineEdit_Height), m_LineEdit_OrificeCoef,
          static_cast<QLineEdit *>(m_LineEdit_WeirCoef)})
        setEditable(field, true);
    for (QComboBox *combo :
         {m_ComboBox_ControlType, m_ComboBox_OnPipeTo, m_ComboBox_InvertRelativeTo, m_ComboBox_OverflowAt})
        combo->setEnabled(true);
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;

    m_LineEdit_Name->setText(device->name());
    // These three rows are made visible on each refresh because a previously shown device may have
    // had them hidden by an absolute rating curve.
    m_FormLayout->setRowVisible(m_ComboBox_InvertRelativeTo, true);
    m_FormLayout->setRowVisible(m_LineEdit_Invert, true);
    m_FormLayout->setRowVisible(m_LineEdit_RelativeInvertElevationAdjustment, true);
    m_LineEdit_Invert->setValue(device->invert());
    m_LineEdit_RelativeInvertElevationAdjustment->setValue(device->relativeInvertElevationAdjustment());
    // Either the invert is typed directly or it follows from a linked elevation plus an
    // adjustment. A fixed invert therefore makes the invert field editable and hides "Invert
    // +/-:"; otherwise the invert is shown read-only and the adjustment is what can be edited.
    const bool fixedInvert = device->invertRelativeTo() == InvertRelativeToCodes::FixedElevation;
    setEditable(m_LineEdit_Invert, fixedInvert);
    m_FormLayout->setRowVisible(m_LineEdit_RelativeInvertElevationAdjustment, !fixedInvert);

    m_ComboBox_ControlType->setCurrentIndex(device->controlType());
    // Each branch hides the rows of the other types and then shows its own. A code that is none of
    // the three named ones is treated as an orifice.
    switch (device->controlType()) {
    case ControlTypeCodes::Weir:
        updateIfWeir(device);
        break;
    case ControlTypeCodes::RatingCurve:
        updateIfRatingCurve(device);
        break;
    case ControlTypeCodes::ConstantDischarge:
        updateIfConstantDischarge(device);
        break;
    default:
        updateIfOrifice(device);
        break;
    }

    const Data_Scenario *scenario = currentScenario();
    const Data_Component *location = device->downstreamControlLocation();
    // Choosing a pipe applies when the device has just a downstream link and that link ends at a
    // node. The node test also makes the static_cast below valid, so the two conditions must stay
    // together.
    const bool atNode = device->linkConfiguration(scenario) == LinkConfigurationCodes::DownstreamOnly &&
                        location && location->isNode();
    m_FormLayout->setRowVisible(m_ComboBox_OnPipeTo, atNode);
    if (atNode)
        populateOnPipeToComboBox(static_cast<const Data_Component_Node *>(location));

    // A code missing from the list gives indexOf -1, which qMax raises to 0, so the first item is
    // shown instead of none. For FixedElevation the result is 2, the third item.
    m_ComboBox_InvertRelativeTo->setCurrentIndex(
        int(qMax<qsizetype>(0, k_ControlDeviceInvertCodeByIndex.indexOf(device->invertRelativeTo()))));
    m_ComboBox_OverflowAt->setCurrentIndex(device->overflowRelativeTo());
    m_LineEdit_FixedOverflowElevation->setValue(device->overflowElevation());
    // The same split as for the invert, with one difference: the overflow elevation row itself
    // stays visible in both cases and changes between editable and read-only.
    const bool fixedOverflow = device->overflowRelativeTo() == OverflowRelativeToCodes::FixedElevation;
    setEditable(m_LineEdit_FixedOverflowElevation, fixedOverflow);
    m_FormLayout->setRowVisible(m_LineEdit_RelativeOverflowElevationAdjustment, !fixedOverflow);
    m_LineEdit_RelativeOverflowElevationAdjustment->setValue(device->relativeOverflowElevationAdjustment());

    // Depth from invert to overflow: an overflow at 101.5 with an invert at 100.0 gives 1.5. The
    // volume below is taken up to the same overflow elevation, so the two totals describe the same
    // water level.
    m_LineEdit_TotalDepth->setValue(device->overflowElevation() - device->invert());
    m_LineEdit_TotalVolume->setValue(
        Storage::storageProvided_UpstreamOfControlDevice(scenario, device, device->overflowElevation()));
}

// Includes width and height, which weirs use too, so a caller that needs those rows must show them
// after this call and not before.
void PropertiesPanel_ControlDevice::hideProperties_Orifice()
{
    CALL_TRACE_GUARD();
    for (QWidget *field :
         {static_cast<QWidget *>(m_ComboBox_OrificeGeometry),
          static_cast<QWidget *>(m_ComboBox_OrificeOrientation), static_cast<QWidget *>(m_LineEdit_Diameter),
          static_cast<QWidget *>(m_LineEdit_Width), static_cast<QWidget *>(m_LineEdit_Height),
          static_cast<QWidget *>(m_LineEdit_OrificeCoef)})
        m_FormLayout->setRowVisible(field, false);
}

// Hides rows that a rectangular orifice also uses: width, height and the weir coefficient. The
// orifice update calls this first and then shows them again where the geometry needs them.
void PropertiesPanel_ControlDevice::hideProperties_Weir()
{
    CALL_TRACE_GUARD();
    for (QWidget *field :
         {static_cast<QWidget *>(m_ComboBox_WeirGeometry), static_cast<QWidget *>(m_LineEdit_Width),
          static_cast<QWidget *>(m_LineEdit_Height), static_cast<QWidget *>(m_LineEdit_WeirCoef)})
        m_FormLayout->setRowVisible(field, false);
}

void PropertiesPanel_ControlDevice::hideProperties_ConstantDischarge()
{
    CALL_TRACE_GUARD();
    m_FormLayout->setRowVisible(m_LineEdit_ConstantDischarge, false);
}

// Hides the rating curve rows but does not bring back the invert rows that an absolute curve may
// have hidden; refresh does that before it handles the control type.
void PropertiesPanel_ControlDevice::hideProperties_RatingCurve()
{
    CALL_TRACE_GUARD();
    m_FormLayout->setRowVisible(m_Layout_RatingCurve, false);
    m_FormLayout->setRowVisible(m_LineEdit_ElevationsAre, false);
}

// Hiding comes before showing because the weir rows overlap with those of a rectangular orifice.
// Geometry then decides between the diameter and the group of width, height and weir coefficient.
void PropertiesPanel_ControlDevice::updateIfOrifice(const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    hideProperties_Weir();
    hideProperties_ConstantDischarge();
    hideProperties_RatingCurve();
    for (QWidget *field : {static_cast<QWidget *>(m_ComboBox_OrificeGeometry),
                           static_cast<QWidget *>(m_ComboBox_OrificeOrientation),
                           static_cast<QWidget *>(m_LineEdit_OrificeCoef)})
        m_FormLayout->setRowVisible(field, true);
    // Written with two decimals, so a stored 0.6133 reads 0.61. The coefficient's slot formats the
    // stored value in exactly this way to detect an unchanged field, so the two formats must be
    // changed together.
    m_LineEdit_OrificeCoef->setText(QString::number(device->orificeCoef(), 'f', 2));
    m_ComboBox_OrificeGeometry->setCurrentIndex(device->orificeGeometry());
    m_ComboBox_OrificeOrientation->setCurrentIndex(device->orificeOrientation());
    const bool circular = device->orificeGeometry() == OrificeGeometryCodes::Circular;
    m_FormLayout->setRowVisible(m_LineEdit_Diameter, circular);
    // A vertical rectangular orifice flows as a weir until the water reaches its top.
    for (QWidget *field :
         {static_cast<QWidget *>(m_LineEdit_Width), static_cast<QWidget *>(m_LineEdit_Height),
          static_cast<QWidget *>(m_LineEdit_WeirCoef)})
        m_FormLayout->setRowVisible(field, !circular);
    // Just the visible group is filled; the hidden fields may still hold text from another device,
    // which the next switch of geometry replaces on refresh.
    if (circular) {
        m_LineEdit_Diameter->setValue(device->diameter());
    } else {
        m_LineEdit_Width->setValue(device->width());
        m_LineEdit_Height->setValue(device->height());
        m_LineEdit_WeirCoef->setValue(device->weirCoef());
    }
}

// Hiding the orifice rows also removes width and height, so those are shown again afterwards, and
// then just for the rectangular geometry that has them.
void PropertiesPanel_ControlDevice::updateIfWeir(const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    hideProperties_Orifice();
    hideProperties_ConstantDischarge();
    hideProperties_RatingCurve();
    m_FormLayout->setRowVisible(m_ComboBox_WeirGeometry, true);
    m_FormLayout->setRowVisible(m_LineEdit_WeirCoef, true);
    m_ComboBox_WeirGeometry->setCurrentIndex(device->weirGeometry());
    m_LineEdit_WeirCoef->setValue(device->weirCoef());
    if (device->weirGeometry() == WeirGeometryCodes::Rectangular) {
        m_FormLayout->setRowVisible(m_LineEdit_Width, true);
        m_FormLayout->setRowVisible(m_LineEdit_Height, true);
        m_LineEdit_Width->setValue(device->width());
        m_LineEdit_Height->setValue(device->height());
    }
}

void PropertiesPanel_ControlDevice::updateIfConstantDischarge(const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    hideProperties_Orifice();
    hideProperties_Weir();
    hideProperties_RatingCurve();
    m_FormLayout->setRowVisible(m_LineEdit_ConstantDischarge, true);
    m_LineEdit_ConstantDischarge->setValue(device->constantDischarge());
}

// Fills the curve combo from the project and describes the device's own curve. It must run after
// refresh has shown the invert rows, since an absolute curve hides them here.
void PropertiesPanel_ControlDevice::updateIfRatingCurve(const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    hideProperties_Orifice();
    hideProperties_Weir();
    hideProperties_ConstantDischarge();
    m_FormLayout->setRowVisible(m_Layout_RatingCurve, true);
    m_FormLayout->setRowVisible(m_LineEdit_ElevationsAre, true);
    const QList<Data_RatingCurve *> curves = projectRatingCurves();
    // Rebuilt at each refresh so that added, renamed or removed curves appear. Entry 0 is the "Add
    // new" item, which shifts the curves by one: the curve at list position 2 is entry 3.
    m_ComboBox_RatingCurve->clear();
    m_ComboBox_RatingCurve->addItem(QStringLiteral("Add new ") + QChar(0x279C));
    for (const Data_RatingCurve *curve : curves)
        m_ComboBox_RatingCurve->addItem(curve->name());
    const Data_RatingCurve *curve = device->ratingCurve();
    if (!curve) {
        // The button's icon tells what a click will do: add a curve while the device has none,
        // edit the present one otherwise. The click slot makes the same distinction from the
        // device.
        m_PushButton_EditRatingCurve->setIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/AddButton.png")));
        m_LineEdit_ElevationsAre->setText(QStringLiteral("N/A"));
        m_ComboBox_RatingCurve->setCurrentIndex(0);
        return;
    }
    m_PushButton_EditRatingCurve->setIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/EditButton.png")));
    // A curve that is not in the project's list gives -1 and falls back to entry 0. Otherwise one
    // is added for the "Add new" entry, so position 0 becomes entry 1.
    const qsizetype position = curves.indexOf(curve);
    m_ComboBox_RatingCurve->setCurrentIndex(position < 0 ? 0 : int(position) + 1);
    if (curve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation) {
        m_LineEdit_ElevationsAre->setText(QStringLiteral("Absolute"));
        // The invert of such a device is the curve's first elevation.
        m_FormLayout->setRowVisible(m_ComboBox_InvertRelativeTo, false);
        m_FormLayout->setRowVisible(m_LineEdit_Invert, false);
        m_FormLayout->setRowVisible(m_LineEdit_RelativeInvertElevationAdjustment, false);
    } else {
        m_LineEdit_ElevationsAre->setText(QStringLiteral("Relative to Invert"));
    }
}

// Lists the pipes that meet at the node, named by the node at their far end, and selects the one
// the device is attached to. The combo and m_ListOnPipeToConduitIDs are cleared and filled
// together so that an index means the same pipe in both.
void PropertiesPanel_ControlDevice::populateOnPipeToComboBox(const Data_Component_Node *node)
{
    CALL_TRACE_GUARD();
    m_ComboBox_OnPipeTo->clear();
    m_ListOnPipeToConduitIDs.clear();
    if (!node) {
        // The "N/A" entry gets no ID, so the list stays empty and choosing this entry is stopped
        // by the index check in the slot.
        m_ComboBox_OnPipeTo->addItem(QStringLiteral("N/A"));
        return;
    }
    // Each text keeps its pipe: two pipes may lead to nodes of the same name.
    QList<std::pair<QString, ComponentID>> pipes;
    // For a pipe coming from upstream the far end is its upstream node, and for one leaving
    // downstream its downstream node. Pipes with no node at that end are left out, as they would
    // have no name to show.
    for (const Data_Component_Conduit *conduit : node->listConduitsUS())
        if (conduit->nodeUS())
            pipes.append({k_ControlDevicePipeTo + conduit->nodeUS()->name(), conduit->id()});
    for (const Data_Component_Conduit *conduit : node->listConduitsDS())
        if (conduit->nodeDS())
            pipes.append({k_ControlDevicePipeTo + conduit->nodeDS()->name(), conduit->id()});
    // Sorted without regard to case, so "Pipe to mh-1" comes before "Pipe to MH-2". Pipes with
    // equal texts keep the order in which they were gathered, upstream ones first, so they do not
    // change places between refreshes for that reason.
    std::stable_sort(pipes.begin(), pipes.end(), [](const auto &first, const auto &second) {
        return first.first.compare(second.first, Qt::CaseInsensitive) < 0;
    });
    if (pipes.isEmpty()) {
        m_ComboBox_OnPipeTo->addItem(QStringLiteral("N/A"));
        return;
    }
    // IDs are appended in sorted order, after the sort and not while gathering, which is what
    // keeps the two lists aligned.
    for (const auto &[text, id] : pipes) {
        m_ComboBox_OnPipeTo->addItem(text);
        m_ListOnPipeToConduitIDs.append(id);
    }
    const Data_Component_ControlDevice *device = controlDevice();
    const Data_Component_Conduit *attached = device ? device->downstreamAttachedToConduit() : nullptr;
    if (!attached)
        return;
    // An attached pipe that is not among the listed ones gives -1, and the combo is then left as
    // it is.
    const qsizetype index = m_ListOnPipeToConduitIDs.indexOf(attached->id());
    if (index >= 0)
        m_ComboBox_OnPipeTo->setCurrentIndex(int(index));
}

// The shared path for numeric edits: the typed value is passed to apply unless it is no number, is
// unchanged, or breaks positiveOnly. The caller supplies the stored value that its field was
// filled from, otherwise the test for an unchanged field compares the wrong numbers.
void PropertiesPanel_ControlDevice::editValue(QLineEditWithUnits *field, double stored, bool positiveOnly,
                                              bool refreshAfter, const std::function<void(double)> &apply)
{
    CALL_TRACE_GUARD();
    Maybe<double> typed = field->value();
    Maybe<double> typedUser = field->userValue();
    // Leaving a field as it shows the stored value keeps the stored value's own decimals.
    const bool shownAsIs = typedUser.hasValue() && typedUser.value() == field->displayedUserValue(stored);
    // With positiveOnly set, 0 and -0.3 are both dropped. As for an unchanged field, suppose a
    // stored 1.23456 is shown as 1.23: finishing the edit at 1.23 sends nothing, so the digits
    // beyond the display are not lost.
    if (typed.hasValue() && !shownAsIs && (!positiveOnly || typed.value() > 0.0))
        apply(typed.value());
    // Refreshing even when nothing was applied puts the stored value back in place of refused
    // text.
    if (refreshAfter)
        refresh();
}

void PropertiesPanel_ControlDevice::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

// Negative adjustments are meaningful, since they lower the invert below the linked elevation, so
// positiveOnly is false here.
void PropertiesPanel_ControlDevice::lineEdit_RelativeInvertElevationAdjustment_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_RelativeInvertElevationAdjustment, device->relativeInvertElevationAdjustment(),
              false, true, [id](double value) {
                  CommandManager::Data::ControlDevice::relativeInvertElevationAdjustment(id, value);
              });
}

// Compares with the device's invert, the same value refresh writes to the field. Elevations may be
// zero or negative, so there is no sign check.
void PropertiesPanel_ControlDevice::lineEdit_Invert_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_Invert, device->invert(), false, true,
              [id](double value) { CommandManager::Data::ControlDevice::invert(id, value); });
}

// A diameter of zero or less is refused and the refresh restores the stored one. Width and height
// follow the same rule.
void PropertiesPanel_ControlDevice::lineEdit_Diameter_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_Diameter, device->diameter(), true, true,
              [id](double value) { CommandManager::Data::ControlDevice::diameter(id, value); });
}

// Serves weirs and rectangular orifices alike, since both show this one field and store the same
// width.
void PropertiesPanel_ControlDevice::lineEdit_Width_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_Width, device->width(), true, true,
              [id](double value) { CommandManager::Data::ControlDevice::width(id, value); });
}

void PropertiesPanel_ControlDevice::lineEdit_Height_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_Height, device->height(), true, true,
              [id](double value) { CommandManager::Data::ControlDevice::height(id, value); });
}

// Works on a plain line edit, so it does its own parsing, unit-free, instead of using editValue.
// Refused text is reported and replaced by the stored value; accepted text is sent on only if it
// differs from what was shown.
void PropertiesPanel_ControlDevice::lineEdit_OrificeCoef_EditingFinished()
{
    CALL_TRACE_GUARD();
    using SaveLoadManager::NumberDomains;
    const QString text = m_LineEdit_OrificeCoef->text();
    const NumberDomains::FieldRow *row =
        NumberDomains::field(objectName(), m_LineEdit_OrificeCoef->objectName());
    // The domain comes from the table row found by the two object names; with no such row, the
    // number is read under the Positive domain.
    const NumberDomains::Domain domain = row ? row->domain : NumberDomains::Domain::Positive;
    double typed = 0.0;
    const NumberDomains::Refusal refusal = NumberDomains::read(text, domain, &typed);
    if (refusal != NumberDomains::Refusal::None) {
        // QLineEdit::setText clears the modified flag, so text placed by refresh and left alone is
        // restored without a message. The message is for text the user has typed.
        if (m_LineEdit_OrificeCoef->isModified())
            GuiManager::showStatusMessage(NumberDomains::refusalText(
                refusal, domain, row ? QLatin1String(row->label) : QStringLiteral("Orifice Coef."), text));
        refresh();
        return;
    }
    // Kept as a single-precision number, as the coefficient always was.
    const float coefficient = float(typed);
    const Data_Component_ControlDevice *device = controlDevice();
    // Leaving the field as it shows the coefficient keeps its own decimals.
    if (device && m_LineEdit_OrificeCoef->text() == QString::number(device->orificeCoef(), 'f', 2))
        return;
    // The value has passed through float, so a typed 0.61 is sent as about 0.6100000143. It still
    // displays as 0.61, so finishing the field again unchanged sends no further command.
    CommandManager::Data::ControlDevice::orificeCoef(firstID(), double(coefficient));
}

void PropertiesPanel_ControlDevice::lineEdit_WeirCoef_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    // Text without a value is handled here because editValue is called below without a refresh,
    // and would otherwise leave the unusable text standing in the field.
    if (!m_LineEdit_WeirCoef->value().hasValue()) {
        refresh();
        return;
    }
    const ComponentID id = firstID();
    editValue(m_LineEdit_WeirCoef, device->weirCoef(), false, false,
              [id](double value) { CommandManager::Data::ControlDevice::weirCoef(id, value); });
}

void PropertiesPanel_ControlDevice::lineEdit_ConstantDischarge_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_ConstantDischarge, device->constantDischarge(), false, true,
              [id](double value) { CommandManager::Data::ControlDevice::constantDischarge(id, value); });
}

void PropertiesPanel_ControlDevice::lineEdit_RelativeOverflowElevationAdjustment_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_RelativeOverflowElevationAdjustment, device->relativeOverflowElevationAdjustment(),
              false, true, [id](double value) {
                  CommandManager::Data::ControlDevice::relativeOverflowElevationAdjustment(id, value);
              });
}

void PropertiesPanel_ControlDevice::lineEdit_FixedOverflowElevation_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    const ComponentID id = firstID();
    editValue(m_LineEdit_FixedOverflowElevation, device->overflowElevation(), false, true,
              [id](double value) { CommandManager::Data::ControlDevice::overflowElevation(id, value); });
}

// The index is cast directly to the code, which holds only while the items keep the order of the
// codes. The slots for orifice geometry, orientation, weir geometry and overflow depend on the
// same match.
void PropertiesPanel_ControlDevice::comboBox_ControlType_Activated()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::controlType(firstID(),
                                                     ControlType(m_ComboBox_ControlType->currentIndex()));
}

void PropertiesPanel_ControlDevice::comboBox_OrificeGeometry_Activated()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::orificeGeometry(
        firstID(), OrificeGeometry(m_ComboBox_OrificeGeometry->currentIndex()));
}

void PropertiesPanel_ControlDevice::comboBox_OrificeOrientation_Activated()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::orificeOrientation(
        firstID(), OrificeOrientation(m_ComboBox_OrificeOrientation->currentIndex()));
}

void PropertiesPanel_ControlDevice::comboBox_WeirGeometry_Activated()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::weirGeometry(firstID(),
                                                      WeirGeometry(m_ComboBox_WeirGeometry->currentIndex()));
}

// Goes through the index list because the items are in a different arrangement from a direct cast:
// index 1 stands for the lowest linked top and index 2 for the fixed elevation. The range check
// keeps at() within the list.
void PropertiesPanel_ControlDevice::comboBox_InvertRelativeTo_Activated()
{
    CALL_TRACE_GUARD();
    const int index = m_ComboBox_InvertRelativeTo->currentIndex();
    if (index < 0 || index >= k_ControlDeviceInvertCodeByIndex.size())
        return;
    CommandManager::Data::ControlDevice::invertRelativeTo(firstID(),
                                                          k_ControlDeviceInvertCodeByIndex.at(index));
}

void PropertiesPanel_ControlDevice::comboBox_OnPipeTo_Activated()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    // Checked again at the moment of the choice, because attaching to a pipe has a meaning here
    // just while the device's downstream location is a node.
    const Data_Component *location = device->downstreamControlLocation();
    if (!location || !location->isNode())
        return;
    // The item's own pipe, not the first pipe whose far end carries the item's node name.
    const int index = m_ComboBox_OnPipeTo->currentIndex();
    if (index < 0 || index >= m_ListOnPipeToConduitIDs.size())
        return;
    // The list holds IDs, not pointers, so the pipe is looked up now. If it is no longer in the
    // current scenario, no command is sent.
    Maybe<Data_Component_Conduit *> conduit =
        DataGetter::Component::conduit(m_ListOnPipeToConduitIDs.at(index), currentScenario());
    if (conduit.hasValue())
        CommandManager::Data::ControlDevice::attachedToConduit(firstID(), conduit.value());
}

void PropertiesPanel_ControlDevice::comboBox_RatingCurve_Activated()
{
    CALL_TRACE_GUARD();
    const int index = m_ComboBox_RatingCurve->currentIndex();
    if (index < 0)
        return;
    // The list is fetched anew and must have the order it had when the combo was filled. Entry 3
    // maps back to position 2; a position beyond the list yields null, which takes the curve away
    // just as entry 0 does.
    const QList<Data_RatingCurve *> curves = projectRatingCurves();
    // "Add new" takes the curve away; the button makes the new one.
    Data_RatingCurve *curve = index == 0 ? nullptr : curves.value(index - 1, nullptr);
    CommandManager::Data::ControlDevice::ratingCurve(firstID(), curve);
}

void PropertiesPanel_ControlDevice::comboBox_OverflowAt_Activated()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::ControlDevice::overflowRelativeTo(
        firstID(), OverflowRelativeTo(m_ComboBox_OverflowAt->currentIndex()));
}

// Edits the device's curve if it has one; otherwise lets the user add one and assigns it to the
// device.
void PropertiesPanel_ControlDevice::pushButton_EditRatingCurve_Clicked()
{
    CALL_TRACE_GUARD();
    const Data_Component_ControlDevice *device = controlDevice();
    if (!device)
        return;
    if (device->ratingCurve()) {
        Form_RatingCurveManager::editRatingCurve(device->ratingCurve());
        return;
    }
    // Read before the form opens, so the new curve goes to the device that was selected at the
    // click, even if the selection changes in the meantime. If the form yields no curve, the
    // device is left as it was.
    const ComponentID id = firstID();
    Maybe<Data_RatingCurve *> added = Form_RatingCurveManager::addRatingCurve();
    if (added.hasValue())
        CommandManager::Data::ControlDevice::ratingCurve(id, added.value());
}
