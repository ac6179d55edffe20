/*
 * Turns the project-level settings of a project into a list of text lines that can be compared
 * entry by entry. Part of the text comes from the static members of Data_ProjectOptions, which are
 * the same whichever project is passed, and the rest from the managers of the given project. A
 * dump therefore describes the options as they stand at the call, so take it before anything else
 * changes them. Doubles go through one formatting helper, so that a difference in value shows as a
 * difference in text.
 */
#pragma once

#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_RatingCurveManager.h"
#include "Data/Storm/Data_StormManager.h"
#include "Data/Storm/Data_Storm_IDFRecord.h"

#include <QStringList>

// Seventeen significant digits are enough to tell any two different finite doubles apart, so
// rounding cannot hide a changed value. The text is not always the short form: 0.1 gives
// 0.10000000000000001.
inline QString projectLevelNumber(double value)
{
    return QString::number(value, 'g', 17);
}

// Every project-level field, one line each, in a fixed order; objects by position, never by address.
inline QStringList projectLevelDump(Data_Project *project)
{
    using O = Data_ProjectOptions;
    QStringList d;
    d << "units " + QString::number(O::s_ProjectUnits_System) + " " +
             QString::number(O::s_ProjectUnits_Flow) + " " +
             QString::number(O::s_ProjectUnits_Slope_Conduit) + " " +
             QString::number(O::s_ProjectUnits_LandSurfaceArea);
    // Each arg() fills the lowest-numbered place still left, so the order of the calls decides the
    // order of the values. A further field needs its own place in the pattern as well as its own
    // arg().
    d << QStringLiteral("precisions %1 %2 %3 %4 %5 %6")
             .arg(O::s_PrecisionElevationCalculations)
             .arg(O::s_PrecisionElevationPresentation)
             .arg(O::s_PrecisionElevationProperties)
             .arg(O::s_PrecisionSlopeCalculations)
             .arg(O::s_PrecisionSlopePresentation)
             .arg(O::s_PrecisionSlopeProperties);
    d << QStringLiteral("plan %1 %2 %3 %4 %5 %6")
             .arg(O::s_Plan_PhysicalComponentDrawMode_Conduit_SchematicOrActual)
             .arg(O::s_Plan_PhysicalComponentDrawMode_Conduit_WidthStyle)
             .arg(O::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle)
             .arg(O::s_Plan_ShowLabels)
             .arg(projectLevelNumber(O::s_Plan_LabelTextScale), projectLevelNumber(O::s_Plan_IconWidth));
    d << QStringLiteral("storage %1 %2 %3 %4")
             .arg(O::s_RequiredSWMStorage_CalculationMethod)
             .arg(O::s_RequiredSWMStorage_TimeOfConcentration)
             .arg(O::s_RequiredSWMStorage_StormDurationIncrement)
             .arg(O::s_RequiredSWMStorage_UseHighestContributingTimeOfConcentration);
    // The bars keep neighbouring names apart: "A B" and "C" would otherwise read the same as "A"
    // and "B C". A null and an empty name give the same text here.
    d << "names " + O::s_CompanyName + "|" + O::s_ProjectName + "|" + O::s_ProjectFileID + "|" +
             O::s_AppendixNameForSWMTables;
    d << "tolerances " + projectLevelNumber(O::s_SlopeRoundingTolerance_LowerBound) + " " +
             projectLevelNumber(O::s_SlopeRoundingTolerance_UpperBound) + " " +
             QString::number(O::s_HowToCalculateConduitLengthAndSlope);

    // The project and its managers are used without a null check, so the caller must pass a
    // project that has them all.
    const Data_StormManager *storms = project->stormManager();
    d << QStringLiteral("storms %1 %2 %3 %4 %5 %6")
             .arg(storms->m_MinorSystemIDFRecordIndex_UncontrolledFlows)
             .arg(storms->m_MinorSystemIDFRecordIndex_ControlledFlows)
             .arg(storms->m_MinorSystemIDFRecordIndex_MatchControlledAndUncontrolled)
             .arg(storms->m_ChicagoDistribution_DurationHours)
             .arg(storms->m_ChicagoDistribution_TimestepMinutes)
             .arg(projectLevelNumber(storms->m_ChicagoDistribution_PeakRatio));
    // List order is kept, so the same records in another order give a different dump; an empty
    // list adds no line.
    for (const Data_Storm_IDFRecord *r : storms->m_ListRecords_IDF)
        d << "idf " + r->m_Name + " " + projectLevelNumber(r->m_A) + " " + projectLevelNumber(r->m_B) + " " +
                 projectLevelNumber(r->m_C) + " " + r->m_RModifier + " " + QString::number(r->m_IdfEquation) +
                 " " + QString::number(r->m_IdfEquationTimeUnit);

    const Data_LayerManager *layers = project->layerManager();
    // The position makes dumps of two separately loaded projects comparable, as their pointers
    // differ. The second layer gives 1, and a current layer that is not in the list gives -1.
    d << "current layer " + QString::number(layers->m_ListLayers.indexOf(layers->m_CurrentLayer));
    for (Data_Layer *layer : layers->m_ListLayers) {
        const Data_LayerRules &r = layer->m_Rules;
        d << QStringLiteral("layer %1|%2 %3 %4 %5 %6 %7 %8")
                 .arg(layer->m_NameFull, layer->m_NameShort)
                 .arg(r.m_Option_AutomateDesign)
                 .arg(r.m_Option_HighlightIssues)
                 .arg(r.m_Option_BackwardsCompatibility_DontAccountForMinCoverAtLockedNodeTops)
                 .arg(r.m_Option_BackwardsCompatibility_DontAccountForLateralsInAutomatedDesign)
                 .arg(projectLevelNumber(r.m_Conduit_FlowRatioMax),
                      projectLevelNumber(r.m_Conduit_VelocityMax));
    }
    for (const Data_LandUseRecord &r : project->landUseManager()->m_Records)
        d << "land use " + r.m_LandUseName + " " + projectLevelNumber(r.m_RunoffCoef);
    for (const Data_RatingCurve *c : project->ratingCurveManager()->m_ListRatingCurves) {
        d << "rating curve " + c->m_Name + " " + QString::number(c->m_RelativeTo);
        // Points follow their curve's line, indented by two spaces: a curve with three points
        // takes four lines, one without points just its own.
        for (const Data_RatingCurveRecord &r : c->m_ListRatingCurveRecords)
            d << "  " + projectLevelNumber(r.m_Elevation) + " " + projectLevelNumber(r.m_Discharge);
    }
    // The image paths are joined with semicolons, so an object stays on one line however many
    // images it has.
    for (const Data_AutoCadImageExportObject *o : project->imageManager()->m_ListAutoCadImageExportObjects)
        d << "autocad " + o->m_ImageID + "|" + o->m_AutoCadDrawingFilepath + "|" +
                 o->m_ListImageFilepaths.join(QLatin1Char(';')) + " " + QString::number(o->m_DrawingUnits) +
                 " " + projectLevelNumber(o->m_Resolution) + " " +
                 projectLevelNumber(o->m_TopLeftCoordinateX) + " " +
                 projectLevelNumber(o->m_TopLeftCoordinateY) + " " + projectLevelNumber(o->m_MinWidth) + " " +
                 projectLevelNumber(o->m_MinHeight) + " " + projectLevelNumber(o->m_Opacity);
    return d;
}
