/*
 * Shows a page's source in a window of its own. Each time the window is opened rather than
 * restored, it fetches the source of the last address given to openFor. A message stands in the
 * stacked pages until the text arrives, and then the editor takes its place. Hiding the window
 * cancels the fetch and drops the text. Find searches sourceText() from lastSearchPosition_, and
 * each search moves that position on.
 */
#include "browse/ui/SourceWindow.h"

#include "base/ui/ToolButton.h"
#include "browse/ui/SourceEditor.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::browse::ui {

namespace {
constexpr int kToolBarHeight = 40;
constexpr int kFindBoxWidth = 241;
} // namespace

SourceWindow::SourceWindow(Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("SourceWindow"));
    setWindowTitle(QStringLiteral("View Web Page Source"));
    resize(640, 480);
    // The layout has to exist before buildToolBar, which adds the bar through layout(); adding the
    // bar first puts it above the pages.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolBar();
    pages_ = new QStackedWidget(this);
    editor_ = new SourceEditor(pages_);
    message_ = new QLabel(pages_);
    message_->setObjectName(QStringLiteral("SourceMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setMargin(20);
    pages_->addWidget(editor_);
    pages_->addWidget(message_);
    column->addWidget(pages_, 1);

    // The editor comes to the front before the text goes in, so its batches show as they arrive;
    // sourceShown then comes from the editor once the last batch is in.
    connect(&fetcher_, &PageSourceFetcher::fetched, this, [this](const QString& text) {
        pages_->setCurrentWidget(editor_);
        editor_->showSource(text);
    });
    // On failure no text reaches the editor, so the window emits sourceShown itself once the
    // reason is shown.
    connect(&fetcher_, &PageSourceFetcher::failed, this, [this](const QString& text) {
        showMessage(text);
        emit sourceShown();
    });
    connect(editor_, &SourceEditor::sourceShown, this, &SourceWindow::sourceShown);
}

void SourceWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setFixedHeight(kToolBarHeight);
    layout()->addWidget(bar);
    connect(widgets::toolButton(bar, "EMailBtn", "EMail", "Run EMail Window"), &QToolButton::clicked, this,
            &SourceWindow::mailSource);
    findBox_ = new QComboBox(bar);
    findBox_->setObjectName(QStringLiteral("CMBFINDTXT"));
    findBox_->setEditable(true);
    findBox_->setInsertPolicy(QComboBox::NoInsert);
    findBox_->setFixedWidth(kFindBoxWidth);
    findBox_->setToolTip(QStringLiteral("Enter Text to Find Next in Web Page Source"));
    findBox_->setAccessibleName(QStringLiteral("Find Text"));
    findBox_->lineEdit()->setAccessibleName(QStringLiteral("Find Text"));
    // Enter in the box finds the next match: the box sees the key before its line edit does.
    findBox_->installEventFilter(this);
    bar->addWidget(findBox_);
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    connect(widgets::toolButton(bar, "FindBtn", "Find", "Find Text in Web page Source"),
            &QToolButton::clicked, this, &SourceWindow::findNext);
    connect(widgets::toolButton(bar, "HelpBtn", "Help", "Help with Source View"), &QToolButton::clicked, this,
            [this] {
                if (hooks_.showHelp)
                    hooks_.showHelp();
            });
}

void SourceWindow::openFor(const QString& address)
{
    // address_ is set before show(): on a hidden window show() runs showEvent at once, which
    // fetches address_. A visible window gets no show event and keeps its text. The caption set
    // here, last, replaces the one showEvent sets.
    address_ = address;
    show();
    raise();
    activateWindow();
    setWindowTitle(QStringLiteral("View Web Page Source for - ") + address_);
}

void SourceWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // shown again by the window system (restored), not opened
    // A fresh fetch starts Find over from the first character; positions here count from 1.
    lastSearchPosition_ = 1;
    setWindowTitle(QStringLiteral("View Web Page Source - ") + address_);
    editor_->clearSource();
    showMessage(QStringLiteral("Fetching the source of %1 ...").arg(address_));
    fetcher_.fetch(address_);
}

// A closed window keeps neither a fetch running nor a large text in memory: showing it fetches again.
void SourceWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return; // minimised
    fetcher_.cancel();
    editor_->clearSource();
}

void SourceWindow::showMessage(const QString& text)
{
    message_->setText(text);
    message_->setAccessibleName(text);
    pages_->setCurrentWidget(message_);
}

void SourceWindow::findNext()
{
    const QString needle = findBox_->currentText();
    const FindStep step = browse::findNext(editor_->sourceText(), lastSearchPosition_, needle);
    // The position moves on whether or not a match was found.
    lastSearchPosition_ = step.nextPosition;
    if (step.found)
        editor_->selectSource(step.start, step.length);
    // A searched text joins the top of the list only if it is not there already, compared exactly
    // and with case; an empty search is never added.
    if (!needle.isEmpty() && findBox_->findText(needle, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        findBox_->insertItem(0, needle);
}

void SourceWindow::mailSource()
{
    if (hooks_.mailText)
        hooks_.mailText(editor_->sourceText());
}

bool SourceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == findBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are consumed, so the combo box does not act on them too; every other
        // key goes on as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            findNext();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane::browse::ui
