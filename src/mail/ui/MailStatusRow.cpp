/*
 * The mail window's status line, laid out left to right as mode, date, busy indicator, Stop button
 * and status text. The busy indicator and Stop start hidden and appear only through showBusy and
 * offerStop. A Stop click is passed on as the row's stopClicked signal. The status text takes all
 * the remaining width, and showStatus can colour it.
 */
#include "mail/ui/MailStatusRow.h"

#include "base/ui/ElidedLabel.h"
#include "base/ui/Forms.h"
#include "base/ui/ToolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace orvane::mail::ui {

namespace {
// Builds a QLabel or the eliding label with its object name set.
template <typename Label> Label* labelNamed(const char* name)
{
    auto* label = new Label;
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

MailStatusRow::MailStatusRow(QWidget* parent) : QWidget(parent)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 2, 6, 2);
    modeLabel_ = labelNamed<QLabel>("ModeLabel");
    dateLabel_ = labelNamed<QLabel>("DateLabel");
    busyIndicator_ = new QProgressBar;
    busyIndicator_->setObjectName(QStringLiteral("BusyIndicator"));
    busyIndicator_->setAccessibleName(QStringLiteral("Busy"));
    // A 0 to 0 range makes QProgressBar run as an indicator with no fixed end.
    busyIndicator_->setRange(0, 0);
    busyIndicator_->setMaximumWidth(120);
    busyIndicator_->hide();
    // A status may name every file saved: it is cut to the line, whole in its tool tip.
    statusLabel_ = labelNamed<widgets::ElidedLabel>("StatusLabel");
    for (QLabel* result : {modeLabel_, dateLabel_})
        widgets::readOutText(*result);
    line->addWidget(modeLabel_);
    line->addWidget(dateLabel_);
    line->addWidget(busyIndicator_);
    stopButton_ = widgets::toolButton(this, "StopBtn", "Stop", "Stop listing the messages");
    stopButton_->hide();
    connect(stopButton_, &QToolButton::clicked, this, &MailStatusRow::stopClicked);
    line->addWidget(stopButton_);
    // Stretch 1 gives the status label all the width the other items leave.
    line->addWidget(statusLabel_, 1);
}

void MailStatusRow::showMode(const QString& text)
{
    modeLabel_->setText(text);
}

void MailStatusRow::showDate(const QString& text)
{
    dateLabel_->setText(text);
}

void MailStatusRow::showStatus(const QString& text, const char* colour)
{
    statusLabel_->setWholeText(text);
    // The label may show the text cut short; screen readers read it whole.
    statusLabel_->setAccessibleName(text);
    // A null colour clears the style sheet back to the default colour; "red" gives "color: red".
    statusLabel_->setStyleSheet(colour != nullptr ? QStringLiteral("color: %1").arg(QLatin1String(colour))
                                                  : QString());
}

void MailStatusRow::showBusy(bool busy)
{
    busyIndicator_->setVisible(busy);
}

void MailStatusRow::offerStop(bool offered)
{
    stopButton_->setVisible(offered);
}

} // namespace orvane::mail::ui
