// Parameters of a program start: the handheld's one-text command line turned into the
// argument list a Linux program receives.
#pragma once

#include <string>
#include <vector>

namespace ce::shell {

struct CommandToken {
  std::u16string text;  // the argument after quote and backslash rules
  size_t begin = 0;     // its span in the command line
  size_t end = 0;
  bool quoted = false;  // a double quote took part in it
};

// Splits at blanks and tabs; double quotes group (a doubled quote inside quotes is one
// quote), 2n backslashes before a quote give n and the quote groups, 2n+1 give n and a
// literal quote, other backslashes are plain characters.
std::vector<CommandToken> SplitCommandLine(const std::u16string& line);

// The arguments for `parameters`: a device path naming an existing file is handed over as
// its host path. Blanks and quotes inside a file's name do not split it: when the whole
// (trimmed) text, the text inside its outer quotes, or the text of a run of words that
// begins with a separator names an existing device file, that is one argument (the
// longest run wins).
std::vector<std::string> ProgramArguments(const std::u16string& parameters);

}  // namespace ce::shell
