// How a script command ended, and the reports of a failed one.
#pragma once

#include <string>

#include "script.h"

namespace ce::headless {

struct Outcome {
  enum Kind {
    Continue,  // go on with the next line
    Input,     // input reached the program: let the window manager run first
    Finish,    // the script ends with `code`
  } kind = Continue;
  int code = 0;
};

inline Outcome Continued() { return {Outcome::Continue, 0}; }
inline Outcome InputDelivered() { return {Outcome::Input, 0}; }
inline Outcome Finished(int code) { return {Outcome::Finish, code}; }

// Exit codes of a headless run.
constexpr int kScriptPassed = 0;
constexpr int kExpectFailed = 1;
constexpr int kScriptError = 2;

// "script line N: ..." on standard error (standard output flushed first, so the report
// follows what the script printed); Finish with the matching code.
Outcome ScriptFault(const ScriptCommand& cmd, const std::string& what);
Outcome ExpectFailed(const ScriptCommand& cmd, const std::string& what);
// A person's input that the program would not take (a disabled control): noted, not fatal.
void NoteIgnored(const ScriptCommand& cmd, const std::string& what);

// The commands that work on the active window; `running` tells whether a program runs.
Outcome RunWindowCommand(const ScriptCommand& cmd, bool running);
// The commands on the session itself: clock, answers, log, registry.
Outcome RunSessionCommand(const ScriptCommand& cmd);

}  // namespace ce::headless
