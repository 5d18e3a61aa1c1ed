#pragma once

#include "app/ui/AppWindows.h"
#include "app/ui/MainWindow.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <memory>

namespace orvane::test {

// The program as it starts: the main window and every other window, in a working folder (and home folder)
// of the test's own.
struct ProgramUnderTest
{
    ProgramUnderTest()
        : main(std::make_unique<app::ui::MainWindow>(
              app::StartContext{dir.path(), {}, PathStyle::linuxStyle(), dir.path()}, prompter, clock)),
          windows(std::make_unique<app::ui::AppWindows>(*main, prompter, clock, keys))
    {
    }

    QTemporaryDir dir;
    MemoryKeyStore keys;
    ScriptedPrompter prompter;
    FakeClock clock;
    std::unique_ptr<app::ui::MainWindow> main;
    std::unique_ptr<app::ui::AppWindows> windows;
};

} // namespace orvane::test
