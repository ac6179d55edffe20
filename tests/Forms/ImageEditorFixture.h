#pragma once

#include "Data/Component/Data_Component_Image.h"
#include "Data/Data_AutoCadImageExportObject.h"
#include "Data/Data_ImageManager.h"
#include "Data/Data_Project.h"
#include "Forms/FormsFixture.h"
#include "Plan/Component/Plan_Component.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_View.h"

#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QImage>
#include <QTemporaryDir>

// The real main window on a saved project "site.mv" with a drawing file and a picture beside it,
// and the drawing console looked for in a folder of the test's own (empty until installConsole).
class ImageEditorFixture : public GuiFixture
{
public:
    explicit ImageEditorFixture(const QByteArray &unitSystem = "SI")
    {
        const QByteArray flows = unitSystem == "US" ? "CFS" : "CMS";
        const QByteArray areas = unitSystem == "US" ? "AC" : "HA";
        sandbox.writeConfig("DefaultUnitSystem: " + unitSystem + "\nDefaultFlowUnits: " + flows +
                            "\nDefaultLandSurfaceAreaUnits: " + areas +
                            "\nAutoCadConsoleRootFolder: " + consoleRoot.path().toUtf8() + '\n');
        newSavedProject(QStringLiteral("site.mv"));
        drawing = folder.filePath(QStringLiteral("Site plan.dwg"));
        QFile file(drawing);
        if (!file.open(QIODevice::WriteOnly) || file.write("drawing") != 7)
            qWarning("The drawing file could not be written.");
        picture = folder.filePath(QStringLiteral("scan.png"));
        writePicture(picture, 1000, 500);
        popUps.messages.clear();
        dialogs.fileDialogs.clear();
        dialogs.formsRun.clear();
    }

    static void writePicture(const QString &path, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!image.save(path, "PNG"))
            qWarning("The picture could not be written.");
    }

    // The stand-in console, copied where the console layer looks for it.
    bool installConsole()
    {
        QDir root(consoleRoot.path());
        root.mkpath(QStringLiteral("AutoCAD 2024"));
        return QFile::copy(QStringLiteral(CONSOLE_STANDIN_PATH),
                           root.filePath(QStringLiteral("AutoCAD 2024")) +
                               QStringLiteral("/accoreconsole.exe"));
    }

    Data_ImageManager *images() const
    {
        return ProgramManager::activeProject()->imageManager();
    }

    // The part of the plan the view shows.
    static QRectF visiblePlan()
    {
        Plan_View *view = PlanManager::currentView();
        return view->mapToScene(view->viewport()->rect()).boundingRect();
    }

    QTemporaryDir consoleRoot;
    QString drawing;
    QString picture;
};
