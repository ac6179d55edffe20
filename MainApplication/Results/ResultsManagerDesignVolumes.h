#pragma once

#include <QHash>
#include <QList>

class Data_Catalog;
class Data_Component_Conduit;
class Data_Component_Node;
class Result_StorageGroup;

// What the units of one storage group of the design's layout store, kept while the layout stands:
// one design run, through which the drawing and the catalogs stay the same.
//
// Within the design's reads of one pass only pipe sizes change: each unit's storage and capacity
// at a level stand until the unit is resized or the pass ends. What stays with a unit's size (a
// pipe's or manhole's section, a pipe's actual length for its manholes' sizes) is kept through
// the passes.
class ResultsManagerDesignVolumes
{
public:
    // The group's storage at the level, added up in the order of its units as the group's own sum.
    double volume(const Result_StorageGroup *group, double level);
    // No less than the group's storage at the level: each pipe counted full, the other units as
    // they hold. The partly filled pipes, which take the most work, are left out.
    double capacity(const Result_StorageGroup *group, double level);
    // The unit at this place in the group's list was resized.
    void unitResized(qsizetype unit);
    // The pass ended: every unit may have moved.
    void forgetLevels();

private:
    struct Level
    {
        QList<double> volumes;
        // The unit's version each volume was worked out at.
        QList<quint32> versions;
        // The same for the units' capacities.
        QList<double> capacities;
        QList<quint32> capacityVersions;
    };
    struct Unit
    {
        // One of the two, or neither for a storage area.
        const Data_Component_Conduit *conduit = nullptr;
        const Data_Component_Node *node = nullptr;
        // What the section was read for: a pipe's full section, a manhole's plan area; 0 for a
        // conduit that no pipe catalog sizes.
        const Data_Catalog *catalog = nullptr;
        qint64 index = -1;
        bool sectionKnown = false;
        double section = 0.0;
        // A conduit's manholes and their sizes its actual length was worked out for.
        const Data_Component_Node *nodeUS = nullptr;
        const Data_Component_Node *nodeDS = nullptr;
        qint64 indexUS = -1;
        qint64 indexDS = -1;
        bool lengthKnown = false;
        double lengthActual = 0.0;
    };

    Level &levelOf(const Result_StorageGroup *group, double level);
    double unitCapacity(const Result_StorageGroup *group, qsizetype unit, double level);
    double lengthActualOf(Unit &unit);
    double sectionOf(Unit &unit);

    QList<quint32> m_UnitVersions;
    QHash<double, Level> m_Levels;
    QList<Unit> m_Units;
};
