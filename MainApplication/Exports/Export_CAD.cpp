/*
 * Writes the plan as a CAD drawing, in DXF text or, when a console converter is found, as DWG. The
 * export action asks for a target path, has the scene's items turned into DXF entities and wrapped
 * in a document, and writes that document to a temporary DXF file. That file must exist before the
 * second stage, which either runs the converter or copies the bytes onto the user's file. Labels
 * are first gathered into plain structs, so the code that formats them needs no scene item.
 * Failures travel back as a filled failure record or a message text, and a pop-up tells the user.
 */
#include "Exports/Export_CAD.h"

#include "CallTraceGuard.h"
#include "Data/Component/Data_Component_ConduitLabel.h"
#include "Data/Component/Data_Component_NodeLabel.h"
#include "Data/Data_Project.h"
#include "DataGetter.h"
#include "Exports/Export_ConvertDXFtoDWG.h"
#include "Exports/Export_TargetFile.h"
#include "FileLocationManager.h"
#include "FontManager.h"
#include "GUI/DialogSeam.h"
#include "Plan/Component/Plan_Component_Conduit.h"
#include "Plan/Component/Plan_Component_ConduitLabel.h"
#include "Plan/Component/Plan_Component_Node.h"
#include "Plan/Component/Plan_Component_NodeLabel.h"
#include "Plan/PlanManager.h"
#include "Plan/Plan_Scene.h"
#include "PopUpMessageManager.h"
#include "ProgramManager.h"
#include "SaveLoad/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QIcon>
#include <QMessageBox>

#include <memory>

namespace {

const char *const k_CadExportFailed = "CAD export failed.\nPlease make sure the file is closed.";

// The progress box stays on top of other windows, so it is closed before the message appears.
// Closing only hides it, and the caller's unique_ptr still owns it. The caller passes its own
// __LINE__, because taking it here would give the same line for every message.
void cadPopUp(QMessageBox *progress, const QString &text, int level, int line)
{
    CALL_TRACE_GUARD();
    progress->close();
    PopUpMessageManager::popup(QStringLiteral("Mornvale"), text, level, __FILE__, line);
}

// A short write counts as a failure: if the device takes 900 of 1000 bytes, or returns -1, the
// comparison is false and the writer is told so. Empty content passes, since 0 equals 0.
bool cadWriteFile(const QString &path, const QByteArray &bytes, AtomicFileWriter::Failure *failure)
{
    CALL_TRACE_GUARD();
    return AtomicFileWriter::write(
        path, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); }, failure);
}

// A failure that no other program caused, told with what failed.
QString cadFailureText(const QString &reason)
{
    CALL_TRACE_GUARD();
    return QStringLiteral("CAD export failed.\nThe drawing could not be written: ") + reason;
}

// The temporary DXF onto the user's file, which it replaces only once wholly written. Empty when
// done, otherwise what the user is told.
QString cadCopyTemporaryDxf(const QString &target)
{
    CALL_TRACE_GUARD();
    // Replacing a drawing that another program has open would lose what the user does there next.
    if (Export_TargetFile::isHeld(target))
        return QString::fromLatin1(k_CadExportFailed);
    QFile temporary(FileLocationManager::tempDxfFilepath());
    // Captures the file by reference, so errorString() is read at the moment of failure and the
    // same lambda serves both a failed open and a failed read.
    const auto unreadable = [&temporary]() {
        return cadFailureText(
            QStringLiteral("the temporary drawing %1 cannot be read (%2).")
                .arg(QDir::toNativeSeparators(temporary.fileName()), temporary.errorString()));
    };
    if (!temporary.open(QIODevice::ReadOnly))
        return unreadable();
    const QByteArray bytes = temporary.readAll();
    // readAll() has no way to report an error in its result and may return only part of the file.
    // Without this check a truncated drawing could replace the user's.
    if (temporary.error() != QFileDevice::NoError)
        return unreadable();
    AtomicFileWriter::Failure failure;
    if (!cadWriteFile(target, bytes, &failure))
        return cadFailureText(Export_TargetFile::failureReason(target, failure));
    return QString();
}

