// The TZif format: a header ("TZif", version, six big-endian counts), the version 1 data
// with 32-bit times, and from version 2 on the same again with 64-bit times and then the
// rule after the table between two line breaks. Every count is checked against the bytes
// there before anything is read.
#include "zone_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "private_files.h"

namespace ce {
namespace {

// Zone files are a few kilobytes; a bound keeps a huge file from being read whole.
constexpr size_t kMaxZoneFileBytes = 1 << 20;
// Offsets of real zones lie within a day of UTC; the zone arithmetic relies on it.
constexpr int64_t kMaxOffsetSeconds = 26 * 3600;
constexpr size_t kHeaderBytes = 44;
constexpr size_t kMaxRuleBytes = 256;

class Reader {
 public:
  Reader(const std::string& data, size_t at) : data_(data), at_(at) {}
  bool Has(uint64_t bytes) const { return bytes <= data_.size() - at_; }
  uint64_t Unsigned(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(data_[at_++]);
    return value;
  }
  int64_t Signed(int bytes) {
    const uint64_t value = Unsigned(bytes);
    if (bytes == 8) return static_cast<int64_t>(value);
    const uint64_t sign = uint64_t{1} << (8 * bytes - 1);
    return static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign);
  }
  void Skip(uint64_t bytes) { at_ += static_cast<size_t>(bytes); }
  size_t at() const { return at_; }

 private:
  const std::string& data_;
  size_t at_;
};

struct Counts {
  uint64_t isut, isstd, leap, time, type, chars;
};

bool ReadHeader(Reader& in, Counts& counts, char& version) {
  if (!in.Has(kHeaderBytes)) return false;
  if (in.Unsigned(4) != 0x545a6966) return false;  // "TZif"
  version = static_cast<char>(in.Unsigned(1));
  in.Skip(15);
  counts = {in.Unsigned(4), in.Unsigned(4), in.Unsigned(4), in.Unsigned(4), in.Unsigned(4), in.Unsigned(4)};
  return true;
}

uint64_t DataBytes(const Counts& c, int timeBytes) {
  return c.time * timeBytes + c.time + c.type * 6 + c.chars + c.leap * (timeBytes + 4) + c.isstd + c.isut;
}

bool ReadData(Reader& in, const Counts& c, int timeBytes, ZoneFileRules& rules) {
  if (c.type == 0 || c.chars == 0 || !in.Has(DataBytes(c, timeBytes))) return false;
  for (uint64_t i = 0; i < c.time; ++i) {
    rules.transitions.push_back(in.Signed(timeBytes));
    if (i > 0 && rules.transitions[i] <= rules.transitions[i - 1]) return false;
  }
  for (uint64_t i = 0; i < c.time; ++i) {
    rules.kindAfter.push_back(static_cast<uint8_t>(in.Unsigned(1)));
    if (rules.kindAfter.back() >= c.type) return false;
  }
  std::vector<uint64_t> abbreviationAt;
  for (uint64_t i = 0; i < c.type; ++i) {
    ZoneFileRules::Kind kind;
    kind.offsetSeconds = static_cast<int32_t>(in.Signed(4));
    if (kind.offsetSeconds > kMaxOffsetSeconds || kind.offsetSeconds < -kMaxOffsetSeconds) return false;
    in.Skip(1);  // is DST: the offset says all we use
    abbreviationAt.push_back(in.Unsigned(1));
    if (abbreviationAt.back() >= c.chars) return false;
    rules.kinds.push_back(kind);
  }
  std::string chars;
  for (uint64_t i = 0; i < c.chars; ++i) chars += static_cast<char>(in.Unsigned(1));
  for (size_t i = 0; i < rules.kinds.size(); ++i) {
    const size_t end = chars.find('\0', abbreviationAt[i]);
    if (end == std::string::npos) return false;
    rules.kinds[i].abbreviation = chars.substr(abbreviationAt[i], end - abbreviationAt[i]);
  }
  in.Skip(c.leap * (timeBytes + 4) + c.isstd + c.isut);
  return true;
}

// The rule is handed to the C library, which reads a rule in any mode: plain printable
// text of a sane length, and no file name of its own.
bool IsPlainRule(const std::string& rule) {
  if (rule.size() > kMaxRuleBytes || rule.find("../") != std::string::npos) return false;
  if (!rule.empty() && (rule[0] == ':' || rule[0] == '/')) return false;
  return std::all_of(rule.begin(), rule.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::optional<std::string> ReadWhole(const std::string& path) {
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buffer[8192];
  ssize_t n;
  while (data.size() <= kMaxZoneFileBytes && (n = read(fd, buffer, sizeof buffer)) > 0)
    data.append(buffer, static_cast<size_t>(n));
  close(fd);
  if (data.size() > kMaxZoneFileBytes) return std::nullopt;
  return data;
}

}  // namespace

const ZoneFileRules::Kind* ZoneFileRules::KindAt(int64_t utcSeconds) const {
  if (transitions.empty() || utcSeconds < transitions.front())
    return transitions.empty() && !ruleAfter.empty() ? nullptr : &kinds.front();
  if (utcSeconds >= transitions.back() && !ruleAfter.empty()) return nullptr;
  const size_t at = static_cast<size_t>(std::upper_bound(transitions.begin(), transitions.end(), utcSeconds) -
                                        transitions.begin()) - 1;
  return &kinds[kindAfter[at]];
}

std::optional<ZoneFileRules> ReadZoneFile(const std::string& path) {
  std::optional<std::string> data = ReadWhole(path);
  if (!data) return std::nullopt;
  Reader in(*data, 0);
  Counts counts{};
  char version = 0;
  if (!ReadHeader(in, counts, version)) return std::nullopt;
  ZoneFileRules rules;
  if (version == 0) {
    if (!ReadData(in, counts, 4, rules)) return std::nullopt;
    return rules;
  }
  // Version 2 and later: the 32-bit data is only for older readers.
  if (!in.Has(DataBytes(counts, 4))) return std::nullopt;
  in.Skip(DataBytes(counts, 4));
  if (!ReadHeader(in, counts, version) || !ReadData(in, counts, 8, rules)) return std::nullopt;
  const size_t start = in.at();
  if (start >= data->size() || (*data)[start] != '\n') return std::nullopt;
  const size_t end = data->find('\n', start + 1);
  if (end == std::string::npos) return std::nullopt;
  rules.ruleAfter = data->substr(start + 1, end - start - 1);
  if (!IsPlainRule(rules.ruleAfter)) return std::nullopt;
  return rules;
}

}  // namespace ce
