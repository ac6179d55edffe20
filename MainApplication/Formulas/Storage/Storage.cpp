/*
 * Adds up the water a drainage network can hold below one flat water level, and the volume a storm
 * needs held back. For the network, the components upstream of a control device are listed first,
 * then each is measured at the same level: nodes here, storage areas by their own method, conduits
 * by the circular or rectangular pipe formulas. Both overloads for a conduit meet in one helper,
 * which checks the catalog and the elevations before any geometry is computed. The storm side does
 * not use the network and steps through a hyetograph. No result is kept between calls.
 */
#include "Formulas/Storage/Storage.h"

#include "CallTraceGuard.h"
#include "Data/Catalog/Data_Catalog_Conduit_Pipe.h"
#include "Data/Component/Data_Component_Conduit.h"
#include "Data/Component/Data_Component_ControlDevice.h"
#include "Data/Component/Data_Component_Node.h"
#include "Data/Component/Data_Component_StorageArea.h"
#include "DataWalker.h"
#include "Formulas/Rational.h"
#include "Formulas/Storage/Storage_CircularPipe.h"
#include "Formulas/Storage/Storage_RectangularPipe.h"
#include "Timeseries/Timeseries.h"

#include <QDebug>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// The conduit's pipe catalog, or null after the debug line when it is sized otherwise.
const Data_Catalog_Conduit_Pipe *storagePipeCatalogOf(const Data_Component_Conduit *conduit)
{
    Data_Catalog *catalog = conduit->catalog();
    if (!catalog || catalog->type() != CatalogType::Conduit_Pipe) {
        qDebug() << "ERROR: wrong catalog type";
        return nullptr;
    }
    return Data_Catalog::toCatalog_Conduit_Pipe(catalog);
}

// With lengthActual, the conduit's actual length as the caller knows it.
double storageProvidedOfConduit(const Data_Component_Conduit *conduit, double level,
                                const double *lengthActual)
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = storagePipeCatalogOf(conduit);
    if (!catalog)
        return 0.0;
    // A null pointer means that the caller gave no length, so no number has to be reserved to say
    // so.
    const double length = lengthActual ? conduit->length3D(*lengthActual) : conduit->length3D();
    const double invertUS = conduit->invertUS();
    const double invertDS = conduit->invertDS();
    // Comparisons with NaN are false, so a NaN would slip past the range checks in the volume
    // functions, and a single NaN result would turn the sum over a whole network into NaN.
    if (std::isnan(length) || std::isnan(invertUS) || std::isnan(invertDS)) {
        qDebug() << "ERROR: NaN encountered";
        return 0.0;
    }
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        // The downstream invert is passed as the lower end and the upstream one as the upper end.
        // Swapping them would make each normally falling conduit count as adverse and hold
        // nothing.
        return Storage_CircularPipe::volume(conduit->innerHeight(), length, invertDS, invertUS, level);
    case CatalogGeometry::Rectangular:
        return Formulas::Storage_RectangularPipe::volume(conduit->innerWidth(), conduit->innerHeight(),
                                                         length, invertDS, invertUS, level);
    default:
        qDebug() << "ERROR: wrong catalog type";
        return 0.0;
    }
}

} // namespace

double Storage::storageProvided_Node(const Data_Component_Node *node, double level)
{
    CALL_TRACE_GUARD();
    // Water above the node's top does not count. With invert 10, top 12 and level 15 the depth is
    // 2, while a level of 9 gives -1 and therefore no storage. A NaN invert also fails the test
    // below and gives 0.
    const double depth = std::min(node->top(), level) - node->invert();
    return depth > 0.0 ? depth * node->crossSectionalArea() : 0.0;
}

double Storage::storageProvided_Conduit(const Data_Component_Conduit *conduit, double level)
{
    CALL_TRACE_GUARD();
    return storageProvidedOfConduit(conduit, level, nullptr);
}

