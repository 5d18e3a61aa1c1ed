#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class QToolBar;

namespace orvane::browse::ui {

class AddressTypeAhead;

// The main window's two rows of commands: the address box with Go, Next and Prior, and below them the
// program's commands. Each button shows a QAction, which carries the command's keys: the window wires a
// command by what it is, and its keys work wherever the focus is in the window.
class NavigationBar : public QObject
{
    Q_OBJECT
public:
    enum class Command
    {
        Go,
        Next,
        Prior,
        Open,
        Lists,
        Thumb,
        CameraThumb, // in the Thumb button's menu
        Add,
        Source,
        Close,
        Passwords,
        BookMarks,
        Send,
        EMail,
        Options,
        Help,
    };
    // The address of a visited page whose name begins with what was typed, or an empty text.
    using Lookup = std::function<QString(const QString& typed)>;

    // The rows are added to the top of `window`; Enter in the address box runs Go.
    NavigationBar(QMainWindow& window, Lookup lookup);

    QComboBox& addressBox() const { return *addressBox_; }
    QAction& action(Command command) const { return *actions_[size_t(command)]; }
    // Runs `run` whenever the command is given, by its button, its menu entry or its keys.
    void on(Command command, std::function<void()> run);

private:
    struct Button;
    QToolBar* addRow(const char* name, const char* accessibleName);
    QAction* addButton(QToolBar& bar, const Button& button);
    void buildAddressRow();
    void buildCommandRow();

    QMainWindow& window_;
    QComboBox* addressBox_ = nullptr;
    std::array<QAction*, size_t(Command::Help) + 1> actions_{};
};

} // namespace orvane::browse::ui
