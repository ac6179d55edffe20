/*
 * Writes one worksheet for the outflow controls of a storage group, stacking a block per device
 * with its parameters on the left and a row per storm event on the right. Each kind of device
 * writes its own parameter cells and, alongside, sets two functions that build the head and
 * discharge formulas; a common loop then calls them for each event row. Within a row the water
 * level leads to the head and the head, for most kinds, to the discharge. Levels are links into
 * the storage group summary, so the group must be registered there before its event rows can be
 * written. Rating curves also need the computed levels while writing, to pick the records to
 * interpolate between.
 */
#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Data_Project.h"
#include "Data/Data_ProjectOptions.h"
#include "Data/Data_RatingCurve.h"
#include "Data/Data_Scenario.h"
#include "Data/Storm/Data_StormManager.h"
#include "Exports/Export_Excel.h"
#include "Exports/Export_Excel_RationalStorageDesignSheets.h"
#include "Exports/Export_Workbook.h"
#include "Exports/Export_Worksheet.h"
#include "ProgramManager.h"
#include "Results/Result_StorageGroup.h"
#include "UnitsManager.h"

#include <algorithm>
#include <functional>

namespace {

// The default covers constant discharge and any other value, in step with the last branch of
// writeControlsSheet, which treats the same values as a constant discharge. A new type needs a
// case here and a branch there.
QString controlsTypeName(ControlType type)
{
    switch (type) {
    case ControlTypeCodes::Orifice:
        return QStringLiteral("Orifice");
    case ControlTypeCodes::Weir:
        return QStringLiteral("Weir");
    case ControlTypeCodes::RatingCurve:
        return QStringLiteral("Rating Curve");
    default:
        return QStringLiteral("Constant Discharge");
    }
}

// Takes a plain Latin-1 literal, so callers can choose between two labels in a conditional
// expression. "Head" with the unit m becomes "Head (m)". Captions that go through formatText use
// this result as their input.
QString controlsUnitText(const char *label, UnitRole role)
{
    return QString::fromLatin1(label) + QStringLiteral(" (") + UnitsManager::unitString(role) +
           QLatin1Char(')');
}

// Every device or curve quantity with a unit passes through here before it reaches a cell, because
// the sheet's formulas calculate in user units while the model holds internal ones.
double controlsUser(double value, UnitRole role)
{
    return UnitsManager::convertUnitsFromInternalToUser(value, role);
}

} // namespace

