#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace orvane::browse::ui {

// Asks for the user name and password a site (or a proxy) wants before it shows a page.
class SignInDialog : public QDialog
{
    Q_OBJECT
public:
    // `site` names who asks; `realm` is the site's own text, shown as plain text.
    SignInDialog(const QString& site, const QString& realm, QWidget* parent = nullptr);

    // Fills the boxes with the site's stored login (if any) and shows the "Remember" box.
    void offerRemember(const QString& userName, const QString& password);

    QString userName() const;
    QString password() const;
    bool remember() const;

private:
    QLineEdit* userNameBox_;
    QLineEdit* passwordBox_;
    QCheckBox* rememberBox_;
};

} // namespace orvane::browse::ui
