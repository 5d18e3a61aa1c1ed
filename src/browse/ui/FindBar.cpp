/*
 * Finds text in whichever page activePage_ answers at the moment of the search. Typing, the case
 * box, Enter and the buttons all lead to find, which remembers the searched page in markedPage_
 * and the letter case in searchedCaseSensitively_. Because of this, a search on another page or in
 * another case first clears the old marks. The engine answers asynchronously; the match count
 * reaches the label through a callback. closeBar clears the marks and the label before hiding the
 * bar.
 */
#include "browse/ui/FindBar.h"

#include "base/ui/Forms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

namespace orvane::browse::ui {

namespace {

// Adds the button to the bar's layout, so the layout must exist before this is called.
QToolButton* barButton(QWidget* bar, const char* caption, const char* hint)
{
    auto* button = new QToolButton(bar);
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(hint));
    bar->layout()->addWidget(button);
    return button;
}

// Example: the second of five matches reads "2 of 5".
QString matchesText(const QWebEngineFindTextResult& result)
{
    if (result.numberOfMatches() == 0)
        return QStringLiteral("No matches");
    return QStringLiteral("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches());
}

} // namespace

FindBar::FindBar(std::function<QWebEnginePage*()> activePage, QWidget* parent)
    : QWidget(parent), activePage_(std::move(activePage)), textBox_(new QLineEdit(this)),
      matchCase_(new QCheckBox(QStringLiteral("Match case"), this)), matchesLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("Find bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    auto* caption = new QLabel(QStringLiteral("Find"), this);
    caption->setBuddy(textBox_);
    row->addWidget(caption);
    textBox_->setAccessibleName(QStringLiteral("Find"));
    textBox_->setClearButtonEnabled(true);
    textBox_->setMaximumWidth(300);
    // Catches Enter in the text box before the line edit acts on it.
    textBox_->installEventFilter(this);
    row->addWidget(textBox_);
    connect(barButton(this, "Find Previous", "Go to the previous match (Shift+Enter)"), &QToolButton::clicked,
            this, &FindBar::findPrevious);
    connect(barButton(this, "Find Next", "Go to the next match (Enter)"), &QToolButton::clicked, this,
            &FindBar::findNext);
    matchCase_->setFocusPolicy(Qt::TabFocus); // a click on it leaves the typing in the text box
    row->addWidget(matchCase_);
    matchesLabel_->setAccessibleName(QStringLiteral("Matches"));
    widgets::readOutText(*matchesLabel_);
    row->addWidget(matchesLabel_);
    row->addStretch(1);
    connect(barButton(this, "Close Find Bar", "Close the find bar (Esc)"), &QToolButton::clicked, this,
            &FindBar::closeBar);
    // textEdited fires only on edits by the user, not on text set in code.
    connect(textBox_, &QLineEdit::textEdited, this, &FindBar::searchAgain);
    connect(matchCase_, &QCheckBox::toggled, this, &FindBar::searchAgain);
    hide();
}

void FindBar::openBar()
{
    show();
    textBox_->setFocus(Qt::ShortcutFocusReason);
    textBox_->selectAll();
    // Must come after show: searchAgain does nothing while the bar is hidden.
    searchAgain();
}

void FindBar::closeBar()
{
    // markedPage_ is a QPointer, so a page that has since closed is skipped.
    if (markedPage_)
        markedPage_->findText(QString()); // an empty search takes the marks away
    markedPage_.clear();
    matchesLabel_->clear();
    hide();
}

void FindBar::findNext()
{
    find(false);
}

void FindBar::findPrevious()
{
    find(true);
}

void FindBar::searchAgain()
{
    // A hidden bar ignores typing and case-box toggles.
    if (isVisible())
        find(false);
}

void FindBar::find(bool backward)
{
    QWebEnginePage* page = activePage_();
    const bool caseSensitive = matchCase_->isChecked();
    // The engine goes on with a search of the same text as before; another page or another letter case
    // starts afresh.
    if (markedPage_ && (markedPage_ != page || caseSensitive != searchedCaseSensitively_))
        markedPage_->findText(QString());
    markedPage_ = page;
    searchedCaseSensitively_ = caseSensitive;
    matchesLabel_->clear();
    // markedPage_ is updated even to null, so a later search on a real page does not clear marks
    // again.
    if (!page)
        return;
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (caseSensitive)
        flags |= QWebEnginePage::FindCaseSensitively;
    // The callback can run after the bar is destroyed; an empty search only removes marks and
    // leaves the label empty.
    const QPointer<QLabel> label = matchesLabel_;
    const QString text = textBox_->text();
    page->findText(text, flags, [label, text](const QWebEngineFindTextResult& result) {
        if (label && !text.isEmpty())
            label->setText(matchesText(result));
    });
}

// Enter finds the next match, Shift+Enter the one before.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textBox_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Handled here and not passed on, so the line edit never sees Enter.
            find(key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    // Other keys and watched objects go on as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane::browse::ui
