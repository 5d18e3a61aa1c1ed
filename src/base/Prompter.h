#pragma once

#include <QString>

namespace orvane {

// How logic asks the user and tells them things; windows answer with message boxes, tests with a script.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual bool askYesNo(const QString& question) = 0; // a warning box with Yes and No
    virtual void warn(const QString& text) = 0;         // a warning box with OK
    // A question whose two answers carry captions of their own ("Restore", "Start new"); true for the
    // first. Where no captions can be shown it is a Yes/No question.
    virtual bool askChoice(const QString& question, const QString& first, const QString& second)
    {
        (void)first;
        (void)second;
        return askYesNo(question);
    }
};

} // namespace orvane
