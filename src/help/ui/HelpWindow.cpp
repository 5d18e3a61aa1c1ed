/*
 * A help window that shows local help pages in a web view, with an index Find panel that can cover
 * it. The constructor builds the toolbar, browser and hidden panel, then restores missing pages
 * from the bundle. Each show not caused by the window system reloads the index's page slots into
 * the search box and loads page_, which callers set beforehand with setPage. toggleFind swaps
 * between panel and browser, typing in the search box selects the first matching topic, and
 * double-clicking a topic loads its page.
 */
#include "help/ui/HelpWindow.h"

#include "base/ui/ToolButton.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace orvane::help::ui {

namespace {
constexpr int kToolBarHeight = 40;
// The panel never gets wider than this, but shrinks with a narrower browser area.
constexpr int kFindPanelWidth = 320;
} // namespace

HelpWindow::HelpWindow(SharedState& state, Prompter& prompter, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help with Orvane"));
    resize(900, 640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The column layout must exist first, since buildToolBar adds the bar through layout().
    buildToolBar();
    browserArea_ = new QWidget(this);
    auto* area = new QVBoxLayout(browserArea_);
    area->setContentsMargins(0, 0, 0, 0);
    browser_ = new QWebEngineView(browserArea_);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    area->addWidget(browser_);
    column->addWidget(browserArea_, 1);
    // Built after the browser, so as the later child of the same area it stacks above it.
    buildFindPanel();

    // Pages missing from the Help folder come back from the program's own copy.
    const QStringList missing = installBundledHelp(state_.folders.helpFolder);
    // A failed copy only warns; the window still opens and shows whatever pages are there.
    if (!missing.isEmpty())
        prompter_.warn(QStringLiteral("These help pages could not be put into the Help folder ") +
                       state_.folders.helpFolder + QStringLiteral(":\n") + missing.join(u'\n'));
}

void HelpWindow::buildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setFixedHeight(kToolBarHeight);
    layout()->addWidget(bar);
    const auto button = [&](const char* name, const char* caption, auto handler) {
        connect(widgets::toolButton(bar, name, caption), &QToolButton::clicked, this, handler);
    };
    button("IndexBtn", "Index", [this] { showIndexPage(); });
    button("NextBtn", "Next", [this] { browser_->forward(); });
    button("PriorBtn", "Prior", [this] { browser_->back(); });
    button("FindBtn", "Find", [this] { toggleFind(); });
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer pushes About to the far end of the bar.
    bar->addWidget(spacer);
    button("About", "About", [this] { about(); });
}

// The Find panel lies over the browser's top left corner, outside any layout.
void HelpWindow::buildFindPanel()
{
    findPanel_ = new QWidget(browserArea_);
    findPanel_->setObjectName(QStringLiteral("FindPanel"));
    findPanel_->setAccessibleName(QStringLiteral("Index search"));
    findPanel_->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(findPanel_);
    searchBox_ = new QComboBox(findPanel_);
    searchBox_->setObjectName(QStringLiteral("CMBINDEX"));
    searchBox_->setEditable(true);
    searchBox_->setInsertPolicy(QComboBox::NoInsert);
    searchBox_->setCompleter(nullptr); // the index list below is the completion
    searchBox_->setAccessibleName(QStringLiteral("Search the index"));
    searchBox_->lineEdit()->setAccessibleName(QStringLiteral("Search the index"));
    searchBox_->installEventFilter(this);
    connect(searchBox_, &QComboBox::editTextChanged, this, &HelpWindow::searchIndex);
    indexList_ = new QListWidget(findPanel_);
    indexList_->setObjectName(QStringLiteral("IndexList"));
    indexList_->setAccessibleName(QStringLiteral("Index topics"));
    for (const HelpTopic& topic : helpTopics())
        indexList_->addItem(QString::fromUtf8(topic.text));
    connect(indexList_, &QListWidget::itemDoubleClicked, this, &HelpWindow::openSelectedTopic);
    column->addWidget(searchBox_);
    column->addWidget(indexList_, 1);
    findPanel_->hide();
}

