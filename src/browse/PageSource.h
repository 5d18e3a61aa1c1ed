#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvane::browse {

// One press of Find: what it selected, and where the next search starts.
struct FindStep
{
    bool found = false;
    qsizetype start = 0;  // of the selection, counted from 0
    qsizetype length = 0; // of the selection
    qsizetype nextPosition = 1;
};

// Looks for `needle` in `text` from `position` (counted from 1) on, letter case included. A match is
// selected and the next search starts one character after its start; without one the next search starts
// from the top. An empty needle matches at once, so each press moves one character on.
FindStep findNext(QStringView text, qsizetype position, QStringView needle);

// The text of a page's bytes. A byte-order mark decides first, then the character set the server named,
// then the page's own declaration; a page that names none is UTF-8 when its bytes are, else Windows-1252
// (as browsers read such pages).
QString decodePageText(const QByteArray& bytes, const QByteArray& contentType);

// Fetches the text of a page once more: web pages over HTTP or HTTPS (redirects followed, cookies kept
// between fetches, certificates checked), local pages from their file. One fetch at a time: a new one
// drops the one still running. A source of more than 128 MB is refused.
class PageSourceFetcher : public QObject
{
    Q_OBJECT
public:
    explicit PageSourceFetcher(QObject* parent = nullptr);
    ~PageSourceFetcher() override;

    // `address` as the current page holds it: "File:" and a path, a file URL or a web address.
    void fetch(const QString& address);
    void cancel();
    bool isFetching() const { return !reply_.isNull(); }

signals:
    void fetched(const QString& text);
    void failed(const QString& message); // says why there is no text, in words for the user

private:
    void finish(QNetworkReply* reply, const QString& address);
    static QString failureText(QNetworkReply& reply, const QString& address);

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    bool tooLarge_ = false;
};

} // namespace orvane::browse
