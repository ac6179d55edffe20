// The layer manager chooses and adds layers at once, straight through the layer manager; Ok and
// Cancel only close, and Edit and Delete change nothing.
#include "Data/Data_Layer.h"
#include "Data/Data_LayerManager.h"
#include "Data/Data_Project.h"
#include "GuiFixture.h"
#include "Support/TestRegistry.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Each test gets a fresh GuiFixture with a new project from init. It hands run() a script that
// works the open dialog through its widgets, while layers() shows the effect in the project at the
// same moment. A failed QCOMPARE or QVERIFY inside a script leaves only that script, and the test
// goes on after run().
class tst_LayerManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiFixture> f;

    // Looked up at every call through the active project, so it needs the open project that init
    // provides.
    Data_LayerManager *layers() const
    {
        return ProgramManager::activeProject()->layerManager();
    }

    // The script is queued before the form opens, since the modal dialog holds this call until it
    // closes. The empty queue afterwards shows that the script was taken; otherwise a dialog that
    // never opened would leave its checks unrun and unnoticed.
    void run(const std::function<void(QDialog *)> &script)
    {
        f->dialogs.forms.append(script);
        GuiManager::openForm_LayerManager();
        QCOMPARE(f->dialogs.forms.size(), 0);
    }

    static QListWidget *list(QDialog *form)
    {
        return form->findChild<QListWidget *>(QStringLiteral("listWidget_LayerNames"));
    }

    // Finds the button by object name. If there is none, QVERIFY fails the test but returns from
    // this helper only.
    static void click(QDialog *form, const char *button)
    {
        auto *pushButton = form->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
    }

    // visualItemRect gives viewport coordinates, so the viewport is what gets the click. The row
    // must exist in the list.
    static void clickRow(QDialog *form, int row)
    {
        QListWidget *names = list(form);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {},
                          names->visualItemRect(names->item(row)).center());
    }

    static QString currentField(QDialog *form)
    {
        return form->findChild<QLineEdit *>(QStringLiteral("lineEdit_CurrentLayer"))->text();
    }

    // The new project's layers, and one named "Ponds" added and made current.
    Data_Layer *namedLayer()
    {
        auto *layer = new Data_Layer;
        layer->m_NameFull = QStringLiteral("Ponds");
        layers()->addLayer(layer);
        return layer;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<GuiFixture>();
        QVERIFY(f->clickMenuEntry("File", "New"));
    }

    void cleanup()
    {
        f.reset();
    }

    void formAsOpened()
    {
        Data_Layer *ponds = namedLayer();
        run([&](QDialog *form) {
            QCOMPARE(form->objectName(), QStringLiteral("Form_LayerManager"));
            QCOMPARE(form->windowTitle(), QStringLiteral("Layer Manager"));
            QVERIFY(form->isModal());
            QCOMPARE(form->maximumSize(), QSize(411, 427));
            auto *field = form->findChild<QLineEdit *>(QStringLiteral("lineEdit_CurrentLayer"));
            QVERIFY(field->isReadOnly());
            // The colour is asked for the Disabled group by name, so the check does not depend on
            // the field's present state.
            QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::darkGray));
            QCOMPARE(currentField(form), QStringLiteral("Ponds"));
            QCOMPARE(list(form)->count(), layers()->listLayers().size());
            // List rows follow the order of listLayers(), so an index in one is a row in the
            // other. addAndSelect relies on this to find Ponds.
            QCOMPARE(list(form)->currentRow(), layers()->listLayers().indexOf(ponds));
            QCOMPARE(list(form)->currentItem()->text(), QStringLiteral("Ponds"));
            click(form, "pushButton_Ok");
            // Checked inside the script, while the form is certain to exist.
            QVERIFY(!form->isVisible());
        });
    }

    // Add, then choose the first layer back: each at once, the dialog open, and Cancel undoes
    // neither.
    void addAndSelect_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Select") << false;
        QTest::newRow("double click") << true;
    }

    void addAndSelect()
    {
        QFETCH(bool, doubleClick);
        Data_Layer *ponds = namedLayer();
        // Also the row the added layer will take: with 2 layers before, Add makes 3 and the new
        // one sits at row 2.
        const int countBefore = int(layers()->listLayers().size());
        run([&](QDialog *form) {
            click(form, "pushButton_Add");
            QCOMPARE(layers()->listLayers().size(), countBefore + 1);
            Data_Layer *added = layers()->listLayers().last();
            QCOMPARE(layers()->currentLayer(), added);
            QVERIFY(added->nameFull().isEmpty());
            QCOMPARE(currentField(form), QString());
            QCOMPARE(list(form)->count(), countBefore + 1);
            QCOMPARE(list(form)->item(countBefore)->text(), QString());
            QCOMPARE(list(form)->currentRow(), countBefore);

            // Add appends, so Ponds keeps its row, but the new layer is now current and choosing
            // Ponds is a real change.
            const int pondsRow = int(layers()->listLayers().indexOf(ponds));
            clickRow(form, pondsRow);
            // Both ways start from the clicked row. Without that click, Select would find the new
            // layer's row still current.
            if (doubleClick)
                QTest::mouseDClick(list(form)->viewport(), Qt::LeftButton, {},
                                   list(form)->visualItemRect(list(form)->item(pondsRow)).center());
            else
                click(form, "pushButton_Select");
            QCOMPARE(layers()->currentLayer(), ponds);
            QCOMPARE(currentField(form), QStringLiteral("Ponds"));
            QCOMPARE(list(form)->currentRow(), pondsRow);
            QVERIFY(form->isVisible());
            click(form, "pushButton_Cancel");
            QVERIFY(!form->isVisible());
        });
        // Asked again once the dialog is over, since Cancel could have put the old state back
        // while closing.
        QCOMPARE(layers()->listLayers().size(), countBefore + 1);
        QCOMPARE(layers()->currentLayer(), ponds);
    }

    void editAndDeleteChangeNothing()
    {
        Data_Layer *ponds = namedLayer();
        const QList<Data_Layer *> before = layers()->listLayers();
        run([&](QDialog *form) {
            clickRow(form, 0);
            // The expected message must be announced before the click that prints it. If it never
            // comes, the test fails, which proves that the button was connected.
            QTest::ignoreMessage(QtDebugMsg, "TO DO: open layer edit form");
            click(form, "pushButton_Edit");
            QTest::ignoreMessage(QtDebugMsg, "TO DO: delete layer");
            click(form, "pushButton_Delete");
            QCOMPARE(layers()->listLayers(), before);
            QCOMPARE(layers()->currentLayer(), ponds);
            QVERIFY(form->isVisible());
        });
    }
};

MORNVALE_TEST(tst_LayerManager);
#include "tst_LayerManager.moc"
