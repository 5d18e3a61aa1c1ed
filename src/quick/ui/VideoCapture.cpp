/*
 * Wraps Qt Multimedia's default camera. start builds a camera, a capture session and a video sink,
 * and forwards each frame as a QImage through pictureReady. stop takes all three down.
 */
#include "quick/ui/VideoCapture.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace orvane::quick::ui {

CameraCapture::CameraCapture(QObject* parent) : VideoCapture(parent) {}

CameraCapture::~CameraCapture() = default;

bool CameraCapture::start()
{
    // A camera that is already running is kept, and the call answers true without building a
    // second one.
    if (camera_)
        return true;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;
    camera_ = std::make_unique<QCamera>(device);
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // The forwarding lives on the sink, so once stop destroys the sink no more frames are sent.
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { emit pictureReady(frame.toImage()); });
    camera_->start();
    return true;
}

void CameraCapture::stop()
{
    // The device is let go, so its light goes off until the next camera picture.
    if (camera_)
        camera_->stop();
    // The session was given raw pointers to the camera and the sink, so it is destroyed before
    // them.
    session_.reset();
    sink_.reset();
    camera_.reset();
}

} // namespace orvane::quick::ui
