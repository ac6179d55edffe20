#pragma once

#include <QtGlobal>

namespace SaveLoadManager {

// The domain of every stored code and index that the project file readers keep, in one table, so
// that no field can be left unchecked. Every stored number (qreal, and both coordinates of a
// QPointF) must be finite: the read primitives refuse any other, so the table holds no row per
// number. A value outside its domain refuses the file with an "ERROR:" debug line naming the
// section and the field.
class FieldDomains
{
public:
    enum class Field : quint8
    {
        FileVersionMajor,
        FileVersionMinor,
        FileVersionPatch,
        FileType,
        DeclaredComponentType,
        OptionsUnitSystem,
        OptionsFlowUnits,
        OptionsSlopeUnits,
        OptionsPrecisionElevationCalculations,
        OptionsPrecisionElevationPresentation,
        OptionsPrecisionElevationProperties,
        OptionsPrecisionSlopeCalculations,
        OptionsPrecisionSlopePresentation,
        OptionsPrecisionSlopeProperties,
        OptionsConduitSchematicOrActual,
        OptionsConduitWidthStyle,
        OptionsNodeWidthStyle,
        OptionsStorageMethod,
        OptionsStorageTimeOfConcentration,
        OptionsStorageDurationIncrement,
        OptionsLengthAndSlope,
        OptionsLandSurfaceAreaUnits,
        ConduitCatalogIndex,
        ConduitLockedElevationTypeUS,
        ConduitLockedElevationTypeDS,
        ControlDeviceControlType,
        ControlDeviceOrificeGeometry,
        ControlDeviceOrificeOrientation,
        ControlDeviceWeirGeometry,
        ControlDeviceInvertRelativeTo,
        ControlDeviceOverflowRelativeTo,
        ImageAddedMethod,
        NodeCatalogIndex,
        NodeCategory,
        NodeCustomNodeTypeIndex,
        StorageAreaBottomRelativeTo,
        NodeLabelPositionType,
        NodeLabelAlignment,
        ConduitLabelPositionType,
        NodeCatalogGeometry,
        NodeCatalogMaterialIndex,
        NodeCatalogDefaultRotation,
        PipeCatalogGeometry,
        PipeCatalogMaterialIndex,
        ExportObjectDrawingUnits,
        StormIndexUncontrolledFlows,
        StormIndexControlledFlows,
        StormChicagoDurationHours,
        StormChicagoTimestepMinutes,
        IdfEquation,
        IdfEquationTimeUnit,
        RatingCurveRelativeTo,
        Count
    };

    enum class Kind : quint8
    {
        // One of the codes lowest to highest.
        Codes,
        // An index inside the list it names (0 to the list's size less one).
        Index,
        // An index inside its list, or any when the list is empty (the index is then unused).
        IndexOrEmptyList,
        // A record index, 0 up to the largest the commands hold: the editors leave indexes past the
        // records of a catalog whose sizes were removed, and every record look-up is bounds-checked.
        RecordIndex,
        // Any value: another check of the reader decides (the version of the file header).
        Any
    };

    struct Domain
    {
        Field field;
        // The section's log label and the field's name as the writer logs it.
        const char *section;
        const char *name;
        Kind kind;
        qint64 lowest;
        qint64 highest;
        // What an index points into.
        const char *list;
    };

    static const Domain &domain(Field field);
    // Every row, in the order of Field.
    static const Domain *table();

    // Whether the value lies in the field's domain (codes or record index; an index kind takes
    // the size of its list through accepts(field, value, listSize)). Refusals are logged.
    static bool accepts(Field field, qint64 value);
    static bool accepts(Field field, qint64 value, qint64 listSize);
    // For the routines that read and write alike: a value outside its domain fails both ways (the
    // writer never writes what the reader refuses).
    static bool readAccepts(Field field, qint64 value);
    static bool readAccepts(Field field, qint64 value, qint64 listSize);

private:
    static bool refuse(const Domain &domain, qint64 value);
};

} // namespace SaveLoadManager
