#pragma once

#include <QString>

namespace orvane::browse {

// What the program's last parameter asks it to open instead of the start pages.
struct CommandLineOpening
{
    enum Kind
    {
        Nothing,  // no parameter, or one that names nothing that can be opened
        Shortcut, // an existing Internet Shortcut file ("*.url", any case), whose address opens
        Address,  // an address for the address box: a web address, or "File:" and a local page
    };
    Kind kind = Nothing;
    QString text; // the shortcut's path, or the address
};

// A web address (http, https) opens as given; a file URL stands for its local path; an existing ".url" file
// is a shortcut, any other existing file a local page, so that a file manager can open both with the program.
CommandLineOpening commandLineOpening(const QString& parameter);

} // namespace orvane::browse