// Row numbers are all offsets from b, the last row used so far, so moving a parameter line means
// changing its write, the address built from it and lastParameterRow together.
void Export_Excel_RationalStorageDesignSheets::writeControlsSheet(Data_Scenario *scenario,
                                                                  Result_StorageGroup *group)
{
    CALL_TRACE_GUARD();
    using Export_Excel::CELL;
    Export_Worksheet *sheet = s_Document->addSheet(QStringLiteral("TEMP NAME"));
    const Export_Format value = format_Box(QStringLiteral("0"));
    const Export_Format value2 = format_Box(QStringLiteral("0.00"));
    const Export_Format value3 = format_Box(QStringLiteral("0.000"));
    const Export_Format value4 = format_Box(QStringLiteral("0.0000"));
    const Export_Format valueFlow = format_Box(Export_Excel::numberFormat(UnitRoles::Flow));
    const Export_Format header = format_Box(QStringLiteral("0"), true);
    // A copy of the bold header format, changed only in alignment, so captions on the left match
    // the table headings.
    Export_Format label = header;
    label.setHorizontalAlignment(Export_Format::AlignRight);
    sheet->setColumnWidth(1, 2, 25.0);
    sheet->setColumnWidth(3, 3, 1.0);
    sheet->setColumnWidth(4, 7, 15.0);

    writeSheetHead(sheet);
    sheet->writeString(6, 1, assignNameToSheet(sheet, QStringLiteral("Control Devices"), true, false),
                       format_Title());
    sheet->writeString(7, 1, getStorageGroupLabel(group), format_Bold());
    sheet->writeString(8, 1, QStringLiteral("Scenario: ") + scenario->name(), format_Bold());
    // Taken after the naming call, since the sheet starts under a placeholder name and
    // s_ControlDevices_SheetNames has to hold the final one.
    const QString sheetName = sheet->sheetName();

    const bool imperial = Data_ProjectOptions::projectUnits_System() == UnitSystems::Imperial;
    // Brings a diameter to the length unit of the elevations. In the non-imperial case a diameter
    // of 300 gives a radius of 300 / 2 / 1000 = 0.15.
    const QString divisor = imperial ? QStringLiteral("12") : QStringLiteral("1000");
    const QString gravity = imperial ? QStringLiteral("32.17") : QStringLiteral("9.81");
    // Suffix for discharges calculated from lengths and gravity, which come out as a volume per
    // second. Litres need a factor of 1000; gallons per minute need 1728 / 231 gallons per cubic
    // foot times 60 seconds, about 448.8. For other flow units it stays empty and the formula is
    // left as it is.
    QString flowFactor;
    if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::LitresPerSecond)
        flowFactor = QStringLiteral("*1000");
    else if (Data_ProjectOptions::projectUnits_Flow() == FlowUnitCodes::GallonsPerMinute)
        flowFactor = QStringLiteral("*(1728/231)*60");

    const int events = numberOfStormEvents();
    // Computed levels by event index, in internal units. They serve only to choose rating curve
    // records; the cells themselves link to the summary sheet.
    const QList<double> hwl = group->listResults_HWL();
    // Position in the parallel summary lists, or -1 if the group was not registered, in which case
    // no event rows are written.
    const qsizetype registered = s_StorageGroupSummary_Groups.indexOf(group);
    // Both helpers address column 2, where parameter values stand. The fixed form keeps pointing
    // at the same cell when a user copies a formula down the event rows; the relative form shifts
    // with it.
    const auto absolute = [](int row) { return CELL(row, true, 2, true, QString()); };
    const auto relative = [](int row) { return CELL(row, 2); };

    // Last occupied row, at first the scenario line. The first device therefore has its name in
    // row 10, its location in row 11 and its type in row 12.
    int b = 8;
    const QList<Data_Component_ControlDevice *> devices = group->listComponents_OutflowControls();
    for (const Data_Component_ControlDevice *device : devices) {
        const ControlType type = device->controlType();
        const Data_RatingCurve *curve =
            type == ControlTypeCodes::RatingCurve ? device->ratingCurve() : nullptr;
        // False when a rating curve device has no curve, so such a device is laid out like one
        // relative to its invert.
        const bool absoluteCurve =
            curve && curve->relativeTo() == RatingCurveRelativeToCodes::AbsoluteElevation;
        // Event rows start level with the Type line, one below the table heading at b + 3.
        const int r0 = b + 4;
        sheet->writeString(b + 2, 1, device->name(), format_Bold());
        sheet->writeString(b + 3, 1, QStringLiteral("Location"), label);
        sheet->writeString(b + 3, 2, getControlLocationLabel(scenario, device), value);
        sheet->writeString(b + 4, 1, QStringLiteral("Type"), label);
        sheet->writeString(b + 4, 2, controlsTypeName(type), value);
        // Valid only if the invert line is written. For an absolute curve the same row holds the
        // curve's name, so that case must not use this address.
        const QString inv = absolute(b + 5);
        if (!absoluteCurve) {
            sheet->writeString(b + 5, 1, controlsUnitText("Invert", UnitRoles::Elevation), label);
            sheet->writeNumeric(b + 5, 2, controlsUser(device->invert(), UnitRoles::Elevation), value2);
        }

        // The parameter lines of the kind, and the head and discharge formulas of one event row
        // (ev: the HWL cell, fv: the head cell).
        int lastParameterRow = b + 5;
        // The lambdas assigned below outlive the branch that creates them, so they capture the
        // address strings by value. Every branch has to set both functions, because calling an
        // empty std::function throws.
        std::function<QString(const QString &, const QString &)> headFormula;
        std::function<QString(const QString &, const QString &, int)> dischargeFormula;
        // Expects an expression without the equals sign and turns a negative result into 0.
        // Without it a level below the opening would give a negative head, and raising that to 0.5
        // or 3/2 would show #NUM! in the discharge cell.
        const auto aboveZero = [](const QString &difference) {
            return QStringLiteral("=IF(") + difference + QStringLiteral("<0,0,") + difference +
                   QLatin1Char(')');
        };
        if (type == ControlTypeCodes::Orifice) {
            const bool circular = device->orificeGeometry() == OrificeGeometryCodes::Circular;
            const bool vertical = device->orificeOrientation() == OrificeOrientationCodes::Vertical;
            sheet->writeString(b + 6, 1, QStringLiteral("Geometry"), label);
            sheet->writeString(b + 6, 2,
                               circular ? QStringLiteral("Circular") : QStringLiteral("Rectangular"), value);
            sheet->writeString(b + 7, 1, QStringLiteral("Orientation"), label);
            sheet->writeString(b + 7, 2, vertical ? QStringLiteral("Vertical") : QStringLiteral("Horizontal"),
                               value);
            if (circular) {
                const QString dia = relative(b + 8);
                const QString cen = absolute(b + 9);
                const QString area = absolute(b + 10);
                const QString oc = absolute(b + 11);
                sheet->writeString(b + 8, 1, controlsUnitText("Diameter", UnitRoles::OrificeDiameter), label);
                sheet->writeNumeric(b + 8, 2, controlsUser(device->diameter(), UnitRoles::OrificeDiameter),
                                    value);
                sheet->writeString(b + 9, 1, controlsUnitText("Centroid", UnitRoles::Elevation), label);
                // Head on a vertical opening is measured from its middle, on a horizontal one from
                // the invert. With an invert of 100 and a diameter of 300, the vertical centroid
                // is 100 + 300 / 2 / 1000 = 100.15 in the non-imperial case.
                sheet->writeFormula(b + 9, 2,
                                    vertical ? QLatin1Char('=') + inv + QStringLiteral("+(") + dia +
                                                   QStringLiteral("/2/") + divisor + QLatin1Char(')')
                                             : QLatin1Char('=') + inv,
                                    value2);
                sheet->writeFormula(
                    b + 10, 1,
                    Export_Excel::formatText(controlsUnitText("Cross-Sectional Area", UnitRoles::Area)),
                    label);
                // The radius is scaled by the same divisor, so the area is in square elevation
                // units. A diameter of 300 gives PI * 0.15^2, about 0.0707.
                sheet->writeFormula(b + 10, 2,
                                    QStringLiteral("=PI()*(") + dia + QStringLiteral("/2/") + divisor +
                                        QStringLiteral(")^2"),
                                    value4);
                sheet->writeString(b + 11, 1, QStringLiteral("Orifice Coefficient"), label);
                sheet->writeNumeric(b + 11, 2, device->orificeCoef(), value2);
                lastParameterRow = b + 11;
                headFormula = [=](const QString &ev, const QString &) {
                    return aboveZero(ev + QLatin1Char('-') + cen);
                };
                dischargeFormula = [=](const QString &, const QString &fv, int) {
                    // Orifice equation: coefficient times area times the root of 2gh. With a
                    // coefficient of 0.6, an area of 0.0707, gravity of 9.81 and a head of 1, it
                    // gives about 0.188, or 188 once the litre factor is applied.
                    return QLatin1Char('=') + oc + QLatin1Char('*') + area + QStringLiteral("*(2*") +
                           gravity + QLatin1Char('*') + fv + QStringLiteral(")^0.5") + flowFactor;
                };
            } else {
                const QString wid = relative(b + 8);
                const QString ht = relative(b + 9);
                const QString cen = absolute(b + 10);
                const QString area = absolute(b + 11);
                const QString wc = absolute(b + 12);
                const QString oc = absolute(b + 13);
                // Width and height use the elevation unit, unlike the diameter of a circular
                // opening, so the formulas for this shape need no divisor.
                sheet->writeString(b + 8, 1, controlsUnitText("Width", UnitRoles::Elevation), label);
                sheet->writeNumeric(b + 8, 2, controlsUser(device->width(), UnitRoles::Elevation), value2);
                sheet->writeString(b + 9, 1, controlsUnitText("Height", UnitRoles::Elevation), label);
                sheet->writeNumeric(b + 9, 2, controlsUser(device->height(), UnitRoles::Elevation), value2);
                sheet->writeString(b + 10, 1, controlsUnitText("Centroid", UnitRoles::Elevation), label);
                sheet->writeFormula(b + 10, 2,
                                    vertical ? QLatin1Char('=') + inv + QStringLiteral("+(") + ht +
                                                   QStringLiteral("/2)")
                                             : QLatin1Char('=') + inv,
                                    value2);
                sheet->writeFormula(
                    b + 11, 1,
                    Export_Excel::formatText(controlsUnitText("Cross-Sectional Area", UnitRoles::Area)),
                    label);
                sheet->writeFormula(b + 11, 2, QLatin1Char('=') + wid + QLatin1Char('*') + ht, value4);
                sheet->writeString(b + 12, 1, QStringLiteral("Weir Coefficient"), label);
                sheet->writeNumeric(b + 12, 2, controlsUser(device->weirCoef(), UnitRoles::WeirCoefficient),
                                    value2);
                sheet->writeString(b + 13, 1, QStringLiteral("Orifice Coefficient"), label);
                sheet->writeNumeric(b + 13, 2, device->orificeCoef(), value2);
                lastParameterRow = b + 13;
                // Returns the expression without an equals sign or flow factor, so it can stand
                // alone or inside the IF of the vertical case. The factor is added once by the
                // caller.
                const auto orificeFlow = [=](const QString &fv) {
                    return oc + QLatin1Char('*') + area + QStringLiteral("*(2*") + gravity +
                           QLatin1Char('*') + fv + QStringLiteral(")^0.5");
                };
                if (vertical) {
                    // Until the water covers the opening (its top included, as the design takes
                    // it) it flows over the sill as over a weir.
                    headFormula = [=](const QString &ev, const QString &) {
                        // Head has three cases. With an invert of 100 and a height of 0.5, a level
                        // of 99 gives 0, a level of 100.4 gives 0.4 above the sill, and a level of
                        // 101 gives 0.75 above the centroid at 100.25.
                        return QStringLiteral("=IF(") + ev + QLatin1Char('<') + inv +
                               QStringLiteral(",0,IF(") + ev + QStringLiteral("<=(") + inv +
                               QLatin1Char('+') + ht + QStringLiteral("),") + ev + QLatin1Char('-') + inv +
                               QLatin1Char(',') + ev + QLatin1Char('-') + cen + QStringLiteral("))");
                    };
                    dischargeFormula = [=](const QString &ev, const QString &fv, int) {
                        // Has to test the same limit as the head formula, because the head cell
                        // means height above the sill in one case and above the centroid in the
                        // other. Below the invert the weir term applies with a head of 0 and gives
                        // no flow. The flow factor stands outside the IF and covers both results.
                        return QStringLiteral("=IF(") + ev + QStringLiteral("<=(") + inv + QLatin1Char('+') +
                               ht + QStringLiteral("),") + wc + QLatin1Char('*') + wid + QLatin1Char('*') +
                               fv + QStringLiteral("^(3/2),") + orificeFlow(fv) + QLatin1Char(')') +
                               flowFactor;
                    };
                } else {
                    // An opening in a floor has no sill to spill over: it is an orifice from the
                    // first water above it, as the design computes it.
                    headFormula = [=](const QString &ev, const QString &) {
                        // The centroid cell equals the invert for a horizontal opening, so this is
                        // the depth of water above the floor.
                        return aboveZero(ev + QLatin1Char('-') + cen);
                    };
                    dischargeFormula = [=](const QString &, const QString &fv, int) {
                        return QLatin1Char('=') + orificeFlow(fv) + flowFactor;
                    };
                }
            }
        } else if (type == ControlTypeCodes::Weir) {
            const QString wid = absolute(b + 6);
            const QString wc = absolute(b + 7);
            sheet->writeString(b + 6, 1, controlsUnitText("Width", UnitRoles::Elevation), label);
            sheet->writeNumeric(b + 6, 2, controlsUser(device->width(), UnitRoles::Elevation), value2);
            sheet->writeString(b + 7, 1, QStringLiteral("Weir Coefficient"), label);
            sheet->writeNumeric(b + 7, 2, controlsUser(device->weirCoef(), UnitRoles::WeirCoefficient),
                                value2);
            lastParameterRow = b + 7;
            headFormula = [=](const QString &ev, const QString &) {
                return aboveZero(ev + QLatin1Char('-') + inv);
            };
            // Weir equation: coefficient times width times head to the power 3/2. A coefficient of
            // 1.7, a width of 2 and a head of 0.25 give 1.7 * 2 * 0.125 = 0.425 before the flow
            // factor.
            dischargeFormula = [=](const QString &, const QString &fv, int) {
                return QLatin1Char('=') + wc + QLatin1Char('*') + wid + QLatin1Char('*') + fv +
                       QStringLiteral("^(3/2)") + flowFactor;
            };
        } else if (type == ControlTypeCodes::RatingCurve) {
            // Last row above the curve's lines. An absolute curve has no invert line and so moves
            // up by one: with b = 8 its records start at row 16, otherwise at row 17.
            const int p = absoluteCurve ? b + 4 : b + 5;
            sheet->writeString(p + 1, 1, QStringLiteral("Rating Curve Name"), label);
            sheet->writeString(p + 1, 2, curve ? curve->name() : QStringLiteral("N/A"), value);
            sheet->writeString(p + 2, 1, QStringLiteral("Elevations are"), label);
            sheet->writeString(
                p + 2, 2, absoluteCurve ? QStringLiteral("Absolute") : QStringLiteral("Relative to Invert"),
                value);
            sheet->writeString(p + 3, 1,
                               controlsUnitText(absoluteCurve ? "Elevation" : "Head", UnitRoles::Elevation),
                               header);
            sheet->writeFormula(
                p + 3, 2, Export_Excel::formatText(controlsUnitText("Discharge", UnitRoles::Flow)), header);
            const int first = p + 4;
            const QList<Data_RatingCurveRecord> records =
                curve ? curve->listRatingCurveRecords() : QList<Data_RatingCurveRecord>();
            const QString firstElevation = CELL(first, true, 1, true, QString());
            // Interpolation needs a pair of records, and the clamp below needs an upper bound that
            // is not negative; both hold from two records on.
            if (records.size() >= 2) {
                for (qsizetype k = 0; k < records.size(); ++k) {
                    sheet->writeNumeric(first + int(k), 1,
                                        controlsUser(records.at(k).m_Elevation, UnitRoles::Elevation),
                                        value2);
                    sheet->writeNumeric(first + int(k), 2,
                                        controlsUser(records.at(k).m_Discharge, UnitRoles::Flow), valueFlow);
                }
                lastParameterRow = first + int(records.size()) - 1;
                // Kept in internal units, like the levels in hwl, because the curve is queried
                // with the model's own values and not with those shown on the sheet.
                const double invert = device->invert();
                dischargeFormula = [=](const QString &ev, const QString &fv, int event) {
                    // The record pair is the one that brackets the level the program computed.
                    qint32 k = 0;
                    // An event without a computed level is looked up at level 0.
                    const double level = event < hwl.size() ? hwl.at(event) : 0.0;
                    // Called for the index it stores in k; the returned discharge is not used,
                    // since the cell calculates its own from the records on the sheet.
                    curve->interpolateDischarge(absoluteCurve ? level : level - invert, &k);
                    // Keeps k + 1 within the records as well. With four records k is at most 2, so
                    // the last pair is the third and fourth.
                    k = std::clamp<qint32>(k, 0, qint32(records.size()) - 2);
                    const int r1 = first + k;
                    // An absolute curve is read by the water level, a relative one by the head,
                    // matching the meaning of its first column. The pair is settled while writing;
                    // the workbook then interpolates within it.
                    const QString interpolation = Export_Excel::formula_LinearInterpolation(
                        absoluteCurve ? ev : fv, CELL(r1, 1), CELL(r1 + 1, 1), CELL(r1, 2), CELL(r1 + 1, 2));
                    // A negative interpolated discharge is shown as 0. No flow factor follows,
                    // because the records are already written in the user's flow unit.
                    return QStringLiteral("=IF((") + interpolation + QStringLiteral(")<0,0,") +
                           interpolation + QLatin1Char(')');
                };
            } else {
                // Without a curve, or with fewer than two records, a single zero line stands in
                // for the table, and each event's discharge points at its second cell.
                sheet->writeNumeric(first, 1, 0.0, value2);
                sheet->writeNumeric(first, 2, 0.0, value3);
                lastParameterRow = first;
                dischargeFormula = [=](const QString &, const QString &, int) {
                    return QLatin1Char('=') + CELL(first, 2);
                };
            }
            // The head of an absolute curve is counted from its first listed elevation. It is
            // there for display only, as that curve's discharge is read from the level.
            const QString base = absoluteCurve ? firstElevation : inv;
            headFormula = [=](const QString &ev, const QString &) {
                const QString difference = ev + QLatin1Char('-') + base;
                return QStringLiteral("=IF((") + difference + QStringLiteral(")<0,0,") + difference +
                       QLatin1Char(')');
            };
        } else {
            const QString cd = absolute(b + 6);
            sheet->writeFormula(
                b + 6, 1, Export_Excel::formatText(controlsUnitText("Constant Discharge", UnitRoles::Flow)),
                label);
            sheet->writeNumeric(b + 6, 2, controlsUser(device->constantDischarge(), UnitRoles::Flow),
                                valueFlow);
            lastParameterRow = b + 6;
            headFormula = [=](const QString &ev, const QString &) {
                return aboveZero(ev + QLatin1Char('-') + inv);
            };
            dischargeFormula = [=](const QString &, const QString &fv, int) {
                // The outlet gives its full discharge as soon as there is any head and nothing at
                // or below the invert. The value was converted when written, so no flow factor is
                // applied.
                return QStringLiteral("=IF(") + fv + QStringLiteral(">0,") + cd + QStringLiteral(",0)");
            };
        }

        sheet->writeString(b + 3, 4, QStringLiteral("Event"), header);
        sheet->writeString(b + 3, 5, controlsUnitText("HWL", UnitRoles::Elevation), header);
        sheet->writeString(b + 3, 6, controlsUnitText("Head", UnitRoles::Elevation), header);
        sheet->writeFormula(b + 3, 7,
                            Export_Excel::formatText(controlsUnitText("Discharge", UnitRoles::Flow)), header);
        // These three lists share one index per device. The first event row is registered even
        // when the group has no event rows.
        s_ControlDevices_Devices.append(device);
        s_ControlDevices_SheetNames.append(sheetName);
        s_ControlDevices_FirstEventRows.append(r0);
        // The event lines need the group's HWL cells; the driver registers the group first.
        const int eventLines = registered < 0 ? 0 : events;
        for (int i = 0; i < eventLines; ++i) {
            const int e = r0 + i;
            const QString ev = CELL(e, 5);
            const QString fv = CELL(e, 6);
            sheet->writeFormula(e, 4,
                                QLatin1Char('=') + CELL(s_IDFData_FirstRecordRow + i, s_IDFData_Column_Name,
                                                        s_SheetName_IDFData),
                                value);
            // A link instead of a copied number, so a level changed on the summary sheet reaches
            // the head and discharge here. The summary must list its events on consecutive rows in
            // the same order as the IDF data sheet.
            sheet->writeFormula(e, 5,
                                QLatin1Char('=') +
                                    CELL(s_StorageGroupSummary_FirstEventRows.at(registered) + i, 3,
                                         s_StorageGroupSummary_SheetNames.at(registered)),
                                value2);
            sheet->writeFormula(e, 6, headFormula(ev, fv), value2);
            // The index i goes along for rating curves, which choose their records by event; the
            // other kinds ignore it.
            sheet->writeFormula(e, 7, dischargeFormula(ev, fv, i), valueFlow);
        }
        // The longer side of the block sets the next start. A circular orifice at b = 8 ends its
        // parameters at row 19 and five events end at row 16, so b becomes 19 and the next device
        // name goes to row 21.
        b = std::max(eventLines > 0 ? r0 + eventLines - 1 : b + 3, lastParameterRow);
    }
}
