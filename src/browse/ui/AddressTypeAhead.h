#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;

namespace orvane::browse::ui {

// What the address box does with the user's keys and clicks besides ordinary editing: Enter runs Go, a
// double click empties the box, and typing at its end proposes the address of a visited page whose name
// begins with what was typed.
//
// The type-ahead acts only on keys that type or delete. A modifier's or a movement key's press or release
// leaves the box alone, so a selection survives the release of the keys that made it and a letter lands
// where the arrow keys put the cursor. While a proposal fills the box, the next letter extends the typed
// text rather than the proposed address; once the user moves the cursor, selects or clicks, the box's
// text is the user's own and edits as any text box does.
class AddressTypeAhead : public QObject
{
    Q_OBJECT
public:
    // The address of a page whose name begins with `typed`, or an empty text.
    using Lookup = std::function<QString(const QString& typed)>;
    AddressTypeAhead(QComboBox& box, Lookup lookup, std::function<void()> go);

    // What the user has typed so far, without the proposal that completes it.
    const QString& typedText() const { return typed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void edited(const QString& text);
    void propose();
    bool showingProposal() const;

    QComboBox& box_;
    QString typed_;
    Lookup lookup_;
    std::function<void()> go_;
    QString proposal_;    // what the type-ahead last put into the box, until the user moves away from it
    bool typing_ = false; // the box is handling a key that types a character
};

} // namespace orvane::browse::ui
