#include "UiSupport.h"

#include <QAccessible>
#include <QWidget>

namespace orvane::test {

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QWidget* findByAccessibleName(QWidget* root, const QString& name)
{
    if (accessibleName(root) == name)
        return root;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (accessibleName(w) == name)
            return w;
    }
    return nullptr;
}

} // namespace orvane::test
