// No number a user types can break a project. Every editable field of the windows and properties
// sub-panels below is found through the object tree in the order the keyboard's focus reaches it;
// each of the typed texts goes into it with Return (and the form's OK), then the project is
// written and read back as a save and an open do, and after each field saved to disk and opened
// again through ProgramManager: every write succeeds and every read holds the project (the reader
// takes only finite numbers and plan positions within the plan's range).
#include "Data/Component/Data_Component.h"
#include "Data/Data_CatalogManager.h"
#include "Data/Data_Project.h"
#include "Data/Data_Scenario.h"
#include "Data/NetworkFixture.h"
#include "GUI/DialogSeam.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Conduit_Pipe.h"
#include "GUI/Forms/Catalogs/Form_Catalog_Node_ManholeAndCatchbasin.h"
#include "GUI/Forms/FormFields.h"
#include "GUI/GuiFixture.h"
#include "GUI/Panels/Properties/PropertiesPanel.h"
#include "GUI/Panels/Properties/PropertiesPanel_SubPanel.h"
#include "PopUpMessageManager.h"
#include "SaveLoad/ProjectFile.h"
#include "Support/TestRegistry.h"

#include <QAbstractSpinBox>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace {

const QStringList k_WalkTyped = {QStringLiteral("nan"),
                                 QStringLiteral("inf"),
                                 QStringLiteral("-inf"),
                                 QStringLiteral("1e308"),
                                 QStringLiteral("1e400"),
                                 QStringLiteral("99999999999999999999"),
                                 QStringLiteral("-1"),
                                 QStringLiteral("0"),
                                 QString(),
                                 QStringLiteral("abc"),
                                 QStringLiteral("1,5")};

// A field as the keyboard reaches it: a line edit by its object name, or a cell of the first row
// of a table.
struct WalkField
{
    QString object;
    int column = -1;

    QString name() const
    {
        return column < 0 ? object : object + QLatin1Char(':') + QString::number(column);
    }
};

bool walkIsLineEdit(QWidget *widget)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    if (!edit || edit->objectName().isEmpty() || !edit->isVisible() || !edit->isEnabled() || edit->isReadOnly())
        return false;
    // The editors of combo boxes, spin boxes and table cells are not fields of their own.
    for (QObject *up = edit->parent(); up; up = up->parent())
        if (qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up) ||
            qobject_cast<QAbstractItemView *>(up))
            return false;
    return true;
}

// The editable fields of the window in the order of its focus chain.
QList<WalkField> walkFields(QWidget *window)
{
    QList<WalkField> fields;
    QStringList seen;
    QWidget *widget = window;
    do {
        widget = widget->nextInFocusChain();
        if (!widget || !window->isAncestorOf(widget))
            continue;
        if (walkIsLineEdit(widget)) {
            if (!seen.contains(widget->objectName())) {
                seen.append(widget->objectName());
                fields.append({widget->objectName(), -1});
            }
            continue;
        }
        auto *table = qobject_cast<QTableWidget *>(widget);
        if (!table || table->objectName().isEmpty() || !table->isVisible() || !table->isEnabled() ||
            seen.contains(table->objectName()) || table->rowCount() == 0)
            continue;
        seen.append(table->objectName());
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(0, column);
            if (!table->isColumnHidden(column) && item && (item->flags() & Qt::ItemIsEditable) &&
                !table->cellWidget(0, column))
                fields.append({table->objectName(), column});
        }
    } while (widget && widget != window);
    return fields;
}

