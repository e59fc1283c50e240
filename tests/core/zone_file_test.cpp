// Zone files read by us (for the privileged service, whose C library refuses a file outside
// the zone database): the same offsets as the C library's own reading, and damaged or
// hostile files refused whole.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zone_file.h"

namespace ce {
namespace {

// The C library's offset at an instant under the zone `tz`.
int64_t LibraryOffset(const std::string& tz, int64_t utcSeconds) {
  // `tz` may be a zone file's path or the text of a rule. localtime_r need not look at TZ again by
  // itself, so tzset has to follow the change. Both act on the whole process.
  setenv("TZ", tz.c_str(), 1);
  tzset();
  time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// Puts TZ back after each test, because LibraryOffset overwrites it for the whole process.
class ZoneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    // An unset TZ and an empty one mean different things to the C library, so the absence is kept
    // apart from the text.
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  bool hadTz_ = false;
  std::string oldTz_;
};

// Every few days from 1900 to 2100, and either side of each transition: the table where it
// speaks, and the rule after it (read by the C library) beyond its end.
TEST_F(ZoneFile, OffsetsAreTheLibrarysOwn) {
  for (const char* zone : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kolkata",
                           "Pacific/Apia", "America/Sao_Paulo", "Etc/UTC", "Etc/GMT+5"}) {
    SCOPED_TRACE(zone);
    const std::string path = std::string("/usr/share/zoneinfo/") + zone;
    std::optional<ZoneFileRules> rules = ReadZoneFile(path);
    ASSERT_TRUE(rules);
    std::vector<int64_t> instants;
    // The step is three days and 3607 seconds, so each sample falls about an hour later in the day
    // than the one before and the samples do not all share one time of day.
    for (int64_t t = -2208988800; t < 4102444800; t += 3 * 86400 + 3607) instants.push_back(t);
    // One second before, the transition itself and one second after: a comparison that is off by
    // one shows up here.
    for (int64_t t : rules->transitions)
      for (int64_t d : {-1, 0, 1}) instants.push_back(t + d);
    int mismatches = 0;
    for (int64_t t : instants) {
      // A null kind means that the table has no answer for this instant. ruleAfter then goes to
      // the C library as a TZ value, so the text of the rule is tested as well.
      const ZoneFileRules::Kind* kind = rules->KindAt(t);
      const int64_t ours = kind ? kind->offsetSeconds : LibraryOffset(rules->ruleAfter, t);
      const int64_t library = LibraryOffset(path, t);
      // Only the first three mismatches of a zone are reported, since one wrong rule could
      // otherwise fail at thousands of instants.
      if (ours != library && ++mismatches <= 3) ADD_FAILURE() << "at " << t << ": " << ours << " against " << library;
    }
  }
}

// A small version 2 file: `build` may spoil any part of it.
struct ZoneBytes {
  // The first 20 bytes of a header: the magic, the version and 15 reserved bytes. Build() writes
  // the six counts after them.
  std::string v1 = std::string("TZif2") + std::string(15, '\0');
  std::vector<int64_t> times = {0, 1000000};
  // An index into `offsets` for each entry of `times`: from 0 on kind 1 (EDT, -14400) holds, from
  // 1000000 on kind 0 (EST, -18000).
  std::vector<uint8_t> kinds = {1, 0};
  std::vector<int32_t> offsets = {-18000, -14400};
  // The length is given because the text contains null bytes; without it the string would end
  // after "EST".
  std::string chars = std::string("EST\0EDT\0", 8);
  std::vector<uint8_t> abbreviationAt = {0, 4};
  std::string rule = "EST5EDT,M3.2.0,M11.1.0";
  // Kept apart from the vectors' sizes, so that a case can make the header claim more than the
  // body holds.
  uint32_t timeCount = 2, typeCount = 2, charCount = 8;
  bool footerEnds = true;

