/*
 * Keeps a form in step with one stored conduit and turns typing, list picks and lock clicks into
 * commands on its ID. refresh() carries data to the screen and hands over to refreshResults() for
 * the computed flows. In the other direction the slots are thin: they pass a field, an end and an
 * elevation kind to shared helpers, which compare, lock or unlock through CommandManager. Each end
 * has a single locked elevation kind. A locked slope moves typing from the slope row to the target
 * row, and both rows feed the same command, with m_FlagForceSlopeLock telling a lock click from
 * typing.
 */
#include "PropertiesPanel_Conduit.h"

#include "CallTraceGuard.h"
#include "Commands/CommandManager.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "GUI/GuiManager.h"
#include "ProgramManager.h"
#include "PropertiesPanel.h"
#include "QLineEditWithUnits.h"
#include "Results/Result_Rational_Conduit.h"
#include "Results/ResultsManager.h"

#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

// Shared by every instance and true only while lockButton_Slope_Clicked() runs. It tells
// lineEdit_Slope_EditingFinished() that the call comes from the lock button rather than from
// typing.
bool PropertiesPanel_Conduit::m_FlagForceSlopeLock = false;

// Creates the widgets, adds the rows from top to bottom and connects the signals last. The
// pointers not named in the initializer list are assigned in the body, so each must be created
// before the loops and rows that use it.
PropertiesPanel_Conduit::PropertiesPanel_Conduit(QWidget *parent)
    : PropertiesPanel_SubPanel(CALL_TRACE_INIT(ComponentType::Conduit), parent),
      m_LineEdit_Name(new QLineEdit(this)), m_ComboBox_Catalog(new QComboBox(this)),
      m_LockButton_Catalog(newLockButton(QStringLiteral("lockButton_Catalog"))),
      m_ComboBox_NominalSize(new QComboBox(this)),
      m_LockButton_NominalSize(newLockButton(QStringLiteral("lockButton_NominalSize")))
{
    setObjectName(QStringLiteral("PropertiesPanel_Conduit"));
    using namespace UnitRoles;
    using namespace RoundingModes;
    // Three widths for three kinds of row: a field alone, a field followed by a separate lock
    // button, and two fields side by side for the upstream and downstream ends.
    const int wide = PropertiesPanel::widthEntryWithoutLockButton();
    const int narrow = PropertiesPanel::widthEntryNarrow();
    const int besideLock = PropertiesPanel::widthEntryWithLockButton();

    m_LineEdit_Name->setObjectName(QStringLiteral("lineEdit_Name"));
    setFixedWidthOf(m_LineEdit_Name, wide);
    m_ComboBox_Catalog->setObjectName(QStringLiteral("comboBox_Catalog"));
    setFixedWidthOf(m_ComboBox_Catalog, besideLock);
    m_ComboBox_NominalSize->setObjectName(QStringLiteral("comboBox_NominalSize"));
    setFixedWidthOf(m_ComboBox_NominalSize, besideLock);
    m_LineEdit_Length = newField(QStringLiteral("lineEdit_Length"), Length, Nearest, true, false, wide);
    m_LineEdit_DSDeflection =
        newField(QStringLiteral("lineEdit_DSDeflection"), Angle, Nearest, true, false, wide);
    // The text is a placeholder; refresh() replaces it with the heading and the current elevation
    // unit.
    m_Label_Elevations = new QLabel(QStringLiteral("TEMP"), this);
    m_Label_Elevations->setObjectName(QStringLiteral("label_Elevations"));
    m_Label_Elevations->setStyleSheet(QStringLiteral("font-weight: bold"));
    // Laid out like the fields below them, so each word stands over its column in any font.
    m_Label_ElevationsUS = new QLabel(QStringLiteral("US"), this);
    m_Label_ElevationsDS = new QLabel(QStringLiteral("DS"), this);
    m_Label_ElevationsUS->setObjectName(QStringLiteral("label_ElevationsUS"));
    m_Label_ElevationsDS->setObjectName(QStringLiteral("label_ElevationsDS"));
    for (QLabel *heading : {m_Label_ElevationsUS, m_Label_ElevationsDS}) {
        heading->setStyleSheet(QStringLiteral("font-weight: bold"));
        heading->setAlignment(Qt::AlignCenter);
        setFixedWidthOf(heading, narrow);
    }
    // The elevation fields show no unit of their own because the heading above them carries it.
    // Bottom rounds down, obvert and top round up, invert rounds to the nearest. With two
    // decimals, a bottom of 101.237 shows as 101.23 and a top of 101.232 as 101.24, so the rounded
    // bottom and top never make the conduit look thinner than it is stored.
    m_LineEdit_BottomUS = newField(QStringLiteral("lineEdit_BottomUS"), Elevation, Down, false, true, narrow);
    m_LineEdit_BottomDS = newField(QStringLiteral("lineEdit_BottomDS"), Elevation, Down, false, true, narrow);
    m_LineEdit_InvertUS =
        newField(QStringLiteral("lineEdit_InvertUS"), Elevation, Nearest, false, true, narrow);
    m_LineEdit_InvertDS =
        newField(QStringLiteral("lineEdit_InvertDS"), Elevation, Nearest, false, true, narrow);
    m_LineEdit_ObvertUS = newField(QStringLiteral("lineEdit_ObvertUS"), Elevation, Up, false, true, narrow);
    m_LineEdit_ObvertDS = newField(QStringLiteral("lineEdit_ObvertDS"), Elevation, Up, false, true, narrow);
    m_LineEdit_TopUS = newField(QStringLiteral("lineEdit_TopUS"), Elevation, Up, false, true, narrow);
    m_LineEdit_TopDS = newField(QStringLiteral("lineEdit_TopDS"), Elevation, Up, false, true, narrow);
    // Cover is shown only and has no lock; the minimum cover below it can be typed in and locked.
    m_LineEdit_CoverUS =
        newField(QStringLiteral("lineEdit_CoverUS"), Elevation, Nearest, false, false, narrow);
    m_LineEdit_CoverDS =
        newField(QStringLiteral("lineEdit_CoverDS"), Elevation, Nearest, false, false, narrow);
    m_LineEdit_MinCoverUS =
        newField(QStringLiteral("lineEdit_MinCoverUS"), Elevation, Nearest, false, true, narrow);
    m_LineEdit_MinCoverDS =
        newField(QStringLiteral("lineEdit_MinCoverDS"), Elevation, Nearest, false, true, narrow);
    m_LineEdit_DSDrop = newField(QStringLiteral("lineEdit_DSDrop"), Elevation, Nearest, true, false, wide);
    // The slope uses a separate lock button instead of the one built into the elevation fields, so
    // the field is narrowed to leave room for it.
    m_LineEdit_Slope = newField(QStringLiteral("lineEdit_Slope"), Slope, Nearest, true, false, besideLock);
    m_LockButton_Slope = newLockButton(QStringLiteral("lockButton_Slope"));
    m_LineEdit_TargetSlope =
        newField(QStringLiteral("lineEdit_TargetSlope"), Slope, Nearest, true, false, wide);
    m_LineEdit_Flow = newField(QStringLiteral("lineEdit_Flow"), Flow, Nearest, true, false, wide);
    m_LineEdit_Capacity = newField(QStringLiteral("lineEdit_Capacity"), Flow, Nearest, true, false, wide);
    // A plain line edit, since the percentage is formatted by refreshResults() and may also be a
    // text such as "N/A".
    m_LineEdit_PercentFull = new QLineEdit(this);
    m_LineEdit_PercentFull->setObjectName(QStringLiteral("lineEdit_PercentFull"));
    setFixedWidthOf(m_LineEdit_PercentFull, wide);
    m_LineEdit_VelocityFull =
        newField(QStringLiteral("lineEdit_VelocityFull"), Velocity, Nearest, true, false, wide);
    m_LineEdit_VelocityActual =
        newField(QStringLiteral("lineEdit_VelocityActual"), Velocity, Nearest, true, false, wide);
    // The casts are needed because a braced list in a range-for must have one element type, and
    // m_LineEdit_PercentFull is a plain QLineEdit pointer while the others are not.
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(m_LineEdit_Length), static_cast<QLineEdit *>(m_LineEdit_DSDeflection),
          static_cast<QLineEdit *>(m_LineEdit_CoverUS), static_cast<QLineEdit *>(m_LineEdit_CoverDS),
          static_cast<QLineEdit *>(m_LineEdit_DSDrop), static_cast<QLineEdit *>(m_LineEdit_Flow),
          static_cast<QLineEdit *>(m_LineEdit_Capacity), m_LineEdit_PercentFull,
          static_cast<QLineEdit *>(m_LineEdit_VelocityFull),
          static_cast<QLineEdit *>(m_LineEdit_VelocityActual)})
        makeShownOnly(field);

    auto *labelResults = new QLabel(QStringLiteral("Results (Minor Flow):"), this);
    labelResults->setStyleSheet(QStringLiteral("font-weight: bold"));
    m_FormLayout->addRow(newLabel(QStringLiteral("Name:"), true), m_LineEdit_Name);
    m_FormLayout->addRow(newLabel(QStringLiteral("Catalog:"), false),
                         pair(m_ComboBox_Catalog, m_LockButton_Catalog));
    m_FormLayout->addRow(newLabel(QStringLiteral("Nominal Size:"), false),
                         pair(m_ComboBox_NominalSize, m_LockButton_NominalSize));
    m_FormLayout->addRow(newLabel(QStringLiteral("Length:"), false), m_LineEdit_Length);
    m_FormLayout->addRow(newLabel(QStringLiteral("DS Deflection:"), false), m_LineEdit_DSDeflection);
    m_FormLayout->addRow(m_Label_Elevations);
    // The empty label fills the label column, so that US and DS land in the field column above the
    // pairs.
    m_FormLayout->addRow(newLabel(QString(), false), pair(m_Label_ElevationsUS, m_Label_ElevationsDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Bottom:"), false),
                         pair(m_LineEdit_BottomUS, m_LineEdit_BottomDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Invert:"), false),
                         pair(m_LineEdit_InvertUS, m_LineEdit_InvertDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Obvert:"), false),
                         pair(m_LineEdit_ObvertUS, m_LineEdit_ObvertDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Top:"), false), pair(m_LineEdit_TopUS, m_LineEdit_TopDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Cover:"), false),
                         pair(m_LineEdit_CoverUS, m_LineEdit_CoverDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("Min. Cover:"), false),
                         pair(m_LineEdit_MinCoverUS, m_LineEdit_MinCoverDS));
    m_FormLayout->addRow(newLabel(QStringLiteral("DS Drop:"), false), m_LineEdit_DSDrop);
    m_FormLayout->addRow(newLabel(QStringLiteral("Slope:"), false),
                         pair(m_LineEdit_Slope, m_LockButton_Slope));
    m_FormLayout->addRow(newLabel(QStringLiteral("Target Slope:"), false), m_LineEdit_TargetSlope);
    m_FormLayout->addRow(labelResults);
    m_FormLayout->addRow(newLabel(QStringLiteral("Flow:"), false), m_LineEdit_Flow);
    m_FormLayout->addRow(newLabel(QStringLiteral("Capacity:"), false), m_LineEdit_Capacity);
    m_FormLayout->addRow(newLabel(QStringLiteral("% Full:"), false), m_LineEdit_PercentFull);
    m_FormLayout->addRow(newLabel(QStringLiteral("Velocity (Full):"), false), m_LineEdit_VelocityFull);
    m_FormLayout->addRow(newLabel(QStringLiteral("Velocity (Act.):"), false), m_LineEdit_VelocityActual);

    using Panel = PropertiesPanel_Conduit;
    connect(m_LineEdit_Name, &QLineEdit::editingFinished, this, &Panel::lineEdit_Name_EditingFinished);
    // Every number field the user can type in needs an entry here; one left out would accept text
    // that never reaches the project.
    const QList<std::pair<QLineEditWithUnits *, void (Panel::*)()>> edits = {
        {m_LineEdit_BottomUS, &Panel::lineEdit_BottomUS_EditingFinished},
        {m_LineEdit_BottomDS, &Panel::lineEdit_BottomDS_EditingFinished},
        {m_LineEdit_InvertUS, &Panel::lineEdit_InvertUS_EditingFinished},
        {m_LineEdit_InvertDS, &Panel::lineEdit_InvertDS_EditingFinished},
        {m_LineEdit_ObvertUS, &Panel::lineEdit_ObvertUS_EditingFinished},
        {m_LineEdit_ObvertDS, &Panel::lineEdit_ObvertDS_EditingFinished},
        {m_LineEdit_TopUS, &Panel::lineEdit_TopUS_EditingFinished},
        {m_LineEdit_TopDS, &Panel::lineEdit_TopDS_EditingFinished},
        {m_LineEdit_MinCoverUS, &Panel::lineEdit_MinCoverUS_EditingFinished},
        {m_LineEdit_MinCoverDS, &Panel::lineEdit_MinCoverDS_EditingFinished},
        {m_LineEdit_Slope, &Panel::lineEdit_Slope_EditingFinished},
        {m_LineEdit_TargetSlope, &Panel::lineEdit_TargetSlope_EditingFinished},
    };
    for (const auto &[field, slot] : edits)
        connect(field, &QLineEdit::editingFinished, this, slot);
    // These are the ten fields created with a built-in lock button. The catalog, nominal size and
    // slope locks are separate push buttons and are connected below.
    const QList<std::pair<QLineEditWithUnits *, void (Panel::*)(bool)>> locks = {
        {m_LineEdit_BottomUS, &Panel::lockButton_BottomUS_Clicked},
        {m_LineEdit_BottomDS, &Panel::lockButton_BottomDS_Clicked},
        {m_LineEdit_InvertUS, &Panel::lockButton_InvertUS_Clicked},
        {m_LineEdit_InvertDS, &Panel::lockButton_InvertDS_Clicked},
        {m_LineEdit_ObvertUS, &Panel::lockButton_ObvertUS_Clicked},
        {m_LineEdit_ObvertDS, &Panel::lockButton_ObvertDS_Clicked},
        {m_LineEdit_TopUS, &Panel::lockButton_TopUS_Clicked},
        {m_LineEdit_TopDS, &Panel::lockButton_TopDS_Clicked},
        {m_LineEdit_MinCoverUS, &Panel::lockButton_MinCoverUS_Clicked},
        {m_LineEdit_MinCoverDS, &Panel::lockButton_MinCoverDS_Clicked},
    };
    for (const auto &[field, slot] : locks)
        connect(field, &QLineEditWithUnits::lockButtonClicked, this, slot);
    // activated fires only when the user picks an entry, not when code fills or sets the combo.
    // That lets refresh() rebuild both lists without blocking signals and without sending
    // commands.
    connect(m_ComboBox_Catalog, &QComboBox::activated, this, &Panel::comboBox_Catalog_Activated);
    connect(m_ComboBox_NominalSize, &QComboBox::activated, this, &Panel::comboBox_NominalSize_Activated);
    connect(m_LockButton_Catalog, &QPushButton::clicked, this, &Panel::lockButton_Catalog_Clicked);
    connect(m_LockButton_NominalSize, &QPushButton::clicked, this, &Panel::lockButton_NominalSize_Clicked);
    connect(m_LockButton_Slope, &QPushButton::clicked, this, &Panel::lockButton_Slope_Clicked);
}

// The panel becomes the parent, so Qt deletes the field with it. Unlike the catchment panel's
// helper, this one takes rounding, unit display, lock button and width from the caller, because
// the rows differ in all four.
QLineEditWithUnits *PropertiesPanel_Conduit::newField(const QString &objectName, UnitRole role,
                                                      RoundingMode mode, bool showUnits, bool withLockButton,
                                                      int width)
{
    CALL_TRACE_GUARD();
    auto *field = new QLineEditWithUnits(role, mode, showUnits, withLockButton, this);
    field->setObjectName(objectName);
    setFixedWidthOf(field, width);
    return field;
}

// The layout is created without a parent; it must be handed to m_FormLayout->addRow, which takes
// ownership of it.
QLayout *PropertiesPanel_Conduit::pair(QWidget *first, QWidget *second)
{
    CALL_TRACE_GUARD();
    auto *layout = new QHBoxLayout;
    layout->addWidget(first);
    layout->addWidget(second);
    return layout;
}

// Looks the conduit up by ID and current scenario on every call and keeps no pointer between
// calls. A conduit that is no longer there therefore gives null, which callers must test before
// reading from it.
Data_Component_Conduit *PropertiesPanel_Conduit::conduit() const
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Conduit *> found = DataGetter::Component::conduit(firstID(), currentScenario());
    return found.hasValue() ? found.value() : nullptr;
}

