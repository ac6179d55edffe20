/*
 * Turns edits of a catchment into commands. Each method looks the catchment up by its ID in the
 * current scenario, returns without a command when it is not found or already has the requested
 * value, and otherwise pushes the change as a command series. Most edits are a single command;
 * switching between manual and land use values changes several properties together and opens and
 * closes its series itself.
 */
#include "Commands/Catchment/Command_Catchment_Area.h"
#include "Commands/Catchment/Command_Catchment_FlagAreaAndRunoffCoefSetManually.h"
#include "Commands/Catchment/Command_Catchment_ListLandUseAreas.h"
#include "Commands/Catchment/Command_Catchment_Position.h"
#include "Commands/Catchment/Command_Catchment_RunoffCoef.h"
#include "Commands/Catchment/Command_Catchment_TimeOfConc.h"
#include "Commands/CommandManager_Data.h"
#include "Data/Data_LandUseManager.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "General/Rounding.h"
#include "ProgramManager.h"
#include "UnitsManager.h"

void CommandManager::Data::Catchment::move(ComponentID id, const QPointF &position)
{
    // Stands before the lookup, so that traced calls made by it are recorded above this one; its
    // destructor also pops the entry on the early return.
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment = DataGetter::Component::catchment(id, scenario());
    // The order of the tests matters: the value may be read only once the lookup is known to have
    // found a catchment.
    if (!catchment.hasValue() || catchment.value()->position() == position)
        return;
    pushInOwnSeries<Command_Catchment_Position>(QStringLiteral("Move catchment"), catchment.value(),
                                                position);
}

void CommandManager::Data::Catchment::area(ComponentID id, double area)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment = DataGetter::Component::catchment(id, scenario());
    // An exact comparison, so even the smallest change of the number is pushed.
    if (!catchment.hasValue() || catchment.value()->area() == area)
        return;
    pushInOwnSeries<Command_Catchment_Area>(QStringLiteral("Catchment area"), catchment.value(), area);
}

void CommandManager::Data::Catchment::runoffCoef(ComponentID id, double runoffCoef)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment = DataGetter::Component::catchment(id, scenario());
    // Compared with the raw coefficient, the same value that the switch to manual input below
    // reads and rounds.
    if (!catchment.hasValue() || catchment.value()->runoffCoef_Raw() == runoffCoef)
        return;
    pushInOwnSeries<Command_Catchment_RunoffCoef>(QStringLiteral("Catchment runoff coefficient"),
                                                  catchment.value(), runoffCoef);
}

void CommandManager::Data::Catchment::timeOfConc(ComponentID id, double timeOfConc)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment = DataGetter::Component::catchment(id, scenario());
    // Entering the present value again, say 12.5 over 12.5, pushes nothing.
    if (!catchment.hasValue() || catchment.value()->timeOfConcentration() == timeOfConc)
        return;
    pushInOwnSeries<Command_Catchment_TimeOfConc>(QStringLiteral("Catchment time of concentration"),
                                                  catchment.value(), timeOfConc);
}

void CommandManager::Data::Catchment::listLandUseAreas(ComponentID id, const QList<double> &areas)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> catchment = DataGetter::Component::catchment(id, scenario());
    // Lists are equal only with the same length and the same values in the same order, so moving
    // an area to another land use counts as a change.
    if (!catchment.hasValue() || catchment.value()->listLandUseAreas() == areas)
        return;
    pushInOwnSeries<Command_Catchment_ListLandUseAreas>(QStringLiteral("Catchment land use areas"),
                                                        catchment.value(), areas);
}

void CommandManager::Data::Catchment::flagAreaAndRunoffCoefSetManually(ComponentID id, bool manual)
{
    CALL_TRACE_GUARD();
    Maybe<Data_Component_Catchment *> found = DataGetter::Component::catchment(id, scenario());
    // Returns before the series is opened; after that no path leaves the method early, so each
    // start meets its end.
    if (!found.hasValue() || found.value()->flag_AreaAndRunoffCoefSetManually() == manual)
        return;
    Data_Component_Catchment *catchment = found.value();
    startCommandSeries(QStringLiteral("Catchment flag"));
    pushCommand(new Command_Catchment_FlagAreaAndRunoffCoefSetManually(catchment, manual));
    // Manual input pushes four commands in all, counting the flag; the way back pushes three,
    // because it leaves the list of land use areas alone.
    if (manual) {
        // The values computed from the land uses stay, as the user saw them.
        pushCommand(new Command_Catchment_ListLandUseAreas(
            catchment, ProgramManager::activeProject()->landUseManager()->getListOfBlankAreas()));
        // The present area is carried over, rounded to the precision that the units manager gives
        // for land areas, and so becomes the manual value.
        pushCommand(new Command_Catchment_Area(
            catchment,
            Round::floatNearest(catchment->area(), int(UnitsManager::unitPrecision(UnitRoles::LandArea)))));
        pushCommand(new Command_Catchment_RunoffCoef(
            catchment,
            Round::floatNearest(catchment->runoffCoef_Raw(),
                                int(UnitsManager::unitPrecision(UnitRoles::Coefficient3Decimals)))));
    } else {
        // Manual numbers do not survive the way back: area and coefficient both go to zero.
        pushCommand(new Command_Catchment_Area(catchment, 0.0));
        pushCommand(new Command_Catchment_RunoffCoef(catchment, 0.0));
    }
    // Closes the series opened above, so that the flag and the values that go with it stay
    // together.
    endCommandSeries();
}