// Types over what the field holds, and Return.
void walkType(QWidget *window, const WalkField &field, const QString &text)
{
    QLineEdit *edit = nullptr;
    if (field.column < 0) {
        edit = window->findChild<QLineEdit *>(field.object);
        if (!edit || !edit->isVisible() || edit->isReadOnly())
            return;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QCoreApplication::processEvents();
    } else {
        auto *table = window->findChild<QTableWidget *>(field.object);
        if (!table || table->rowCount() == 0 || !table->item(0, field.column))
            return;
        table->setFocus();
        table->setCurrentCell(0, field.column);
        table->editItem(table->item(0, field.column));
        QCoreApplication::processEvents();
        edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!edit)
            return;
    }
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The form's OK, where it has one and still shows.
void walkConfirm(QDialog *form)
{
    for (QPushButton *button : form->findChildren<QPushButton *>()) {
        const QString name = button->objectName().toLower();
        if ((name == QStringLiteral("pushbutton_ok") || name == QStringLiteral("okbutton")) && button->isVisible() &&
            button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

// The component of the kind at the index among those of its kind: names may be typed over, and
// a reopened project holds its components in the file's order.
Data_Component *walkComponent(quint16 type, int index)
{
    Data_Project *project = ProgramManager::activeProject();
    if (!project)
        return nullptr;
    int seen = 0;
    for (Data_Component *component : project->currentScenario()->listComponents())
        if (component->componentType() == type && seen++ == index)
            return component;
    return nullptr;
}

int walkIndexOf(quint16 type, const QString &name)
{
    Data_Project *project = ProgramManager::activeProject();
    int seen = 0;
    for (Data_Component *component : project->currentScenario()->listComponents()) {
        if (component->componentType() != type)
            continue;
        if (component->name() == name)
            return seen;
        ++seen;
    }
    return -1;
}

// How to reach a window: what opens it (a menu entry, or an editor run as its manager runs it).
using WalkOpener = std::function<bool()>;

} // namespace

class tst_TypedNumbersWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;
    int m_Fields = 0;
    int m_Cases = 0;
    int m_Reopens = 0;
    QStringList m_Reached;

    QString walkPath() const
    {
        return f->folder.filePath(QStringLiteral("walk.mv"));
    }

    // What a save followed by an open reads: the project file written into memory and read back
    // into a project of its own. Both must succeed.
    void writeAndRead(const QString &what)
    {
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY2(ProjectFile::write(&buffer, ProgramManager::activeProject()),
                     qPrintable(what + QStringLiteral(": not written")));
        }
        Data_Project read;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY2(ProjectFile::read(&buffer, &read), qPrintable(what + QStringLiteral(": not read back")));
        ++m_Cases;
    }

    // Saves the project and opens the file again as the user does; both must succeed.
    void saveAndReopen(const QString &what)
    {
        const int before = int(f->popUps.messages.size());
        QVERIFY2(SaveLoadManager::saveFile_mv(walkPath()), qPrintable(what + QStringLiteral(": not saved")));
        ProgramManager::openProject(walkPath(), false);
        QVERIFY2(ProgramManager::programState() == ProgramState::ProjectOpen,
                 qPrintable(what + QStringLiteral(": not reopened")));
        for (qsizetype i = before; i < f->popUps.messages.size(); ++i)
            QVERIFY2(f->popUps.messages.at(i).level != PopUpMessageManager::Critical,
                     qPrintable(what + QStringLiteral(": ") + f->popUps.messages.at(i).text));
        ++m_Reopens;
    }

    // A new project with one component of every kind that has a sub-panel of fields, saved and
    // reopened so that every component is as the program reads it.
    void openEveryKindProject()
    {
        QVERIFY(f->clickMenuEntry(QStringLiteral("File"), QStringLiteral("New")));
        f->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f->window));
        Data_Project *project = ProgramManager::activeProject();
        Data_Scenario *scenario = project->currentScenario();
        NetworkFixture net(scenario);
        Data_Component_Node *a = net.node(QStringLiteral("A"), QPointF(0, 0));
        a->setTop(102.0);
        Data_Component_Node *b = net.node(QStringLiteral("B"), QPointF(50, 0));
        b->setTop(101.0);
        Data_Component_Conduit *pipe = net.conduit(QStringLiteral("C1"), a, b);
        pipe->setInvertUS(100.0);
        pipe->setInvertDS(99.5);
        Data_Component_Catchment *catchment = net.catchment(QStringLiteral("K"));
        catchment->setPosition(QPointF(-20, 10));
        catchment->setFlag_AreaAndRunoffCoefSetManually(true);
        catchment->setArea(1.0);
        catchment->setRunoffCoef(0.5);
        catchment->setTimeOfConcentration(10.0);
        net.link(catchment, a);
        Data_Component_StorageArea *storage = net.storageArea(QStringLiteral("S"));
        storage->setPosition(QPointF(20, 30));
        Data_Component_ControlDevice *device = net.controlDevice(QStringLiteral("D"));
        device->setPosition(QPointF(30, 30));
        net.link(storage, device);
        net.link(device, b);
        Data_Component_FlowInput *input = net.flowInput(QStringLiteral("F"));
        input->setPosition(QPointF(-20, -10));
        net.link(input, a);
        net.flowGage(QStringLiteral("G"))->setPosition(QPointF(60, 10));
        saveAndReopen(QStringLiteral("the project of every kind"));
    }

    void walkSubPanel(quint16 type, const QString &name)
    {
        const int index = walkIndexOf(type, name);
        Data_Component *component = walkComponent(type, index);
        QVERIFY2(component, qPrintable(name));
        SelectionManager::selectComponent_Single_Reset(component->id());
        GuiManager::refresh();
        PropertiesPanel_SubPanel *panel = GuiManager::propertiesPanel()->subPanel(type);
        QVERIFY(panel && panel->isVisible());
        const QList<WalkField> fields = walkFields(panel);
        QVERIFY2(!fields.isEmpty(), qPrintable(panel->objectName()));
        m_Fields += int(fields.size());
        m_Reached.append(panel->objectName());
        for (const WalkField &field : fields) {
            for (const QString &text : k_WalkTyped) {
                Data_Component *now = walkComponent(type, index);
                QVERIFY2(now, qPrintable(name + QStringLiteral(" gone after ") + field.name()));
                SelectionManager::selectComponent_Single_Reset(now->id());
                GuiManager::refresh();
                walkType(GuiManager::propertiesPanel()->subPanel(type), field, text);
                writeAndRead(panel->objectName() + QLatin1Char(' ') + field.name() + QStringLiteral(" \"") +
                             text + QLatin1Char('"'));
                if (QTest::currentTestFailed())
                    return;
            }
            // Each field's last state through the disk and the program's own open.
            saveAndReopen(panel->objectName() + QLatin1Char(' ') + field.name());
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Runs the window once to find its fields, then each field with each text.
    void walkWindow(const WalkOpener &opener)
    {
        QList<WalkField> fields;
        QString formName;
        const auto open = [this, &opener](const DialogScript::FormScript &script) {
            f->dialogs.forms.append(script);
            QVERIFY(opener());
        };
        open([&](QDialog *form) {
            formName = form->objectName();
            fields = walkFields(form);
            form->reject();
        });
        QVERIFY2(!fields.isEmpty(), qPrintable(formName));
        m_Fields += int(fields.size());
        m_Reached.append(formName);
        for (const WalkField &field : fields) {
            for (const QString &text : k_WalkTyped) {
                open([&](QDialog *form) {
                    walkType(form, field, text);
                    walkConfirm(form);
                });
                writeAndRead(formName + QLatin1Char(' ') + field.name() + QStringLiteral(" \"") + text +
                             QLatin1Char('"'));
                if (QTest::currentTestFailed())
                    return;
            }
            saveAndReopen(formName + QLatin1Char(' ') + field.name());
            if (QTest::currentTestFailed())
                return;
        }
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
        // Every question (closing the project, say) takes its default answer.
        openEveryKindProject();
    }

    void cleanup()
    {
        f.reset();
    }

    void everyPropertiesSubPanel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("node") << int(ComponentType::Node) << "A";
        QTest::newRow("conduit") << int(ComponentType::Conduit) << "C1";
        QTest::newRow("catchment") << int(ComponentType::Catchment) << "K";
        QTest::newRow("storage area") << int(ComponentType::StorageArea) << "S";
        QTest::newRow("control device") << int(ComponentType::ControlDevice) << "D";
        QTest::newRow("flow input") << int(ComponentType::FlowInput) << "F";
    }

    void everyPropertiesSubPanel()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        walkSubPanel(quint16(type), name);
        qInfo().noquote() << m_Reached.join(QStringLiteral(", ")) << ":" << m_Fields << "fields," << m_Cases
                          << "cases," << m_Reopens << "saves and reopens";
    }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entry");
        const QString project = QStringLiteral("Project");
        QTest::newRow("project info") << project << "Project Info";
        QTest::newRow("rainfall data") << project << "IDF Data";
        QTest::newRow("design options") << project << "Automated Design Options";
        QTest::newRow("land uses") << project << "Land Uses";
        QTest::newRow("display options") << "Plan" << "Display Options";
        // The catalog editors as the catalogs manager runs them, on the project's first catalogs.
        QTest::newRow("manhole catalog editor") << QString() << "node";
        QTest::newRow("pipe catalog editor") << QString() << "pipe";
    }

    void everyWindow()
    {
        QFETCH(QString, menu);
        QFETCH(QString, entry);
        if (!menu.isEmpty()) {
            walkWindow([this, menu, entry] { return f->clickMenuEntry(menu, entry); });
        } else {
            walkWindow([entry] {
                Data_CatalogManager *catalogs = ProgramManager::activeProject()->catalogManager();
                QDialog *editor = nullptr;
                if (entry == QStringLiteral("node"))
                    editor = new Form_Catalog_Node_ManholeAndCatchbasin(
                        catalogs->listCatalogs_Node_ManholeAndCatchbasin().first());
                else
                    editor = new Form_Catalog_Conduit_Pipe(catalogs->listCatalogs_Conduit_Pipe().first());
                DialogSeam::runModal(editor);
                // What the manager does when it closes after a change.
                FormFields::redesignProject();
                return true;
            });
        }
        qInfo().noquote() << m_Reached.join(QStringLiteral(", ")) << ":" << m_Fields << "fields," << m_Cases
                          << "cases," << m_Reopens << "saves and reopens";
    }
};

MORNVALE_TEST(tst_TypedNumbersWalk);

#include "tst_TypedNumbersWalk.moc"
