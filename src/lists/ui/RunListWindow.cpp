/*
 * Shows the sites of a list one at a time, driven by a QTimer that runs from construction onwards.
 * Between runs its ticks do nothing. Run starts run_ with the chosen list's tree position, its
 * addresses and the time index, and then opens the first address through the open hook. Each tick
 * asks run_.tick for the next address and loads it into that view, or ends the run when there is
 * none or the tab has gone. endRun stops run_, restores the button text and resets the interval
 * and the time choice.
 */
#include "lists/ui/RunListWindow.h"

#include "browse/AddressRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineView>

namespace orvane::lists::ui {

RunListWindow::RunListWindow(Prompter& prompter, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), prompter_(prompter), hooks_(std::move(hooks)),
      listBox_(new QComboBox(this)), timeBox_(new QComboBox(this)),
      repeatBox_(new QCheckBox(QStringLiteral("Repeat when Finished"), this)),
      runButton_(new QPushButton(QStringLiteral("Run"), this))
{
    setObjectName(QStringLiteral("RunListWindow"));
    setWindowTitle(QStringLiteral("Run List"));
    auto* listLabel = new QLabel(QStringLiteral("Select List to Run"), this);
    auto* timeLabel = new QLabel(QStringLiteral("Select Time per Web Page"), this);
    listBox_->setObjectName(QStringLiteral("ListBox"));
    listBox_->setEditable(true);
    listBox_->setToolTip(QStringLiteral("Select Web Site List to run"));
    listBox_->setAccessibleName(listLabel->text());
    listLabel->setBuddy(listBox_);
    timeBox_->setObjectName(QStringLiteral("TimeBox"));
    timeBox_->setEditable(true);
    timeBox_->setToolTip(QStringLiteral("Select time for web page to display"));
    timeBox_->setAccessibleName(timeLabel->text());
    timeLabel->setBuddy(timeBox_);
    // The time box index, not its text, is what start and tick receive.
    for (const RunTime& time : kRunTimes)
        timeBox_->addItem(QString::fromLatin1(time.entry));
    repeatBox_->setObjectName(QStringLiteral("RepeatBox"));
    repeatBox_->setToolTip(QStringLiteral("Repeat display when done"));
    runButton_->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    connect(runButton_, &QPushButton::clicked, this, &RunListWindow::runOrStop);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] { hooks_.showHelp(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(listLabel, 0, 0, 1, 3);
    grid->addWidget(listBox_, 1, 0, 1, 3);
    grid->addWidget(timeLabel, 2, 0, 1, 3);
    grid->addWidget(timeBox_, 3, 0, 1, 3);
    grid->addWidget(repeatBox_, 4, 0, 1, 3);
    grid->addWidget(runButton_, 5, 0);
    grid->addWidget(cancel, 5, 1);
    grid->addWidget(help, 5, 2);

    // The timer starts at once with run_'s idle interval.
    timer_.setInterval(run_.intervalSeconds() * 1000);
    connect(&timer_, &QTimer::timeout, this, &RunListWindow::showTime);
    timer_.start();
}

void RunListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    listBox_->clear();
    listBox_->addItems(hooks_.listNames());
    // The list names are reloaded on every show, and the first one is selected.
    if (listBox_->count() > 0)
        listBox_->setCurrentIndex(0);
}

void RunListWindow::runOrStop()
{
    const QString name = listBox_->currentText().trimmed();
    if (name.isEmpty()) {
        prompter_.warn(
            QStringLiteral("You must Select a List to Run or Display Web Pages for the time interval ."));
        return;
    }
    if (run_.running()) {
        endRun();
        return;
    }
    // A name that is not in the tree is not refused here: start receives -1 and no sites, and its
    // result decides whether a page opens.
    const int node = hooks_.findList(name);
    const QStringList sites = node < 0 ? QStringList() : hooks_.siteAddresses(node);
    if (node >= 0 && sites.isEmpty()) {
        prompter_.warn(QStringLiteral("The list %1 holds no sites to show.").arg(name));
        return;
    }
    // The button reads Stop before start returns; when start returns no address, nothing opens,
    // and run_.running() decides what the next click does.
    runButton_->setText(QStringLiteral("Stop"));
    const std::optional<QString> first = run_.start(node, sites, timeBox_->currentIndex());
    if (!first)
        return;
    // The interval is read again after start, since it now depends on the chosen time.
    timer_.setInterval(run_.intervalSeconds() * 1000);
    browser_ = hooks_.open(*first);
}

void RunListWindow::showTime()
{
    if (!run_.running() || !run_.found())
        return;
    const std::optional<QString> next = run_.tick(repeatBox_->isChecked(), timeBox_->currentIndex());
    if (!next) {
        endRun();
        return;
    }
    // The run never drives a tab that was closed in the meantime.
    if (!browser_ || !hooks_.tabIsOpen(browser_)) {
        endRun();
        hooks_.status(QStringLiteral("Run List ended: its tab was closed."));
        return;
    }
    timer_.setInterval(run_.intervalSeconds() * 1000);
    browser_->setUrl(browse::engineUrl(*next));
}

void RunListWindow::endRun()
{
    run_.stop();
    runButton_->setText(QStringLiteral("Run"));
    timer_.setInterval(run_.intervalSeconds() * 1000);
    // Each run ends with the time choice back at the first entry.
    timeBox_->setCurrentIndex(0);
}

} // namespace orvane::lists::ui
