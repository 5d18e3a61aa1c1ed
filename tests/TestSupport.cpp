#include "TestSupport.h"

namespace orvane::test {

bool ScriptedPrompter::askYesNo(const QString& question)
{
    questions << question;
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace orvane::test
