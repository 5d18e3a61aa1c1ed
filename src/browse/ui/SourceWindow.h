#pragma once

#include "base/SharedState.h"
#include "browse/PageSource.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace orvane::browse::ui {

class SourceEditor;

// "View Web Page Source": the current page fetched once more each time the window is shown, its text
// coloured, searched with Find and handed to the mail window with EMail.
class SourceWindow : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<void(const QString&)> mailText; // a new message forwarding the text
        std::function<void()> showHelp;
    };
    explicit SourceWindow(Hooks hooks, QWidget* parent = nullptr);

    // The Source command on the page at `address`: shows the window (which fetches the page when it was
    // hidden) and names the page in the caption.
    void openFor(const QString& address);

    void findNext();
    void mailSource();

    SourceEditor* editor() const { return editor_; }
    QComboBox* findBox() const { return findBox_; }
    QLabel* messageLabel() const { return message_; }
    qsizetype lastSearchPosition() const { return lastSearchPosition_; }

signals:
    void sourceShown(); // the fetched text is whole in the editor, or the message says why there is none

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void showMessage(const QString& text);

    Hooks hooks_;
    QString address_; // the page the window was last opened for
    PageSourceFetcher fetcher_;
    qsizetype lastSearchPosition_ = 1; // where the next Find starts, counted from 1
    QComboBox* findBox_ = nullptr;
    QStackedWidget* pages_ = nullptr; // the editor, or the message in its place
    SourceEditor* editor_ = nullptr;
    QLabel* message_ = nullptr;
};

} // namespace orvane::browse::ui
