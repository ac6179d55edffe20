// The catchment, flow input, control device, flow gauge, storage area, image and link items on a
// real plan: their sizes, texts and looks, icons that stay centred at every zoom, background
// pictures, the link arrow's ends in its three ways of drawing, and the grips that move these
// components or start and re-target their links.

#include "Commands/CommandManager.h"
#include "Data/Component/Data_Component_Image.h"
#include "Data/Component/Data_Component_Link.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "FontManager.h"
#include "Plan/ComponentPlanFixture.h"
#include "Plan/Grip/Plan_Grip_ComponentPosition.h"
#include "Support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTemporaryDir>

#include <functional>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The pixels of the scene rectangle, rendered 200 by 200.
QImage renderScene(const QRectF &sceneRect)
{
    // The image starts transparent, so a pixel nothing is painted on keeps alpha 0, which the
    // colour tests below reject.
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Draws the scene itself, not the view, so the view's zoom does not set the scale: a square of
    // 8 units over 200 pixels gives 25 pixels a unit. The rectangles passed in are square, as
    // render() keeps the aspect ratio and would leave a margin otherwise.
    PlanManager::scene()->render(&painter, QRectF(0, 0, 200, 200), sceneRect);
    return image;
}

int countPixels(const QImage &image, const std::function<bool(const QColor &)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y)))
                ++count;
    return count;
}

bool isRed(const QColor &c)
{
    // Full red passes at partial alpha too, as pixelColor gives the colour without its alpha. Red
    // blended half and half onto opaque white is about (255,128,128) and fails on green and blue,
    // so pale edges are not counted.
    return c.alpha() > 0 && c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The highlight colour RGB(129,177,195), drawn at half opacity over white or the picture.
bool isHighlight(const QColor &c)
{
    // Half over white the colour becomes about (192,216,225): blue leads red by 33 and green leads
    // it by 24, above the margins of 20 and 15. Undiluted, the leads are 66 and 48. The floor on
    // red keeps dark blues out.
    return c.alpha() > 0 && c.blue() > c.red() + 20 && c.green() > c.red() + 15 && c.red() > 100;
}

// The arrow's shaft ends (path elements 0 and 1).
QLineF shaft(Plan_Component_Link *link)
{
    // The shaft is the first thing in the path, so p1 is the source end and p2 the target end. An
    // empty path gives a null line with both points at (0,0), so a test that expects no arrow
    // looks at the path instead.
    const QPainterPath path = link->path();
    if (path.elementCount() < 2)
        return QLineF();
    return QLineF(path.elementAt(0), path.elementAt(1));
}

// The rectangle is turned into a QRectF before its centre is taken: for 64 pixels that gives 32,
// while the integer QRect would give 31 and put the centre half a pixel or more off.
QPointF pixmapCentreInScene(QGraphicsPixmapItem *item)
{
    return item->mapToScene(item->offset() + QRectF(item->pixmap().rect()).center());
}

// A picture file of the size, in the folder.
QString writePicture(const QDir &folder, const QString &name, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString path = folder.filePath(name);
    picture.save(path, "PNG");
    return path;
}

} // namespace

