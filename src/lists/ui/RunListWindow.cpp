#include "lists/ui/RunListWindow.h"

#include "browse/AddressRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWebEngineView>

namespace orvane::lists::ui {

TRunList1::TRunList1(app::AppState& state, app::Prompter& prompter, Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Window), state_(state), prompter_(prompter), hooks_(std::move(hooks)),
      cmbList_(new QComboBox(this)), cmbTime_(new QComboBox(this)),
      chkLoop_(new QCheckBox(QStringLiteral("Repeat when Finished"), this)),
      okBtn_(new QPushButton(QStringLiteral("Run"), this))
{
    setObjectName(QStringLiteral("TRunList1"));
    setWindowTitle(QStringLiteral("Run List"));
    auto* listLabel = new QLabel(QStringLiteral("Select List to Run"), this);
    auto* timeLabel = new QLabel(QStringLiteral("Select Time per Web Page"), this);
    cmbList_->setObjectName(QStringLiteral("CMBLIST"));
    cmbList_->setEditable(true);
    cmbList_->setToolTip(QStringLiteral("Select Web Site List to run"));
    cmbList_->setAccessibleName(listLabel->text());
    listLabel->setBuddy(cmbList_);
    cmbTime_->setObjectName(QStringLiteral("CMBTIME"));
    cmbTime_->setEditable(true);
    cmbTime_->setToolTip(QStringLiteral("Select time for web page to display"));
    cmbTime_->setAccessibleName(timeLabel->text());
    timeLabel->setBuddy(cmbTime_);
    for (const RunTime& time : RUNTIME_ARR)
        cmbTime_->addItem(QString::fromLatin1(time.entry));
    chkLoop_->setObjectName(QStringLiteral("CHKLOOP"));
    chkLoop_->setToolTip(QStringLiteral("Repeat display when done"));
    okBtn_->setObjectName(QStringLiteral("OKBtn"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    connect(okBtn_, &QPushButton::clicked, this, &TRunList1::OKBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(help, &QPushButton::clicked, this, [this] { hooks_.showHelp(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(listLabel, 0, 0, 1, 3);
    grid->addWidget(cmbList_, 1, 0, 1, 3);
    grid->addWidget(timeLabel, 2, 0, 1, 3);
    grid->addWidget(cmbTime_, 3, 0, 1, 3);
    grid->addWidget(chkLoop_, 4, 0, 1, 3);
    grid->addWidget(okBtn_, 5, 0);
    grid->addWidget(cancel, 5, 1);
    grid->addWidget(help, 5, 2);

    timer1_.setInterval(run_.intervalSeconds() * 1000);
    connect(&timer1_, &QTimer::timeout, this, &TRunList1::Timer1Timer);
    timer1_.start();
}

void TRunList1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    cmbList_->clear();
    cmbList_->addItems(hooks_.listNames());
    if (cmbList_->count() > 0)
        cmbList_->setCurrentIndex(0);
}

void TRunList1::OKBtnClick()
{
    const QString name = cmbList_->currentText().trimmed();
    if (name.isEmpty()) {
        prompter_.warn(
            QStringLiteral("You must Select a List to Run or Display Web Pages for the time interval ."));
        return;
    }
    if (run_.running()) {
        endRun();
        return;
    }
    okBtn_->setText(QStringLiteral("Stop"));
    state_.RUNLIST_FLG = true;
    const int node = hooks_.findListNode(name);
    const std::optional<QString> first =
        run_.start(node, node < 0 ? QStringList() : hooks_.siteAddresses(node), cmbTime_->currentIndex());
    if (!first)
        return;
    timer1_.setInterval(run_.intervalSeconds() * 1000);
    browser_ = hooks_.open(*first);
}

void TRunList1::Timer1Timer()
{
    if (!run_.running() || !run_.found())
        return;
    const std::optional<QString> next = run_.tick(chkLoop_->isChecked(), cmbTime_->currentIndex());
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
    timer1_.setInterval(run_.intervalSeconds() * 1000);
    browser_->setUrl(browse::engineUrl(*next));
}

void TRunList1::endRun()
{
    run_.stop();
    state_.RUNLIST_FLG = false;
    okBtn_->setText(QStringLiteral("Run"));
    timer1_.setInterval(run_.intervalSeconds() * 1000);
    cmbTime_->setCurrentIndex(0);
}

} // namespace orvane::lists::ui
