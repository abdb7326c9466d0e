// The user defaults of the desktop application, kept by QSettings. Every value is written as
// its JSON text, because the settings file on Linux is an INI file that gives back integers
// and booleans as plain strings: the JSON text brings back each value with its kind (a
// number stays a number, a list of records stays a list). Values written natively by another
// program are read by their own kind.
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
  // QSettings is reentrant, not thread-safe, and a job run reads defaults on its own thread.
  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
};

}  // namespace quarlo
