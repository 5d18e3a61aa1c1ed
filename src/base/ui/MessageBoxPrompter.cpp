#include "base/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace orvane::widgets {

bool MessageBoxPrompter::askYesNo(const QString& question)
{
    return QMessageBox::warning(parent_, QApplication::applicationDisplayName(), question,
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

void MessageBoxPrompter::warn(const QString& text)
{
    QMessageBox::warning(parent_, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

} // namespace orvane::widgets