// Order matters here: the neutral colours come first, then values and lock states, then the issue
// colours, and the results last. The code hides the panel when there is no single conduit but does
// not show it again; that is left to PropertiesPanel::showForms().
void PropertiesPanel_Conduit::refresh()
{
    CALL_TRACE_GUARD();
    reloadSelection();
    if (m_ListComponentIDs.isEmpty())
        return;
    const QPalette grey = greyPalette();
    const QPalette issue = issuePalette();
    // Clears the issue colour left by the conduit shown before. The checks further down, and those
    // in refreshResults(), only ever add the issue colour to these fields and never take it away.
    for (QLineEdit *field :
         {static_cast<QLineEdit *>(m_LineEdit_Length), static_cast<QLineEdit *>(m_LineEdit_DSDeflection),
          static_cast<QLineEdit *>(m_LineEdit_CoverUS), static_cast<QLineEdit *>(m_LineEdit_CoverDS),
          m_LineEdit_PercentFull, static_cast<QLineEdit *>(m_LineEdit_VelocityActual)})
        field->setPalette(grey);
    // Without a project the catalog list is empty and the combo stays empty too.
    const Data_Project *project = ProgramManager::activeProject();
    const QList<Data_Catalog_Conduit_Pipe *> catalogs =
        project ? project->catalogManager()->listCatalogs_Conduit_Pipe()
                : QList<Data_Catalog_Conduit_Pipe *>();
    // Entries are added in the order of the catalog list, so a combo index is also a list index.
    // comboBox_Catalog_Activated() depends on that.
    m_ComboBox_Catalog->clear();
    for (const Data_Catalog_Conduit_Pipe *catalog : catalogs)
        m_ComboBox_Catalog->addItem(catalog->name());
    // A neutral state in case the method leaves early; the conduit's own lock flag is set further
    // down.
    setLockButton(m_LockButton_Catalog, false);
    // A multiple selection shows no conduit fields; neither does a conduit no longer there.
    Data_Component_Conduit *conduit = m_ListComponentIDs.size() == 1 ? this->conduit() : nullptr;
    if (!conduit) {
        hide();
        return;
    }

    m_LineEdit_Name->setReadOnly(false);
    m_LineEdit_Name->setPalette(QPalette());
    m_LineEdit_Name->setText(conduit->name());
    m_LineEdit_Length->setValue(conduit->length());
    m_LineEdit_DSDeflection->setValue(conduit->deflectionAngleDS());

    // indexOf gives -1 for a catalog that is not in the list, and qMax turns that into 0, so the
    // first entry is shown. A catalog found at position 2 selects the third entry.
    const qsizetype catalogPosition = catalogs.indexOf(conduit->catalog());
    m_ComboBox_Catalog->setCurrentIndex(int(qMax<qsizetype>(catalogPosition, 0)));
    setLockButton(m_LockButton_Catalog, conduit->flag_CatalogLocked());
    // The sizes belong to the conduit's own catalog, so the list is rebuilt each time. It stays
    // empty when the conduit has no catalog or one of another type; the type is tested before the
    // catalog is converted to a pipe catalog.
    m_ComboBox_NominalSize->clear();
    if (conduit->catalog() && conduit->catalog()->type() == CatalogType::Conduit_Pipe) {
        const Data_Catalog_Conduit_Pipe *pipes = Data_Catalog::toCatalog_Conduit_Pipe(conduit->catalog());
        for (qint64 record = 0; record < pipes->numRecords(); ++record)
            m_ComboBox_NominalSize->addItem(pipes->nominalSize_DesignSheet(record));
        // One entry was added per record, in record order, so the record number serves as combo
        // index: catalogIndex 3 selects the fourth entry. Skipping or sorting records above would
        // break this, and comboBox_NominalSize_Activated() as well.
        m_ComboBox_NominalSize->setCurrentIndex(int(conduit->catalogIndex()));
    }
    setLockButton(m_LockButton_NominalSize, conduit->flag_CatalogIndexLocked());

    // Built again on each refresh, so that the heading follows a change of the elevation unit.
    m_Label_Elevations->setText(QStringLiteral("Elevations (") +
                                UnitsManager::unitString(UnitRoles::Elevation) + QStringLiteral("):"));
    m_LineEdit_InvertUS->setValue(conduit->invertUS());
    m_LineEdit_InvertDS->setValue(conduit->invertDS());
    m_LineEdit_ObvertUS->setValue(conduit->obvertUS());
    m_LineEdit_ObvertDS->setValue(conduit->obvertDS());
    m_LineEdit_BottomUS->setValue(conduit->bottomUS());
    m_LineEdit_BottomDS->setValue(conduit->bottomDS());
    m_LineEdit_TopUS->setValue(conduit->topUS());
    m_LineEdit_TopDS->setValue(conduit->topDS());
    m_LineEdit_CoverUS->setValue(conduit->coverUS());
    m_LineEdit_CoverDS->setValue(conduit->coverDS());
    m_LineEdit_MinCoverUS->setValue(conduit->minCoverUS());
    m_LineEdit_MinCoverDS->setValue(conduit->minCoverDS());
    m_LineEdit_DSDrop->setValue(conduit->dropDS());
    m_LineEdit_Slope->setValue(conduit->slope());

    // Pairs each field with the elevation kind it stands for. The conduit holds one locked kind
    // per end, so at most one of the four fields of an end shows as locked: with Obvert stored
    // upstream, only the upstream obvert matches.
    const QList<std::pair<QLineEditWithUnits *, LockedElevationType>> upstream = {
        {m_LineEdit_InvertUS, LockedElevationTypes::Invert},
        {m_LineEdit_ObvertUS, LockedElevationTypes::Obvert},
        {m_LineEdit_BottomUS, LockedElevationTypes::Bottom},
        {m_LineEdit_TopUS, LockedElevationTypes::Top}};
    const QList<std::pair<QLineEditWithUnits *, LockedElevationType>> downstream = {
        {m_LineEdit_InvertDS, LockedElevationTypes::Invert},
        {m_LineEdit_ObvertDS, LockedElevationTypes::Obvert},
        {m_LineEdit_BottomDS, LockedElevationTypes::Bottom},
        {m_LineEdit_TopDS, LockedElevationTypes::Top}};
    for (const auto &[field, type] : upstream)
        field->setLocked(type == conduit->lockedElevationTypeUS(), false);
    for (const auto &[field, type] : downstream)
        field->setLocked(type == conduit->lockedElevationTypeDS(), false);
    // Minimum cover has its own flag at each end and is independent of the elevation kind, so it
    // can be locked together with an invert or obvert.
    m_LineEdit_MinCoverUS->setLocked(conduit->flag_MinCoverUSLocked(), false);
    m_LineEdit_MinCoverDS->setLocked(conduit->flag_MinCoverDSLocked(), false);

    const bool slopeLocked = conduit->flag_SlopeLocked();
    // Hiding by row takes the label away with the field. The target has a meaning only while the
    // slope is locked.
    m_FormLayout->setRowVisible(m_LineEdit_TargetSlope, slopeLocked);
    if (slopeLocked)
        m_LineEdit_TargetSlope->setValue(conduit->targetSlope());
    // While the slope is locked its field only shows the resulting slope and the target row takes
    // the typing; unlocked, it is the other way round.
    setEditable(m_LineEdit_Slope, !slopeLocked);
    setLockButton(m_LockButton_Slope, slopeLocked);

    // From here on the issue colour replaces the neutral one, which is why these checks follow the
    // palette loop and setEditable.
    if (conduit->isLengthAboveMax())
        m_LineEdit_Length->setPalette(issue);
    // checkSlope() returns a code rather than a yes or no; any value other than 0 counts as an
    // issue.
    if (conduit->checkSlope() != 0)
        m_LineEdit_Slope->setPalette(issue);
    if (conduit->isCoverUSBelowMin())
        m_LineEdit_CoverUS->setPalette(issue);
    if (conduit->isCoverDSBelowMin())
        m_LineEdit_CoverDS->setPalette(issue);
    if (conduit->isMaxDeflectionAngleExceeded())
        m_LineEdit_DSDeflection->setPalette(issue);
    refreshResults(conduit);
}

