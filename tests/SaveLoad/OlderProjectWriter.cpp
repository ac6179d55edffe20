/*
 * Produces the bytes of project components and catalogs as a given minor version lays them out,
 * using FileBytes for the values. The bytes() methods write in file order, and their version
 * checks decide which fields are present and where. EveryKind's constructor connects a sample
 * project by made-up ids, and layout() turns it into a ProjectFileLayout for one version. Former
 * and later fields are kept side by side, so the same data serves the versions on either side of a
 * change.
 */
#include "SaveLoad/OlderProjectWriter.h"

#include <QPainterPath>

void OlderProjectWriter::point(FileBytes &out, const QPointF &p)
{
    out.f64(p.x()).f64(p.y());
}

QByteArray OlderProjectWriter::Catchment::bytes(int) const
{
    FileBytes out;
    point(out, position);
    out.f64(area).f64(runoffCoef).f64(timeOfConcentration).u64(quint64(landUseAreas.size()));
    for (double landUseArea : landUseAreas)
        out.f64(landUseArea);
    out.u64(link).byte(setManually);
    return out;
}

// The size shows the steps: 53 bytes at minor 4, 61 at 5, 79 at 8, 97 at 9 and 105 at 12.
QByteArray OlderProjectWriter::Conduit::bytes(int minor) const
{
    FileBytes out;
    out.f64(unlockedInvertUS).f64(unlockedInvertDS).u64(nodeUS).u64(nodeDS).u64(catalog).u64(catalogIndex);
    // Minor 8 drops these two bytes, and what it adds goes behind the target slope, not in their
    // place. The three lock bytes that follow therefore move forward by two.
    if (minor < 8)
        out.byte(formerInvertLockUS).byte(formerInvertLockDS);
    out.byte(slopeLocked).byte(catalogLocked).byte(catalogIndexLocked);
    if (minor >= 5)
        out.f64(targetSlope);
    if (minor >= 8)
        out.f64(lockedElevationUS)
            .f64(lockedElevationDS)
            .u16(lockedElevationTypeUS)
            .u16(lockedElevationTypeDS);
    if (minor >= 9)
        out.byte(minCoverUSLocked).byte(minCoverDSLocked).f64(lockedMinCoverUS).f64(lockedMinCoverDS);
    if (minor >= 12)
        out.u64(label);
    return out;
}

QByteArray OlderProjectWriter::ControlDevice::bytes(int minor) const
{
    FileBytes out;
    point(out, position);
    out.f64(diameter).f64(width).f64(height).f64(invert).f64(orificeCoef).f64(weirCoef);
    out.u16(controlType).u16(orificeGeometry).u16(orificeOrientation).u16(weirGeometry);
    out.u64(link).u64(attachedToConduit);
    // Later versions add to the end alone: 88 bytes at minor 0, 108 at 1, 116 at 3 and 132 at 4.
    // With equal values, an older record is a prefix of a newer one.
    if (minor >= 1)
        out.u16(invertRelativeTo)
            .u16(overflowRelativeTo)
            .f64(relativeOverflowElevationAdjustment)
            .f64(overflowElevation);
    if (minor >= 3)
        out.f64(relativeInvertElevationAdjustment);
    if (minor >= 4)
        out.f64(constantDischarge).u64(ratingCurve);
    return out;
}

QByteArray OlderProjectWriter::Link::bytes(int) const
{
    // The chain returns a reference to the temporary; converting to QByteArray copies the bytes
    // out before it is gone.
    return FileBytes().u64(source).u64(target);
}

QByteArray OlderProjectWriter::FlowInput::bytes(int minor) const
{
    FileBytes out;
    // No bytes of its own before minor 3, though layout() still declares the component and gives
    // it a record with a name and layer.
    if (minor < 3)
        return out;
    point(out, position);
    out.f64(flow).u64(link);
    return out;
}

QByteArray OlderProjectWriter::Image::bytes(int minor) const
{
    FileBytes out;
    out.text(filepath);
    point(out, position);
    out.f64(rotation).f64(scale).f64(opacity);
    if (minor >= 11)
        out.u16(imageAddedMethod);
    return out;
}

QByteArray OlderProjectWriter::Node::bytes(int minor) const
{
    FileBytes out;
    point(out, position);
    out.f64(invert).f64(top).f64(rotation);
    // The former type sits in front of the catalog, while the category and type index that replace
    // it at minor 13 go to the very end, behind the label id.
    if (minor < 13)
        out.u16(formerNodeType);
    out.u64(catalog).u64(catalogIndex).u64(quint64(attached.size()));
    for (quint64 id : attached)
        out.u64(id);
    out.byte(invertLocked).byte(topLocked).byte(rotationLocked).byte(catalogLocked).byte(catalogIndexLocked);
    if (minor >= 12)
        out.u64(label);
    if (minor >= 13)
        out.u16(nodeCategory).i32(customNodeTypeIndex);
    return out;
}

