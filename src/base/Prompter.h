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
};

} // namespace orvane
