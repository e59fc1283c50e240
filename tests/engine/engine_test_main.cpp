// Runs the engine tests with private folders, never the person's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "windows.h"

// Gives the process a temporary folder tree and points the XDG variables and CE_ROOT at it before
// any test runs, then removes the tree and returns the test result; 2 means no folder could be
// made.
int main(int argc, char** argv) {
  char root[] = "/tmp/engine-test-XXXXXX";
  if (!mkdtemp(root)) return 2;
  std::string base = root;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "CE_ROOT"}) {
    std::string dir = base + "/" + name;
    mkdir(dir.c_str(), 0700);
    setenv(name, dir.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
  return result;
}
