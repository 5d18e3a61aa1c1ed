#pragma once

#include <QToolBar>

class QComboBox;
class QToolButton;

namespace orvane::mail::ui {

// The mail window's tool bar: the account list, then Receive, the New/Send button, Reply, Forward, SetUp,
// GMail, Contacts and Help.
class MailToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit MailToolBar(QWidget* parent = nullptr);

    // The accounts' names, the first one shown; the list reports no change while it is being filled.
    void showAccounts(const QStringList& names);
    QString currentAccount() const;
    void showSendCaption(const QString& caption);
    // Beige, and red lettering while the web-mail account is in use. The beige is the button's face: beige
    // lettering would vanish on a light window.
    void showWebMailInUse(bool inUse);

signals:
    void accountShown(const QString& name); // the list shows another account
    void accountPicked();                   // the user picked an account in the list
    void receiveClicked();
    void sendClicked();
    void replyClicked();
    void forwardClicked();
    void setUpClicked();
    void webMailClicked();
    void contactsClicked();
    void helpClicked();

private:
    QToolButton* addButton(const char* name, const char* caption, const char* hint,
                           void (MailToolBar::*clicked)());

    QComboBox* accountList_ = nullptr;
    QToolButton* sendButton_ = nullptr;
    QToolButton* webMailButton_ = nullptr;
    bool fillingAccounts_ = false;
};

} // namespace orvane::mail::ui
