#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TermSignals.h"
#include "base/ui/MessageBoxPrompter.h"
#include "vault/KeyStore.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

using namespace orvane;
using namespace orvane::app;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));

    widgets::MessageBoxPrompter prompter;
    SystemClock clock;
    ui::StartContext start{QDir::currentPath(), QApplication::arguments().mid(1)};
    ui::MainWindow mainWindow(start, prompter, clock);
    prompter.setParent(&mainWindow);
    // The key of the stored passwords lives in the user's keyring or config folder, never beside the tables.
    const std::unique_ptr<vault::KeyStore> keys =
        vault::userKeyStore(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    ui::AppWindows windows(mainWindow, prompter, clock, *keys);
    mainWindow.setWindows(&windows);
    ui::closeOnTermSignals(&mainWindow);
    mainWindow.show();
    return app.exec();
}
