/*
 * Two small modal dialogs built on one shared layout helper. ImportFolderDialog asks which
 * bookmark folder an imported file goes into and offers a proposed name, while ExportFoldersDialog
 * lists the folders with tick boxes. Each one fills its control and runs exec. It returns an empty
 * optional when cancelled, or otherwise the answer read back from its control.
 */
#include "favorites/ui/BookmarkFileDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::favorites::ui {

namespace {

// A label over its control, the control known to screen readers by the label's text, and the buttons.
QDialogButtonBox* arrange(QDialog* dialog, const QString& caption, QWidget* control,
                          const QString& acceptText)
{
    auto* label = new QLabel(caption, dialog);
    label->setBuddy(control);
    control->setAccessibleName(caption);
    auto* buttons = new QDialogButtonBox(dialog);
    // The accept button is the default, so Enter pressed in the name box accepts the dialog.
    buttons->addButton(acceptText, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* column = new QVBoxLayout(dialog);
    column->addWidget(label);
    column->addWidget(control, 1);
    column->addWidget(buttons);
    return buttons;
}

} // namespace

ImportFolderDialog::ImportFolderDialog(QWidget* parent) : QDialog(parent), nameBox_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ImportFolderDialog"));
    setWindowTitle(QStringLiteral("Import Bookmark File"));
    nameBox_->setObjectName(QStringLiteral("NameBox"));
    arrange(this, QStringLiteral("Import into the bookmark folder:"), nameBox_, QStringLiteral("Import"));
}

std::optional<QString> ImportFolderDialog::ask(const QString& proposed)
{
    nameBox_->setText(proposed);
    // Selecting the proposed text lets anything typed replace it outright.
    nameBox_->selectAll();
    nameBox_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = nameBox_->text().trimmed();
    // Blank or whitespace-only input falls back to the proposal: for "  " the result is
    // `proposed`, never an empty name.
    return name.isEmpty() ? proposed : name;
}

ExportFoldersDialog::ExportFoldersDialog(QWidget* parent) : QDialog(parent), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("ExportFoldersDialog"));
    setWindowTitle(QStringLiteral("Export Bookmark File"));
    resize(420, 360);
    list_->setObjectName(QStringLiteral("FolderList"));
    arrange(this, QStringLiteral("Tick the folders to export, or none to export them all:"), list_,
            QStringLiteral("Export"));
}

std::optional<std::vector<BookmarkFolderRef>>
ExportFoldersDialog::choose(const std::vector<BookmarkFolderRef>& folders)
{
    // The list is rebuilt on every call, so ticks from an earlier run do not carry over.
    list_->clear();
    for (const BookmarkFolderRef& folder : folders) {
        auto* item = new QListWidgetItem(folder.text(), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    list_->setCurrentRow(0);
    list_->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<BookmarkFolderRef> ticked;
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() == Qt::Checked)
            ticked.push_back(folders[size_t(row)]);
    }
    return ticked;
}

} // namespace orvane::favorites::ui
