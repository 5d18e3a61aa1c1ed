#pragma once

#include "app/AppState.h"
#include "app/Prompter.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace orvane::favorites::ui {

// "Add Folder": asks for the name of a new bookmark folder; hands it over in CURRBOOKMK_FLDER, with
// CANCEL_FLG false only when a name was accepted.
class TAddFolder1 : public QDialog
{
    Q_OBJECT
public:
    TAddFolder1(app::AppState& state, app::Prompter& prompter, std::function<void()> showHelp,
                QWidget* parent = nullptr);

    // Shows the dialog modally for a folder to be made inside `parentFolder`.
    void ask(const QString& parentFolder);
    void OKBtnClick();
    QLineEdit* Edit1() const { return edit1_; }
    QLabel* Label2() const { return label2_; }

private:
    app::AppState& state_;
    app::Prompter& prompter_;
    QLineEdit* edit1_;
    QLabel* label2_;
};

} // namespace orvane::favorites::ui
