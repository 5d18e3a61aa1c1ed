/*
 * Places each download in the download folder and reports it in one status-bar widget. watch
 * connects a profile's download requests to start. start cleans the suggested name, asks
 * reserveFile for a path in the folder, and either cancels with a failure message or points the
 * engine at that path and hands over to follow. follow wires the request's progress and finish
 * signals; ended removes leftovers of a download that did not complete. All messages pass through
 * showMessage, which sets savedPath_ (the folder the message opens) and shows Cancel only while
 * the download in shown_ is still running.
 */
#include "browse/ui/DownloadStatus.h"

#include "browse/DownloadNames.h"
#include "browse/DownloadProgress.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <memory>

namespace orvane::browse::ui {

// The widget stays hidden until its first message; openFolder can be replaced before any click.
DownloadStatus::DownloadStatus(const SharedState& state, QWidget* parent)
    : QWidget(parent), openFolder([](const QUrl& folder) { QDesktopServices::openUrl(folder); }),
      state_(state), messageButton_(new QToolButton(this)), cancelButton_(new QToolButton(this))
{
    setObjectName(QStringLiteral("DownloadStatus"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    messageButton_->setObjectName(QStringLiteral("DownloadMessage"));
    messageButton_->setAutoRaise(true);
    messageButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(messageButton_);
    cancelButton_->setText(QStringLiteral("Cancel Download"));
    cancelButton_->setAutoRaise(true);
    cancelButton_->hide();
    row->addWidget(cancelButton_);
    connect(messageButton_, &QToolButton::clicked, this, [this] {
        // An empty savedPath_ means the message is progress or a failure, so there is no folder to
        // open.
        if (!savedPath_.isEmpty())
            openFolder(QUrl::fromLocalFile(QFileInfo(savedPath_).absolutePath()));
    });
    connect(cancelButton_, &QToolButton::clicked, this, [this] {
        // shown_ is a QPointer, so a click after the request is gone does nothing.
        if (shown_)
            shown_->cancel();
    });
    hide();
}

void DownloadStatus::watch(QWebEngineProfile& profile)
{
    // A second connection would call start twice for every request from the profile.
    if (watchedProfiles_.contains(&profile))
        return;
    watchedProfiles_ << &profile;
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &DownloadStatus::start);
}

QString DownloadStatus::text() const
{
    return messageButton_->text();
}

void DownloadStatus::start(QWebEngineDownloadRequest* download)
{
    const QString name = safeFileName(download->suggestedFileName());
    const QString folder = state_.options.downloadFolder;
    const Result<QString> file =
        folder.isEmpty() ? Failure{QStringLiteral("no download folder is set")} : reserveFile(folder, name);
    if (!file) {
        download->cancel();
        showFailure(failedText(name, file.error()));
        emit downloadEnded();
        return;
    }
    // Directory and name both come from the reserved path, so the engine writes to exactly that
    // file.
    download->setDownloadDirectory(QFileInfo(*file).absolutePath());
    download->setDownloadFileName(QFileInfo(*file).fileName());
    download->accept();
    follow(download, *file);
}

void DownloadStatus::follow(QWebEngineDownloadRequest* download, const QString& path)
{
    // The newest download takes over the bar: an older one's progress lambda sees shown_ !=
    // download and stays quiet, though its end still shows a message.
    shown_ = download;
    const QString name = QFileInfo(path).fileName();
    // Shared so every copy of the lambda reads the same clock, which counts from this call.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto progress = [this, download, name, clock] {
        if (shown_ == download)
            showMessage(
                progressText(name, download->receivedBytes(), download->totalBytes(), clock->elapsed()),
                QString());
    };
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this, progress);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download, path] { ended(download, path); });
    // Shows the bar at once, before the first bytes arrive.
    progress();
}

void DownloadStatus::ended(QWebEngineDownloadRequest* download, const QString& path)
{
    // The signal also fires when the value changes to false; only a finished download is handled.
    if (!download->isFinished())
        return;
    const QString name = QFileInfo(path).fileName();
    if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        showSaved(path);
    } else {
        // Nothing arrived whole: the part the engine wrote and the empty file that held the name go.
        QFile::remove(path + QString::fromLatin1(kPartialFileEnding));
        // A file that already holds data is left in place.
        if (QFileInfo(path).size() == 0)
            QFile::remove(path);
        showFailure(download->state() == QWebEngineDownloadRequest::DownloadCancelled
                        ? cancelledText(name)
                        : failedText(name, download->interruptReasonString()));
    }
    emit downloadEnded();
}

void DownloadStatus::showSaved(const QString& path)
{
    showMessage(savedText(path), path);
}

void DownloadStatus::showFailure(const QString& text)
{
    showMessage(text, QString());
}

void DownloadStatus::showMessage(const QString& text, const QString& savedPath)
{
    savedPath_ = savedPath;
    messageButton_->setText(text);
    messageButton_->setToolTip(savedPath.isEmpty() ? QString() : QStringLiteral("Open the folder"));
    // For example, while a running download shows progress, savedPath is empty and shown_ is
    // unfinished, so Cancel shows; a saved message hides it.
    cancelButton_->setVisible(savedPath.isEmpty() && shown_ && !shown_->isFinished());
    show();
}

} // namespace orvane::browse::ui
