// Which channels are on: the CE_TRACE text, read once at start.
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "ce_trace.h"
#include "trace_state.h"

namespace ce {

// Turns the CE_TRACE text into a word with one bit per channel, which each trace point tests
// through Tracing. Until StartTrace runs the word is 0 and every channel is off. Names that match
// no channel are collected and reported without stopping the others from taking effect.
unsigned g_traceChannels = 0;

namespace {

// The order must match TraceChannel, whose value is both the index here and the bit: RunAt is 3,
// so "runat" gives 1 << 3 = 8.
constexpr const char* kChannelNames[] = {"messages", "timers", "registry", "runat", "sound", "notify"};
constexpr unsigned kChannelCount = sizeof kChannelNames / sizeof kChannelNames[0];

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameWord(std::string_view a, const char* b) {
  // The view has no closing null, so lengths are compared first and the comparison is bounded by
  // them.
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

// The bits `name` stands for; 0 when it is no channel.
unsigned ChannelBits(std::string_view name) {
  // With six channels this is 64 - 1 = 63.
  if (SameWord(name, "all")) return (1u << kChannelCount) - 1;
  for (unsigned i = 0; i < kChannelCount; ++i)
    if (SameWord(name, kChannelNames[i])) return 1u << i;
  return 0;
}

}  // namespace

TraceChoice ParseTraceChannels(std::string_view text) {
  TraceChoice choice;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view name = Trimmed(text.substr(0, comma));
    // Without a comma the rest was the last name, and the empty view ends the loop. "timers,
    // foo,,Sound" gives 2 | 16 = 18 and the unknown "foo".
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (name.empty()) continue;
    if (const unsigned bits = ChannelBits(name)) choice.channels |= bits;
    else choice.unknown.emplace_back(name);
  }
  return choice;
}

const char* TraceChannelName(TraceChannel channel) {
  const unsigned index = static_cast<unsigned>(channel);
  return index < kChannelCount ? kChannelNames[index] : "?";
}

void StartTrace(const std::string& program) {
  TraceProgramName() = program;
  const char* text = std::getenv("CE_TRACE");
  const TraceChoice choice = ParseTraceChannels(text ? text : "");
  g_traceChannels = choice.channels;
  if (choice.unknown.empty()) return;
  std::string names;
  for (const std::string& name : choice.unknown) names += (names.empty() ? "" : ", ") + TraceQuoted(name);
  std::string known;
  // Each name brings its own comma, so the "all" in the format closes the list.
  for (const char* name : kChannelNames) known += std::string(name) + ", ";
  std::fprintf(stderr, "%s: CE_TRACE names no channel %s (channels: %sall)\n", program.c_str(), names.c_str(),
               known.c_str());
}

}  // namespace ce