// Expects a conduit that is not null and relies on refresh() having reset the palettes of the
// percentage and actual velocity fields, since it only adds the issue colour.
void PropertiesPanel_Conduit::refreshResults(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const Result_Rational_Conduit *result = ResultsManager::getResult_Rational_Conduit(conduit);
    // All five result fields get the text, so no number of a previously shown conduit remains.
    if (!result) {
        for (QLineEdit *field :
             {static_cast<QLineEdit *>(m_LineEdit_Flow), static_cast<QLineEdit *>(m_LineEdit_Capacity),
              m_LineEdit_PercentFull, static_cast<QLineEdit *>(m_LineEdit_VelocityFull),
              static_cast<QLineEdit *>(m_LineEdit_VelocityActual)})
            field->setText(QStringLiteral("No results"));
        return;
    }
    m_LineEdit_Flow->setValue(result->flowActual());
    m_LineEdit_Capacity->setValue(result->flowFull());
    m_LineEdit_VelocityFull->setValue(result->velocityFull());
    m_LineEdit_VelocityActual->setValue(result->velocityActual());
    const Data_Project *project = ProgramManager::activeProject();
    // The limits come from the current layer. Without a project or layer the numbers still show,
    // only without a colour check.
    Data_Layer *layer = project ? project->currentLayer() : nullptr;
    // Without a capacity the ratio has no meaning.
    const double ratio = result->flowActual() / result->flowFull();
    // 5 / 0 gives infinity and 0 / 0 gives NaN. Testing for a finite ratio also catches flows that
    // are themselves infinite or NaN, which would otherwise be printed as a percentage.
    if (result->flowFull() == 0.0 || !std::isfinite(ratio)) {
        m_LineEdit_PercentFull->setText(QStringLiteral("N/A"));
    } else {
        // The limit is compared with the ratio, not with the percentage shown. A flow of 45 in a
        // capacity of 60 gives 0.75 and shows as 75.0; against a maximum of 0.8 it passes.
        m_LineEdit_PercentFull->setText(QString::number(ratio * 100.0, 'f', 1));
        if (layer && ratio > layer->rules()->conduit_FlowRatioMax())
            m_LineEdit_PercentFull->setPalette(issuePalette());
    }
    if (layer && result->velocityActual() > layer->rules()->conduit_VelocityMax())
        m_LineEdit_VelocityActual->setPalette(issuePalette());
}

