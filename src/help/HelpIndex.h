#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace orvane::help {

// An entry of the help window's index: its text and the page it opens.
struct HelpTopic
{
    const char* text;
    const char* page;
};

inline constexpr int kTopicCount = 40;
inline constexpr int kPageSlots = 58; // the index's pages and room for as many again as the index may grow

// The index in the order the window lists it; some pages serve several topics.
const std::array<HelpTopic, kTopicCount>& helpTopics();

// The page of each index entry in its slot; the slots past the index stay empty.
std::array<QString, kPageSlots> helpPageSlots();

// The incremental search of the index: the first topic whose text starts with `typed`, in any letter
// case (an empty text matches the first); none when no topic does.
std::optional<int> findTopic(const QString& typed);

// The file of the help page `page` (surrounding blanks ignored) in `helpFolder`, found whatever the letter
// case of its name ("Index.htm" is "index.htm"); the name as given when there is no such file.
QString helpPageFile(const QString& helpFolder, const QString& page);

// Copies the help pages and pictures that ship with the program into `helpFolder` where they are
// missing; answers the ones that could not be copied.
QStringList installBundledHelp(const QString& helpFolder);

} // namespace orvane::help
