// Fakes of the clipboard window's humble views (clipboard/ClipboardViews.h): they record what
// the workspace shows and hand it a clipboard that can be filled, emptied or made to refuse
// writes. The clipboard, editor and desktop tests drive the workspace through them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clipboard/ClipboardViews.h"
#include "clipboard/ClipboardWorkspace.h"
#include "clipboard/UndoHistory.h"

namespace quarlo::testing {

struct FakePasteboard : ClipboardPasteboard {
  std::optional<std::string> text;
  bool refusesWrites = false;
  std::optional<std::string> readText() override { return text; }
  bool writeText(std::string_view written) override {
    if (refusesWrites) return false;
    text = std::string(written);
    return true;
  }
};

struct Alert {
  std::string kind;  // "sheet", "error sheet" or "error"
  std::string message;
  std::string information;
  bool operator==(const Alert&) const = default;
};

struct FakeAlerts : ClipboardAlerts {
  std::vector<Alert> shown;
  void showAlertSheet(std::string_view message, std::string_view information) override {
    shown.push_back({"sheet", std::string(message), std::string(information)});
  }
  void showErrorAlertSheet(std::string_view message) override { shown.push_back({"error sheet", std::string(message), ""}); }
  void showErrorAlert(std::string_view message) override { shown.push_back({"error", std::string(message), ""}); }
};

struct FakeStatusLine : StatusLine {
  std::string text;
  bool isError = false;
  void showStatus(std::string_view shown, bool error) override {
    text = std::string(shown);
    isError = error;
  }
};

struct FakeWindowView : ClipboardWindowView {
  std::optional<bool> showsGrid;
  int refits = 0;
  std::string title;
  std::string text;
  void showGrid(bool grid) override { showsGrid = grid; }
  void refitColumns(std::size_t) override { ++refits; }
  void reloadGrid() override {}
  void setTitle(std::string_view shown) override { title = std::string(shown); }
  void setText(std::string_view shown) override { text = std::string(shown); }
  void setToolbarItemsEnabled(bool) override {}
};

/// A workspace wired to fakes.
struct FakeClipboardWindow {
  FakePasteboard pasteboard;
  UndoHistory undo;
  FakeAlerts alerts;
  FakeStatusLine status;
  FakeWindowView view;
  ClipboardWorkspace workspace{ClipboardWindowServices{pasteboard, undo, alerts, status, view}};

  /// Refresh from `text`.
  void load(std::string text) {
    pasteboard.text = std::move(text);
    workspace.refreshDataFromClipboard();
  }
};

}  // namespace quarlo::testing
