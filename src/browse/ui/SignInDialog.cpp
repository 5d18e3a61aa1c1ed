/*
 * Builds the dialog a site or proxy shows to ask for a user name and password. Labels hold the
 * site's text as plain text, with a realm line only when one is given. A Remember box stays hidden
 * until offerRemember fills the boxes and shows it. Sign in accepts and Cancel rejects; the
 * answers are read through userName, password and remember.
 */
#include "browse/ui/SignInDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane::browse::ui {

namespace {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // a site's text is never markup
    label->setWordWrap(true);
    return label;
}

} // namespace

SignInDialog::SignInDialog(const QString& site, const QString& realm, QWidget* parent)
    : QDialog(parent), userNameBox_(new QLineEdit(this)), passwordBox_(new QLineEdit(this)),
      rememberBox_(new QCheckBox(QStringLiteral("Remember"), this))
{
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(QStringLiteral("Sign in to %1").arg(site));
    auto* column = new QVBoxLayout(this);
    column->addWidget(plainLabel(QStringLiteral("%1 asks for a user name and password.").arg(site), this));
    // An empty realm adds no line.
    if (!realm.isEmpty())
        column->addWidget(plainLabel(QStringLiteral("The site says: %1").arg(realm), this));
    auto* form = new QFormLayout;
    userNameBox_->setAccessibleName(QStringLiteral("User name"));
    passwordBox_->setAccessibleName(QStringLiteral("Password"));
    passwordBox_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User name"), userNameBox_);
    form->addRow(QStringLiteral("Password"), passwordBox_);
    column->addLayout(form);
    rememberBox_->setObjectName(QStringLiteral("RememberBox"));
    rememberBox_->setAccessibleName(rememberBox_->text());
    // Hidden at first, so remember() answers false unless offerRemember was called.
    rememberBox_->hide();
    column->addWidget(rememberBox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Sign in"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    // offerRemember moves the focus to the password box when it fills in a user name.
    userNameBox_->setFocus();
}

void SignInDialog::offerRemember(const QString& userName, const QString& password)
{
    userNameBox_->setText(userName);
    passwordBox_->setText(password);
    // Checked only when a stored user name is given: called with empty texts, the box shows
    // unchecked and focus stays on the user name.
    rememberBox_->setChecked(!userName.isEmpty());
    rememberBox_->show();
    if (!userName.isEmpty())
        passwordBox_->setFocus();
}

bool SignInDialog::remember() const
{
    // A hidden box counts as unchecked, whatever its checked state.
    return !rememberBox_->isHidden() && rememberBox_->isChecked();
}

QString SignInDialog::userName() const
{
    return userNameBox_->text();
}

QString SignInDialog::password() const
{
    return passwordBox_->text();
}

} // namespace orvane::browse::ui