// Reads the stored elevation of one kind at one end, with its full decimals. The default branch
// returns the invert, so Invert itself and a kind without its own case, such as None, both end
// there.
double PropertiesPanel_Conduit::elevation(const Data_Component_Conduit *conduit, End end,
                                          LockedElevationType type)
{
    CALL_TRACE_GUARD();
    const bool up = end == End::Upstream;
    switch (type) {
    case LockedElevationTypes::Obvert:
        return up ? conduit->obvertUS() : conduit->obvertDS();
    case LockedElevationTypes::Bottom:
        return up ? conduit->bottomUS() : conduit->bottomDS();
    case LockedElevationTypes::Top:
        return up ? conduit->topUS() : conduit->topDS();
    default:
        return up ? conduit->invertUS() : conduit->invertDS();
    }
}

// The one place that chooses between the upstream and downstream lock command. A kind with an
// elevation locks that end; None with an empty elevation releases it.
void PropertiesPanel_Conduit::lockElevationAt(ComponentID id, End end, LockedElevationType type,
                                              Maybe<double> elevation)
{
    CALL_TRACE_GUARD();
    if (end == End::Upstream)
        CommandManager::Data::Conduit::lockedElevationUS(id, type, elevation);
    else
        CommandManager::Data::Conduit::lockedElevationDS(id, type, elevation);
}

