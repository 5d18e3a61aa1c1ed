#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace orvane::widgets {
class ElidedLabel;
}

namespace orvane::mail::ui {

// The mail window's bottom line: the mode, the date of the message read, the busy indicator, Stop while
// a listing can be stopped, and the status. Each label's screen-reader name is the text it shows.
class MailStatusRow : public QWidget
{
    Q_OBJECT
public:
    explicit MailStatusRow(QWidget* parent = nullptr);

    void showMode(const QString& text);
    void showDate(const QString& text);
    // `colour` as a style sheet names it; null for the label's own.
    void showStatus(const QString& text, const char* colour = nullptr);
    void showBusy(bool busy);
    void offerStop(bool offered);

signals:
    void stopClicked();

private:
    QLabel* modeLabel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QProgressBar* busyIndicator_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    widgets::ElidedLabel* statusLabel_ = nullptr;
};

} // namespace orvane::mail::ui
