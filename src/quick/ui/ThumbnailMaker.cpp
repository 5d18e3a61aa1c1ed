/*
 * Turns the page on screen, or a camera frame, into a PNG thumbnail record. makeFromCamera sets
 * waitingForCamera_, starts the camera and shows a prompt; the queued slot keeps frames only while
 * that flag is set, and the last one wins. After the prompt the camera stops, and the last frame
 * is stored, or the page's picture when none came. Each store emits made with the record number,
 * or with 0 when the address was already stored or the write failed.
 */
#include "quick/ui/ThumbnailMaker.h"

#include "quick/QuickLinks.h"
#include "quick/ui/VideoCapture.h"

#include <QBuffer>
#include <QWidget>

#include <algorithm>

namespace orvane::quick::ui {

ThumbnailMaker::ThumbnailMaker(store::Table& thumbs, const Clock& clock, Prompter& prompter, QObject* parent)
    : QObject(parent), thumbs_(thumbs), clock_(clock), prompter_(prompter)
{
}

ThumbnailMaker::~ThumbnailMaker() = default;

void ThumbnailMaker::setCamera(std::unique_ptr<VideoCapture> camera)
{
    camera_ = std::move(camera);
    // The device may deliver on a thread of its own: its pictures are taken on this one.
    connect(
        camera_.get(), &VideoCapture::pictureReady, this,
        [this](const QImage& picture) {
            // Frames arriving outside a camera thumbnail are dropped.
            if (!waitingForCamera_)
                return;
            cameraPicture_ = picture;
            cameraPictureArrived_ = true;
        },
        Qt::QueuedConnection);
}

void ThumbnailMaker::makeOfPage(QWidget& page, const QString& address)
{
    storePicture(address, pagePicture(page));
}

void ThumbnailMaker::makeFromCamera(QWidget& page, const QString& address)
{
    // These are cleared first so that a frame left over from an earlier call cannot be stored.
    cameraPicture_ = QImage();
    cameraPictureArrived_ = false;
    waitingForCamera_ = true;
    // A missing or failing camera only signals; the prompt still appears and the page's picture is
    // used.
    if (!camera_ || !camera_->start())
        emit cameraUnavailable();
    prompter_.warn(QStringLiteral(" Click OK to Continue."));
    waitingForCamera_ = false;
    if (camera_)
        camera_->stop();
    storePicture(address, cameraPictureArrived_ ? cameraPicture_ : pagePicture(page));
}

QImage ThumbnailMaker::pagePicture(QWidget& page)
{
    // The picture is fitted inside 160×120 with its shape kept: a 1280×720 page becomes 160×90.
    return page.grab().toImage().scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ThumbnailMaker::storePicture(const QString& address, const QImage& picture)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    // The address serves as both the name and the URL of the record.
    const Result<int> number = addThumbRecord(thumbs_, address, address, png.data(), clock_.now());
    if (!number)
        prompter_.warn(number.error());
    // A failed write also reports 0, just like an address that was stored already.
    emit made(address, number ? *number : 0, picture);
}

} // namespace orvane::quick::ui