void HelpWindow::placeFindPanel()
{
    // The panel spans the area's full height; this runs on each resize and each time the panel is
    // shown.
    findPanel_->setGeometry(0, 0, std::min(kFindPanelWidth, browserArea_->width()), browserArea_->height());
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeFindPanel();
}

// Each showing starts the index afresh (words added with Enter are gone) and loads the page asked for;
// the Find panel stays as it was.
void HelpWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, keep the current page and index as
    // they are.
    if (event->spontaneous())
        return;
    findShown_ = false;
    loadHelpIndex();
    showHelpPage();
}

void HelpWindow::loadHelpIndex()
{
    pageSlots_ = helpPageSlots();
    // The blocker keeps clear and setEditText from emitting editTextChanged, so searchIndex does
    // not move the index selection during the reload.
    const QSignalBlocker quiet(searchBox_);
    const QString typed = searchBox_->currentText();
    searchBox_->clear();
    // The drop-down gets the page names of the topics, not their texts; the typed text is put back
    // afterwards.
    for (int i = 0; i < kTopicCount; ++i)
        searchBox_->addItem(pageSlots_[i]);
    searchBox_->setEditText(typed);
}

void HelpWindow::showHelpPage()
{
    // requestedPage_ records the URL asked for, whatever the browser goes on to navigate to.
    requestedPage_ = QUrl::fromLocalFile(helpPageFile(state_.folders.helpFolder, page_));
    browser_->setUrl(requestedPage_);
    browser_->show();
}

void HelpWindow::showIndexPage()
{
    page_ = QStringLiteral("Index.htm");
    showHelpPage();
}

void HelpWindow::toggleFind()
{
    findShown_ = !findShown_;
    // The panel replaces the page rather than lying over a visible one; focus goes to the search
    // box so typing starts at once.
    findPanel_->setVisible(findShown_);
    browser_->setVisible(!findShown_);
    if (findShown_) {
        placeFindPanel();
        // raise keeps the panel above the browser, its sibling in the same area.
        findPanel_->raise();
        searchBox_->setFocus();
    }
}

// The panel stays over the page it opened, until the next Find.
void HelpWindow::openSelectedTopic()
{
    // The browser comes back even when no row is selected.
    browser_->show();
    const int row = indexList_->currentRow();
    if (row < 0)
        return;
    // The row indexes pageSlots_ directly, which works because the list was filled from helpTopics
    // in the same order.
    page_ = pageSlots_[size_t(row)].trimmed();
    showHelpPage();
}

void HelpWindow::searchIndex(const QString& typed)
{
    // No match leaves the current row where it was.
    if (const std::optional<int> topic = findTopic(typed))
        indexList_->setCurrentRow(*topic);
}

void HelpWindow::about()
{
    // The address is read from the INI file on each click, so a changed setting applies without a
    // restart; an empty settings file name skips the read.
    const QString address = state_.settingsFile.isEmpty()
                                ? QString()
                                : QSettings(state_.settingsFile, QSettings::IniFormat)
                                      .value(companionPageKey())
                                      .toString()
                                      .trimmed();
    if (address.isEmpty()) {
        prompter_.warn(QStringLiteral("No address is set for the companion app's page. It is the setting "
                                      "\"%1\" in %2.")
                           .arg(companionPageKey(), state_.settingsFile));
        return;
    }
    // With no openAddress hook the click does nothing more.
    if (hooks_.openAddress)
        hooks_.openAddress(address);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter keeps the typed words in the drop-down list; it opens no page.
    if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Empty text is not added; the key is consumed either way, so it reaches neither the
            // combo box nor the dialog.
            if (!searchBox_->currentText().isEmpty())
                searchBox_->addItem(searchBox_->currentText());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvane::help::ui
