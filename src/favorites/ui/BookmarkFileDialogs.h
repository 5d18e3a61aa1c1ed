#pragma once

#include "favorites/BookmarkFolderRef.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;

namespace orvane::favorites::ui {

// Asks which folder a bookmark file goes into, proposing one.
class ImportFolderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ImportFolderDialog(QWidget* parent = nullptr);
    // The name given (the proposal when the box was left blank), or nothing when cancelled.
    std::optional<QString> ask(const QString& proposed);
    QLineEdit* nameBox() const { return nameBox_; }

private:
    QLineEdit* nameBox_;
};

// Lists the bookmark folders with a tick box each; none ticked exports them all.
class ExportFoldersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportFoldersDialog(QWidget* parent = nullptr);
    // The folders ticked (empty for all), or nothing when cancelled.
    std::optional<std::vector<BookmarkFolderRef>> choose(const std::vector<BookmarkFolderRef>& folders);
    QListWidget* folderList() const { return list_; }

private:
    QListWidget* list_;
};

} // namespace orvane::favorites::ui
