/*
 * Shows a modal list of device names and returns the row of the selected one, or -1 when the
 * dialog is cancelled or nothing is selected. The Send button is enabled only while an entry is
 * selected. The widgets are parented through the layout to the dialog on the stack and go away
 * with it.
 */
#include "base/ui/DeviceChoice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::widgets {

int chooseDevice(QWidget* parent, const QString& question, const QStringList& devices)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DeviceChoice"));
    dialog.setWindowTitle(QStringLiteral("Send to a Device"));
    auto* questionLabel = new QLabel(question); // names come from the network: plain text only
    questionLabel->setTextFormat(Qt::PlainText);
    questionLabel->setWordWrap(true);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("DeviceChoiceList"));
    list->setAccessibleName(QStringLiteral("Devices"));
    list->addItems(devices);
    // No current row at the start, so no device is chosen in advance.
    list->setCurrentRow(-1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* send = buttons->button(QDialogButtonBox::Ok);
    send->setText(QStringLiteral("Send"));
    send->setEnabled(false);
    // A list that takes the focus makes its first entry the current one without choosing it: only a
    // selected entry counts.
    QObject::connect(list, &QListWidget::itemSelectionChanged, send,
                     [list, send] { send->setEnabled(!list->selectedItems().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(questionLabel);
    column->addWidget(list);
    column->addWidget(buttons);
    list->setFocus();
    // The selection decides, not the current row, so an accepted dialog with nothing selected
    // still returns -1.
    if (dialog.exec() != QDialog::Accepted || list->selectedItems().isEmpty())
        return -1;
    // The row equals the index in devices, because addItems keeps their order.
    return list->row(list->selectedItems().first());
}

} // namespace orvane::widgets
