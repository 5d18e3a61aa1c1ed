#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWebEnginePage;

namespace orvane::browse::ui {

// Finds text in the active page: the text box, the next and previous match, the count of matches and the
// letter case; the marks go when the bar closes.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    // `activePage` answers the page of the active tab, or null when no tab is open.
    explicit FindBar(std::function<QWebEnginePage*()> activePage, QWidget* parent = nullptr);

    void openBar(); // shows the bar with its text selected, ready for typing
    void closeBar();
    void findNext();
    void findPrevious();
    void searchAgain(); // in the page now active, when the bar is open

    QLineEdit* textBox() const { return textBox_; }
    QLabel* matchesLabel() const { return matchesLabel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find(bool backward);

    std::function<QWebEnginePage*()> activePage_;
    QPointer<QWebEnginePage> markedPage_; // the page whose matches are marked
    bool searchedCaseSensitively_ = false;
    QLineEdit* textBox_;
    QCheckBox* matchCase_;
    QLabel* matchesLabel_;
};

} // namespace orvane::browse::ui
