#pragma once

#include "base/Clock.h"
#include "base/Prompter.h"
#include "store/Table.h"

#include <QImage>
#include <QObject>

#include <memory>

class QWidget;

namespace orvane::quick::ui {

class VideoCapture;

// Makes the thumbnails of Thumb and "Thumb from Camera": a picture of the page shown, or one from the
// camera, stored in Thumbs.cds under the page's address.
class ThumbnailMaker : public QObject
{
    Q_OBJECT
public:
    // The table, clock and prompter must outlive the maker.
    ThumbnailMaker(store::Table& thumbs, const Clock& clock, Prompter& prompter, QObject* parent = nullptr);
    ~ThumbnailMaker() override;

    void setCamera(std::unique_ptr<VideoCapture> camera);
    void makeOfPage(QWidget& page, const QString& address);
    // The camera runs only while the user waits for its picture; without one the page's picture is kept.
    void makeFromCamera(QWidget& page, const QString& address);

signals:
    // Stored under `number` (0 when the address was stored already, so the picture is not kept).
    void made(const QString& address, int number, const QImage& picture);
    void cameraUnavailable();

private:
    static QImage pagePicture(QWidget& page);
    void storePicture(const QString& address, const QImage& picture);

    store::Table& thumbs_;
    const Clock& clock_;
    Prompter& prompter_;
    std::unique_ptr<VideoCapture> camera_;
    bool waitingForCamera_ = false;
    bool cameraPictureArrived_ = false;
    QImage cameraPicture_;
};

} // namespace orvane::quick::ui
