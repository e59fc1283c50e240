// The script's commands on the session: the wall clock, answers for the next chooser or
// message box, the service log and the registry store; and the fault reports.
#include <cstdio>

#include "ce_registry.h"
#include "command_outcome.h"
#include "session.h"

namespace ce::headless {
namespace {

// Carries out the script commands that need no window, against the one session, and reports
// problems by script line. RunSessionCommand queues answers, sets the clock, prints or searches
// records, and turns the result into an Outcome. ScriptFault and ExpectFailed print and finish
// with different codes, while NoteIgnored only prints and leaves the outcome to its caller.
// Reports flush standard output first, so both streams keep script order when they share a
// destination.
void Report(const ScriptCommand& cmd, const char* prefix, const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "script line %d: %s%s\n", cmd.line, prefix, what.c_str());
  std::fflush(stderr);
}

}  // namespace

Outcome ScriptFault(const ScriptCommand& cmd, const std::string& what) {
  Report(cmd, "", what);
  return Finished(kScriptError);
}

Outcome ExpectFailed(const ScriptCommand& cmd, const std::string& what) {
  Report(cmd, "", what);
  return Finished(kExpectFailed);
}

void NoteIgnored(const ScriptCommand& cmd, const std::string& what) {
  Report(cmd, "ignored: ", what);
}

Outcome RunSessionCommand(const ScriptCommand& cmd) {
  Session& s = TheSession();
  switch (cmd.kind) {
    case CommandKind::Clock:
      // As a set clock ends a real wait: the window manager reckons its timers on real
      // instants again, and one the jump left behind fires at once.
      s.clock.SetWall(cmd.ms);
      return InputDelivered();
    case CommandKind::RunAt:
      s.runAtStopped = cmd.cancel;
      s.Record(cmd.cancel ? "runat stopped" : "runat resumed");
      return Continued();
    case CommandKind::Answer:
      s.answers.push_back(cmd.id);
      return Continued();
    case CommandKind::Choose:
      s.files.push_back({cmd.cancel, cmd.text});
      return Continued();
    case CommandKind::Color:
      s.colors.push_back({cmd.cancel, cmd.color});
      return Continued();
    case CommandKind::ShowLog:
      for (const std::string& line : s.log.TakeForShow()) std::printf("%s\n", line.c_str());
      return Continued();
    case CommandKind::ExpectLog:
      if (s.log.Expect(cmd.text)) return Continued();
      return ExpectFailed(cmd, "expect log: no service call containing " + QuoteText(cmd.text) +
                                   " since the last show log or matched expect log");
    case CommandKind::ShowRegistry:
      for (const registry::RegistryEntry& e : registry::ListRegistryValues())
        std::printf("%s\n", registry::FormatRegistryEntry(e).c_str());
      return Continued();
    default:
      return ScriptFault(cmd, "not a session command");
  }
}

}  // namespace ce::headless
