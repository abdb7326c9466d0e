// The windows at launch and at termination: which come back, in which order, which is key,
// the main window as the fallback, and what termination stores.
#include <gtest/gtest.h>

#include "editor/WindowSession.h"

namespace quarlo {
namespace {

constexpr KeyWindow Main = KeyWindow::Main;
constexpr KeyWindow Clipboard = KeyWindow::ClipboardData;
constexpr KeyWindow Jobs = KeyWindow::PreviousJobs;
// The sum of the three window bits that the cases below use: Main 1, Clipboard 2, Jobs 4.
constexpr std::int64_t kAll = 7;

// The plan's shown list keeps one fixed order, Jobs, Clipboard, Main, whichever window is key; the
// key window is given apart from it.
TEST(WindowSessionTest, LaunchPlans) {
  struct Case {
    const char* name;
    std::int64_t opened;
    std::int64_t key;
    std::int64_t available;
    LaunchPlan plan;
  };
  // Opened windows are first limited to the available ones: 5 with only 1 available leaves the
  // main window. If the key bit is not among those left, the main window is added where absent and
  // becomes key, so opened 4 with key 2 gives Jobs and Main, with Main key.
  const Case cases[] = {
      {"first launch: only the main window, key", 0, 0, kAll, {{Main}, Main}},
      {"the main window as it was", 1, 1, kAll, {{Main}, Main}},
      {"Previous Jobs key in front of the main window", 5, 4, kAll, {{Jobs, Main}, Jobs}},
      {"all three, Clipboard Data key", 7, 2, kAll, {{Jobs, Clipboard, Main}, Clipboard}},
      {"main key, the others behind", 7, 1, kAll, {{Jobs, Clipboard, Main}, Main}},
      {"without the main window", 2, 2, kAll, {{Clipboard}, Clipboard}},
      {"no key among the shown: the main window comes to the front", 6, 1, kAll, {{Jobs, Clipboard, Main}, Main}},
      {"a key window that was not shown", 4, 2, kAll, {{Jobs, Main}, Main}},
      {"main shown but no key stored", 3, 0, kAll, {{Clipboard, Main}, Main}},
      {"a window the application does not have", 5, 4, 1, {{Main}, Main}},
      {"bits beyond the three windows", 8 | 1, 8, kAll, {{Main}, Main}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaunchPlan plan = launchPlan(c.opened, c.key, c.available);
    EXPECT_EQ(plan.shown, c.plan.shown);
    EXPECT_EQ(plan.key, c.plan.key);
  }
}

TEST(WindowSessionTest, StoredAtTermination) {
  struct Case {
    const char* name;
    std::vector<WindowAtQuit> windows;
    StoredWindowState stored;
  };
  // Each window is given with whether it is shown and whether it is key. The bits of the shown
  // ones add up, so Main and Jobs give 1 + 4 = 5. nullopt for the key means that the value stored
  // earlier is kept.
  const Case cases[] = {
      {"the main window key", {{Main, true, true}}, {1, 1}},
      {"Previous Jobs key over the main window", {{Main, true, false}, {Jobs, true, true}}, {5, 4}},
      {"all three, Clipboard Data key", {{Main, true, false}, {Clipboard, true, true}, {Jobs, true, false}}, {7, 2}},
      {"none key: the old value stays", {{Main, true, false}, {Clipboard, false, false}}, {1, std::nullopt}},
      {"a window without a bit is key", {{Main, true, false}, {KeyWindow::Preferences, true, true}}, {1, std::nullopt}},
      {"nothing shown", {{Main, false, false}}, {0, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowStateForQuit(c.windows), c.stored);
  }
}

TEST(WindowSessionTest, WhatIsStoredBringsTheSameWindowsBack) {
  const std::vector<WindowAtQuit> atQuit = {{Main, true, false}, {Jobs, true, true}};
  const StoredWindowState stored = windowStateForQuit(atQuit);
  // The key is dereferenced without a check, so atQuit must contain a shown key window that has a
  // bit; here Jobs gives 4.
  const LaunchPlan plan = launchPlan(stored.openedWindows, *stored.keyWindow, kAll);
  EXPECT_EQ(plan.shown, (std::vector<KeyWindow>{Jobs, Main}));
  EXPECT_EQ(plan.key, Jobs);
}

}  // namespace
}  // namespace quarlo
