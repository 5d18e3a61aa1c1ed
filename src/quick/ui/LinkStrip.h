#pragma once

#include "base/Clock.h"
#include "base/CurrentPage.h"
#include "base/Prompter.h"
#include "base/SharedState.h"
#include "quick/QuickLinks.h"
#include "store/Table.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace orvane::quick::ui {

class QuickList;

// The strip of links over the pages (Toolbar.cds): one row, growing a row for links that do not fit beside
// the others, up to three, then it scrolls.
class LinkStrip : public QWidget
{
    Q_OBJECT
public:
    // `open` puts an address into the address box and runs Go; the table, state, clock and prompter must
    // outlive the strip.
    LinkStrip(store::Table& toolbar, SharedState& state, const Clock& clock, Prompter& prompter,
              OpenPage open, QWidget* parent = nullptr);

    QuickList& links() const { return *links_; }
    void addStored(const std::vector<QuickItem>& stored);
    // Stores the page as a link at the end of the strip, which is then shown; answers the status text.
    QString addPage(const CurrentPage& page);

private:
    store::Table& toolbar_;
    SharedState& state_;
    const Clock& clock_;
    Prompter& prompter_;
    QuickList* links_;
};

} // namespace orvane::quick::ui
