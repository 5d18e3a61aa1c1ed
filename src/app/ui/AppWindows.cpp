#include "app/ui/AppWindows.h"

#include "app/ui/OrvaneM.h"
#include "browse/ui/BrowserTabs.h"
#include "favorites/Tiles.h"
#include "favorites/ui/AddFavList.h"
#include "favorites/ui/AddFolder.h"
#include "favorites/ui/BookMarksWindow.h"
#include "favorites/ui/DelRenFav.h"
#include "favorites/ui/FavoritesPanel.h"
#include "lists/ui/AddList.h"
#include "lists/ui/ListsPanel.h"
#include "lists/ui/RunListWindow.h"

#include <QFileDialog>
#include <QLabel>

namespace orvane::app::ui {
namespace {

struct WindowSpec
{
    const char* className;
    const char* caption;
};

// Indexed by WindowId.
const WindowSpec kWindows[] = {
    {"TAddList1", "Create and Maintain Lists"},
    {"TAddFav1", "Add to Favorites or List"},
    {"TBookMarks1",
     "Internal BookMarks - BookMarks are easily Transferable to Other PCs and Devices running Orvane"},
    {"TSetOptn1", "Set Options"},
    {"THTMLView1", "View Web Page Source"},
    {"TRunList1", "Run List"},
    {"TPasswords1", "Passwords"},
    {"TAddFolder1", "Add Folder"},
    {"TEMail1", "EMail"},
    {"TEMailSet1", "EMail Setup"},
    {"TEMailAddr1", "EMail Contacts"},
    {"THelpWin1", "Help with Orvane"},
    {"TDelRenFav1", "Rename or Delete Favorite"},
};

// A window whose contents come with a later part of the program: its caption, nothing more yet.
std::unique_ptr<QDialog> makeWindow(const WindowSpec& spec)
{
    auto window = std::make_unique<QDialog>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(spec.className));
    window->setWindowTitle(QString::fromUtf8(spec.caption));
    window->resize(640, 480);
    return window;
}

} // namespace

AppWindows::AppWindows(TOrvane1& main, Prompter& prompter, const Clock& clock) : state_(main.state())
{
    for (size_t i = 0; i < std::size(kWindows); ++i)
        windows_.push_back(make(WindowId(i), main, prompter, clock));
}

std::unique_ptr<QDialog> AppWindows::make(WindowId id, TOrvane1& main, Prompter& prompter, const Clock& clock)
{
    const auto help = [this](const char* page) {
        return [this, page] { showHelp(QString::fromLatin1(page)); };
    };
    switch (id) {
    case WindowId::AddList:
        return std::make_unique<lists::ui::TAddList1>(
            state_, prompter, clock,
            lists::ui::TAddList1::Hooks{
                [&main] { main.listsPanel()->LoadTreeView1(); }, [this] { show(WindowId::RunList); },
                help("creating_and_using_favorite_list.htm"),
                [] {
                    return QFileDialog::getOpenFileName(
                        nullptr, {}, {},
                        QStringLiteral("JPeg Files (*.jpg *.jpeg *.j2k);;Tiff Files (*.tiff "
                                       "*.tif);;Gif Files (*.Gif);;PNG Files (*.Png);;Icon "
                                       "Files (*.Ico *.cur);;Bitmap (*.bmp)"));
                }});
    case WindowId::RunList:
        return std::make_unique<lists::ui::TRunList1>(
            state_, prompter,
            lists::ui::TRunList1::Hooks{
                [this] { return addList().lists().names(); },
                [&main](const QString& name) { return main.listsPanel()->FindListNode(name); },
                [&main](int node) { return main.listsPanel()->siteAddresses(node); },
                [&main](const QString& address) {
                    main.openAddress(address);
                    return main.browserTabs().WkWebBrowser(main.state().WKCOUNT);
                },
                [&main](QWebEngineView* browser) { return main.browserTabs().holds(browser); },
                [&main](const QString& text) { main.Label2()->setText(text); },
                help("running_a_web_site_list.htm")});
    case WindowId::AddFav:
        return std::make_unique<favorites::ui::TAddFav1>(
            state_, clock,
            favorites::ui::TAddFav1::Hooks{
                [this]() -> lists::Lists& { return addList().lists(); },
                [this]() -> favorites::BookMarks& { return bookMarks().bookMarks(); },
                [&main] { return main.AddToToolBar(); }, help("creating_and_using_favorites.htm"),
                [&prompter](const QString& text) { prompter.warn(text); }});
    case WindowId::BookMarks:
        return std::make_unique<favorites::ui::TBookMarks1>(
            state_, prompter, clock,
            favorites::ui::TBookMarks1::Hooks{
                [&main](const QString& address) { main.openAddress(address); },
                [&main] { return main.favoritesPanel()->tiles().rowCount() > 0; },
                [this](const QString& parent) {
                    addFolder().ask(parent);
                    return !state_.CANCEL_FLG;
                },
                [this](const QString& page) { showHelp(page); }});
    case WindowId::AddFolder:
        return std::make_unique<favorites::ui::TAddFolder1>(state_, prompter,
                                                            help("creating_new_folders_for_favorit.htm"));
    case WindowId::DelRenFav:
        return std::make_unique<favorites::ui::TDelRenFav1>(prompter,
                                                            help("deleting_and_renaming_favorites.htm"));
    default:
        return makeWindow(kWindows[size_t(id)]);
    }
}

AppWindows::~AppWindows() = default;

favorites::ui::TBookMarks1& AppWindows::bookMarks() const
{
    return static_cast<favorites::ui::TBookMarks1&>(window(WindowId::BookMarks));
}

favorites::ui::TAddFolder1& AppWindows::addFolder() const
{
    return static_cast<favorites::ui::TAddFolder1&>(window(WindowId::AddFolder));
}

lists::ui::TAddList1& AppWindows::addList() const
{
    return static_cast<lists::ui::TAddList1&>(window(WindowId::AddList));
}

lists::ui::TRunList1& AppWindows::runList() const
{
    return static_cast<lists::ui::TRunList1&>(window(WindowId::RunList));
}

favorites::ui::TDelRenFav1& AppWindows::delRenFav() const
{
    return static_cast<favorites::ui::TDelRenFav1&>(window(WindowId::DelRenFav));
}

QStringList AppWindows::closeTables() const
{
    QStringList unsaved;
    for (store::Table* table :
         {&addList().lists().ClientDataSet1, &addList().lists().ClientDataSet2,
          &bookMarks().bookMarks().ClientDataSet7, &bookMarks().bookMarks().ClientDataSet8}) {
        if (!table->close())
            unsaved << table->lastError();
    }
    return unsaved;
}

void AppWindows::showHelp(const QString& page) const
{
    state_.HELP_FILE = page;
    show(WindowId::HelpWin);
}

void AppWindows::show(WindowId id) const
{
    QDialog& w = window(id);
    w.show();
    w.raise();
    w.activateWindow();
}

void AppWindows::showModal(WindowId id) const
{
    window(id).exec();
}

} // namespace orvane::app::ui
