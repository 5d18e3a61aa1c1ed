#pragma once

#include "base/Clock.h"

#include <QStatusBar>
#include <QTimer>

class QLabel;

namespace orvane::app::ui {

// The main window's status bar: what the pages and commands report on the left, the Favorites folder
// shown, and on the right the date and time, ticking each second, or for a moment the devices' news.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    // The clock must outlive the bar.
    StatusBar(const Clock& clock, QWidget* parent = nullptr);

    QLabel& statusLabel() const { return *statusLabel_; }
    QLabel& clockLabel() const { return *clockLabel_; }
    const QTimer& clockTimer() const { return clockTimer_; }

    void showTime();
    void showFolder(const QString& folder);
    // Stands where the time is until the clock's next second.
    void showDeviceNews(const QString& text);

private:
    const Clock& clock_;
    QLabel* statusLabel_;
    QLabel* folderLabel_;
    QLabel* clockLabel_;
    QTimer clockTimer_;
};

} // namespace orvane::app::ui