// A node label whose data is missing keeps its text, left aligned.
Export_CAD_NodeLabel cadNodeLabel(const Plan_Component_NodeLabel &item, const Data_Scenario *scenario)
{
    CALL_TRACE_GUARD();
    Export_CAD_NodeLabel label;
    // "A\nB" gives two lines. An empty text still gives one empty line, because split keeps empty
    // parts.
    label.lines = item.textWithoutLockSymbols().split(QLatin1Char('\n'));
    label.position = item.pos();
    label.rectangle = item.boundingRect();
    Maybe<Data_Component_NodeLabel *> data = DataGetter::Component::nodeLabel(item.componentID(), scenario);
    if (data.hasValue())
        label.alignment = data.value()->positionType() == NodeLabelPositionTypes::Automatic
                              ? item.textAlignment_AutomaticPosition()
                              : item.textAlignment_ManualPosition();
    label.leader = item.leaderPath();
    return label;
}

// Takes the label's data by reference, so the caller must have found it first. Position,
// rectangle, rotation and leader come from the scene item; only the automatic or manual choice
// comes from the data.
Export_CAD_ConduitLabel cadConduitLabel(const Plan_Component_ConduitLabel &item,
                                        const Data_Component_ConduitLabel &data)
{
    CALL_TRACE_GUARD();
    Export_CAD_ConduitLabel label;
    label.topLine = item.textTopLine();
    label.bottomLine = item.textBottomLine();
    label.position = item.pos();
    label.rectangle = item.boundingRect();
    label.automatic = data.positionType() == ConduitLabelPositionTypes::Automatic;
    label.rotation = item.rotation();
    // Only a result of exactly 1 counts as outside; other values are treated as inside.
    label.outside = item.isTextOutsideConduit() == 1;
    label.alignment = item.textAlignment();
    label.leader = item.leaderPath();
    return label;
}

} // namespace

// Entities must consist of complete group code and value pairs ending in a newline, because the
// closing ENDSEC is appended directly after them. An empty array still gives a well-formed, empty
// ENTITIES section.
QByteArray Export_CAD::dxfDocument(const QString &fontFamily, const QByteArray &entities)
{
    CALL_TRACE_GUARD();
    // DXF is read as pairs of lines, a group code and then its value, so one missing or extra
    // newline shifts everything after it. For example, 9, $INSUNITS, 70, 6 sets the drawing unit
    // to metres. The text ends with group code 3, so the font family appended next becomes that
    // code's value.
    QByteArray out = "0\nSECTION\n2\nHEADER\n9\n$MEASUREMENT\n70\n1\n9\n$INSUNITS\n70\n6\n0\nENDSEC\n"
                     "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n2\n"
                     "0\nSTYLE\n2\nMORNVALE\n70\n0\n40\n0.0\n41\n0.9\n50\n0.0\n71\n0\n42\n0.2\n3\n";
    out += dxfText(fontFamily);
    out += "\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    out += entities;
    out += "0\nENDSEC\n0\nEOF\n";
    return out;
}

// Sorts the items by type through a chain of casts; an item that matches none of the four types
// adds nothing to the drawing.
QByteArray Export_CAD::planEntities(const QList<QGraphicsItem *> &items)
{
    CALL_TRACE_GUARD();
    const Data_Project *project = ProgramManager::activeProject();
    const Data_Scenario *scenario = project ? project->currentScenario() : nullptr;
    QByteArray out;
    // Conduit labels take their text height from the last node label written, so they follow.
    QList<const Plan_Component_ConduitLabel *> conduitLabels;
    for (QGraphicsItem *item : items) {
        // Node paths are about the node's position; conduit paths are already in the scene's.
        if (auto *node = dynamic_cast<Plan_Component_Node *>(item))
            out += pathToDxfString(node->path(), node->pos(), "Nodes");
        else if (auto *conduit = dynamic_cast<Plan_Component_Conduit *>(item))
            out += pathToDxfString(conduit->path(), QPointF(), "Conduits");
        else if (auto *nodeLabel = dynamic_cast<Plan_Component_NodeLabel *>(item))
            out += nodeLabelToDxfString(cadNodeLabel(*nodeLabel, scenario));
        else if (auto *conduitLabel = dynamic_cast<Plan_Component_ConduitLabel *>(item))
            conduitLabels.append(conduitLabel);
    }
    // Runs once the whole item list has been read. With a conduit label first and a node label
    // second in the list, the node label is still written first.
    for (const Plan_Component_ConduitLabel *item : conduitLabels) {
        Maybe<Data_Component_ConduitLabel *> data =
            DataGetter::Component::conduitLabel(item->componentID(), scenario);
        // Unlike a node label, a conduit label without data is left out of the drawing.
        if (data.hasValue())
            out += conduitLabelToDxfString(cadConduitLabel(*item, *data.value()));
    }
    return out;
}

