// The headless driver's script: one command a line, parsed whole before anything runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace ce::headless {

enum class CommandKind {
  Clock,         // wall clock jumps to `ms` (local ms since 1970)
  Start,         // `text` is the command line
  Click,         // `id`
  Command,       // `id`
  Type,          // `id`, `text`
  Pick,          // `id`, `index`
  Key,           // `id` (0 with `toWindow`: the active window itself), `key` a virtual key
  Choose,        // `text` is the path, or `cancel`
  Color,         // `color`, or `cancel`
  Answer,        // `id` is the button
  Notice,        // `id` is the command of an action of the notification up
  RunAt,         // the virtual run-at-time service stops firing (`cancel`) or goes on
  Wait,          // `ms` is the duration
  Show,
  ShowRegistry,
  ShowLog,
  Expect,        // `id`, `text`
  ShowHelp,
  ExpectHelpText,  // `id`, `index` the field (HelpField), `text`
  ExpectHelp,      // every control of the active window named, described, with a tip
  ExpectLog,     // `text`
  Signal,        // `id` is the signal's number (SIGTERM, SIGHUP, SIGINT)
  Suspend,       // the system is about to sleep
  Resume,        // the system has woken
};

// The texts CeSetControlHelp gives a control, as `expect name|description|tip` reads them.
enum HelpField { kHelpName = 0, kHelpDescription = 1, kHelpTip = 2 };

struct ScriptCommand {
  int line = 0;
  CommandKind kind = CommandKind::Show;
  int id = 0;
  int index = 0;
  int64_t ms = 0;
  std::string text;  // UTF-8, as written in the script
  bool cancel = false;
  COLORREF color = 0;
  unsigned key = 0;
  bool toWindow = false;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first bad line; commands are then incomplete
};

ParsedScript ParseScript(const std::string& source);

// A TEXT argument: the rest of the line (blanks around it dropped), or a double-quoted
// string with \n \r \t \" \\ escapes, after which only blanks or a # comment may follow.
// Returns false with `error` set on a malformed quoted string.
bool ParseText(const std::string& rest, std::string* text, std::string* error);

// A UTF-8 text as `show` and `show log` print it: quoted with the same escapes.
std::string QuoteText(const std::string& utf8);

}  // namespace ce::headless
