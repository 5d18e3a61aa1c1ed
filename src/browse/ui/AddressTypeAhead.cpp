#include "browse/ui/AddressTypeAhead.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace orvane::browse::ui {

namespace {
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// A key that puts a character into the box, as opposed to a shortcut or a key that moves or deletes.
bool typesCharacter(Qt::KeyboardModifiers modifiers, const QString& text)
{
    return !text.isEmpty() && text.front().isPrint() &&
           !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

AddressTypeAhead::AddressTypeAhead(QComboBox& box, Lookup lookup, std::function<void()> go)
    : QObject(&box), box_(box), lookup_(std::move(lookup)), go_(std::move(go))
{
    // Keys reach the box itself, which hands them on to its line edit directly; clicks reach the line edit.
    box_.installEventFilter(this);
    box_.lineEdit()->installEventFilter(this);
    connect(box_.lineEdit(), &QLineEdit::textEdited, this, &AddressTypeAhead::edited);
}

bool AddressTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_.lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        box_.clearEditText();
        return true;
    }
    if (watched == box_.lineEdit() && event->type() == QEvent::MouseButtonPress)
        proposal_.clear();
    if (watched == &box_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return keyPressed(key->key(), key->modifiers(), key->text());
    }
    return QObject::eventFilter(watched, event);
}

// Answers whether the key is used up here.
bool AddressTypeAhead::keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    typing_ = false;
    if (isModifierKey(key))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        proposal_.clear();
        go_();
        typed_ = box_.currentText();
        return true;
    }
    if (!typesCharacter(modifiers, text)) {
        proposal_.clear();
        return false;
    }
    if (showingProposal()) {
        typed_ += text;
        propose();
        return true;
    }
    typing_ = true;
    return false;
}

// The user changed the box (a key that types or deletes, a paste): its text is what was typed. Only a
// character typed at the end looks the history up; an edit inside the text is left as it is.
void AddressTypeAhead::edited(const QString& text)
{
    typed_ = text;
    const QLineEdit& line = *box_.lineEdit();
    const bool atEnd = !line.hasSelectedText() && line.cursorPosition() == text.size();
    if (std::exchange(typing_, false) && atEnd)
        propose();
}

void AddressTypeAhead::propose()
{
    const QString match = lookup_(typed_);
    box_.setEditText(match.isEmpty() ? typed_ : match);
    proposal_ = box_.currentText();
}

bool AddressTypeAhead::showingProposal() const
{
    const QLineEdit& line = *box_.lineEdit();
    return !proposal_.isEmpty() && line.text() == proposal_ && !line.hasSelectedText() &&
           line.cursorPosition() == proposal_.size();
}

} // namespace orvane::browse::ui
