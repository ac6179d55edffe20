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

    // One scenario (0xA1 "Base", layer 0xC1, catalogs 0xD1 and 0xD2, rating curve 0xE1) holding a
    // node of each end (0xB1, 0xB2) with labels 0xB5 and 0xB6, the conduit 0xB3 between them with
    // label 0xB7, and a catchment 0xB8, a flow input 0xB9, a storage area 0xBA and a control device
    // 0xBB draining through the links 0xBC to 0xBF; the image 0xF1 of the project. A file of a
    // minor version without labels declares none and names none.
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

        EveryKind();
        ProjectFileLayout layout(int minor) const;
    };

private:
    static void point(FileBytes &out, const QPointF &p);
};
