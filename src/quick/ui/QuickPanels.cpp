/*
 * Implements the list shared by the Thumbs panel and the link strip. Each item keeps its address
 * and name under custom data roles, and thumbnails also keep their record number. A double click
 * opens the current item through the OpenPage callback. The Delete key asks first, then removes
 * the record by address and only after that the item. After each layout doItemsLayout reports the
 * content height, which the link strip uses to size itself.
 */
#include "quick/ui/QuickPanels.h"

#include "base/Text.h"
#include "base/ui/Icons.h"

#include <QKeyEvent>
#include <QPixmap>

namespace orvane::quick::ui {

namespace {
enum ItemRole
{
    // The roles start above Qt::UserRole so they cannot clash with Qt's own item roles.
    AddressRole = Qt::UserRole + 1,
    NameRole,
    NumberRole
};
} // namespace

QuickList::QuickList(Texts texts, store::Table& table, Prompter& prompter, OpenPage open, QWidget* parent)
    : QListWidget(parent), texts_(texts), table_(table), prompter_(prompter), open_(std::move(open))
{
    setObjectName(QString::fromLatin1(texts.objectName));
    setAccessibleName(QString::fromLatin1(texts.accessibleName));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { openSelected(); });
}

QListWidgetItem* QuickList::makeItem(const QString& name, const QString& address, const QString& text,
                                     int position)
{
    auto* item = new QListWidgetItem(shownText(text));
    item->setData(AddressRole, address);
    item->setData(NameRole, name);
    // The position is clamped to count(), so a position past the end simply appends.
    insertItem(std::min(position, count()), item);
    return item;
}

void QuickList::openSelected()
{
    QListWidgetItem* item = currentItem();
    // On an empty list or when no item is current, nothing happens.
    if (count() == 0 || !item)
        return;
    // Only thumbnails pass their stored name; links pass nullopt so the page keeps its current
    // name.
    open_(item->data(AddressRole).toString(),
          texts_.setsPageName ? std::optional(item->data(NameRole).toString()) : std::nullopt);
}

void QuickList::deleteSelected()
{
    QListWidgetItem* item = currentItem();
    if (count() == 0 || !item)
        return;
    const QString address = item->data(AddressRole).toString();
    if (!prompter_.askYesNo(QStringLiteral("Do you want to Delete - ") + address +
                            QString::fromLatin1(texts_.deletePlace)))
        return;
    // The item is deleted only when the record was found and removed, so the list and the table
    // stay matched.
    if (deleteByAddress(table_, address))
        delete item;
}

void QuickList::doItemsLayout()
{
    QListWidget::doItemsLayout();
    // The signal comes after the base layout, so contentsSize already reflects the new
    // arrangement.
    emit laidOut(contentsSize().height());
}

void QuickList::keyPressEvent(QKeyEvent* event)
{
    // Delete is consumed here; every other key goes on to the base class.
    if (event->key() == Qt::Key_Delete) {
        deleteSelected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void addThumbItem(QuickList& list, const QString& name, const QString& address, int number,
                  const QImage& picture)
{
    QListWidgetItem* item =
        list.makeItem(name, address, name + QStringLiteral(" - ") + address, list.count());
    item->setData(NumberRole, number);
    item->setIcon(QPixmap::fromImage(picture));
    item->setSizeHint(QSize(item->sizeHint().width(), 60));
}

void addLinkItem(QuickList& strip, const QString& name, const QString& address, int position)
{
    // Fourteen blanks put before the name give space for the icon in the centred text.
    QListWidgetItem* item = strip.makeItem(name, address, QStringLiteral("              ") + name, position);
    item->setTextAlignment(Qt::AlignCenter);
    item->setIcon(widgets::iconImage(0));
    item->setSizeHint(QSize(item->sizeHint().width(), 40));
}

} // namespace orvane::quick::ui
