#pragma once

#include <QList>
#include <QSharedPointer>

class Data_Component;
class Data_Component_Conduit;
class Data_Component_ControlDevice;
class Data_Component_Node;
class Data_Scenario;
class Timeseries;

// Storage provided by the network below a water elevation and storage required by a catchment
// under a design storm. Elevations in metres, volumes in cubic metres. Data problems give a debug
// line and 0.
namespace Storage {

double storageProvided_Node(const Data_Component_Node *node, double level);
// 0 for a conduit that is not sized by a pipe catalog, has a NaN invert or length, or falls upstream
// (its downstream invert above its upstream one).
double storageProvided_Conduit(const Data_Component_Conduit *conduit, double level);
// The same for the conduit's actual length as the caller knows it (see length3D).
double storageProvided_Conduit(const Data_Component_Conduit *conduit, double level, double lengthActual);
double storageFull_Conduit(const Data_Component_Conduit *conduit);

// Everything upstream of the device that can hold water, each component once, in the order first
// reached from the device's immediately upstream components.
QList<Data_Component *> listComponents_UpstreamOfControlDevice(const Data_Scenario *scenario,
                                                               const Data_Component_ControlDevice *device);
// The storage of nodes, conduits and storage areas in the list; other kinds add nothing. Callers
// that try many levels take the list above once and call this per level.
double storageProvided_Components(const QList<Data_Component *> &components, double level);
double storageProvided_UpstreamOfControlDevice(const Data_Scenario *scenario,
                                               const Data_Component_ControlDevice *device, double level);

// Runoff coefficient, area in hectares, release rate in litres per second, intensities in mm/h.
double storageRequired_Rational_Hyetograph(double runoffCoefficient, double areaHectares,
                                           double releaseRateLitresPerSecond,
                                           const QSharedPointer<Timeseries> &hyetograph);

} // namespace Storage
