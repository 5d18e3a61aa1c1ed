/*
 * Makes a text-only tool button and places it either on a QToolBar or in the layout of any other
 * widget.
 */
#include "base/ui/ToolButton.h"

#include <QLayout>
#include <QToolBar>
#include <QToolButton>

namespace orvane::widgets {

QToolButton* toolButton(QWidget* bar, const char* name, const char* caption, const char* hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(hint));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A QToolBar takes widgets through its own addWidget; any other widget must already have a
    // layout, or layout() gives null.
    if (auto* toolBar = qobject_cast<QToolBar*>(bar))
        toolBar->addWidget(button);
    else
        bar->layout()->addWidget(button);
    return button;
}

} // namespace orvane::widgets
