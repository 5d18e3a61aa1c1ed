/*
 * A Prompter that shows its questions as message boxes over parent_; setParent can change that
 * widget after construction, and it may stay null.
 */
#pragma once

#include "base/Prompter.h"

class QWidget;

namespace orvane::widgets {

// Questions and warnings as the program's message boxes.
class MessageBoxPrompter final : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    bool askYesNo(const QString& question) override;
    void warn(const QString& text) override;
    bool askChoice(const QString& question, const QString& first, const QString& second) override;

private:
    QWidget* parent_;
};

} // namespace orvane::widgets