QByteArray OlderProjectWriter::StorageArea::bytes(int minor) const
{
    FileBytes out;
    point(out, position);
    // The single link comes straight after the position. From minor 3 a counted list takes over,
    // placed behind the bottom elevation.
    if (minor < 3)
        out.u64(formerLinkDS);
    // This one count covers both lists, elevations first and then areas, so the two must have
    // equal length.
    out.u64(quint64(elevations.size()));
    for (double elevation : elevations)
        out.f64(elevation);
    for (double area : areas)
        out.f64(area);
    if (minor >= 1)
        out.u16(bottomRelativeTo).f64(fixedBottomElevation);
    if (minor >= 3) {
        out.u64(quint64(linksDS.size()));
        for (quint64 id : linksDS)
            out.u64(id);
        out.f64(relativeBottomElevationAdjustment);
    }
    return out;
}

QByteArray OlderProjectWriter::NodeLabel::bytes(int minor) const
{
    FileBytes out;
    // Empty below minor 12, where layout() adds no label either.
    if (minor < 12)
        return out;
    out.u64(node).u16(positionType);
    point(out, centroid);
    out.u16(alignment);
    return out;
}

QByteArray OlderProjectWriter::ConduitLabel::bytes(int minor) const
{
    FileBytes out;
    if (minor < 12)
        return out;
    out.u64(conduit).u16(positionType);
    point(out, centroid);
    return out;
}

void OlderProjectWriter::linework(FileBytes &out, const Linework &points)
{
    // Follows the stream form of QPainterPath, where an empty path is the count 0 and nothing
    // more. Three points take 4 + 3 * 20 + 8 = 72 bytes.
    out.i32(qint32(points.size()));
    if (points.isEmpty())
        return;
    for (qsizetype i = 0; i < points.size(); ++i)
        out.i32(i == 0 ? QPainterPath::MoveToElement : QPainterPath::LineToElement)
            .f64(points.at(i).x())
            .f64(points.at(i).y());
    // The one subpath starts at element 0; odd-even fill.
    out.i32(0).i32(Qt::OddEvenFill);
}

QByteArray OlderProjectWriter::PipeCatalog::bytes(int minor) const
{
    FileBytes out;
    out.text(name);
    if (minor <= 9)
        out.u16(formerDistanceUnit);
    out.u16(geometry).u64(quint64(materials.size()));
    for (const Material &material : materials)
        out.text(material.full).text(material.shortName).f64(material.roughness);
    out.u64(quint64(records.size()));
    for (const Record &r : records)
        out.u64(r.material)
            .text(r.sizePlanView)
            .text(r.sizeDesignSheet)
            .f64(r.dimension1)
            .f64(r.dimension2)
            .f64(r.wallThickness)
            .byte(r.drawSchematically);
    // A second pass over the records: with two of them the file holds record 0, record 1, then the
    // four later values of 0 and of 1. The count above serves both passes.
    if (minor >= 5)
        for (const Record &r : records)
            out.f64(r.lengthMax).f64(r.slopeMin).f64(r.slopeMax).f64(r.coverMin);
    return out;
}

QByteArray OlderProjectWriter::NodeCatalog::bytes(int minor) const
{
    FileBytes out;
    out.text(name);
    if (minor <= 9)
        out.u16(formerDistanceUnit);
    out.u16(geometry).u64(quint64(materials.size()));
    for (const auto &material : materials)
        out.text(material.first).text(material.second);
    out.u64(quint64(records.size()));
    for (const Record &r : records)
        out.u64(r.material)
            .text(r.size)
            .f64(r.dimension1)
            .f64(r.dimension2)
            .f64(r.wallThickness)
            .f64(r.maxPipeOuterDiameter1)
            .f64(r.maxPipeOuterDiameter2)
            .f64(r.minInnerSeparation);
    // The maximum drop is written even when the list of drops is empty.
    if (minor >= 6) {
        out.u64(quint64(drops.size()));
        for (const auto &drop : drops)
            out.f64(drop.first).f64(drop.second);
        out.f64(maxDrop);
    }
    if (minor >= 13) {
        out.byte(showMaterialInLabel).byte(showSizeInLabel).byte(allowDropToExceedMinDrop);
        linework(out, allSizes);
        out.u16(defaultRotation);
        // Record linework comes last, in record order and without a count of its own, not beside
        // the record's other fields.
        for (const Record &r : records)
            linework(out, r.linework);
    }
    return out;
}

QByteArray OlderProjectWriter::CustomNodeType::bytes() const
{
    FileBytes out;
    out.text(shortName).text(hotkey).u64(nodeCatalog).u64(pipeCatalog);
    // The qualified name is needed because the member linework hides the function of that name.
    OlderProjectWriter::linework(out, linework);
    return out;
}