bool Export_CAD::exportDXF(AtomicFileWriter::Failure *failure)
{
    CALL_TRACE_GUARD();
    // The drawing reads every item: those a refresh left out of sight come in line first.
    PlanManager::refreshOutOfSight();
    const Plan_Scene *scene = PlanManager::scene();
    // Without a scene the item list is empty, and a drawing with no entities is still written.
    const QByteArray document = dxfDocument(FontManager::planLableFont().family(),
                                            planEntities(scene ? scene->items() : QList<QGraphicsItem *>()));
    return cadWriteFile(FileLocationManager::tempDxfFilepath(), document, failure);
}

void Export_CAD::exec()
{
    CALL_TRACE_GUARD();
    if (ProgramManager::programState() != ProgramState::ProjectOpen)
        return;
    // An empty folder limits the dialog to DXF and also skips the conversion below.
    const QString consoleFolder = Export_ConvertDXFtoDWG::findAutoCadCoreConsoleExeDirectory();
    const QString filter = consoleFolder.isEmpty() ? QStringLiteral("DXF File (*.dxf)")
                                                   : QStringLiteral("DWG File (*.dwg);; DXF File (*.dxf)");
    // Beside the project under its name (the home folder for a project never saved); never the
    // project file itself, whose suffix differs.
    const QString path = DialogSeam::getSaveFileName(
        nullptr, QStringLiteral("Save File"),
        DialogSeam::proposedSavePath(filter, ProgramManager::activeProjectFileName()), filter);
    // An empty path means the dialog was cancelled, and nothing has been written yet.
    if (path.isEmpty())
        return;

    // Painted once before the work blocks the event loop.
    auto progress = std::make_unique<QMessageBox>();
    progress->setWindowTitle(QStringLiteral(" "));
    progress->setText(QStringLiteral("Exporting to AutoCAD"));
    progress->setWindowIcon(QIcon(QStringLiteral(":/GUI/Resources/Images/QZA_Icon.png")));
    progress->setWindowFlags(Qt::WindowStaysOnTopHint);
    progress->setStandardButtons(QMessageBox::NoButton);
    // The box is modeless and shown with show(), which returns at once so that the export can go
    // on.
    progress->setModal(false);
    progress->show();
    QCoreApplication::processEvents();

    AtomicFileWriter::Failure failure;
    // Both formats start from this temporary drawing, so a failure here ends the export before the
    // user's file is touched. The message gives the reason for the temporary path, not for the
    // chosen one.
    if (!exportDXF(&failure)) {
        cadPopUp(
            progress.get(),
            cadFailureText(Export_TargetFile::failureReason(FileLocationManager::tempDxfFilepath(), failure)),
            PopUpMessageManager::Critical, __LINE__);
        return;
    }
    if (!consoleFolder.isEmpty() && path.endsWith(QStringLiteral(".dwg"))) {
        // The converter is given only the console folder and the target, not the drawing, which is
        // why exportDXF must have run. Each result shows its own message and returns, so a
        // converted path never reaches the DXF copy below.
        switch (Export_ConvertDXFtoDWG::convert(consoleFolder, path)) {
        case Export_ConvertDXFtoDWG::Result::Converted:
            cadPopUp(progress.get(), QStringLiteral("CAD export successful."),
                     PopUpMessageManager::Information, __LINE__);
            return;
        case Export_ConvertDXFtoDWG::Result::RefusedPath:
            cadPopUp(
                progress.get(),
                QStringLiteral(
                    "CAD export failed.\nThe file name must not contain a double quote or a line break."),
                PopUpMessageManager::Critical, __LINE__);
            return;
        case Export_ConvertDXFtoDWG::Result::Failed:
            cadPopUp(progress.get(), QString::fromLatin1(k_CadExportFailed), PopUpMessageManager::Critical,
                     __LINE__);
            return;
        }
    }
    if (path.endsWith(QStringLiteral(".dxf"))) {
        // An empty text means success, so the returned string serves as both the outcome and the
        // message to show.
        const QString failed = cadCopyTemporaryDxf(path);
        if (!failed.isEmpty()) {
            cadPopUp(progress.get(), failed, PopUpMessageManager::Critical, __LINE__);
            return;
        }
        cadPopUp(progress.get(), QStringLiteral("CAD export successful (to .dxf format)."),
                 PopUpMessageManager::Information, __LINE__);
    }
}
