/*
 * Builds the status bar from three labels: a stretching status label on the left, then a folder
 * label and a fixed-width clock label kept at the right as permanent widgets. A one-second timer
 * rewrites the clock label from the given clock. showDeviceNews writes into that same label, so
 * its text lasts only until the next tick.
 */
#include "app/ui/StatusBar.h"

#include <QLabel>

namespace orvane::app::ui {

namespace {
// The bar's fixed height, which is also the height the status label is first sized to.
constexpr int kHeight = 22;
} // namespace

StatusBar::StatusBar(const Clock& clock, QWidget* parent)
    : QStatusBar(parent), clock_(clock), statusLabel_(new QLabel(this)), folderLabel_(new QLabel(this)),
      clockLabel_(new QLabel(this))
{
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setMinimumWidth(100);
    statusLabel_->resize(873, kHeight);
    folderLabel_->setObjectName(QStringLiteral("FolderLabel"));
    // Hidden until showFolder gives it a text.
    folderLabel_->hide();
    clockLabel_->setObjectName(QStringLiteral("ClockLabel"));
    clockLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clockLabel_->setFixedWidth(160);
    setFixedHeight(kHeight);
    setSizeGripEnabled(true);
    addWidget(statusLabel_, 1);
    addPermanentWidget(folderLabel_);
    addPermanentWidget(clockLabel_);
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, &StatusBar::showTime);
    clockTimer_.start();
}

void StatusBar::showTime()
{
    clockLabel_->setText(dateTimeText(clock_.now()));
}

void StatusBar::showFolder(const QString& folder)
{
    folderLabel_->setText(folder);
    folderLabel_->show();
}

void StatusBar::showDeviceNews(const QString& text)
{
    clockLabel_->setText(text);
    clockLabel_->show();
}

} // namespace orvane::app::ui
