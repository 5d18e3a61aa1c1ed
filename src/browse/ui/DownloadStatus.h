#pragma once

#include "base/SharedState.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class QUrl;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace orvane::browse::ui {

// Downloads and saved pages in the status bar: every download goes into the download folder under a safe
// name of its own, shows its progress with a Cancel button, and ends saying where the file is (a click opens
// its folder) or why it failed.
class DownloadStatus : public QWidget
{
    Q_OBJECT
public:
    explicit DownloadStatus(const SharedState& state, QWidget* parent = nullptr);

    void watch(QWebEngineProfile& profile); // takes the downloads of the profile's pages
    void start(QWebEngineDownloadRequest* download);
    void showSaved(const QString& path);
    void showFailure(const QString& text);
    QString text() const;
    QToolButton* cancelButton() const { return cancelButton_; }

    // How a folder is opened: the desktop's "open" action unless a test says otherwise.
    std::function<void(const QUrl&)> openFolder;

signals:
    void downloadEnded(); // saved, cancelled or failed

private:
    void showMessage(const QString& text, const QString& savedPath);
    void follow(QWebEngineDownloadRequest* download, const QString& path);
    void ended(QWebEngineDownloadRequest* download, const QString& path);

    const SharedState& state_;
    QToolButton* messageButton_;
    QToolButton* cancelButton_;
    QString savedPath_;                         // what a click on the message opens the folder of
    QPointer<QWebEngineDownloadRequest> shown_; // the download whose progress is shown
    QList<QWebEngineProfile*> watchedProfiles_;
};

} // namespace orvane::browse::ui