// Common path for the elevation slots: read the entry, compare it with the stored elevation and
// lock the end at the entry if it differs. Typing an elevation is therefore also a lock, and it
// replaces the kind locked at that end before.
void PropertiesPanel_Conduit::editElevation(QLineEditWithUnits *field, End end, LockedElevationType type,
                                            bool refreshAfter)
{
    CALL_TRACE_GUARD();
    const Data_Component_Conduit *conduit = this->conduit();
    if (!conduit)
        return;
    // Empty when the text gives no usable value; then no command is sent.
    Maybe<double> typed = field->value();
    if (typed.hasValue()) {
        const double present = elevation(conduit, end, type);
        // An invert is compared exactly: retyping a shown invert whose stored value has more
        // decimals locks it there. The others compare as the field shows them, in user units, so
        // that entering and leaving a field, or retyping what it shows, changes nothing.
        Maybe<double> typedUser = field->userValue();
        // Say 101.2345 is stored, the field shows 101.23 and the user's unit equals the stored
        // one. Typing 101.23 into an obvert or bottom field that shows it that way changes
        // nothing, because the two displayed values match. In the invert field 101.23 differs from
        // 101.2345, so the invert is locked at 101.23.
        const bool unchanged =
            type == LockedElevationTypes::Invert
                ? typed.value() == present
                : typedUser.hasValue() && typedUser.value() == field->displayedUserValue(present);
        if (!unchanged)
            lockElevationAt(firstID(), end, type, typed.value());
    }
    // Runs even when nothing was locked, so that an entry without a value gives way to the stored
    // elevation.
    if (refreshAfter)
        refresh();
}

