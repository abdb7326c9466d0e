// The launch plan and the window state stored at termination.
#include "editor/WindowSession.h"

#include <algorithm>

namespace quarlo {

std::int64_t windowBit(KeyWindow window) {
  switch (window) {
    case KeyWindow::Main: return 1;
    case KeyWindow::ClipboardData: return 2;
    case KeyWindow::PreviousJobs: return 4;
    default: return 0;
  }
}

LaunchPlan launchPlan(std::int64_t openedWindows, std::int64_t keyWindow, std::int64_t availableWindows) {
  // A window that was open but is not available now is dropped here: 7 opened with 5 available
  // leaves 5.
  const std::int64_t opened = openedWindows & availableWindows;
  LaunchPlan plan;
  std::optional<KeyWindow> key;
  // This order runs from back to front, so the main window, when it was open, is shown last.
  for (KeyWindow window : {KeyWindow::PreviousJobs, KeyWindow::ClipboardData, KeyWindow::Main}) {
    const std::int64_t bit = windowBit(window);
    if ((opened & bit) == 0) continue;
    plan.shown.push_back(window);
    if (keyWindow == bit) key = window;
  }
  // Also reached when the stored key window was not open or is not available. Opened 4 with key 2
  // shows Previous Jobs and then the main window, which becomes key.
  if (!key) {
    key = KeyWindow::Main;
    // Brought to the front: shown last, after any window placed behind.
    std::erase(plan.shown, KeyWindow::Main);
    plan.shown.push_back(KeyWindow::Main);
  }
  plan.key = *key;
  return plan;
}

StoredWindowState windowStateForQuit(const std::vector<WindowAtQuit>& windows) {
  StoredWindowState state;
  for (const WindowAtQuit& window : windows) {
    // A window without a bit adds 0, and two entries of one kind count once.
    if (window.visible) state.openedWindows |= windowBit(window.window);
  }
  for (KeyWindow kind : {KeyWindow::Main, KeyWindow::ClipboardData, KeyWindow::PreviousJobs}) {
    const bool isKey = std::any_of(windows.begin(), windows.end(),
                                   [kind](const WindowAtQuit& w) { return w.window == kind && w.key; });
    // The first kind in the fixed order wins, whatever the order of the list. A key window without
    // a bit matches no kind and leaves keyWindow unset.
    if (isKey) {
      state.keyWindow = windowBit(kind);
      break;
    }
  }
  return state;
}

}  // namespace quarlo
