// Socket and lock names of the single instance: what a class or title may not do to them.
#include <gtest/gtest.h>

#include <string>

#include "ce_instance.h"

namespace ce::instance {
namespace {

// Builds base names and socket paths and compares them as plain strings. Six awkward class and
// title pairs are each held against the others, among them two that would both read a-b-c if class
// and title were simply joined with a hyphen.
TEST(InstanceNames, ClassAndTitleStayInsideTheFolderAndApart) {
  EXPECT_EQ(InstanceBaseName("Ticora", "Ticora"), "quorlane-Ticora-Ticora");
  struct Case {
    const char* cls;
    const char* title;
  } cases[] = {{"../x", "y"}, {"a/b", "c"}, {"a", "b-c"}, {"a-b", "c"}, {"a b", "c"}, {"", ""}};
  for (const Case& c : cases) {
    std::string name = InstanceBaseName(c.cls, c.title);
    EXPECT_EQ(name.find('/'), std::string::npos) << c.cls << "|" << c.title;
    for (const Case& d : cases) {
      if (&c != &d) {
        EXPECT_NE(name, InstanceBaseName(d.cls, d.title)) << c.cls << "|" << c.title;
      }
    }
  }
}

TEST(InstanceNames, LongNamesStillFitAnAddressAndStayDistinct) {
  std::string folder = "/run/user/1000";
  std::string shortPath = InstanceSocketPath(folder, InstanceBaseName("Ticora", "Ticora"));
  EXPECT_EQ(shortPath, "/run/user/1000/quorlane-Ticora-Ticora.sock");
  std::string longA = InstanceSocketPath(folder, InstanceBaseName(std::string(120, 'a'), "x"));
  std::string longB = InstanceSocketPath(folder, InstanceBaseName(std::string(120, 'a'), "y"));
  // 107 is what sun_path holds on Linux, 108 bytes, less the closing zero. The class alone has 120
  // letters, so the name must be shortened, yet titles x and y must still tell the paths apart.
  EXPECT_LE(longA.size(), 107u);
  EXPECT_EQ(longA.rfind(folder + "/", 0), 0u);
  EXPECT_NE(longA, longB);
}

}  // namespace
}  // namespace ce::instance
