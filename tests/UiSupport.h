#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <functional>

class QDialog;
class QMenu;
class QTabWidget;
class QWidget;

namespace orvane::test {

// The name a screen reader announces for a widget.
QString accessibleName(QWidget* widget);

// The first widget under `root` (or `root` itself) that a screen reader announces as `name`.
QWidget* findByAccessibleName(QWidget* root, const QString& name);

// A click at the middle of the control under `root` that a screen reader announces as `name`; the test
// fails when there is none.
void click(QWidget* root, const QString& name);

// A click on the tab of page `index`.
void clickTab(QTabWidget* tabs, int index);

// Keys as a person presses them: `control` takes the keyboard focus, and the keys go to its window, so
// Qt routes them to the focused control the way it routes a real key.
// A key with modifiers goes as a chord (see pressChord).
void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A chord as a keyboard sends it: each modifier's own press, the key's press and release, then the
// modifiers' releases, last pressed first. Each event carries the modifiers held once it has happened, as
// the desktop reports them: a modifier's press carries itself, its release no longer does.
void pressChord(QWidget* control, Qt::KeyboardModifiers modifiers, Qt::Key key);
void typeText(QWidget* control, const QString& text);

// Runs `answer` on the next dialog that opens; the dialog's own event loop runs meanwhile.
void whenDialogOpens(std::function<void(QDialog&)> answer);

// Runs `choose` once `menu` shows; a menu popped up by a click runs an event loop of its own.
void whenMenuOpens(QMenu* menu, std::function<void()> choose);

} // namespace orvane::test
