#pragma once

#include "SaveLoad/ProjectFileLayout.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>

// Project files as earlier versions of the program wrote them, for any minor version: each kind's
// section laid down field by field from the format's tables (a part vN only from minor N on, and
// the fields older files had and this version no longer writes), independent of the program's
// stream code. References are old IDs.
class OlderProjectWriter
{
public:
    struct Catchment
    {
        QPointF position{-20.0, 15.5};
        double area = 1.375;
        double runoffCoef = 0.65;
        double timeOfConcentration = 12.5;
        QList<double> landUseAreas{0.5, 0.875};
        quint64 link = 0;
        bool setManually = true;
        QByteArray bytes(int minor) const;
    };

    struct Conduit
    {
        double unlockedInvertUS = 99.125;
        double unlockedInvertDS = 98.5;
        quint64 nodeUS = 0;
        quint64 nodeDS = 0;
        quint64 catalog = 0;
        quint64 catalogIndex = 3;
        // Files older than 8: the invert locks of the two ends.
        bool formerInvertLockUS = true;
        bool formerInvertLockDS = false;
        bool slopeLocked = true;
        bool catalogLocked = false;
        bool catalogIndexLocked = true;
        double targetSlope = 0.0125;
        double lockedElevationUS = 99.25;
        double lockedElevationDS = 98.75;
        quint16 lockedElevationTypeUS = 2;
        quint16 lockedElevationTypeDS = 4;
        bool minCoverUSLocked = true;
        bool minCoverDSLocked = false;
        double lockedMinCoverUS = 1.75;
        double lockedMinCoverDS = 2.5;
        quint64 label = 0;
        QByteArray bytes(int minor) const;
    };

    struct ControlDevice
    {
        QPointF position{65.0, 20.0};
        double diameter = 0.225;
        double width = 0.4;
        double height = 0.3;
        double invert = 98.0;
        double orificeCoef = 0.61;
        double weirCoef = 1.7;
        quint16 controlType = 2;
        quint16 orificeGeometry = 1;
        quint16 orificeOrientation = 1;
        quint16 weirGeometry = 0;
        quint64 link = 0;
        quint64 attachedToConduit = 0;
        quint16 invertRelativeTo = 2;
        quint16 overflowRelativeTo = 2;
        double relativeOverflowElevationAdjustment = 0.15;
        double overflowElevation = 101.25;
        double relativeInvertElevationAdjustment = -0.05;
        double constantDischarge = 0.0035;
        quint64 ratingCurve = 0;
        QByteArray bytes(int minor) const;
    };

    struct Link
    {
        quint64 source = 0;
        quint64 target = 0;
        QByteArray bytes(int minor) const;
    };

    struct FlowInput
    {
        QPointF position{5.0, 30.0};
        double flow = 0.0425;
        quint64 link = 0;
        QByteArray bytes(int minor) const;
    };

    struct Image
    {
        QString filepath = QStringLiteral("/plans/site.png");
        QPointF position{-100.0, 250.0};
        double rotation = 12.5;
        double scale = 0.35;
        double opacity = 0.6;
        quint16 imageAddedMethod = 1;
        QByteArray bytes(int minor) const;
    };

    struct Node
    {
        QPointF position{10.25, -4.5};
        double invert = 98.25;
        double top = 101.75;
        double rotation = 30.0;
        // Files older than 13: the former node type.
        quint16 formerNodeType = 4;
        quint64 catalog = 0;
        quint64 catalogIndex = 2;
        QList<quint64> attached;
        bool invertLocked = true;
        bool topLocked = false;
        bool rotationLocked = true;
        bool catalogLocked = false;
        bool catalogIndexLocked = true;
        quint64 label = 0;
        quint16 nodeCategory = 0;
        qint32 customNodeTypeIndex = 5;
        QByteArray bytes(int minor) const;
    };

    struct StorageArea
    {
        QPointF position{70.0, 40.0};
        // Files older than 3: the one outlet link.
        quint64 formerLinkDS = 0;
        QList<double> elevations{0.0, 0.5, 1.25};
        QList<double> areas{10.0, 250.5, 900.0};
        quint16 bottomRelativeTo = 2;
        double fixedBottomElevation = 97.5;
        QList<quint64> linksDS;
        double relativeBottomElevationAdjustment = -0.25;
        QByteArray bytes(int minor) const;
    };

    struct NodeLabel
    {
        quint64 node = 0;
        quint16 positionType = 1;
        QPointF centroid{12.75, -5.75};
        quint16 alignment = 6;
        QByteArray bytes(int minor) const;
    };

    struct ConduitLabel
    {
        quint64 conduit = 0;
        quint16 positionType = 1;
        QPointF centroid{33.5, 7.25};
        QByteArray bytes(int minor) const;
    };

    // A linework drawn as one open line: a move to the first point, lines to the others.
    using Linework = QList<QPointF>;

