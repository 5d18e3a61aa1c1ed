#include "UiSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace orvane::test {

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// A label carries the same name as the box it labels; the box is the control a person means.
QWidget* findByAccessibleName(QWidget* root, const QString& name)
{
    if (accessibleName(root) == name)
        return root;
    QWidget* label = nullptr;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (accessibleName(w) != name)
            continue;
        if (QAccessible::queryAccessibleInterface(w)->role() != QAccessible::StaticText)
            return w;
        if (label == nullptr)
            label = w;
    }
    return label;
}

namespace {
QWindow* focusOn(QWidget* control)
{
    QWidget* window = control->window();
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
    // A hidden or disabled control cannot take the focus, and a person could not type into it either.
    if (window->focusWidget() != control && !control->isAncestorOf(window->focusWidget()))
        ADD_FAILURE() << "keys for a control that cannot take the focus: "
                      << qPrintable(accessibleName(control));
    return window->windowHandle();
}
} // namespace

void click(QWidget* root, const QString& name)
{
    QWidget* control = findByAccessibleName(root, name);
    if (!control) {
        ADD_FAILURE() << "nothing named " << qPrintable(name);
        return;
    }
    QTest::mouseClick(control, Qt::LeftButton);
}

void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focusOn(control), key, modifiers);
}

void typeText(QWidget* control, const QString& text)
{
    QWindow* window = focusOn(control);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void whenDialogOpens(std::function<void(QDialog&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(50);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start();
}

void whenMenuOpens(QMenu* menu, std::function<void()> choose)
{
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [choose = std::move(choose)] { QTimer::singleShot(0, choose); },
        Qt::SingleShotConnection);
}

} // namespace orvane::test
