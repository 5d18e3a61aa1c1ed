/*
 * Test helpers that drive widgets as a person would: find a control by accessible name, click it,
 * focus it and send keys or chords to its window, and answer a modal dialog or a menu when it
 * appears. Keys go to the window handle after focusOn shows and activates the window, so Qt
 * delivers them to the focused widget. whenDialogOpens and whenMenuOpens only wait, so they must
 * be called before the action that opens the dialog or menu.
 */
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

#include <iterator>
#include <utility>

namespace orvane::test {

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// A label carries the same name as the box it labels; the box is the control a person means. A label that
// shows a result is named by its text and described by what it is for ("Status"), and found by that.
QWidget* findByAccessibleName(QWidget* root, const QString& name)
{
    if (accessibleName(root) == name)
        return root;
    QWidget* label = nullptr;
    QWidget* described = nullptr;
    // A matching non-label wins at once; failing that, the first matching label, then the first
    // label whose description is the name.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face)
            continue;
        const bool isLabel = face->role() == QAccessible::StaticText;
        if (face->text(QAccessible::Name) != name) {
            if (isLabel && !described && face->text(QAccessible::Description) == name)
                described = w;
            continue;
        }
        if (!isLabel)
            return w;
        if (label == nullptr)
            label = w;
    }
    return label ? label : described;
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
    // Clicks the centre of the tab's rectangle on the bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Any modifier goes through pressChord, so the modifier keys themselves are pressed and
    // released.
    if (modifiers != Qt::NoModifier) {
        pressChord(control, modifiers, key);
        return;
    }
    QTest::keyClick(focusOn(control), key);
}

namespace {
// The text a key produces under the modifiers: a control character with Ctrl, a capital with Shift.
QString producedText(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    const char ascii = QTest::keyToAscii(key);
    // keyToAscii gives 0 for keys without a character, and Alt or Meta chords produce no text.
    if (ascii == 0 || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
        return {};
    const QChar c = QChar::fromLatin1(ascii);
    if (modifiers & Qt::ControlModifier)
        return c.isLetter() ? QString(QChar(c.toUpper().unicode() - u'A' + 1)) : QString();
    return modifiers & Qt::ShiftModifier ? QString(c.toUpper()) : QString(c);
}
} // namespace

void pressChord(QWidget* control, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // Presses go Shift, Control, Alt, Meta and releases in reverse: Ctrl+Shift+K presses Shift,
    // then Control with both held, then K with both.
    const std::pair<Qt::KeyboardModifier, Qt::Key> order[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                              {Qt::ControlModifier, Qt::Key_Control},
                                                              {Qt::AltModifier, Qt::Key_Alt},
                                                              {Qt::MetaModifier, Qt::Key_Meta}};
    QWindow* window = focusOn(control);
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, modifierKey] : order) {
        if (!(modifiers & modifier))
            continue;
        held |= modifier;
        // A press carries the modifiers held including itself; a release below carries those still
        // held after it is dropped.
        QTest::simulateEvent(window, true, modifierKey, held, QString(), false);
    }
    const QString text = producedText(modifiers, key);
    QTest::simulateEvent(window, true, key, held, text, false);
    QTest::simulateEvent(window, false, key, held, text, false);
    for (auto step = std::rbegin(order); step != std::rend(order); ++step) {
        if (!(modifiers & step->first))
            continue;
        held &= ~step->first;
        QTest::simulateEvent(window, false, step->second, held, QString(), false);
    }
}

void typeText(QWidget* control, const QString& text)
{
    QWindow* window = focusOn(control);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

void whenDialogOpens(std::function<void(QDialog&)> answer)
{
    // A parentless timer polls every 50 ms until a modal dialog is active, then stops and deletes
    // itself; it only fires while an event loop runs, such as the dialog's own.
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
    // The single-shot connection handles only the next showing, and the zero timer runs the choice
    // once the menu has begun showing and the loop is free.
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [choose = std::move(choose)] { QTimer::singleShot(0, choose); },
        Qt::SingleShotConnection);
}

} // namespace orvane::test