double Storage::storageProvided_Conduit(const Data_Component_Conduit *conduit, double level,
                                        double lengthActual)
{
    CALL_TRACE_GUARD();
    return storageProvidedOfConduit(conduit, level, &lengthActual);
}

double Storage::storageFull_Conduit(const Data_Component_Conduit *conduit)
{
    CALL_TRACE_GUARD();
    const Data_Catalog_Conduit_Pipe *catalog = storagePipeCatalogOf(conduit);
    if (!catalog)
        return 0.0;
    switch (catalog->geometry()) {
    case CatalogGeometry::Circular:
        // The circular formula takes a radius, hence the half. No slope check is made here, so a
        // conduit that falls upstream still gives its whole volume, although
        // storageProvided_Conduit returns 0 for it.
        return Storage_CircularPipe::volume_Full(conduit->innerHeight() * 0.5, conduit->length3D());
    case CatalogGeometry::Rectangular:
        return Formulas::Storage_RectangularPipe::volume_Full(conduit->innerWidth(), conduit->innerHeight(),
                                                              conduit->length3D());
    default:
        qDebug() << "ERROR: wrong catalog type";
        return 0.0;
    }
}

QList<Data_Component *>
Storage::listComponents_UpstreamOfControlDevice(const Data_Scenario *scenario,
                                                const Data_Component_ControlDevice *device)
{
    CALL_TRACE_GUARD();
    QList<Data_Component *> result;
    // The set answers whether a component is already listed, while the list keeps the order, which
    // a QSet does not preserve.
    QSet<const Data_Component *> listed;
    for (Data_Component *start : device->immediatelyUpstreamComponents(scenario)) {
        const QList<Data_Component *> walk = DataWalker::getWalkthroughList_StartingFromComponent(
            scenario, start, PathDirections::Upstream, true);
        for (Data_Component *component : walk) {
            // Walks from different starts can meet further upstream. Walks of A, X, Y and B, X
            // give A, X, Y, B. Without this test X would be counted twice, because
            // storageProvided_Components adds whatever the list holds.
            if (listed.contains(component))
                continue;
            listed.insert(component);
            result.append(component);
        }
    }
    return result;
}

double Storage::storageProvided_Components(const QList<Data_Component *> &components, double level)
{
    CALL_TRACE_GUARD();
    double total = 0.0;
    for (Data_Component *component : components) {
        if (component->isNode())
            total += storageProvided_Node(component->toNode(), level);
        else if (component->isStorageArea())
            total += component->toStorageArea()->volumeAtElevation(level);
        else if (component->isConduit())
            total += storageProvided_Conduit(component->toConduit(), level);
    }
    return total;
}

double Storage::storageProvided_UpstreamOfControlDevice(const Data_Scenario *scenario,
                                                        const Data_Component_ControlDevice *device,
                                                        double level)
{
    CALL_TRACE_GUARD();
    return storageProvided_Components(listComponents_UpstreamOfControlDevice(scenario, device), level);
}

double Storage::storageRequired_Rational_Hyetograph(double runoffCoefficient, double areaHectares,
                                                    double releaseRateLitresPerSecond,
                                                    const QSharedPointer<Timeseries> &hyetograph)
{
    CALL_TRACE_GUARD();
    const double timestep = static_cast<double>(hyetograph->timestep());
    const double n = Rational::constantN();
    // Litres per second over a step in minutes become cubic metres per step: 50 l/s over 5 minutes
    // is 50 * 5 * 60 / 1000 = 15.
    const double released = releaseRateLitresPerSecond * timestep * 60.0 / 1000.0;
    double total = 0.0;
    for (double intensity : hyetograph->values()) {
        const double inflow = n * (runoffCoefficient * areaHectares * intensity) * timestep * 60.0;
        // Only the excess of a step is added, and a step with less inflow than release does not
        // draw the total down. With 15 released per step, inflows of 20, 10 and 18 give 5 + 0 + 3
        // = 8. An empty hyetograph gives 0.
        if (inflow > released)
            total += inflow - released;
    }
    return total;
}
