// A private set of XDG folders and CE_ROOT per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Gives each test a fresh temporary root, points the environment variables at folders inside it
// and deletes the tree at the end. The path helpers build on root_, so they mean nothing before
// SetUp has run. The variables belong to the whole process and keep their values after TearDown.
class PrivateFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/records-test-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "CE_ROOT"}) {
      const std::string dir = root_ + "/" + var;
      std::filesystem::create_directories(dir);
      setenv(var, dir.c_str(), 1);
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string StoreFolder() const { return root_ + "/XDG_CONFIG_HOME/quorlane/registry"; }
  std::string StoreFile() const { return StoreFolder() + "/HKEY_CURRENT_USER.reg"; }

  std::string ReadStoreFile() const {
    std::ifstream in(StoreFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteStoreFile(const std::string& text) const {
    // SetUp does not make this folder.
    std::filesystem::create_directories(StoreFolder());
    // The temporary stream closes at the end of the statement, so the text is flushed before a
    // test reads it.
    std::ofstream(StoreFile(), std::ios::binary) << text;
  }

  std::string root_;
};