    struct PipeCatalog
    {
        struct Material
        {
            QString full;
            QString shortName;
            double roughness;
        };
        struct Record
        {
            quint64 material;
            QString sizePlanView;
            QString sizeDesignSheet;
            double dimension1;
            double dimension2;
            double wallThickness;
            bool drawSchematically;
            double lengthMax;
            double slopeMin;
            double slopeMax;
            double coverMin;
        };
        QString name = QStringLiteral("Storm Sewer");
        quint16 geometry = 0;
        // Files of minor 9 or older: the distance unit, read and dropped.
        quint16 formerDistanceUnit = 3;
        QList<Material> materials{{QStringLiteral("PVC"), QStringLiteral("PVC"), 0.013},
                                  {QStringLiteral("Concrete"), QStringLiteral("CONC"), 0.015}};
        QList<Record> records{{0, QStringLiteral("250"), QStringLiteral("250 PVC"), 0.25, 0.0, 0.01, false,
                               110.0, 0.006, 0.08, 1.1},
                              {0, QStringLiteral("300"), QStringLiteral("300 PVC"), 0.3, 0.0, 0.012, false,
                               120.0, 0.0055, 0.07, 1.2},
                              {1, QStringLiteral("375"), QStringLiteral("375 CONC"), 0.375, 0.0, 0.05, true,
                               130.0, 0.004, 0.06, 1.3},
                              {1, QStringLiteral("450"), QStringLiteral("450 CONC"), 0.45, 0.0, 0.06, true,
                               140.0, 0.0035, 0.05, 1.4},
                              {1, QStringLiteral("525"), QStringLiteral("525 CONC"), 0.525, 0.0, 0.065, false,
                               150.0, 0.003, 0.04, 1.5}};
        QByteArray bytes(int minor) const;
    };

    struct NodeCatalog
    {
        struct Record
        {
            quint64 material;
            QString size;
            double dimension1;
            double dimension2;
            double wallThickness;
            double maxPipeOuterDiameter1;
            double maxPipeOuterDiameter2;
            double minInnerSeparation;
            Linework linework;
        };
        QString name = QStringLiteral("Precast Boxes");
        quint16 formerDistanceUnit = 3;
        quint16 geometry = 1;
        QList<QPair<QString, QString>> materials{{QStringLiteral("Precast"), QStringLiteral("PC")},
                                                 {QStringLiteral("Brick"), QStringLiteral("BRK")}};
        // No 0.0 right before a negative coordinate: its bytes would read as an old ID of the
        // fixture (0xBF) where tests swap old IDs for addresses.
        QList<Record> records{
            {0, QStringLiteral("1200x900"), 1.2, 0.9, 0.15, 0.6, 0.45, 0.3, {{0.6, 0.0}, {-0.6, 0.0}}},
            {1, QStringLiteral("1500x1200"), 1.5, 1.2, 0.2, 0.9, 0.6, 0.3, {}},
            {0, QStringLiteral("1800x1200"), 1.8, 1.2, 0.2, 1.05, 0.75, 0.35, {{0.25, -0.6}, {0.25, 0.6}}}};
        QList<QPair<double, double>> drops{{45.0, 0.01}, {90.0, 0.03}, {180.0, 0.06}};
        double maxDrop = 1.8;
        bool showMaterialInLabel = false;
        bool showSizeInLabel = false;
        bool allowDropToExceedMinDrop = false;
        Linework allSizes{{-0.5, -0.5}, {0.5, 0.5}};
        quint16 defaultRotation = 2;
        QByteArray bytes(int minor) const;
    };

    struct CustomNodeType
    {
        QString shortName;
        QString hotkey;
        quint64 nodeCatalog = 0;
        quint64 pipeCatalog = 0;
        Linework linework;
        QByteArray bytes() const;
    };

    // A QPainterPath as the stream holds it: the element count, each element's type and point,
    // the start of the current subpath and the fill rule; an empty path is the count alone.
    static void linework(FileBytes &out, const Linework &points);

    // One scenario (0xA1 "Base", layer 0xC1, catalogs 0xD1 and 0xD2, rating curve 0xE1) holding a
    // node of each end (0xB1, 0xB2) with labels 0xB5 and 0xB6, the conduit 0xB3 between them with
    // label 0xB7, and a catchment 0xB8, a flow input 0xB9, a storage area 0xBA and a control device
    // 0xBB draining through the links 0xBC to 0xBF; the image 0xF1 of the project; the catalogs
    // with their records and, from minor 13, seven custom node types. A file of a minor version
    // without labels declares none and names none.
    struct EveryKind
    {
        Node node1;
        Node node2;
        Conduit conduit;
        NodeLabel label1;
        NodeLabel label2;
        ConduitLabel conduitLabel;
        Catchment catchment;
        FlowInput flowInput;
        StorageArea storage;
        ControlDevice device;
        Link catchmentLink;
        Link flowInputLink;
        Link storageLink;
        Link deviceLink;
        Image image;
        NodeCatalog nodeCatalog;
        PipeCatalog pipeCatalog;
        // Written from minor 13; a node's type index must name one of them.
        QList<CustomNodeType> customNodeTypes;
        // The limits older files kept in the layer rules.
        ProjectFileLayout::FormerRules formerRules{90.0, 0.15, 0.004, 1.5, 0.025, 3.0};

        EveryKind();
        ProjectFileLayout layout(int minor) const;
    };

private:
    static void point(FileBytes &out, const QPointF &p);
};
