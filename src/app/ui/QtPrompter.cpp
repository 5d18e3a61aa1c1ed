/*
 * Answers the Prompter's questions and warnings with warning message boxes over the parent widget,
 * titled with the application's display name.
 */
#include "app/ui/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace orvane::app::ui {

bool QtPrompter::askYesNo(const QString& question)
{
    // Any button other than No counts as yes.
    return QMessageBox::warning(parent_, QApplication::applicationDisplayName(), question,
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

void QtPrompter::warn(const QString& text)
{
    QMessageBox::warning(parent_, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

} // namespace orvane::app::ui