// Locks at the stored elevation instead of the rounded text in the field, so clicking the lock
// alone does not move the conduit: a stored 101.2345 shown as 101.23 is locked at 101.2345.
// Unlocking needs no kind, since an end has only one lock to release.
void PropertiesPanel_Conduit::lockButtonElevation(End end, LockedElevationType type, bool locked)
{
    CALL_TRACE_GUARD();
    const Data_Component_Conduit *conduit = this->conduit();
    if (!conduit)
        return;
    if (locked)
        lockElevationAt(firstID(), end, type, elevation(conduit, end, type));
    else
        lockElevationAt(firstID(), end, LockedElevationTypes::None, Maybe<double>());
}

// Locks or releases the minimum cover at one end. Unlike the elevation locks it takes the number
// from the field, reading it even when the text still carries its unit.
void PropertiesPanel_Conduit::lockButtonMinCover(QLineEditWithUnits *field, End end, bool locked)
{
    CALL_TRACE_GUARD();
    if (!conduit())
        return;
    const ComponentID id = firstID();
    const bool up = end == End::Upstream;
    // Releasing only clears the flag. That is a single command, so it needs no series.
    if (!locked) {
        if (up)
            CommandManager::Data::Conduit::flagMinCoverUSLocked(id, false);
        else
            CommandManager::Data::Conduit::flagMinCoverDSLocked(id, false);
        return;
    }
    // Locked at the cover shown, also when it is the catalog's: the lock alone would bring back
    // whatever locked cover was stored before. One step for both.
    Maybe<double> shown = field->valueIgnoringUnits();
    // Every start needs its matching end; there is no return between the two, and one added here
    // would leave the series open.
    CommandManager::startCommandSeries(up ? QStringLiteral("Conduit min cover US lock")
                                          : QStringLiteral("Conduit min cover DS lock"));
    if (up)
        CommandManager::Data::Conduit::flagMinCoverUSLocked(id, true);
    else
        CommandManager::Data::Conduit::flagMinCoverDSLocked(id, true);
    // If the field holds no readable number, only the flag is set and no new cover is sent.
    if (shown.hasValue()) {
        if (up)
            CommandManager::Data::Conduit::lockedMinCoverUS(id, shown.value());
        else
            CommandManager::Data::Conduit::lockedMinCoverDS(id, shown.value());
    }
    CommandManager::endCommandSeries();
}

