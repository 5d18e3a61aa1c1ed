#include "base/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orvane::widgets {

namespace {

// Questions and messages carry texts from peers and servers (names, errors): shown as they are, never as
// markup that could dress a question up.
QMessageBox::StandardButton ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool MessageBoxPrompter::askYesNo(const QString& question)
{
    return ask(parent_, question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

bool MessageBoxPrompter::askChoice(const QString& question, const QString& first, const QString& second)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question, {}, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(firstButton);
    box.exec();
    return box.clickedButton() == firstButton;
}

void MessageBoxPrompter::warn(const QString& text)
{
    ask(parent_, text, QMessageBox::Ok);
}

} // namespace orvane::widgets
