#pragma once

#include <QString>
#include <QtGlobal>

namespace SaveLoadManager {

// The domain of every number a user types, and the one reader that every field, table cell and
// catalog cell reads its text through. What the reader takes is always a number the project file
// can store: finite, and a plan coordinate within PlanCoordinate's range, which the file's reader
// and writer also demand of every stored position (FieldDomains holds the stored codes and
// indexes). Each field's domain is one row of the field table in NumberDomains.cpp; a field of a
// properties sub-panel that has no row there takes the domain of its unit role.
class NumberDomains
{
public:
    enum class Domain : quint8
    {
        // Any finite number: what a form's own check takes further (the forms' default).
        AnyFinite,
        // Any number of at most k_LargestMagnitude: sums and differences of two stay finite.
        Finite,
        // A plan position: squared distances between two stay finite in single precision.
        PlanCoordinate,
        NonNegative,
        Positive,
        // 0 to 1, both ends included (runoff coefficients).
        Fraction,
        // Degrees, strictly between -360 and 360.
        Angle,
        Count
    };

    struct Row
    {
        Domain domain;
        double lowest;
        bool lowestIncluded;
        double highest;
        bool highestIncluded;
        // What a refused value must be, as the status bar says it.
        const char *mustBe;
    };

    // Which domain a typed field has, by the object name of its window (or sub-panel) and of the
    // field or table column; label names it in a refusal.
    struct FieldRow
    {
        const char *window;
        const char *field;
        const char *label;
        Domain domain;
    };

    enum class Refusal : quint8
    {
        None,
        NotANumber,
        // Written as a number, but beyond the largest double as typed, or once rounded to the shown
        // decimals and converted.
        Overflows,
        // Written as a number other than 0, but nearer to 0 than a double holds.
        Underflows,
        OutsideDomain
    };

    // Coordinates of a plan position lie within +-this many metres.
    static constexpr double k_LargestPlanCoordinate = 1e9;
    static constexpr double k_LargestMagnitude = 1e12;

    static const Row &row(Domain domain);
    static bool accepts(Domain domain, double value);
    static bool acceptsPlanPosition(double x, double y);

    static const FieldRow *fieldTable();
    static qsizetype fieldTableSize();
    // The row of the field; null when the table has none.
    static const FieldRow *field(const QString &windowName, const QString &fieldName);
    // The domain of a properties field of the unit role that has no row of its own.
    static Domain ofUnitRole(quint16 unitRole);

    // The one reader of typed numbers: C-locale notation, no group separators. With decimals >= 0
    // the number is rounded to them first; with a unit role it is then converted from the user's
    // units to internal ones. The result (in *value only when accepted) is checked after the last
    // step.
    static Refusal read(const QString &text, Domain domain, double *value, int decimals = -1,
                        int unitRole = -1);
    // "Area kept its value: "abc" is not a number." and the like, for the status bar.
    static QString refusalText(Refusal refusal, Domain domain, const QString &label, const QString &text);
    // Its reason alone: ""abc" is not a number"; empty for no refusal.
    static QString refusalReason(Refusal refusal, Domain domain, const QString &text);
};

} // namespace SaveLoadManager