// The text is passed on as typed, without a check here; the command works by ID, so the conduit is
// not looked up first.
void PropertiesPanel_Conduit::lineEdit_Name_EditingFinished()
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Component::name(firstID(), m_LineEdit_Name->text());
}

// This slot and the seven after it only tie a field to its end and elevation kind. Field, end and
// kind must agree, because editElevation() compares the field's text with the stored elevation of
// that kind at that end.
void PropertiesPanel_Conduit::lineEdit_BottomUS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_BottomUS, End::Upstream, LockedElevationTypes::Bottom, false);
}

void PropertiesPanel_Conduit::lineEdit_BottomDS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_BottomDS, End::Downstream, LockedElevationTypes::Bottom, false);
}

void PropertiesPanel_Conduit::lineEdit_InvertUS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_InvertUS, End::Upstream, LockedElevationTypes::Invert, true);
}

void PropertiesPanel_Conduit::lineEdit_InvertDS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_InvertDS, End::Downstream, LockedElevationTypes::Invert, true);
}

void PropertiesPanel_Conduit::lineEdit_ObvertUS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_ObvertUS, End::Upstream, LockedElevationTypes::Obvert, true);
}

void PropertiesPanel_Conduit::lineEdit_ObvertDS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_ObvertDS, End::Downstream, LockedElevationTypes::Obvert, false);
}

void PropertiesPanel_Conduit::lineEdit_TopUS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_TopUS, End::Upstream, LockedElevationTypes::Top, false);
}

void PropertiesPanel_Conduit::lineEdit_TopDS_EditingFinished()
{
    CALL_TRACE_GUARD();
    editElevation(m_LineEdit_TopDS, End::Downstream, LockedElevationTypes::Top, false);
}

// An entry that gives no value sends no command. The number goes to the locked cover of this end
// alone; the downstream end has its own slot and stored value.
void PropertiesPanel_Conduit::lineEdit_MinCoverUS_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> cover = m_LineEdit_MinCoverUS->value();
    if (cover.hasValue())
        CommandManager::Data::Conduit::lockedMinCoverUS(firstID(), cover.value());
}

void PropertiesPanel_Conduit::lineEdit_MinCoverDS_EditingFinished()
{
    CALL_TRACE_GUARD();
    Maybe<double> cover = m_LineEdit_MinCoverDS->value();
    if (cover.hasValue())
        CommandManager::Data::Conduit::lockedMinCoverDS(firstID(), cover.value());
}

// Serves two callers. After typing, it locks the slope at the entry unless the field still shows
// the present slope. From the lock button, with m_FlagForceSlopeLock set, it locks even an
// unchanged slope and reports a slope that cannot be used.
void PropertiesPanel_Conduit::lineEdit_Slope_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_Conduit *conduit = this->conduit();
    // The lock button reads the slope shown, whether or not the focus could strip its unit text.
    Maybe<double> slope =
        m_FlagForceSlopeLock ? m_LineEdit_Slope->valueIgnoringUnits() : m_LineEdit_Slope->value();
    // Compared in user units against the text the field would show for the stored slope, so
    // decimals lost in display do not count as an edit.
    Maybe<double> typedUser = m_LineEdit_Slope->userValue();
    // The slope lock always makes an undo step: leaving the field as it shows the slope must not.
    const bool shownAsIs = conduit && typedUser.hasValue() &&
                           typedUser.value() == m_LineEdit_Slope->displayedUserValue(conduit->slope());
    // The last argument is true for a lock click and false for typing.
    if (slope.hasValue() && (m_FlagForceSlopeLock || !shownAsIs))
        CommandManager::Data::Conduit::flagSlopeLocked(firstID(), slope.value(), m_FlagForceSlopeLock);
    // The lock button gives no other sign that the slope shown cannot be a target.
    if (m_FlagForceSlopeLock && !slope.hasValue())
        GuiManager::showStatusMessage(QStringLiteral("Slope not locked: ") +
                                      SaveLoadManager::NumberDomains::refusalReason(
                                          m_LineEdit_Slope->refusalIgnoringUnits(), m_LineEdit_Slope->domain(),
                                          m_LineEdit_Slope->textIgnoringUnits()) +
                                      QLatin1Char('.'));
    // Restores the stored slope after a refused entry and, after a lock, brings up the target row
    // and closes the slope field.
    refresh();
}

