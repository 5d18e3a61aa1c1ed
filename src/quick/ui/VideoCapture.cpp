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
    connect(sink_.get(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& frame) { emit pictureReady(frame.toImage()); });
    camera_->start();
    return true;
}

} // namespace orvane::quick::ui
