// Which windows come back at launch and what is remembered of them at termination, as pure
// rules over the window bits of kLastOpenedWindows and kLastKeyWindow (1 the main window, 2
// the clipboard data window, 4 the Previous Jobs window). The shell applies the plan to the
// windows it has; the rules do not depend on which windows those are.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/AppDelegate.h"

namespace quarlo {

/// The bit of `window` in kLastOpenedWindows and kLastKeyWindow; 0 for a window without one.
std::int64_t windowBit(KeyWindow window);

/// The windows to show at launch, in the order they are shown, and the one made key.
struct LaunchPlan {
  std::vector<KeyWindow> shown;  // each shown once; every window but the key one goes behind
  KeyWindow key = KeyWindow::Main;
  bool operator==(const LaunchPlan&) const = default;
};

/// The plan for the stored `openedWindows` and `keyWindow`, among the windows whose bits are
/// in `availableWindows`: Previous Jobs, then Clipboard Data, then the main window, each when
/// it was open, made key when it was key; when none was made key, the main window is made
/// key and brought to the front.
LaunchPlan launchPlan(std::int64_t openedWindows, std::int64_t keyWindow, std::int64_t availableWindows);

/// One window of the application at termination.
struct WindowAtQuit {
  KeyWindow window;
  bool visible = false;
  bool key = false;
};

/// What termination stores: the sum of the bits of the visible windows, and the bit of the
/// key window (the main window first, then Clipboard Data, then Previous Jobs), or nullopt
/// when none is key, so the old value stays.
struct StoredWindowState {
  std::int64_t openedWindows = 0;
  std::optional<std::int64_t> keyWindow;
  bool operator==(const StoredWindowState&) const = default;
};
StoredWindowState windowStateForQuit(const std::vector<WindowAtQuit>& windows);

}  // namespace quarlo
