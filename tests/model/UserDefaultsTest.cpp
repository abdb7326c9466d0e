#include "model/MemoryUserDefaults.h"

#include <gtest/gtest.h>

namespace quarlo {
namespace {

using nlohmann::json;

TEST(UserDefaults, TypedReadersTakeOnlyTheirKindElseTheFallback) {
  struct Case {
    const char* name;
    std::optional<json> stored;
    bool asBool;
    std::int64_t asInt;
    std::string asText;
  };
  const Case cases[] = {
      {"unset", std::nullopt, true, 7, "fb"},
      {"true", true, true, 1, "fb"},
      {"false", false, false, 0, "fb"},
      {"integer", 42, true, 42, "fb"},
      {"zero", 0, false, 0, "fb"},
      {"negative", -5, true, -5, "fb"},
      {"real", 2.75, true, 2, "fb"},
      {"text", "hello", true, 7, "hello"},
      {"text of digits is no integer", "12", true, 7, "12"},
      {"object", json{{"a", 1}}, true, 7, "fb"},
      {"null", nullptr, true, 7, "fb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryUserDefaults defaults;
    if (c.stored) defaults.setObject("Key", *c.stored);
    EXPECT_EQ(defaults.boolValue("Key", true), c.asBool);
    EXPECT_EQ(defaults.intValue("Key", 7), c.asInt);
    EXPECT_EQ(defaults.textValue("Key", "fb"), c.asText);
  }
}

TEST(UserDefaults, SetReplacesRemoveForgetsAndObjectsComeBackWhole) {
  MemoryUserDefaults defaults;
  defaults.setInt("Count", 1);
  defaults.setText("Count", "one");
  EXPECT_EQ(defaults.object("Count"), json("one"));

  const json files = json::array({json{{"FilePath", "/a"}}, json{{"FilePath", "/b"}}});
  defaults.setObject("Files", files);
  EXPECT_EQ(defaults.object("Files"), files);

  defaults.remove("Count");
  defaults.remove("NeverSet");
  EXPECT_FALSE(defaults.object("Count").has_value());
  EXPECT_EQ(defaults.snapshot(), json({{"Files", files}}));
}

TEST(UserDefaults, StartsFromTheMembersOfAnObject) {
  MemoryUserDefaults defaults(json{{"DecodeErrorReplacement", "?"}, {"Flag", true}});
  EXPECT_EQ(defaults.textValue("DecodeErrorReplacement", ""), "?");
  EXPECT_TRUE(defaults.boolValue("Flag", false));
  EXPECT_EQ(MemoryUserDefaults(json::array({1})).snapshot(), json::object());
}

}  // namespace
}  // namespace quarlo
