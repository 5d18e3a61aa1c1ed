#include "app/ui/AppWindows.h"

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

std::unique_ptr<QDialog> makeWindow(const WindowSpec& spec)
{
    auto window = std::make_unique<QDialog>(nullptr, Qt::Window);
    window->setObjectName(QString::fromLatin1(spec.className));
    window->setWindowTitle(QString::fromUtf8(spec.caption));
    window->resize(640, 480);
    return window;
}

} // namespace

AppWindows::AppWindows()
{
    for (const WindowSpec& spec : kWindows)
        windows_.push_back(makeWindow(spec));
}

AppWindows::~AppWindows() = default;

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
