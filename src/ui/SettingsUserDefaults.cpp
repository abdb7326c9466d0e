// QSettings behind the user defaults interface, values as JSON text.
#include "ui/SettingsUserDefaults.h"

#include <QSettings>
#include <QVariant>

namespace quarlo {
namespace {

QString settingsKey(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

/// A value that is not our JSON text: taken by its own kind, as another program stored it.
nlohmann::json nativeValue(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QStringList: {
      nlohmann::json list = nlohmann::json::array();
      for (const QString& item : value.toStringList()) list.push_back(item.toStdString());
      return list;
    }
    default: return value.toString().toStdString();
  }
}

}  // namespace

SettingsUserDefaults::SettingsUserDefaults() : settings_(std::make_unique<QSettings>()) {}

SettingsUserDefaults::SettingsUserDefaults(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

SettingsUserDefaults::~SettingsUserDefaults() = default;

std::optional<nlohmann::json> SettingsUserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const QVariant value = settings_->value(settingsKey(key));
  if (!value.isValid()) return std::nullopt;
  if (value.metaType().id() == QMetaType::QString) {
    nlohmann::json parsed = nlohmann::json::parse(value.toString().toStdString(), nullptr, false);
    if (!parsed.is_discarded()) return parsed;
  }
  return nativeValue(value);
}

void SettingsUserDefaults::setObject(std::string_view key, const nlohmann::json& value) {
  std::lock_guard lock(mutex_);
  settings_->setValue(settingsKey(key), QString::fromStdString(value.dump()));
}

void SettingsUserDefaults::remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  settings_->remove(settingsKey(key));
}

void SettingsUserDefaults::sync() {
  std::lock_guard lock(mutex_);
  settings_->sync();
}

}  // namespace quarlo
