#include "CallTraceStack.h"
#include "FontManager.h"
#include "Formulas/Rational.h"
#include "GUI/GuiManager.h"
#include "MessageHandler.h"
#include "ProgramManager.h"
#include "SaveLoad/SaveLoadManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSplashScreen>

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QApplication *application = new QApplication(argc, argv);

    QSplashScreen *splash = new QSplashScreen(QPixmap(), Qt::WindowFlags());
    const QPixmap splashImage(QStringLiteral(":/GUI/Resources/Images/SplashScreen.png"));
    splash->setPixmap(splashImage.scaled(650, 250, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QElapsedTimer splashShown;
    splashShown.start();
    GuiManager::showSplashScreen(splash);

    QApplication::setStyle(QStringLiteral("Fusion"));
    GuiManager::applyLightColourScheme();

    CallTraceStack::attach();
    FontManager::init();
    GuiManager::init();
    Rational::init();
    ProgramManager::openProjectFromCommandLine(argc, argv);

    // The splash stays up for its second while the window already takes events.
    GuiManager::closeSplashScreenAfterItsSecond(splash, splashShown);

    const int result = application->exec();
    // The last edit's autosave may still be on its way to the disk.
    SaveLoadManager::finishAutosave();
    delete splash;
    delete application;
    return result;
}
