// The yardstick of the start-up benchmark: the engine alone, showing the pages named on the command line
// (Internet Shortcut files or addresses), each in a tab of its own that comes to the front, the next one
// opened when the page before it has loaded, as a person opens them one after the other. With
// --load-first the first page starts loading before the window is shown, which some engines reach the
// page sooner by; the benchmark runs both orders and takes the faster as its floor.
#include "favorites/ShortcutFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QWebEngineView>

namespace {

QUrl addressOf(const QString& parameter)
{
    if (!QFileInfo(parameter).isFile())
        return QUrl(parameter);
    const orvane::Result<QString> address = orvane::favorites::readShortcutFile(parameter);
    return QUrl(address ? *address : QString());
}

void openFrom(QTabWidget& tabs, QStringList pages)
{
    if (pages.isEmpty())
        return;
    auto* view = new QWebEngineView(&tabs);
    tabs.addTab(view, pages.front());
    tabs.setCurrentWidget(view);
    view->load(addressOf(pages.takeFirst()));
    QObject::connect(
        view, &QWebEngineView::loadFinished, &tabs,
        [&tabs, rest = std::move(pages)] { openFrom(tabs, rest); }, Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program itself starts the engine.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QStringList pages = QApplication::arguments().mid(1);
    const bool loadFirst = !pages.isEmpty() && pages.front() == QStringLiteral("--load-first");
    if (loadFirst)
        pages.removeFirst();
    QTabWidget tabs;
    tabs.resize(1175, 646);
    if (loadFirst)
        openFrom(tabs, pages);
    tabs.show();
    if (!loadFirst)
        openFrom(tabs, pages);
    return app.exec();
}
