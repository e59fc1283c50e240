// Command-line splitting and the mapping of device paths among the arguments.
#include "command_line.h"

#include "ce_device.h"
#include "cestring.h"

namespace ce::shell {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Only a leading separator qualifies, so a bare relative name is never looked up as a device file.
bool LooksLikeDevicePath(const std::u16string& text) {
  return !text.empty() && (text[0] == u'\\' || text[0] == u'/');
}

// The host path when `text` names an existing device file, else empty.
std::string ExistingDeviceFile(const std::u16string& text) {
  return LooksLikeDevicePath(text) ? ResolveDevicePath(text) : std::string();
}

std::u16string Trimmed(const std::u16string& text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

// Besides the unescaped text, each token keeps its begin and end offsets in the raw line, quotes
// included, so ProgramArguments can cut out several tokens with their original blanks. An unclosed
// quote runs to the end of the line, and "" yields an empty token.
std::vector<CommandToken> SplitCommandLine(const std::u16string& line) {
  std::vector<CommandToken> tokens;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i >= n) break;
    CommandToken token;
    token.begin = i;
    bool inQuotes = false;
    while (i < n && (inQuotes || !IsBlank(line[i]))) {
      if (line[i] == u'\\') {
        size_t slashes = 0;
        while (i < n && line[i] == u'\\') ++slashes, ++i;
        if (i < n && line[i] == u'"') {
          // Before a quote, each pair of backslashes becomes one. An odd one left over makes the
          // quote literal: three backslashes and a quote give one backslash and a quote. With an
          // even count the quote is left for the next pass, which opens or closes quoting.
          token.text.append(slashes / 2, u'\\');
          if (slashes % 2) {
            token.text += u'"';
            token.quoted = true;
            ++i;
          }
        } else {
          // Backslashes not followed by a quote stay as they are, which keeps device paths intact.
          token.text.append(slashes, u'\\');
        }
        continue;
      }
      if (line[i] == u'"') {
        token.quoted = true;
        // A doubled quote inside quotes is one literal quote and quoting goes on: "a""b" gives
        // a"b.
        if (inQuotes && i + 1 < n && line[i + 1] == u'"') {
          token.text += u'"';
          i += 2;
          continue;
        }
        inQuotes = !inQuotes;
        ++i;
        continue;
      }
      token.text += line[i++];
    }
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::vector<std::string> ProgramArguments(const std::u16string& parameters) {
  const std::u16string whole = Trimmed(parameters);
  // Tried before any splitting, so an unquoted path with blanks in it arrives as one argument.
  if (std::string host = ExistingDeviceFile(whole); !host.empty()) return {host};
  // A template's "%1" in quotes, around a name that itself holds quotes.
  if (whole.size() > 2 && whole.front() == u'"' && whole.back() == u'"')
    if (std::string host = ExistingDeviceFile(whole.substr(1, whole.size() - 2)); !host.empty()) return {host};
  const std::vector<CommandToken> tokens = SplitCommandLine(parameters);
  std::vector<std::string> arguments;
  for (size_t i = 0; i < tokens.size();) {
    // Looks at the raw character, so a token that starts with a quote is not joined with later
    // ones.
    if (LooksLikeDevicePath(parameters.substr(tokens[i].begin, 1))) {
      size_t taken = 0;
      // The longest run is tried first. For \My Docs\a b.txt -x, all four tokens name no file, but
      // the first three do, so taken is 3 and -x is handled next.
      for (size_t j = tokens.size() - 1; j > i && !taken; --j) {
        std::string host = ExistingDeviceFile(parameters.substr(tokens[i].begin, tokens[j].end - tokens[i].begin));
        if (!host.empty()) {
          arguments.push_back(host);
          taken = j - i + 1;
        }
      }
      if (taken) {
        i += taken;
        continue;
      }
    }
    std::string host = ExistingDeviceFile(tokens[i].text);
    // Text that names no existing file passes through unchanged as UTF-8, so a switch such as /s
    // survives.
    arguments.push_back(host.empty() ? ce_utf16_to_utf8(tokens[i].text) : host);
    ++i;
  }
  return arguments;
}

}  // namespace ce::shell
