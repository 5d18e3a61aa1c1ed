#pragma once

#include "app/Prompter.h"

class QWidget;

namespace orvane::app::ui {

// Questions and warnings as the program's message boxes.
class QtPrompter final : public Prompter
{
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool askYesNo(const QString& question) override;
    void warn(const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace orvane::app::ui
