// QSettings behind the user defaults interface, each value read and written by its key's type.
#include "ui/SettingsUserDefaults.h"

#include <map>

#include <QSettings>
#include <QVariant>

namespace quarlo {
namespace {

enum class ValueType { Boolean, Integer, Text, Json };

// The type of every key the application stores as itself; any other key is kept as JSON.
const std::map<std::string, ValueType, std::less<>>& keyTypes() {
  static const std::map<std::string, ValueType, std::less<>> types = {
      {"LastSelectedFileIndex", ValueType::Integer},
      {"kLastOpenedWindows", ValueType::Integer},
      {"kLastKeyWindow", ValueType::Integer},
      {"FillType", ValueType::Integer},
      {"DontAutoSplit", ValueType::Boolean},
      {"DontOpenOutputFolderAfterComplete", ValueType::Boolean},
      {"OpenLastLogAfterComplete", ValueType::Boolean},
      {"QuitAfterComplete", ValueType::Boolean},
      {"DecodeErrorReplacement", ValueType::Text},
      {"EncodeErrorReplacement", ValueType::Text},
      {"OutputFolderBookmark", ValueType::Text},
      {"LastJobName", ValueType::Text},
      {"JoinRows", ValueType::Text},
      {"JoinColumns", ValueType::Text},
      {"MergeString", ValueType::Text},
      {"FillSequence", ValueType::Text},
      {"FillString", ValueType::Text},
      {"WebSiteBaseURL", ValueType::Text},
  };
  return types;
}

ValueType typeOfKey(std::string_view key) {
  const auto found = keyTypes().find(key);
  return found == keyTypes().end() ? ValueType::Json : found->second;
}

// Marks a file whose values are kept as themselves; its value is the form's number.
constexpr const char* kFormatKey = "SettingsFormat";
constexpr int kFormat = 2;

QString settingsKey(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

std::string utf8(const QString& text) { return text.toStdString(); }

/// A value another program stored with a kind of its own, where no JSON text was found.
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
      for (const QString& item : value.toStringList()) list.push_back(utf8(item));
      return list;
    }
    default: return utf8(value.toString());
  }
}

/// A stored value read as the type of its key. A value that is not of that type (a person
/// typed "yes" for an integer) comes back as its text, which no typed reader takes.
nlohmann::json typedValue(ValueType type, const QVariant& value) {
  const bool text = value.metaType().id() == QMetaType::QString;
  switch (type) {
    case ValueType::Boolean: {
      if (!text) return nativeValue(value);
      const QString word = value.toString().trimmed().toLower();
      if (word == QLatin1String("true")) return true;
      if (word == QLatin1String("false")) return false;
      bool isNumber = false;
      const qlonglong number = word.toLongLong(&isNumber);
      if (isNumber) return number != 0;
      return utf8(value.toString());
    }
    case ValueType::Integer: {
      if (!text) return nativeValue(value);
      bool isNumber = false;
      const qlonglong number = value.toString().trimmed().toLongLong(&isNumber);
      if (isNumber) return static_cast<std::int64_t>(number);
      return utf8(value.toString());
    }
    case ValueType::Text: return utf8(value.toString());
    case ValueType::Json: {
      if (text) {
        nlohmann::json parsed = nlohmann::json::parse(utf8(value.toString()), nullptr, false);
        if (!parsed.is_discarded()) return parsed;
      }
      return nativeValue(value);
    }
  }
  return nativeValue(value);
}

/// The value QSettings stores for `value` under a key of `type`.
QVariant storedValue(ValueType type, const nlohmann::json& value) {
  switch (type) {
    case ValueType::Boolean:
      if (value.is_boolean()) return value.get<bool>();
      break;
    case ValueType::Integer:
      if (value.is_number_integer()) return static_cast<qlonglong>(value.get<std::int64_t>());
      break;
    case ValueType::Text:
      if (value.is_string()) return QString::fromStdString(value.get<std::string>());
      break;
    case ValueType::Json: break;
  }
  // A value of another kind than its key's is kept as its JSON text.
  return QString::fromStdString(value.dump());
}

}  // namespace

SettingsUserDefaults::SettingsUserDefaults() : settings_(std::make_unique<QSettings>()) { upgradeEarlierForm(); }

SettingsUserDefaults::SettingsUserDefaults(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {
  upgradeEarlierForm();
}

SettingsUserDefaults::~SettingsUserDefaults() = default;

void SettingsUserDefaults::upgradeEarlierForm() {
  if (settings_->contains(QLatin1String(kFormatKey))) return;
  for (const QString& key : settings_->allKeys()) {
    const QVariant value = settings_->value(key);
    if (value.metaType().id() != QMetaType::QString) continue;
    const nlohmann::json parsed = nlohmann::json::parse(utf8(value.toString()), nullptr, false);
    if (parsed.is_discarded()) continue;  // not written as JSON: kept as another program wrote it
    const std::string name = utf8(key);
    settings_->setValue(key, storedValue(typeOfKey(name), parsed));
  }
  settings_->setValue(QLatin1String(kFormatKey), kFormat);
}

std::optional<nlohmann::json> SettingsUserDefaults::object(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const QVariant value = settings_->value(settingsKey(key));
  if (!value.isValid()) return std::nullopt;
  return typedValue(typeOfKey(key), value);
}

void SettingsUserDefaults::setObject(std::string_view key, const nlohmann::json& value) {
  std::lock_guard lock(mutex_);
  settings_->setValue(settingsKey(key), storedValue(typeOfKey(key), value));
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