  // Appends the low `bytes` bytes, highest first, as the format wants. The offset -18000 in four
  // bytes becomes ff ff b9 b0.
  static void Put(std::string& out, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  }
  std::string Build() const {
    std::string out = v1;
    for (uint32_t c : {0u, 0u, 0u, 0u, 1u, 1u}) Put(out, c, 4);  // a minimal version 1 block
    // The body that the two counts of 1 call for: one six-byte kind and one abbreviation byte. The
    // version 2 header has to start right behind it.
    out += std::string(6, '\0') + std::string(1, '\0');
    out += v1;
    for (uint32_t c : {0u, 0u, 0u, timeCount, typeCount, charCount}) Put(out, c, 4);
    for (int64_t t : times) Put(out, static_cast<uint64_t>(t), 8);
    for (uint8_t k : kinds) out += static_cast<char>(k);
    // Six bytes a kind: the offset, the daylight flag (0 here) and the place of its abbreviation
    // in `chars`.
    for (size_t i = 0; i < offsets.size(); ++i) {
      Put(out, static_cast<uint32_t>(offsets[i]), 4);
      out += '\0';
      out += static_cast<char>(abbreviationAt[i]);
    }
    out += chars;
    out += "\n" + rule + (footerEnds ? "\n" : "");
    return out;
  }
};

TEST_F(ZoneFile, DamagedOrHostileFilesAreRefused) {
  const std::string dir = std::filesystem::temp_directory_path() / ("zone-file-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto read = [&](const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before ReadZoneFile opens it.
    std::ofstream(dir + "/zone", std::ios::binary | std::ios::trunc) << bytes;
    return ReadZoneFile(dir + "/zone");
  };
  std::optional<ZoneFileRules> good = read(ZoneBytes().Build());
  ASSERT_TRUE(good) << "the well-formed file";
  EXPECT_EQ(good->KindAt(500)->abbreviation, "EDT");
  EXPECT_EQ(good->KindAt(-5)->offsetSeconds, -18000) << "before the first transition: the first kind";
  // The table already ends at the last transition itself, not one second later.
  EXPECT_EQ(good->KindAt(1000000), nullptr) << "after the last: the rule";

  const struct {
    const char* what;
    void (*spoil)(ZoneBytes&);
  } cases[] = {
      {"not the format", [](ZoneBytes& z) { z.v1[0] = 'X'; }},
      {"more transitions than bytes", [](ZoneBytes& z) { z.timeCount = 0xffffffff; }},
      {"more kinds than bytes", [](ZoneBytes& z) { z.typeCount = 3; }},
      {"no kind at all", [](ZoneBytes& z) { z.typeCount = 0; z.times.clear(); z.kinds.clear(); z.timeCount = 0; z.offsets.clear(); z.abbreviationAt.clear(); }},
      {"a transition's kind out of range", [](ZoneBytes& z) { z.kinds[1] = 7; }},
      {"transitions out of order", [](ZoneBytes& z) { z.times = {1000000, 0}; }},
      {"an abbreviation out of range", [](ZoneBytes& z) { z.abbreviationAt[1] = 8; }},
      {"an abbreviation without its end", [](ZoneBytes& z) { z.chars = "EST\0EDTX"; z.chars[3] = '\0'; }},
      {"an offset of 30 hours", [](ZoneBytes& z) { z.offsets[0] = 30 * 3600; }},
      {"a rule without its line end", [](ZoneBytes& z) { z.footerEnds = false; }},
      {"a rule naming a file", [](ZoneBytes& z) { z.rule = "/etc/shadow"; }},
      {"a rule naming a file after a colon", [](ZoneBytes& z) { z.rule = ":../../etc/shadow"; }},
      {"a rule with control bytes", [](ZoneBytes& z) { z.rule = "EST5\tEDT"; }},
  };
  for (const auto& c : cases) {
    // A fresh description for each case, so that a refusal comes from this one change alone.
    ZoneBytes z;
    c.spoil(z);
    EXPECT_FALSE(read(z.Build())) << c.what;
  }
  std::string truncated = ZoneBytes().Build();
  // 44 bytes are exactly the first header, and 60 end inside the second one. The last cut takes
  // ".0" and the closing newline off the rule.
  for (size_t size : {size_t{0}, size_t{10}, size_t{44}, size_t{60}, truncated.size() - 3})
    EXPECT_FALSE(read(truncated.substr(0, size))) << "cut at " << size;

  // Not regular files: a folder, a FIFO (whose open would wait for a writer), a device.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  // /dev/zero gives bytes without end, so reading it up to the end of the file would never return.
  for (const std::string& path : {dir, dir + "/fifo", std::string("/dev/zero"), dir + "/missing"})
    EXPECT_FALSE(ReadZoneFile(path)) << path;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ce
