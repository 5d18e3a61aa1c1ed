// Pictures of every window for the help pages: each window as a new user first sees it (a working folder of
// its own, the bundled style, one page open), saved as PNG files into the folder named on the command line.
// Run by scripts/screenshots.sh, so the pictures can be made again whenever a window changes.

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"
#include "browse/ui/SourceWindow.h"

#include "HttpTestServer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

using namespace orvane;
using namespace orvane::app::ui;
using orvane::app::StartContext;

namespace {

// Long enough for a window to be laid out and painted, and for a local page to load.
constexpr int kSettleMs = 1500;

bool save(QWidget& window, const QDir& folder, const char* file)
{
    QTest::qWait(kSettleMs);
    const bool saved = window.grab().save(folder.filePath(QString::fromLatin1(file)), "PNG");
    std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "saved" : "could not save", file);
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_USE_TLS_1_3_PSK", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir work;
    test::ScriptedPrompter prompter;
    test::MemoryKeyStore keys;
    SystemClock clock;
    test::HttpTestServer server{
        {{u"/news.htm"_s, "<html><head><title>News</title></head><body><h1>News</h1>"
                          "<p>Today's <a href='/sports.htm'>sports</a>.</p></body></html>"}}};
    MainWindow main(StartContext{work.path(), {}, PathStyle::linuxStyle(), work.path()}, prompter, clock);
    AppWindows windows(main, prompter, clock, keys);
    main.show();
    main.resize(1175, 646);
    main.openAddress(server.url(u"/news.htm"_s));
    bool saved = save(main, folder, "main_window.png");

    const std::pair<WindowId, const char*> pictures[] = {
        {WindowId::ListEditor, "list_editor.png"},
        {WindowId::AddPage, "add_page_dialog.png"},
        {WindowId::Bookmarks, "bookmarks_window.png"},
        {WindowId::Options, "options_window.png"},
        {WindowId::Source, "source_window.png"},
        {WindowId::RunList, "run_list_window.png"},
        {WindowId::Passwords, "passwords_window.png"},
        {WindowId::AddFolder, "add_folder_dialog.png"},
        {WindowId::Mail, "mail_window.png"},
        {WindowId::MailSetup, "mail_setup_window.png"},
        {WindowId::Contacts, "contacts_window.png"},
        {WindowId::Help, "help_window.png"},
        {WindowId::RenameFavorite, "rename_favorite_dialog.png"},
    };
    for (const auto& [id, file] : pictures) {
        QDialog& window = windows.window(id);
        if (id == WindowId::Help)
            windows.showHelp(QStringLiteral("index.htm"));
        else
            window.show();
        saved = save(window, folder, file) && saved;
        window.hide();
    }
    main.closeUnattended();
    return saved ? 0 : 1;
}