// Ids only have to be distinct and agree with those layout() uses: 0xB1 and 0xB2 are the nodes,
// 0xB3 the conduit, 0xD1 and 0xD2 the node and pipe catalogs. An id of 0 stands for no object.
OlderProjectWriter::EveryKind::EveryKind()
{
    customNodeTypes = {
        {QStringLiteral("MH"), QStringLiteral("M"), 0xD1, 0xD2, {}},
        {QStringLiteral("CB"), QStringLiteral("C"), 0xD1, 0xD2, {}},
        {QStringLiteral("DCB"), QStringLiteral("D"), 0xD1, 0, {}},
        {QStringLiteral("CBMH"), QStringLiteral("B"), 0xD1, 0xD2, {{-0.3, -0.3}, {0.3, -0.3}, {0.3, 0.3}}},
        {QStringLiteral("DCBMH"), QStringLiteral("H"), 0, 0, {}},
        {QStringLiteral("HW"), QStringLiteral("W"), 0, 0xD2, {}},
        {QStringLiteral("STUB"), QStringLiteral("T"), 0, 0, {}}};
    node1.catalog = 0xD1;
    node1.attached = {0xB3};
    node1.label = 0xB5;
    node2.position = QPointF(60.5, 2.75);
    // The former type is written below minor 13, the category and index from 13 on, so both are
    // set.
    node2.formerNodeType = 6;
    node2.nodeCategory = 1;
    node2.customNodeTypeIndex = 0;
    node2.catalog = 0;
    node2.attached = {0xB3};
    node2.label = 0xB6;
    conduit.nodeUS = 0xB1;
    conduit.nodeDS = 0xB2;
    conduit.catalog = 0xD2;
    conduit.label = 0xB7;
    label1.node = 0xB1;
    label2.node = 0xB2;
    label2.positionType = 0;
    conduitLabel.conduit = 0xB3;
    catchment.link = 0xBC;
    flowInput.link = 0xBD;
    // The same link in its former single field and in the later list.
    storage.formerLinkDS = 0xBE;
    storage.linksDS = {0xBE};
    device.link = 0xBF;
    device.attachedToConduit = 0xB3;
    device.ratingCurve = 0xE1;
    // Source first, then target: storage 0xBA drains to device 0xBB, and the device to node 0xB2.
    catchmentLink = {0xB8, 0xB1};
    flowInputLink = {0xB9, 0xB1};
    storageLink = {0xBA, 0xBB};
    deviceLink = {0xBB, 0xB2};
}

// Recomputes everything from the fields on each call, so one EveryKind can be laid out for several
// versions, or after a field was changed.
ProjectFileLayout OlderProjectWriter::EveryKind::layout(int minor) const
{
    ProjectFileLayout layout;
    layout.minor = minor;
    ProjectFileLayout::Scenario base{0xA1, QStringLiteral("Base"), {}, {}, {}, {}};
    // Adds a component to both lists at once, which keeps declarations and records in the same
    // order. The records share layer 0xC1.
    auto add = [&](quint64 id, quint16 type, const char *name, const QByteArray &kind) {
        base.declared.append({id, type});
        base.records.append({id, QLatin1String(name), 0xC1, kind});
    };
    add(0xB1, 8, "MH.1", node1.bytes(minor));
    add(0xB2, 8, "MH.2", node2.bytes(minor));
    add(0xB3, 2, "CON.1", conduit.bytes(minor));
    if (minor >= 12) {
        add(0xB5, 10, "MH.1 label", label1.bytes(minor));
        add(0xB6, 10, "MH.2 label", label2.bytes(minor));
        add(0xB7, 11, "CON.1 label", conduitLabel.bytes(minor));
    }
    add(0xB8, 1, "CA.1", catchment.bytes(minor));
    add(0xB9, 5, "Constant Flow #1", flowInput.bytes(minor));
    add(0xBA, 9, "SA.1", storage.bytes(minor));
    add(0xBB, 3, "CD.1", device.bytes(minor));
    add(0xBC, 7, "LINK.CA", catchmentLink.bytes(minor));
    add(0xBD, 7, "LINK.FI", flowInputLink.bytes(minor));
    add(0xBE, 7, "LINK.SA", storageLink.bytes(minor));
    add(0xBF, 7, "LINK.CD", deviceLink.bytes(minor));
    // Pairs of target and link, the target first: node 0xB1 receives links 0xBC and 0xBD. They
    // must agree with the link targets set in the constructor.
    base.links = {{0xB1, 0xBC}, {0xB1, 0xBD}, {0xBB, 0xBE}, {0xB2, 0xBF}};
    layout.scenarios = {base};
    layout.manholeCatalogs = {0xD1};
    layout.pipeCatalogs = {0xD2};
    layout.layers = {0xC1};
    layout.ratingCurves = {0xE1};
    layout.images = {0xF1};
    // The image has its own record list at project level and is not declared in the scenario.
    layout.imageRecords = {{0xF1, QStringLiteral("Site plan"), 0xC1, image.bytes(minor)}};
    layout.currentScenario = 0xA1;
    FileBytes catalogs;
    catalogs.append(nodeCatalog.bytes(minor)).append(pipeCatalog.bytes(minor));
    // Below minor 13 the section ends after the catalogs, without even a zero count.
    if (minor >= 13) {
        catalogs.u64(quint64(customNodeTypes.size()));
        for (const CustomNodeType &type : customNodeTypes)
            catalogs.append(type.bytes());
    }
    layout.catalogSection = catalogs;
    layout.formerRules = formerRules;
    return layout;
}
