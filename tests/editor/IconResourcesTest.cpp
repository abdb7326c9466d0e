#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/OperationCode.h"

namespace quarlo {
namespace {

namespace fs = std::filesystem;

// The operations list draws the catalogue's icon, and its "white-" twin on a selected row.
TEST(IconResources, EveryCatalogueIconHasItsDrawingAndWhiteVariant) {
  // QUARLO_FIXTURES is tests/editor/fixtures, three levels below the project root.
  const fs::path icons = fs::path(QUARLO_FIXTURES).parent_path().parent_path().parent_path() / "resources" / "icons";
  for (const OperationInfo& info : operationTable()) {
    for (const std::string& name : {std::string(info.iconName), "white-" + std::string(info.iconName)}) {
      std::ifstream file(icons / (name + ".svg"));
      ASSERT_TRUE(file) << name << " for code " << info.code;
      std::stringstream text;
      text << file.rdbuf();
      EXPECT_NE(text.str().find("<svg"), std::string::npos) << name;
      EXPECT_EQ(text.str().find("#ffffff") != std::string::npos, name.starts_with("white-")) << name;
    }
  }
}

}  // namespace
}  // namespace quarlo
