#pragma once

#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "quick/QuickLinks.h"

#include <QListWidget>

#include <functional>

namespace orvane::quick::ui {

// The Thumbs panel's list and the link strip's list: items that open their page
// on a double click and leave, with their record, on the Delete key.
class QuickList : public QListWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        const char* objectName;
        const char* accessibleName;
        const char* deletePlace; // " from the List ?" or " from the ToolBar ?"
        bool setsPageName;       // a thumbnail opens under its name; a link keeps the current one
    };
    QuickList(Texts texts, store::Table& table, Prompter& prompter, OpenPage open, QWidget* parent = nullptr);

    QListWidgetItem* makeItem(const QString& name, const QString& address, const QString& text, int position);
    void openSelected();
    void deleteSelected();

    void doItemsLayout() override;

signals:
    void laidOut(int contentHeight); // the height its items take, after every layout

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Texts texts_;
    store::Table& table_;
    Prompter& prompter_;
    OpenPage open_;
};

// A thumbnail item after the others: its picture, and name + " - " + address beside it, 60 high.
void addThumbItem(QuickList& list, const QString& name, const QString& address, int number,
                  const QImage& picture);

// A link item of the strip: 14 blanks and its name, centred, with the icon image's picture.
void addLinkItem(QuickList& strip, const QString& name, const QString& address, int position);

} // namespace orvane::quick::ui
