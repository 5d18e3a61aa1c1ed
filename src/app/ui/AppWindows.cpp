#include "app/ui/AppWindows.h"

#include "favorites/ui/DelRenFav.h"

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

AppWindows::AppWindows(AppState& state, Prompter& prompter) : state_(state)
{
    for (const WindowSpec& spec : kWindows) {
        if (windows_.size() == size_t(WindowId::DelRenFav))
            windows_.push_back(std::make_unique<favorites::ui::TDelRenFav1>(
                prompter, [this] { showHelp(QStringLiteral("deleting_and_renaming_favorites.htm")); }));
        else
            windows_.push_back(makeWindow(spec));
    }
}

AppWindows::~AppWindows() = default;

favorites::ui::TDelRenFav1& AppWindows::delRenFav() const
{
    return static_cast<favorites::ui::TDelRenFav1&>(window(WindowId::DelRenFav));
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