// Each test function builds its own ComponentPlan, so no item, selection or undo step passes from
// one to the next. The expected sizes hold for the fixture's icon width of 5. The first two tests
// render the scene and look at pixels; the others read paths, positions, boxes and grips from the
// items.
class tst_PlanComponentItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Works through one plan in stages: geometry, text measures, then looks. The order matters in
    // the last stage, because the pictures without issue or selection are the baselines for those
    // with them, and nothing is unselected again.
    void symbolSizesTextsAndLooks()
    {
        ComponentPlan plan;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::Hectares;
        auto *catchment = plan.network->catchment("C1");
        catchment->setPosition(QPointF(0, 0));
        catchment->setArea(1.25);
        catchment->setRunoffCoef(0.65);
        auto *flowInput = plan.network->flowInput("F1");
        flowInput->setPosition(QPointF(20, 0));
        auto *device = plan.network->controlDevice("O1");
        device->setPosition(QPointF(10, 10));
        plan.addToPlan({catchment, flowInput, device});

        auto *bubble = plan.itemOf<Plan_Component_Catchment>(catchment);
        QVERIFY(bubble);
        QCOMPARE(Plan_Component_Catchment::bubbleRadius(), 3.0);
        QCOMPARE(bubble->path().boundingRect(), QRectF(-3, -3, 6, 6));
        // The stacking values tested in this class put a picture at 1, a link at 5, the catchment
        // at 8, the flow input at 9 and the device at 10, so symbols cover the arrows and the
        // arrows cover the background.
        QCOMPARE(bubble->zValue(), 8.0);
        // 1.25 ha at this program's three decimals for hectares; the coefficient is not converted.
        QCOMPARE(bubble->areaText(), QStringLiteral("1.250"));
        QCOMPARE(bubble->runoffCoefText(), QStringLiteral("0.65"));

        auto *box = plan.itemOf<Plan_Component_FlowInput>(flowInput);
        QVERIFY(box);
        QCOMPARE(box->path().boundingRect(), QRectF(-2.5, -2.5, 5, 5));
        QCOMPARE(box->zValue(), 9.0);

        auto *icon = plan.itemOf<Plan_Component_ControlDevice>(device);
        QVERIFY(icon);
        // 5 / 64 = 0.078125: a picture 64 pixels wide scaled to the icon width of 5. The mapped
        // rectangle below confirms the 5 by 5 on the plan, its width and height compared as if
        // they were a point.
        QCOMPARE(icon->scale(), 0.078125);
        QCOMPARE(icon->zValue(), 10.0);
        const QRectF picture = icon->mapRectToScene(QRectF(icon->offset(), QSizeF(icon->pixmap().size())));
        QVERIFY(nearPointF(QPointF(picture.width(), picture.height()), QPointF(5, 5)));

        // The area text fills 80 % of the bubble's width, a short one (under 1.7 font units) half.
        const QFont font = FontManager::planLableFont();
        // The two cases fall on either side of the 1.7 limit. "1.250" is long, so its scaled width
        // must be 6 * 0.8 = 4.8; "0.0" is short and gets 6 * 0.5 = 3. The 6 is the bubble's
        // diameter.
        for (const auto &[unit, area] : {std::pair{LandSurfaceAreaUnitCodes::Hectares, 1.25},
                                         std::pair{LandSurfaceAreaUnitCodes::SquareMetres, 0.0}}) {
            Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = unit;
            catchment->setArea(area);
            bubble->updateFromData();
            QRectF areaRect, coefRect;
            double s = 0, aw = 0, cw = 0, ascent = 0;
            // Fills its arguments: the two text rectangles, the scale from font units to plan
            // units, both text widths and the ascent. The rectangles are in font units, which is
            // why a width must be multiplied by s to give plan units.
            bubble->drawTextParameters(areaRect, coefRect, s, aw, cw, ascent);
            const QFontMetricsF metrics(font);
            QCOMPARE(aw, metrics.horizontalAdvance(bubble->areaText()));
            QCOMPARE(cw, metrics.horizontalAdvance(bubble->runoffCoefText()));
            QCOMPARE(ascent, metrics.ascent());
            const double fill = aw >= 1.7 ? 0.8 : 0.5;
            QVERIFY(std::abs(s * aw - 6.0 * fill) < 1e-9);
            QVERIFY(std::abs(areaRect.width() * s - 6.0) < 1e-9);
        }
        // The loop takes its expected fill from the measured width, so it would pass with both
        // texts on the same side of the limit. These two lines make sure that this font really
        // puts one text on each side.
        QVERIFY(QFontMetricsF(font).horizontalAdvance(QStringLiteral("0.0")) < 1.7);
        QVERIFY(QFontMetricsF(font).horizontalAdvance(QStringLiteral("1.250")) >= 1.7);
        // Another land-area unit: converted first.
        catchment->setArea(1.25);
        bubble->updateFromData();
        // The area is held in hectares: 1.25 * 10,000 = 12,500 square metres, shown with one
        // decimal in that unit.
        QCOMPARE(bubble->areaText(), QStringLiteral("12500.0"));
        // This option is static and not among those the fixture restores, so it goes back to
        // hectares here, before the rendering below.
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::Hectares;

        // Issue: red text and halo; selected: the blue-grey halo; the icon's issue look is none.
        const QRectF around(-4, -4, 8, 8);
        // Zero red now shows that the red counted after displayHavingIssue comes from the issue
        // look. The highlight is treated the same way, with a zero just before the selection.
        QCOMPARE(countPixels(renderScene(around), isRed), 0);
        bubble->displayHavingIssue();
        QVERIFY(countPixels(renderScene(around), isRed) > 20);
        bubble->displayNoIssue();
        QCOMPARE(countPixels(renderScene(around), isHighlight), 0);
        plan.select(catchment);
        QVERIFY(countPixels(renderScene(around), isHighlight) > 20);
        const QRectF aroundIcon(6, 6, 8, 8);
        const QImage plain = renderScene(aroundIcon);
        icon->displayHavingIssue();
        QCOMPARE(renderScene(aroundIcon), plain);
        plan.select(device);
        // Measured against the plain picture and not against zero, because the icon's own colours
        // may already pass the highlight test. The margin of 20 pixels keeps a few changed edge
        // pixels from deciding.
        QVERIFY(countPixels(renderScene(aroundIcon), isHighlight) > countPixels(plain, isHighlight) + 20);
    }

    // A bubble measures its texts on its first readable paint and keeps them: after an edit of the
    // area it paints what a bubble made with the new area paints.
    void catchmentTextsFollowAnEdit()
    {
        // Two bubbles that differ in place and, at first, in area; the coefficient is 0.5 in both,
        // so once the first has the area 12.5 their pictures have to agree.
        ComponentPlan plan;
        Data_ProjectOptions::s_ProjectUnits_LandSurfaceArea = LandSurfaceAreaUnitCodes::Hectares;
        auto *edited = plan.network->catchment("C1");
        edited->setPosition(QPointF(0, 0));
        edited->setArea(1.0);
        edited->setRunoffCoef(0.5);
        auto *made = plan.network->catchment("C2");
        made->setPosition(QPointF(20, 0));
        made->setArea(12.5);
        made->setRunoffCoef(0.5);
        plan.addToPlan({edited, made});

        // This render must come before the edit: it makes the bubble measure and keep its texts.
        // Without it there would be no kept measures that the edit has to replace.
        const QImage before = renderScene(QRectF(-4, -4, 8, 8));
        // The edit goes through a command, with no call of updateFromData here, so it is the
        // program's own update path that must bring the new area to the item.
        CommandManager::Data::Catchment::area(edited->id(), 12.5);
        QCOMPARE(plan.itemOf<Plan_Component_Catchment>(edited)->areaText(), QStringLiteral("12.500"));
        const QImage after = renderScene(QRectF(-4, -4, 8, 8));
        QVERIFY(after != before);
        // 20 m apart: a whole number of pixels at 25 pixels a metre.
        QCOMPARE(after, renderScene(QRectF(16, -4, 8, 8)));

        // 4,000 m across 200 pixels the bubbles are a third of a pixel wide: still there, as dots.
        const QImage far = renderScene(QRectF(-2000, -2000, 4000, 4000));
        // One pixel covers 20 units here and a bubble is 6 across, so 0.3 of a pixel. A single
        // pixel darker than grey 160 is enough to pass, but a bubble faded to a pale tint is not.
        QVERIFY(countPixels(far, [](const QColor &c) { return c.alpha() > 0 && qGray(c.rgb()) < 160; }) > 0);
    }

    // Selecting a component makes its grips, whose places are then read from the grip manager.
    // Index 0 lies on the component, index 1 below it is the outlet grip, and index 2, on devices
    // and storage areas, lies as far above. The distance depends on the kind: 2 for devices and
    // storage areas, the radius 3 for a catchment, half the side, 2.5, for a flow input.
    void gripsOfTheIconsAndOutlets()
    {
        ComponentPlan plan;
        auto *device = plan.network->controlDevice("O1");
        device->setPosition(QPointF(10, 10));
        auto *linkedDevice = plan.network->controlDevice("O2");
        linkedDevice->setPosition(QPointF(0, 10));
        Data_Component_Node *node = plan.network->node("N", QPointF(0, 0));
        auto *gage = plan.network->flowGage("G");
        gage->setPosition(QPointF(20, 10));
        auto *storage = plan.network->storageArea("S");
        storage->setPosition(QPointF(30, 10));
        auto *catchment = plan.network->catchment("C");
        catchment->setPosition(QPointF(0, -10));
        auto *flowInput = plan.network->flowInput("F");
        flowInput->setPosition(QPointF(10, -10));
        Data_Component_Link *deviceLink = plan.network->link(linkedDevice, node);
        plan.addToPlan({device, linkedDevice, node, gage, storage, catchment, flowInput, deviceLink});

        // An empty result means that there is no grip of that index, so one helper serves the
        // checks of a grip's place and of its absence.
        const auto gripAt = [&](Data_Component *component, int index) -> Maybe<QPointF> {
            Plan_Grip *grip = plan.gripOf(component, index);
            if (!grip)
                return {};
            return grip->gripPosition();
        };
        // The selections add up, so all six components show their grips at once. The casts give
        // the braced list one element type, without which the loop would not compile.
        for (Data_Component *each :
             {static_cast<Data_Component *>(device), static_cast<Data_Component *>(linkedDevice),
              static_cast<Data_Component *>(gage), static_cast<Data_Component *>(storage),
              static_cast<Data_Component *>(catchment), static_cast<Data_Component *>(flowInput)})
            plan.select(each);

        Maybe<QPointF> p = gripAt(device, 0);
        QVERIFY(p.hasValue() && p.value() == QPointF(10, 10));
        p = gripAt(device, 1);
        QVERIFY(p.hasValue() && p.value() == QPointF(10, 8));
        p = gripAt(device, 2);
        QVERIFY(p.hasValue() && p.value() == QPointF(10, 12));
        // A device that drains somewhere already offers no outlet grip.
        QVERIFY(gripAt(linkedDevice, 0).hasValue());
        QVERIFY(!gripAt(linkedDevice, 1).hasValue());
        QVERIFY(gripAt(linkedDevice, 2).hasValue());
        p = gripAt(gage, 1);
        QVERIFY(p.hasValue());
        // The offset is the float nearest to 1.62 widened to a double. Written as 1.62 the
        // expected value would be about 5e-9 off, more than the relative tolerance of 1e-12 that
        // QCOMPARE allows doubles.
        QCOMPARE(p.value().y(), 10.0 - 1.6200000047683716);
        QCOMPARE(p.value().x(), 20.0);
        p = gripAt(storage, 1);
        QVERIFY(p.hasValue() && p.value() == QPointF(30, 8));
        p = gripAt(storage, 2);
        QVERIFY(p.hasValue() && p.value() == QPointF(30, 12));
        p = gripAt(catchment, 1);
        QVERIFY(p.hasValue() && p.value() == QPointF(0, -13));
        p = gripAt(flowInput, 1);
        QVERIFY(p.hasValue() && p.value() == QPointF(10, -12.5));
        // The grips' kinds and stacking.
        QCOMPARE(dynamic_cast<QGraphicsItem *>(plan.gripOf(device, 0))->zValue(), 17.0);
        // The shapes tell the two roles apart: a rectangle moves the component, an ellipse starts
        // its outlet link. The stacking values checked here, 17 and 12, lie above the symbols' 8
        // to 10, so a grip is not hidden by its own symbol.
        QVERIFY(dynamic_cast<QGraphicsRectItem *>(plan.gripOf(catchment, 0)));
        QVERIFY(dynamic_cast<QGraphicsEllipseItem *>(plan.gripOf(catchment, 1)));
        QCOMPARE(dynamic_cast<QGraphicsItem *>(plan.gripOf(flowInput, 1))->zValue(), 12.0);

        // Once its outlet is assigned, a catchment selected again shows its position grip only.
        ComponentUpdateTracker::componentUnselected(catchment->id());
        // The refresh carries out the unselection and removes the grips. The selection further
        // down then builds a new set from the data, which by that time includes the outlet link.
        plan.refreshPlan();
        QVERIFY(!plan.gripOf(catchment, 0));
        Data_Component_Link *outlet = plan.network->link(catchment, node);
        plan.addToPlan({outlet});
        plan.select(catchment);
        QVERIFY(plan.gripOf(catchment, 0));
        QVERIFY(!plan.gripOf(catchment, 1));
    }

    void iconsStayCentredAtEveryZoom()
    {
        ComponentPlan plan;
        auto *device = plan.network->controlDevice("O1");
        device->setPosition(QPointF(3.25, -7.5));
        auto *gage = plan.network->flowGage("G1");
        gage->setPosition(QPointF(-4.0, 2.0));
        auto *storage = plan.network->storageArea("S1");
        storage->setPosition(QPointF(12.0, 6.0));
        QList<QGraphicsPixmapItem *> icons;
        // Items made at 0.001 and at 1000 units per pixel, each viewed at both zooms.
        for (const double unitsPerPixel : {0.001, 1000.0}) {
            // For a viewport of 640 by 480 these limits mean 0.001 or 1000 units a pixel, so 0.64
            // or 640,000 units across. At the small scale the icons lie outside the view, which
            // does not matter, as their geometry is asked of the items and not of the screen.
            plan.view->zoomToRect(0.0, 640.0 * unitsPerPixel, 0.0, 480.0 * unitsPerPixel);
            // The items go but the data components stay, so adding these again makes new items at
            // the present zoom.
            PlanManager::deleteAllPlanObjects();
            plan.addToPlan({device, gage, storage});
            for (Data_Component *each :
                 {static_cast<Data_Component *>(device), static_cast<Data_Component *>(gage),
                  static_cast<Data_Component *>(storage)})
                icons.append(plan.itemOf<QGraphicsPixmapItem>(each));
            for (const double viewedAt : {0.001, 1000.0}) {
                // The storage icon's box before the zoom. It is compared below where the viewing
                // scale differs from the one the items were made at, and in both rounds that step
                // really changes the zoom. Where the two scales are equal the comparison is
                // skipped.
                const QRectF before = icons.constLast()->boundingRect();
                plan.view->zoomToRect(0.0, 640.0 * viewedAt, 0.0, 480.0 * viewedAt);
                // The list is emptied after each round, so its last three entries are the icons
                // made in this one, in the order device, gauge, storage.
                for (int i = 0; i < 3; ++i) {
                    QGraphicsPixmapItem *icon = icons.at(icons.size() - 3 + i);
                    QVERIFY2(
                        nearPointF(pixmapCentreInScene(icon), icon->pos()),
                        qPrintable(
                            QStringLiteral("made at %1, viewed at %2").arg(unitsPerPixel).arg(viewedAt)));
                }
                // The highlight margin follows the zoom.
                if (viewedAt != unitsPerPixel)
                    QVERIFY(icons.constLast()->boundingRect() != before);
            }
            // Nothing has been selected, so zooming must not have made a position grip.
            QCOMPARE(Plan_GripManager::getGrip(PlanManager::getPlanComponent(storage->id()), 0).hasValue(),
                     false);
            // The next round deletes these items, so the pointers must not outlive this one.
            icons.clear();
        }
    }

    void backgroundImages()
    {
        ComponentPlan plan;
        QTemporaryDir folder;
        const QString wide = writePicture(QDir(folder.path()), "wide.png", 1000, 500);
        auto *image = plan.network->component<Data_Component_Image>();
        // Images belong to the project's image manager, which frees them with the project.
        plan.project->imageManager()->m_ListImages.append(image);
        image->setFilepath(wide);
        image->setPosition(QPointF(50, 20));
        image->setScale(0.1);
        image->setRotation(0.0);
        image->setOpacity(0.5);
        plan.addToPlan({image});
        auto *item = plan.itemOf<Plan_Component_Image>(image);
        QVERIFY(item);
        QCOMPARE(item->zValue(), 1.0);
        QCOMPARE(item->opacity(), 0.5);
        // 1000 by 500 pixels at a scale of 0.1 give 100 by 50 units. The box is relative to the
        // item's position, so it starts at (0,0) and not at (50,20).
        QCOMPARE(item->boundingRectForZoomExtents(), QRectF(0, 0, 100, 50));
        // Zoom to extents shows the whole picture, not only the components' positions.
        plan.view->zoomToPlanExtents();
        const QRectF shown = plan.view->mapToScene(plan.view->viewport()->rect()).boundingRect();
        QVERIFY(shown.contains(QRectF(50, 20, 100, 50)));

        // The picture's first pixel corner is its lower-left on the plan, and it turns about it.
        const QPointF lowerLeft = item->mapToScene(QPointF(0, 0));
        QVERIFY(nearPointF(lowerLeft, QPointF(50, 20)));
        // Item coordinates count picture pixels: 500 of them up the side are 50 units, from y = 20
        // to y = 70.
        QVERIFY(nearPointF(item->mapToScene(QPointF(0, 500)), QPointF(50, 70)));
        image->setRotation(90.0);
        item->updateFromData();
        QVERIFY(nearPointF(item->mapToScene(QPointF(0, 0)), QPointF(50, 20)));
        // The far end of the bottom edge, 1000 pixels or 100 units along, swings from (150,20) up
        // to (50,120). The wider tolerance allows for the rounding of the rotation at this
        // distance.
        QVERIFY(nearPointF(item->mapToScene(QPointF(1000, 0)), QPointF(50, 120), 1e-6));
        // The zoom box ignores the rotation: it stays 100 by 50 although the turned picture covers
        // 50 by 100.
        QCOMPARE(item->boundingRectForZoomExtents(), QRectF(0, 0, 100, 50));

        // One decode across refreshes; a newer file is read again.
        const qint64 decoded = item->pixmap().cacheKey();
        // A pixmap's cache key changes when its content is replaced, so an unchanged key after ten
        // refreshes shows that the file was not decoded again.
        for (int i = 0; i < 10; ++i)
            PlanManager::refreshAllComponents();
        QCOMPARE(item->pixmap().cacheKey(), decoded);
        QFile file(wide);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Only the modification time changes, a minute ahead so that the step is larger than a
        // coarse file clock can hide. Pixels and size stay the same, so the new cache key below
        // can come from nothing but a second reading.
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        item->updateFromData();
        QVERIFY(item->pixmap().cacheKey() != decoded);
        QCOMPARE(item->pixmap().size(), QSize(1000, 500));

        // Only regular files: a named pipe would block the plan, a folder or a missing file is empty.
        const QString pipe = QDir(folder.path()).filePath("pipe.png");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The item still holds the wide picture when the pipe's path is set, so a null pixmap also
        // proves that the old picture is dropped. An item that tried to read the pipe would wait
        // for a writer, and the test would hang here.
        for (const QString &path : {pipe, folder.path(), QDir(folder.path()).filePath("missing.png")}) {
            image->setFilepath(path);
            item->updateFromData();
            QVERIFY2(item->pixmap().isNull(), qPrintable(path));
        }
    }

    // Offsets are distances from a component's position to the nearer end of the shaft. They
    // depend on the kind and on the role: a device or gauge as source lets the line start at its
    // centre, 0, while a device or storage area as target stops it 3.6 away.
    void linkEnds_data()
    {
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<int>("nodeWidthStyle");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("startOffset");
        QTest::addColumn<double>("endOffset"); // -1: no arrow
        // r = 3 and W = 5 at icon width 5; the manhole is 1.2 inside, 1.5 outside.
        QTest::newRow("catchment to manhole") << "catchment>node" << 0 << 20.0 << 3.0 << 1.15;
        // The manhole's inner radius is 0.6 and its wall 0.15. With the outer wall drawn the row
        // above expects 0.75 + 0.4 = 1.15; with the inner wall only, this one expects 0.6 + 0.4 =
        // 1.0.
        QTest::newRow("inner wall only") << "catchment>node" << 1 << 20.0 << 3.0 << 1.0;
        QTest::newRow("flow input to storage") << "flowInput>storage" << 0 << 20.0 << 2.5 << 3.6;
        QTest::newRow("device to node") << "device>node" << 0 << 20.0 << 0.0 << 1.15;
        QTest::newRow("gauge to flow input") << "gage>flowInput" << 0 << 20.0 << 0.0 << 2.5;
        QTest::newRow("gauge to catchment") << "gage>catchment" << 0 << 20.0 << 0.0 << 3.0;
        QTest::newRow("node to device") << "node>device" << 0 << 20.0 << 1.15 << 3.6;
        // The trims need 3.0 + 1.15 = 4.15 units but the centres are 4.0 apart, so no length is
        // left for a shaft.
        QTest::newRow("symbols overlapping") << "catchment>node" << 0 << 4.0 << 3.0 << -1.0;
    }

    void linkEnds()
    {
        QFETCH(QString, kinds);
        QFETCH(int, nodeWidthStyle);
        QFETCH(double, distance);
        QFETCH(double, startOffset);
        QFETCH(double, endOffset);
        ComponentPlan plan;
        // Set after the plan is built, since its constructor sets the style to 0, and before the
        // items are made below. The fixture's destructor puts the earlier value back.
        Data_ProjectOptions::s_Plan_PhysicalComponentDrawMode_Node_WidthStyle = quint16(nodeWidthStyle);
        // Makes a component of the named kind at the place. A name that matches none of the tests
        // falls through to the flow gauge at the end.
        const auto make = [&](const QString &kind, const QPointF &at) -> Data_Component * {
            if (kind == "node")
                return plan.network->node(at, plan.network->circularManhole(1.2, 0.15));
            if (kind == "catchment") {
                auto *c = plan.network->catchment("C");
                c->setPosition(at);
                return c;
            }
            if (kind == "flowInput") {
                auto *f = plan.network->flowInput("F");
                f->setPosition(at);
                return f;
            }
            if (kind == "storage") {
                auto *s = plan.network->storageArea("S");
                s->setPosition(at);
                return s;
            }
            if (kind == "device") {
                auto *d = plan.network->controlDevice("O");
                d->setPosition(at);
                return d;
            }
            auto *g = plan.network->flowGage("G");
            g->setPosition(at);
            return g;
        };
        // The direction (0.6, 0.8) has length 1, so the target lies exactly the given distance
        // away: for 20 it is at (13, 18).
        const QPointF from(1, 2);
        // Along a slanted line, so that both coordinates count.
        const QPointF to = from + QPointF(0.6, 0.8) * distance;
        // The kinds are written source>target, so section 0 names the source and section 1 the
        // target.
        Data_Component *source = make(kinds.section('>', 0, 0), from);
        Data_Component *target = make(kinds.section('>', 1, 1), to);
        Data_Component_Link *link = plan.network->link(source, target);
        plan.addToPlan({source, target, link});
        auto *arrow = plan.itemOf<Plan_Component_Link>(link);
        QVERIFY(arrow);
        QCOMPARE(arrow->zValue(), 5.0);
        plan.select(link);
        // Without a shaft there are no ends to measure, so the row stops here, before shaft()
        // would hand back a null line.
        if (endOffset < 0) {
            QVERIFY(arrow->path().isEmpty());
            // The grip stays where it was made.
            QCOMPARE(plan.gripOf(link, 0)->gripPosition(), QPointF(0, 0));
            return;
        }
        const QLineF line = shaft(arrow);
        QVERIFY(std::abs(QLineF(from, line.p1()).length() - startOffset) < 1e-9);
        QVERIFY(std::abs(QLineF(line.p2(), to).length() - endOffset) < 1e-9);
        QVERIFY(nearPointF(plan.gripOf(link, 0)->gripPosition(), line.p2()));
        // Drawn while the source is dragged, from the source item's place: the same ends here,
        // but for a catchment target, which keeps half a unit more.
        arrow->sourceComponentMoved(PlanManager::getPlanComponent(source->id()));
        // For the gauge to catchment row this gives 3.0 + 0.5 = 3.5; the other rows expect the end
        // unchanged.
        const double movedEnd = target->isCatchment() ? endOffset + 0.5 : endOffset;
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), to).length() - movedEnd) < 1e-9);
    }

    // One plan goes through four drags: the link's source, its target node, a node that is the
    // source of another link, and the link's own grip. The first three end with Escape and must
    // leave no trace, so the history at the end may hold just the re-targeting.
    void linksFollowWhatIsDragged()
    {
        ComponentPlan plan;
        auto *catchment = plan.network->catchment("C");
        catchment->setPosition(QPointF(0, 0));
        Data_Component_Node *node =
            plan.network->node(QPointF(20, 0), plan.network->circularManhole(1.2, 0.15));
        node->setName("N");
        Data_Component_Node *other =
            plan.network->node(QPointF(20, 15), plan.network->circularManhole(1.2, 0.15));
        other->setName("M");
        Data_Component_Link *outlet = plan.network->link(catchment, node);
        plan.addToPlan({catchment, node, other, outlet});
        auto *arrow = plan.itemOf<Plan_Component_Link>(outlet);

        // The outlet link follows the catchment's position grip, without a ghost-free jump.
        plan.select(catchment);
        plan.grab(plan.gripOf(catchment, 0));
        QVERIFY(Plan_GhostManager::ghost(arrow));
        plan.moveTo(QPointF(5, 8));
        // The cursor stands on a whole pixel, so the bubble lands at the scene point of that
        // pixel, which can differ a little from (5, 8).
        const QPointF dragged = plan.sceneAt(QPointF(5, 8));
        QCOMPARE(plan.itemOf<Plan_Component_Catchment>(catchment)->pos(), dragged);
        // Both ends are measured: the start keeps the bubble's radius of 3 from the dragged place
        // while the far end keeps 1.15 from the unmoved node, so the arrow was redrawn between
        // them and not just shifted.
        QVERIFY(std::abs(QLineF(dragged, shaft(arrow).p1()).length() - 3.0) < 1e-9);
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), QPointF(20, 0)).length() - 1.15) < 1e-9);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(plan.itemOf<Plan_Component_Catchment>(catchment)->pos(), QPointF(0, 0));
        QVERIFY(!Plan_GhostManager::ghost(arrow));
        // Catchment and node lie on the x axis again, so the shaft starts at x = 0 + 3.
        QVERIFY(std::abs(shaft(arrow).p1().x() - 3.0) < 1e-9);
        QCOMPARE(plan.undoTexts(), QStringList());

        // The arrow's end follows a dragged target node at the node's offset.
        ComponentUpdateTracker::componentUnselected(catchment->id());
        // The unselection just above is only reported; the refresh inside select carries out both
        // changes, so the catchment's grips go as the node's appear.
        plan.select(node);
        plan.grab(plan.gripOf(node, 0));
        plan.moveTo(QPointF(20, -10));
        const QPointF nodeAt = plan.sceneAt(QPointF(20, -10));
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), nodeAt).length() - 1.15) < 1e-9);
        QVERIFY(std::abs(QLineF(QPointF(0, 0), shaft(arrow).p1()).length() - 3.0) < 1e-9);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        // Back on the x axis the arrow ends at 20 - 1.15 = 18.85.
        QVERIFY(nearPointF(shaft(arrow).p2(), QPointF(18.85, 0)));

        // A link that starts at a dragged node leaves it at the node's offset; Escape puts it back.
        auto *storage = plan.network->storageArea("S");
        storage->setPosition(QPointF(35, 15));
        Data_Component_Link *drain = plan.network->link(other, storage);
        plan.addToPlan({storage, drain});
        auto *drainArrow = plan.itemOf<Plan_Component_Link>(drain);
        // Taken before the drag as the line that Escape has to bring back.
        const QLineF drainBefore = shaft(drainArrow);
        ComponentUpdateTracker::componentUnselected(node->id());
        plan.select(other);
        plan.grab(plan.gripOf(other, 0));
        QVERIFY(Plan_GhostManager::ghost(drainArrow));
        plan.moveTo(QPointF(20, 25));
        QVERIFY(std::abs(QLineF(plan.sceneAt(QPointF(20, 25)), shaft(drainArrow).p1()).length() - 1.15) <
                1e-9);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(shaft(drainArrow), drainBefore);
        QVERIFY(!Plan_GhostManager::ghost(drainArrow));
        ComponentUpdateTracker::componentUnselected(other->id());

        // The link's own grip: the arrow ends exactly at the cursor; a click on another node
        // re-targets it in one step.
        plan.select(outlet);
        plan.grab(plan.gripOf(outlet, 0));
        plan.moveTo(QPointF(10, 10));
        QCOMPARE(shaft(arrow).p2(), plan.sceneAt(QPointF(10, 10)));
        // Empty plan: the grip stays picked up.
        plan.clickAt(QPointF(10, 10));
        // A click on empty plan gives the link no target, so the grip refuses to be applied and
        // stays held for the next click.
        QVERIFY(Plan_GripManager::isActive());
        plan.clickAt(QPointF(20, 15));
        QVERIFY(Plan_GripManager::isNotActive());
        // This is the whole history, so it also shows that the cancelled drags and the refused
        // click issued no command.
        QCOMPARE(plan.undoTexts(), QStringList{QStringLiteral("Reassign Link")});
        QCOMPARE(outlet->target(), static_cast<Data_Component *>(other));
        // Once attached, the arrow no longer ends at the cursor but is trimmed to the new manhole.
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), QPointF(20, 15)).length() - 1.15) < 1e-9);
    }

    // A link keeps its arrow while its ends and trims stay the same; after each change below it
    // draws what a new item draws from the same data.
    void linkArrowFollowsItsEndsAndTrims()
    {
        ComponentPlan plan;
        auto *catchment = plan.network->catchment("C");
        catchment->setPosition(QPointF(0, 0));
        Data_Catalog_Node_ManholeAndCatchbasin *manholes = plan.network->circularManhole(1.2, 0.15);
        // A second size, 2.4 across instead of 1.2, which the "larger manhole" change selects with
        // catalog index 1. The node's position stays put in that step, so the trim alone has to
        // change the arrow.
        manholes->addRecord(0, QStringLiteral("2400mm"), 2.4, 0.0, 0.15, 0.0, 0.0, 0.0);
        Data_Component_Node *node = plan.network->node(QPointF(20, 0), manholes);
        Data_Component_Link *outlet = plan.network->link(catchment, node);
        plan.addToPlan({catchment, node, outlet});
        auto *arrow = plan.itemOf<Plan_Component_Link>(outlet);

        // The changes add up in this order, each starting from the state the last one left.
        // "nothing" comes first and shows that an update without a change leaves the path as it
        // was.
        const QList<std::pair<const char *, std::function<void()>>> changes = {
            {"nothing", [] {}},
            {"larger manhole", [&] { node->setCatalogIndex(1); }},
            {"catchment moved", [&] { catchment->setPosition(QPointF(-4, 3)); }},
            {"manhole moved", [&] { node->setPosition(QPointF(18, 6)); }},
        };
        for (const auto &[name, change] : changes) {
            const QPainterPath before = arrow->path();
            change();
            arrow->updateFromData();
            // A second item for the same link, made from the data alone and gone at the end of the
            // round. It has no earlier path to keep, so it shows what the data gives now.
            Plan_Component_Link fresh(outlet->id());
            fresh.updateFromData();
            // The counts are compared first because the loop below indexes both paths by the new
            // item's count. Coordinates are then compared exactly, as the == of QPainterPath
            // accepts small differences.
            QVERIFY2(arrow->path().elementCount() == fresh.path().elementCount(), name);
            for (int i = 0; i < fresh.path().elementCount(); ++i)
                QVERIFY2(arrow->path().elementAt(i).x == fresh.path().elementAt(i).x &&
                             arrow->path().elementAt(i).y == fresh.path().elementAt(i).y,
                         name);
            // The path must stay the same for "nothing" and differ for the other three. The
            // string_view makes this a comparison of text; two char pointers would be compared by
            // address.
            QVERIFY2((arrow->path() == before) == (std::string_view(name) == "nothing"), name);
        }
    }

    // A drawn item's box holds everything its pen could stroke along its path, as Qt's stroked
    // box did, selected (the wide pen) or not, and with a mitred pen on a sharp turn. The view
    // repaints and finds items by these boxes, so one too small would leave ink behind.
    void pathItemBoxesHoldWhatTheirPenCouldDraw()
    {
        ComponentPlan plan;
        auto *catchment = plan.network->catchment("C");
        catchment->setPosition(QPointF(0, 0));
        Data_Component_Node *a = plan.network->node(QPointF(20, 0), plan.network->circularManhole(1.2, 0.15));
        Data_Component_Node *b = plan.network->node(QPointF(33, 9), plan.network->circularManhole(1.2, 0.15));
        Data_Component_Conduit *pipe = plan.network->conduit(a, b);
        Data_Component_Link *outlet = plan.network->link(catchment, a);
        plan.addToPlan({catchment, a, b, pipe, outlet});

        // Builds the outline that the item's pen would stroke along its path, with the pen's
        // width, caps, joins and mitre limit. controlPointRect may be larger than the exact bounds
        // but not smaller, and the path's own box is joined to it, so the item's box is held to a
        // strict measure.
        const auto strokedBox = [](const QGraphicsPathItem *item) {
            const QPen pen = item->pen();
            QPainterPathStroker stroker;
            stroker.setWidth(pen.widthF());
            stroker.setCapStyle(pen.capStyle());
            stroker.setJoinStyle(pen.joinStyle());
            stroker.setMiterLimit(pen.miterLimit());
            return stroker.createStroke(item->path()).controlPointRect() | item->path().controlPointRect();
        };
        const QList<std::pair<const char *, Data_Component *>> components = {
            {"catchment", catchment}, {"manhole", a}, {"pipe", pipe}, {"link", outlet}};
        for (const auto &[name, component] : components) {
            // The four kinds share this base class, so one loop can read the path and pen of each.
            auto *item = plan.itemOf<Plan_Component_Path>(component);
            QVERIFY2(item && !item->path().isEmpty(), name);
            // The plain look is checked first, then the selected one with its wider pen. The looks
            // are set directly on the item, without the selection manager, and taken back after
            // the loop.
            for (const bool selected : {false, true}) {
                if (selected)
                    item->displaySelected();
                QVERIFY2(item->boundingRect().contains(strokedBox(item)), name);
            }
            item->displayUnselected();
        }

        // The path runs to (40,1) and back, a turn of under 6 degrees between the two lines. A
        // mitred corner there reaches far past the point, up to the limit set on the pen.
        auto *zigzag = plan.itemOf<Plan_Component_Path>(pipe);
        QPainterPath sharp(QPointF(20, 0));
        sharp.lineTo(40, 1);
        sharp.lineTo(20, 2);
        zigzag->setPath(sharp);
        QPen mitred(Qt::black, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        mitred.setMiterLimit(6.0);
        zigzag->setPen(mitred);
        // A round join would reach only half the pen's width, 1.5, past x = 40. Asking for more
        // than a full width makes sure that the mitre is really in play before the item's box is
        // tested against it.
        QVERIFY(strokedBox(zigzag).right() > 40.0 + 3.0);
        QVERIFY(zigzag->boundingRect().contains(strokedBox(zigzag)));
    }

    void linkGripOffersNothingUpstreamOfTheSource()
    {
        ComponentPlan plan;
        // A -> B by a conduit, B drains by a link into storage S; the link's grip may not go to A.
        Data_Component_Node *a = plan.network->node(QPointF(0, 0), plan.network->circularManhole(1.2, 0.15));
        Data_Component_Node *b = plan.network->node(QPointF(15, 0), plan.network->circularManhole(1.2, 0.15));
        Data_Component_Conduit *pipe = plan.network->conduit(a, b);
        auto *storage = plan.network->storageArea("S");
        storage->setPosition(QPointF(15, 15));
        auto *device = plan.network->controlDevice("O");
        device->setPosition(QPointF(30, 15));
        Data_Component_Link *link = plan.network->link(b, storage);
        plan.addToPlan({a, b, pipe, storage, device, link});
        plan.select(link);
        plan.grab(plan.gripOf(link, 0));
        // Read after the grab, since the held grip decides which components the snapping leaves
        // out. A drains into B, so a link from B back to A would close a loop; B is the link's own
        // source.
        const QList<Plan_Component *> excluded = Plan_SnapManager::excludedComponents();
        QVERIFY(excluded.contains(PlanManager::getPlanComponent(a->id())));
        QVERIFY(excluded.contains(PlanManager::getPlanComponent(b->id())));
        QVERIFY(!excluded.contains(PlanManager::getPlanComponent(device->id())));
        plan.moveTo(QPointF(0, 0));
        // The cursor is right over A here and still nothing snaps. Over the device it does, which
        // shows that the exclusion is at work and not a snapping that is off altogether.
        QVERIFY(!Plan_SnapManager::getSnappedComponentID().hasValue());
        plan.moveTo(QPointF(30, 15));
        QVERIFY(Plan_SnapManager::getSnappedComponentID().hasValue());
        plan.clickAt(QPointF(30, 15));
        QCOMPARE(link->target(), static_cast<Data_Component *>(device));
        QCOMPARE(plan.undoTexts(), QStringList{QStringLiteral("Reassign Link")});
    }

    // First a catchment, then a storage area with a link on either side. Each is dragged and
    // cancelled, then dropped with a click, so the history shows that only the drop makes a step.
    void positionGrips()
    {
        ComponentPlan plan;
        auto *catchment = plan.network->catchment("C");
        catchment->setPosition(QPointF(0, 0));
        auto *storage = plan.network->storageArea("S");
        storage->setPosition(QPointF(15, 5));
        Data_Component_Node *node =
            plan.network->node(QPointF(30, 5), plan.network->circularManhole(1.2, 0.15));
        auto *flowInput = plan.network->flowInput("F");
        flowInput->setPosition(QPointF(15, -10));
        Data_Component_Link *in = plan.network->link(flowInput, storage);
        Data_Component_Link *out = plan.network->link(storage, node);
        plan.addToPlan({catchment, storage, node, flowInput, in, out});

        // A catchment moved by its grip: a ghost while dragged, one "Move catchment" step.
        plan.select(catchment);
        plan.grab(plan.gripOf(catchment, 0));
        auto *bubble = plan.itemOf<Plan_Component_Catchment>(catchment);
        QVERIFY(Plan_GhostManager::ghost(bubble));
        plan.moveTo(QPointF(-5, 10));
        // The outlet grip moves along during the drag and stays one bubble radius, 3, below the
        // centre.
        QCOMPARE(plan.gripOf(catchment, 1)->gripPosition(), plan.sceneAt(QPointF(-5, 10)) - QPointF(0, 3));
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(bubble->pos(), QPointF(0, 0));
        QVERIFY(!Plan_GhostManager::ghost(bubble));
        plan.grab(plan.gripOf(catchment, 0));
        plan.clickAt(QPointF(-5, 10));
        QCOMPARE(plan.undoTexts(), QStringList{QStringLiteral("Move catchment")});
        QCOMPARE(catchment->position(), plan.sceneAt(QPointF(-5, 10)));
        QVERIFY(!Plan_GhostManager::ghost(bubble));
        // Dropped where it stands: nothing to undo.
        plan.grab(plan.gripOf(catchment, 0));
        // The press is made by hand and given to the grip manager, so its scene position is
        // exactly the catchment's, with no rounding to a pixel. The count of 1 is the earlier
        // move.
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(catchment->position());
        Plan_GripManager::mousePressEvent(&press);
        QCOMPARE(plan.undoStack()->count(), 1);

        // A storage area takes its icon, its assignment grips, its outlet link and the link into it.
        ComponentUpdateTracker::componentUnselected(catchment->id());
        plan.select(storage);
        auto *tank = plan.itemOf<Plan_Component_StorageArea>(storage);
        auto *outArrow = plan.itemOf<Plan_Component_Link>(out);
        auto *inArrow = plan.itemOf<Plan_Component_Link>(in);
        // Both arrows are kept as they stand, to compare with what Escape restores.
        const QLineF outBefore = shaft(outArrow);
        const QLineF inBefore = shaft(inArrow);
        plan.grab(plan.gripOf(storage, 0));
        QVERIFY(Plan_GhostManager::ghost(tank) && Plan_GhostManager::ghost(outArrow) &&
                Plan_GhostManager::ghost(inArrow));
        plan.moveTo(QPointF(15, 15));
        const QPointF at = plan.sceneAt(QPointF(15, 15));
        QCOMPARE(tank->pos(), at);
        QCOMPARE(plan.gripOf(storage, 1)->gripPosition(), at - QPointF(0, 2));
        QCOMPARE(plan.gripOf(storage, 2)->gripPosition(), at + QPointF(0, 2));
        // The storage area is the source of this link, so the shaft starts at its centre; as the
        // target of the other one it holds the arrow's end 3.6 away.
        QCOMPARE(shaft(outArrow).p1(), at);
        QVERIFY(std::abs(QLineF(shaft(inArrow).p2(), at).length() - 3.6) < 1e-9);
        QTest::keyClick(plan.view, Qt::Key_Escape);
        QCOMPARE(tank->pos(), QPointF(15, 5));
        // The grip is 2 below the restored centre: 5 - 2 = 3.
        QCOMPARE(plan.gripOf(storage, 1)->gripPosition(), QPointF(15, 3));
        QCOMPARE(shaft(outArrow), outBefore);
        QCOMPARE(shaft(inArrow), inBefore);
        QVERIFY(!Plan_GhostManager::ghost(tank) && !Plan_GhostManager::ghost(outArrow) &&
                !Plan_GhostManager::ghost(inArrow));
        QCOMPARE(plan.undoStack()->count(), 1);
        plan.grab(plan.gripOf(storage, 0));
        plan.clickAt(QPointF(15, 15));
        QCOMPARE(plan.undoTexts().last(), QStringLiteral("Move StorageArea"));
        QCOMPARE(storage->position(), at);
    }

    // Follows one position grip through its two modes. In mode 0 the gauge goes with the grip; in
    // mode 1 it stays at its data position while the grip moves alone. Ctrl switches between them
    // during a drag.
    void flowGaugeControlKey()
    {
        ComponentPlan plan;
        auto *gage = plan.network->flowGage("G");
        gage->setPosition(QPointF(0, 0));
        auto *flowInput = plan.network->flowInput("F");
        flowInput->setPosition(QPointF(15, 0));
        Data_Component_Link *watched = plan.network->link(gage, flowInput);
        plan.addToPlan({gage, flowInput, watched});
        auto *arrow = plan.itemOf<Plan_Component_Link>(watched);
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), QPointF(15, 0)).length() - 2.5) < 1e-9);
        plan.select(gage);
        auto *grip = dynamic_cast<Plan_Grip_ComponentPosition *>(plan.gripOf(gage, 0));
        auto *icon = plan.itemOf<Plan_Component_FlowGage>(gage);
        plan.grab(grip);
        plan.moveTo(QPointF(0, 10));
        const QPointF first = plan.sceneAt(QPointF(0, 10));
        QCOMPARE(icon->pos(), first);
        // The far end still keeps 2.5 from the unmoved flow input, while the start goes with the
        // gauge's centre.
        QVERIFY(std::abs(QLineF(shaft(arrow).p2(), QPointF(15, 0)).length() - 2.5) < 1e-9);
        QCOMPARE(shaft(arrow).p1(), first);
        // Ctrl: the gauge goes back and the grip moves alone; Ctrl again: the gauge follows.
        QTest::keyClick(plan.view, Qt::Key_Control);
        QCOMPARE(grip->mode(), 1);
        QCOMPARE(icon->pos(), QPointF(0, 0));
        plan.moveTo(QPointF(5, 5));
        QCOMPARE(icon->pos(), QPointF(0, 0));
        QTest::keyClick(plan.view, Qt::Key_Control);
        QCOMPARE(grip->mode(), 0);
        // The gauge jumps to where the grip is now, without another mouse move, so the switch
        // itself has to place it.
        QCOMPARE(icon->pos(), plan.sceneAt(QPointF(5, 5)));
        QVERIFY(Plan_GhostManager::ghost(icon));
        // Applied in mode 1, nothing is issued.
        QTest::keyClick(plan.view, Qt::Key_Control);
        plan.clickAt(QPointF(8, 8));
        // The click ends the grab and removes the ghost, but the history stays empty and the data
        // position unchanged.
        QCOMPARE(plan.undoStack()->count(), 0);
        QCOMPARE(gage->position(), QPointF(0, 0));
        QVERIFY(!Plan_GhostManager::ghost(icon));
        // The next grab starts in mode 0 and moves the gauge.
        plan.grab(grip);
        // The same grip object is picked up again, so mode 0 shows that the mode left over from
        // the last drag was cleared.
        QCOMPARE(grip->mode(), 0);
        plan.clickAt(QPointF(-5, 5));
        // The list holds one step, so the drop in mode 1 added none before it.
        QCOMPARE(plan.undoTexts(), QStringList{QStringLiteral("Move FlowGage")});
    }
};

MORNVALE_TEST(tst_PlanComponentItems);
#include "tst_PlanComponentItems.moc"