// Counterpart of the slope slot while the slope is locked. It compares with the stored target, not
// the actual slope, since the two can differ, and sends the new target through the same command,
// as typing.
void PropertiesPanel_Conduit::lineEdit_TargetSlope_EditingFinished()
{
    CALL_TRACE_GUARD();
    const Data_Component_Conduit *conduit = this->conduit();
    Maybe<double> target = m_LineEdit_TargetSlope->value();
    Maybe<double> typedUser = m_LineEdit_TargetSlope->userValue();
    const bool shownAsIs =
        conduit && typedUser.hasValue() &&
        typedUser.value() == m_LineEdit_TargetSlope->displayedUserValue(conduit->targetSlope());
    if (target.hasValue() && !shownAsIs)
        CommandManager::Data::Conduit::flagSlopeLocked(firstID(), target.value(), false);
    refresh();
}

// Turns a combo index back into a catalog by fetching the list again. This holds as long as the
// list keeps the order in which refresh() filled the combo.
void PropertiesPanel_Conduit::comboBox_Catalog_Activated(int index)
{
    CALL_TRACE_GUARD();
    if (index == -1) {
        qDebug() << "ERROR: no catalog set";
        return;
    }
    const Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return;
    const QList<Data_Catalog_Conduit_Pipe *> catalogs =
        project->catalogManager()->listCatalogs_Conduit_Pipe();
    // The bounds test covers a list that has become shorter since the combo was filled.
    if (index < catalogs.size())
        CommandManager::Data::Conduit::catalog(firstID(), catalogs.at(index), true);
}

// The index is passed on unchanged as the record number, which works because refresh() adds one
// entry per record in order.
void PropertiesPanel_Conduit::comboBox_NominalSize_Activated(int index)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Conduit::catalogIndex(firstID(), index);
}

// clicked reports the button's state after the click, so checked is the lock state the user wants.
// The nominal size slot below works the same way; the slope lock does not use it.
void PropertiesPanel_Conduit::lockButton_Catalog_Clicked(bool checked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Conduit::flagCatalogLocked(firstID(), checked, false);
}

void PropertiesPanel_Conduit::lockButton_NominalSize_Clicked(bool checked)
{
    CALL_TRACE_GUARD();
    CommandManager::Data::Conduit::flagCatalogIndexLocked(firstID(), checked);
}

// This slot and the seven after it only name an end and an elevation kind; lockButtonElevation()
// reads the value from the data, so no field is passed.
void PropertiesPanel_Conduit::lockButton_BottomUS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Upstream, LockedElevationTypes::Bottom, locked);
}

void PropertiesPanel_Conduit::lockButton_BottomDS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Downstream, LockedElevationTypes::Bottom, locked);
}

void PropertiesPanel_Conduit::lockButton_InvertUS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Upstream, LockedElevationTypes::Invert, locked);
}

void PropertiesPanel_Conduit::lockButton_InvertDS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Downstream, LockedElevationTypes::Invert, locked);
}

void PropertiesPanel_Conduit::lockButton_ObvertUS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Upstream, LockedElevationTypes::Obvert, locked);
}

void PropertiesPanel_Conduit::lockButton_ObvertDS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Downstream, LockedElevationTypes::Obvert, locked);
}

void PropertiesPanel_Conduit::lockButton_TopUS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Upstream, LockedElevationTypes::Top, locked);
}

void PropertiesPanel_Conduit::lockButton_TopDS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonElevation(End::Downstream, LockedElevationTypes::Top, locked);
}

// Passes the field as well, because the cover is locked at the number shown there.
void PropertiesPanel_Conduit::lockButton_MinCoverUS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonMinCover(m_LineEdit_MinCoverUS, End::Upstream, locked);
}

void PropertiesPanel_Conduit::lockButton_MinCoverDS_Clicked(bool locked)
{
    CALL_TRACE_GUARD();
    lockButtonMinCover(m_LineEdit_MinCoverDS, End::Downstream, locked);
}

// Toggles by the stored flag: a locked slope is released, an unlocked one is locked at the slope
// shown. Locking borrows the typing slot, so that reading, refusal message and refresh stay in one
// place.
void PropertiesPanel_Conduit::lockButton_Slope_Clicked(bool checked)
{
    CALL_TRACE_GUARD();
    Q_UNUSED(checked); // the data decides
    const Data_Component_Conduit *conduit = this->conduit();
    if (!conduit)
        return;
    if (conduit->flag_SlopeLocked()) {
        // An empty slope stands for release; the typing slots never send one.
        CommandManager::Data::Conduit::flagSlopeLocked(firstID(), Maybe<double>(), true);
        return;
    }
    // Locked at the slope it shows, even when that is the present slope.
    m_FlagForceSlopeLock = true;
    // Moving the focus here can make another field finish its edit first, so the slope is read
    // after that. The forced path can still read the number if the field does not get the focus.
    m_LineEdit_Slope->setFocus(Qt::OtherFocusReason);
    {
        // The slot is called directly, so the field's own signals are held back meanwhile; an
        // editingFinished sent during the refresh would otherwise run it a second time.
        const QSignalBlocker blocker(m_LineEdit_Slope);
        lineEdit_Slope_EditingFinished();
    }
    // Must be cleared before the next typed edit. Left set, merely leaving the slope field would
    // lock the slope and add an undo step.
    m_FlagForceSlopeLock = false;
}
