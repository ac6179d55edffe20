/*
 * Carries the static members of Data_ProjectOptions to and from the buffer. The field calls serve
 * both directions, so their order is the file layout. exec() runs the versioned parts, has values
 * filled in for parts that an older file lacks, and then checks the ranges with isValid(). As the
 * options are shared static state and not a separate object, a failed read resets them to their
 * defaults. A new option needs a new versioned part, a value for older files and, where its range
 * is limited, a test in isValid().
 */
#include "SaveLoad/ReadWrite_ProjectOptions.h"

#include "CallTraceGuard.h"
#include "Data/Data_ProjectOptions.h"
#include "SaveLoad/Buffer.h"
#include "SaveLoad/FieldDomains.h"
#include "SaveLoad/SaveLoadState.h"
#include "SaveLoad/Section.h"

#include <QDebug>

#include <cmath>

using Options = Data_ProjectOptions;
using namespace SaveLoadManager::Buffer;

bool SaveLoadManager::ReadWrite::ProjectOptions::exec()
{
    CALL_TRACE_GUARD();
    // Despite its name, the result also stands for the success of a write. The update function is
    // passed along for files of an older minor version, and the range check follows afterwards, so
    // the values it fills in are checked as well.
    const bool read =
        Section::execStatic(__LINE__, {{0, &v0}, {1, &v1}, {2, &v2}, {6, &v6}, {8, &v8}, {10, &v10}},
                            &updateOlderFileVersionOnRead);
    // A failed part returns false without a range check. Otherwise valid options give true, and
    // invalid ones go to refuseWrite(), with Section::fail() following if that returns false. The
    // options are not reset here, because they belong to the open project.
    if (isWriting())
        return read && (isValid() || Buffer::refuseWrite("options", "lie outside their ranges") ||
                        Section::fail(__LINE__));
    if (read && isValid())
        return read;
    // Nothing of a refused file stays in the options, also when a part failed halfway.
    Data_ProjectOptions::setDefaultOptions();
    // Section::fail() is called here if the parts were read but a value was out of range. If a
    // part itself failed, its false is passed on as it is.
    return read ? Section::fail(__LINE__) : false;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v0()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v0"), __LINE__);
    // The units and drawing modes are stored as 16-bit codes. They are taken over unchecked here;
    // isValid() compares them with their permitted values once the parts are done.
    field_quint16(__LINE__, "s_ProjectUnits_System", &Options::s_ProjectUnits_System, "projectUnits_System");
    field_quint16(__LINE__, "s_ProjectUnits_Flow", &Options::s_ProjectUnits_Flow, "projectUnits_Flow");
    field_quint16(__LINE__, "s_ProjectUnits_Slope_Conduit", &Options::s_ProjectUnits_Slope_Conduit,
                  "projectUnits_Slope_Conduit");
    field_int(__LINE__, "s_PrecisionElevationCalculations", &Options::s_PrecisionElevationCalculations);
    field_int(__LINE__, "s_PrecisionElevationPresentation", &Options::s_PrecisionElevationPresentation);
    field_int(__LINE__, "s_PrecisionElevationProperties", &Options::s_PrecisionElevationProperties);
    field_int(__LINE__, "s_PrecisionSlopeCalculations", &Options::s_PrecisionSlopeCalculations);
    field_int(__LINE__, "s_PrecisionSlopePresentation", &Options::s_PrecisionSlopePresentation);
    field_int(__LINE__, "s_PrecisionSlopeProperties", &Options::s_PrecisionSlopeProperties);
    field_quint16(__LINE__, "s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual",
                  &Options::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual,
                  "plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual");
    field_quint16(__LINE__, "s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle",
                  &Options::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle,
                  "plan_PhysicalComponentDrawMode_Conduit_WidthStyle");
    field_quint16(__LINE__, "s_Plan_PhysicalComponentDrawMode_Node_WidthStyle",
                  &Options::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle,
                  "plan_PhysicalComponentDrawMode_Node_WidthStyle");
    field_bool(__LINE__, "s_Plan_ShowLabels", &Options::s_Plan_ShowLabels);
    // A floating-point field can bring in an infinity or a NaN, which is why both scales go
    // through isValidPlanScale() later.
    field_qreal(__LINE__, "s_Plan_LabelTextScale", &Options::s_Plan_LabelTextScale);
    field_qreal(__LINE__, "s_Plan_IconWidth", &Options::s_Plan_IconWidth);
    return true;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v1()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v1"), __LINE__);
    field_quint16(__LINE__, "s_RequiredSWMStorage_CalculationMethod",
                  &Options::s_RequiredSWMStorage_CalculationMethod, "calculationMethod_RequiredSWMStorage");
    field_int(__LINE__, "s_RequiredSWMStorage_TimeOfConcentration",
              &Options::s_RequiredSWMStorage_TimeOfConcentration);
    field_int(__LINE__, "s_RequiredSWMStorage_StormDurationIncrement",
              &Options::s_RequiredSWMStorage_StormDurationIncrement);
    field_bool(__LINE__, "s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration",
               &Options::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration);
    return true;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v2()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v2"), __LINE__);
    field_QString(__LINE__, "s_CompanyName", &Options::s_CompanyName);
    // A template carries no project identity.
    if (isWriting() && s_IsSavingTemplate) {
        // The two strings stay in the file as placeholders, because the reader takes both in
        // either case. The project's own name and file ID remain unchanged in memory.
        bufferAdd_QString(__LINE__, "s_ProjectName", QStringLiteral("N/A"));
        bufferAdd_QString(__LINE__, "s_ProjectFileID", QStringLiteral("N/A"));
    } else {
        field_QString(__LINE__, "s_ProjectName", &Options::s_ProjectName);
        field_QString(__LINE__, "s_ProjectFileID", &Options::s_ProjectFileID);
    }
    field_QString(__LINE__, "s_AppendixNameForSWMTables", &Options::s_AppendixNameForSWMTables);
    return true;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v6()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v6"), __LINE__);
    field_qreal(__LINE__, "s_SlopeRoundingTolerance_LowerBound",
                &Options::s_SlopeRoundingTolerance_LowerBound);
    field_qreal(__LINE__, "s_SlopeRoundingTolerance_UpperBound",
                &Options::s_SlopeRoundingTolerance_UpperBound);
    return true;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v8()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v8"), __LINE__);
    field_quint16(__LINE__, "s_HowToCalculateConduitLengthAndSlope",
                  &Options::s_HowToCalculateConduitLengthAndSlope, "howToCalculateConduitLengthAndSlope");
    return true;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::v10()
{
    CALL_TRACE_GUARD();
    s_BufferLogger.addLabel(QStringLiteral("PROJECT OPTIONS v10"), __LINE__);
    field_quint16(__LINE__, "s_ProjectUnits_LandSurfaceArea", &Options::s_ProjectUnits_LandSurfaceArea,
                  "projectUnits_LandSurfaceArea");
    return true;
}

void SaveLoadManager::ReadWrite::ProjectOptions::updateOlderFileVersionOnRead()
{
    CALL_TRACE_GUARD();
    // The conditions build on one another and are not alternatives. A file of minor 0 passes
    // through all five, one of minor 7 through the last two, and one of minor 10 through none.
    // Each limit is the last minor version before the part that stores the values: v2 gives 1, v6
    // gives 5, v8 gives 7 and v10 gives 9.
    const int minor = s_FileVersion_Minor;
    if (minor == 0)
        Options::s_RequiredSWMStorage_CalculationMethod = 2;
    if (minor <= 1) {
        // The same text that a template writes for the project name and file ID.
        Options::s_CompanyName = QStringLiteral("N/A");
        Options::s_ProjectName = QStringLiteral("N/A");
        Options::s_ProjectFileID = QStringLiteral("N/A");
        Options::s_AppendixNameForSWMTables = QStringLiteral("A");
    }
    if (minor <= 5) {
        Options::s_SlopeRoundingTolerance_LowerBound = 0.0005;
        Options::s_SlopeRoundingTolerance_UpperBound = 0.0004;
    }
    // The codes set in this function must be ones that FieldDomains accepts, since isValid() runs
    // after it; otherwise older files would be refused because of a value they do not contain.
    if (minor <= 7)
        Options::s_HowToCalculateConduitLengthAndSlope = 0;
    if (minor <= 9)
        Options::s_ProjectUnits_LandSurfaceArea = 1;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::isValidPlanScale(double scale)
{
    CALL_TRACE_GUARD();
    // The finite test is needed because positive infinity is greater than 0. A scale of 0.5
    // passes, while 0, -1, infinity and NaN fail. There is no upper limit.
    return std::isfinite(scale) && scale > 0.0;
}

bool SaveLoadManager::ReadWrite::ProjectOptions::isValid()
{
    CALL_TRACE_GUARD();
    using Field = FieldDomains::Field;
    // The chain ends at the first value that fails, so the result does not tell which option it
    // was. The names and other texts are not tested here, as they have no range.
    const bool valid =
        isValidPlanScale(Options::s_Plan_LabelTextScale) && isValidPlanScale(Options::s_Plan_IconWidth) &&
        FieldDomains::accepts(Field::OptionsUnitSystem, Options::s_ProjectUnits_System) &&
        FieldDomains::accepts(Field::OptionsFlowUnits, Options::s_ProjectUnits_Flow) &&
        FieldDomains::accepts(Field::OptionsSlopeUnits, Options::s_ProjectUnits_Slope_Conduit) &&
        FieldDomains::accepts(Field::OptionsLandSurfaceAreaUnits, Options::s_ProjectUnits_LandSurfaceArea) &&
        FieldDomains::accepts(Field::OptionsPrecisionElevationCalculations,
                              Options::s_PrecisionElevationCalculations) &&
        FieldDomains::accepts(Field::OptionsPrecisionElevationPresentation,
                              Options::s_PrecisionElevationPresentation) &&
        FieldDomains::accepts(Field::OptionsPrecisionElevationProperties,
                              Options::s_PrecisionElevationProperties) &&
        FieldDomains::accepts(Field::OptionsPrecisionSlopeCalculations,
                              Options::s_PrecisionSlopeCalculations) &&
        FieldDomains::accepts(Field::OptionsPrecisionSlopePresentation,
                              Options::s_PrecisionSlopePresentation) &&
        FieldDomains::accepts(Field::OptionsPrecisionSlopeProperties, Options::s_PrecisionSlopeProperties) &&
        FieldDomains::accepts(Field::OptionsConduitSchematicOrActual,
                              Options::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual) &&
        FieldDomains::accepts(Field::OptionsConduitWidthStyle,
                              Options::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle) &&
        FieldDomains::accepts(Field::OptionsNodeWidthStyle,
                              Options::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle) &&
        FieldDomains::accepts(Field::OptionsStorageMethod, Options::s_RequiredSWMStorage_CalculationMethod) &&
        FieldDomains::accepts(Field::OptionsStorageTimeOfConcentration,
                              Options::s_RequiredSWMStorage_TimeOfConcentration) &&
        FieldDomains::accepts(Field::OptionsStorageDurationIncrement,
                              Options::s_RequiredSWMStorage_StormDurationIncrement) &&
        FieldDomains::accepts(Field::OptionsLengthAndSlope, Options::s_HowToCalculateConduitLengthAndSlope);
    // exec() calls this for both directions, so the message can also appear during a write, when
    // the value comes from the open project.
    if (!valid)
        qDebug().noquote() << QStringLiteral("ERROR: A project option of the file is out of range.");
    return valid;
}
