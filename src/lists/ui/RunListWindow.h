#pragma once

#include "app/AppState.h"
#include "app/Prompter.h"
#include "lists/RunList.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QWebEngineView;

namespace orvane::lists::ui {

// "Run List": shows the sites of a list one after another in one tab, each for the chosen time.
class TRunList1 : public QDialog
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<QStringList()> listNames;
        std::function<int(const QString&)> findListNode;     // position in the Lists tree, -1 when none
        std::function<QStringList(int)> siteAddresses;       // the sites of the list at a position
        std::function<QWebEngineView*(const QString&)> open; // Go with an address; the newest tab's browser
        std::function<bool(QWebEngineView*)> tabIsOpen;
        std::function<void(const QString&)> status; // the main window's status label
        std::function<void()> showHelp;
    };
    TRunList1(app::AppState& state, app::Prompter& prompter, Hooks hooks, QWidget* parent = nullptr);

    void OKBtnClick();
    void Timer1Timer();

    QComboBox* CMBLIST() const { return cmbList_; }
    QComboBox* CMBTIME() const { return cmbTime_; }
    QCheckBox* CHKLOOP() const { return chkLoop_; }
    QPushButton* OKBtn() const { return okBtn_; }
    const QTimer& Timer1() const { return timer1_; }
    const RunList& run() const { return run_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void endRun();

    app::AppState& state_;
    app::Prompter& prompter_;
    Hooks hooks_;
    RunList run_;
    QPointer<QWebEngineView> browser_; // the tab the run drives
    QComboBox* cmbList_;
    QComboBox* cmbTime_;
    QCheckBox* chkLoop_;
    QPushButton* okBtn_;
    QTimer timer1_;
};

} // namespace orvane::lists::ui
