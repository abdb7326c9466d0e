// The user defaults of the desktop application, kept by QSettings in a file a person can
// read and edit: booleans, integers and texts are written as themselves (an INI file on
// Linux), and the remembered lists and dictionaries of records as their JSON text.
//
// An INI file gives every value back as text, so a value is read by the type of its key
// (the table in SettingsUserDefaults.cpp), never by guessing from what it holds: a job
// named "2024" stays a text, and a bookmark, which is a JSON text itself, is no record. Keys
// outside the table keep every value as its JSON text, which brings back any kind.
//
// Files written before values were kept as themselves held every value as its JSON text;
// such a file (it has no "SettingsFormat" entry) is rewritten in the present form when the
// store is opened.
#pragma once

#include <memory>
#include <mutex>

#include <QString>

#include "model/UserDefaults.h"

class QSettings;

namespace quarlo {

class SettingsUserDefaults : public UserDefaults {
 public:
  /// The application's own settings (organization and application name of the QApplication).
  SettingsUserDefaults();
  /// The settings kept in the INI file at `path` (tests, or a chosen settings file).
  explicit SettingsUserDefaults(const QString& path);
  ~SettingsUserDefaults() override;

  std::optional<nlohmann::json> object(std::string_view key) const override;
  void setObject(std::string_view key, const nlohmann::json& value) override;
  void remove(std::string_view key) override;

  /// Writes pending changes to the settings file now (QSettings also does it on its own).
  void sync();

 private:
  /// Rewrites a file of the earlier form (every value its JSON text) in the present form.
  void upgradeEarlierForm();

  // QSettings is reentrant, not thread-safe, and a job run reads defaults on its own thread.
  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace quarlo
