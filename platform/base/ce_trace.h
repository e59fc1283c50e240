// Trace channels: CE_TRACE=messages,timers,... prints one line per event of the named
// channels, "program[pid] channel: text", on standard error (the run-at-time service
// writes its own into a file). Off, a trace point costs one test of a global word: the
// text is only made when its channel is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ce {

enum class TraceChannel : unsigned { Messages, Timers, Registry, RunAt, Sound, Notify };

// One bit per channel, set once at start (StartTrace) and only read after.
extern unsigned g_traceChannels;

inline bool Tracing(TraceChannel channel) {
  return __builtin_expect((g_traceChannels >> static_cast<unsigned>(channel)) & 1u, 0);
}

// The channels a CE_TRACE text names (comma-separated, "all" for every one), and the
// names it holds that are no channel, in the order given.
struct TraceChoice {
  unsigned channels = 0;
  std::vector<std::string> unknown;
};
TraceChoice ParseTraceChannels(std::string_view text);
const char* TraceChannelName(TraceChannel channel);

// Reads CE_TRACE for the program `program` (the name its lines carry) and says once on
// standard error which of the names given are no channel.
void StartTrace(const std::string& program);

// Lines go to `fd` from now on, each with the UTC time in front when `stamped` (a file read
// later); standard error, unstamped, until this is called.
void SendTraceTo(int fd, bool stamped);

// "program[pid] channel: text", preceded by the instant `stampMs` (TraceInstant) when >= 0.
std::string FormatTraceLine(std::string_view program, long pid, TraceChannel channel, std::string_view text,
                            int64_t stampMs = -1);

// Writes one line of `channel` (printf format) in one write, so lines of several threads
// or processes never mix.
[[gnu::cold]] void TraceLine(TraceChannel channel, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Texts for the lines.
// `utf8` in double quotes, with \" \\ and control characters escaped.
std::string TraceQuoted(std::string_view utf8);
// A UTC instant (ms since the epoch) as "YYYY-MM-DD HH:MM:SS.mmm UTC".
std::string TraceInstant(int64_t utcMs);

}  // namespace ce

// One trace point: nothing but the test of the channel's bit unless it is on.
#define CE_TRACE(channel, ...)                                                    \
  do {                                                                            \
    if (::ce::Tracing(::ce::TraceChannel::channel))                               \
      ::ce::TraceLine(::ce::TraceChannel::channel, __VA_ARGS__);                  \
  } while (0)
