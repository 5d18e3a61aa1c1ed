#include "base/ui/Forms.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace orvane::widgets {

QLineEdit* labelledBox(QGridLayout* form, const char* caption, const char* name, int row)
{
    auto* label = new QLabel(QString::fromLatin1(caption));
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(label->text());
    label->setBuddy(box);
    form->addWidget(label, row, 0);
    form->addWidget(box, row, 1);
    return box;
}

void setUpRecordGrid(QTableWidget* grid)
{
    grid->verticalHeader()->setDefaultSectionSize(21);
    grid->setAlternatingRowColors(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace orvane::widgets
