#include "app/SingleCopy.h"
#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PageAccessibility.h"
#include "app/ui/TermSignals.h"
#include "base/Log.h"
#include "base/Version.h"
#include "base/ui/MessageBoxPrompter.h"
#include "browse/ui/WebPage.h"
#include "exchange/Tethering.h"
#include "vault/KeyStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <algorithm>
#include <cstdio>
#include <string_view>

using namespace orvane;
using namespace orvane::app;

namespace {

// Asked for its version (by a user, or by a package check on a machine without a display), the program
// answers before anything starts: no window, no engine, no hand-over to a copy already running.
bool asksForVersion(int argc, char* argv[])
{
    return std::any_of(argv + 1, argv + argc,
                       [](const char* arg) { return std::string_view(arg) == "--version"; });
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer launched;
    launched.start();
    if (asksForVersion(argc, argv)) {
        std::printf("Orvane %s\n", kVersion);
        return 0;
    }
    // The connections between paired copies are TLS 1.3 under the pair's key; Qt hands such keys on only
    // when asked to.
    qputenv("QT_USE_TLS_1_3_PSK", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    SingleCopy singleCopy(SingleCopy::socketName(QDir::currentPath()),
                          SingleCopy::lockFileName(QDir::currentPath()));
    if (!singleCopy.claim(QApplication::arguments().mid(1)))
        return 0;
    singleCopy.listen();
    ui::offerPagesToScreenReaders();
    // The engine starts first: its helper processes get going on the other cores while the windows are
    // built, and the first page waits for nothing else.
    browse::ui::keepLocalContentLocal(*QWebEngineProfile::defaultProfile()->settings());

    widgets::MessageBoxPrompter prompter;
    SystemClock clock;
    qCInfo(logApp) << "start-up: engine ready" << launched.elapsed() << "ms after the launch";
    StartContext start{QDir::currentPath(), QApplication::arguments().mid(1)};
    start.launched = launched;
    ui::MainWindow mainWindow(start, prompter, clock);
    prompter.setParent(&mainWindow);
    // The key of the stored passwords lives in the user's keyring or config folder, never beside the tables.
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const std::unique_ptr<vault::KeyStore> keys =
        vault::userKeyStore(configFolder, [&prompter](const QString& text) { prompter.warn(text); });
    mainWindow.state().settingsFile = configFolder + QStringLiteral("/Orvane.ini");
    ui::AppWindows windows(mainWindow, prompter, clock, *keys);
    mainWindow.setTethering(
        exchange::userTethering(mainWindow.state().settingsFile, windows.passwordCipher(), clock));
    QObject::connect(&singleCopy, &SingleCopy::argumentsArrived, &mainWindow,
                     &ui::MainWindow::openHandedOver);
    ui::closeOnTermSignals(&mainWindow);
    qCInfo(logApp) << "start-up: windows built" << launched.elapsed() << "ms after the launch";
    mainWindow.show();
    return app.exec();
}
