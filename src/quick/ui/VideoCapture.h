#pragma once

#include <QImage>
#include <QObject>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

namespace orvane::quick::ui {

// A video-capture device that hands over its pictures; a fake one stands in for it in tests.
class VideoCapture : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Takes the default device and starts it; false when there is none.
    virtual bool start() = 0;
    virtual void stop() = 0;

signals:
    void pictureReady(const QImage& picture); // may come from the device's own thread
};

// The system's default camera through Qt Multimedia.
class CameraCapture final : public VideoCapture
{
    Q_OBJECT
public:
    explicit CameraCapture(QObject* parent = nullptr);
    ~CameraCapture() override;
    bool start() override;
    void stop() override;

private:
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> sink_;
};

} // namespace orvane::quick::ui
