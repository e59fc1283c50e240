// Parsing the headless script: every line is checked before the first one runs, so a
// typo near the end does not surface after minutes of virtual time.
#include "script.h"

#include <signal.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "virtual_clock.h"
#include "winuser.h"

namespace ce::headless {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's characters, so it must not outlive them. Only spaces and
// tabs go; a carriage return stays, which is why ParseScript strips it from the line end itself.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next blank-separated word off `s`.
std::string NextWord(std::string_view* s) {
  *s = TrimBlanks(*s);
  size_t end = 0;
  while (end < s->size() && !IsBlank((*s)[end])) ++end;
  // Copied out, so the word does not depend on the line's storage; it is empty when nothing is
  // left on the line.
  std::string word(s->substr(0, end));
  s->remove_prefix(end);
  *s = TrimBlanks(*s);
  return word;
}

// A # opens a comment only where a new word would begin: "click 5 # ok" passes, while "click 5#ok"
// hands "5#ok" to ParseNumber, which refuses it.
bool OnlyComment(std::string_view rest) {
  rest = TrimBlanks(rest);
  return rest.empty() || rest.front() == '#';
}

// Decimal or 0x hex, within [lo, hi].
bool ParseNumber(const std::string& word, long lo, long hi, long* value) {
  if (word.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  // Base 10 is forced for anything but 0x, so "010" is ten and not octal eight. A bare "0x" is too
  // short to count as hex: it stops at the x and is refused below.
  const long v = std::strtol(word.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  // strtol would also take a leading plus sign; this refuses "+5".
  if (!hex && !(std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) return false;
  *value = v;
  return true;
}

// Holds the parse of one line. The helpers eat `rest` from the left and fill `cmd`; each returns
// false once `error` is set, so calls chained with && stop at the first fault and keep its
// message.
struct LineParser {
  int line;
  std::string_view rest;
  ScriptCommand cmd;
  std::string error;

  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // `out` is written only on success. The caller picks the range, so a control id may be -1 where
  // a button id may not.
  bool Id(const char* what, long lo, long hi, int* out) {
    const std::string word = NextWord(&rest);
    long v = 0;
    if (word.empty()) return Fail(std::string("missing ") + what);
    if (!ParseNumber(word, lo, hi, &v)) return Fail(std::string("bad ") + what + " \"" + word + "\"");
    *out = static_cast<int>(v);
    return true;
  }

  bool End() {
    if (!OnlyComment(rest)) return Fail("unexpected \"" + std::string(TrimBlanks(rest)) + "\"");
    return true;
  }

  // Takes everything that is left, so it must come last and needs no End() after it. Empty text is
  // accepted; commands that need some check for it themselves.
  bool Text() {
    std::string message;
    if (!ParseText(std::string(rest), &cmd.text, &message)) return Fail(message);
    return true;
  }

  // A word argument that may be the word `cancel` (choose, color).
  bool IsCancel() {
    // Looks ahead on a copy: for "choose cancel list.txt" the words stay in `rest` and become the
    // path. A file really named cancel can be given in quotes, since the quoted word does not
    // match.
    std::string_view r = rest;
    if (NextWord(&r) == "cancel" && OnlyComment(r)) {
      cmd.cancel = true;
      rest = r;
      return true;
    }
    return false;
  }

  bool Parse(const std::string& word) {
    if (word == "clock") {
      std::string_view r = rest;
      // Declarators are initialised left to right, so the date takes the first word and the time
      // the second.
      const std::string date = NextWord(&r), time = NextWord(&r);
      rest = r;
      const auto ms = ParseClock(date + " " + time);
      if (!ms) return Fail("bad clock \"" + date + " " + time + "\" (want YYYY-MM-DD HH:MM:SS)");
      cmd.kind = CommandKind::Clock;
      cmd.ms = *ms;
      return End();
    }
    if (word == "start") {
      cmd.kind = CommandKind::Start;
      return Text();
    }
    if (word == "click" || word == "command") {
      cmd.kind = word == "click" ? CommandKind::Click : CommandKind::Command;
      return Id(word == "click" ? "control id" : "command id", -1, 65535, &cmd.id) && End();
    }
    if (word == "type") {
      cmd.kind = CommandKind::Type;
      return Id("control id", -1, 65535, &cmd.id) && Text();
    }
    if (word == "pick") {
      cmd.kind = CommandKind::Pick;
      return Id("control id", -1, 65535, &cmd.id) && Id("item index", 0, 1 << 20, &cmd.index) &&
             End();
    }
    if (word == "key") {
      cmd.kind = CommandKind::Key;
      std::string_view r = rest;
      // Only a lone "-" means the window. "-1" is a different word and, as the peek left `rest`
      // alone, is still read as a control id.
      if (NextWord(&r) == "-") {
        cmd.toWindow = true;
        rest = r;
      } else if (!Id("control id", -1, 65535, &cmd.id)) {
        return false;
      }
      const std::string name = NextWord(&rest);
      if (name == "enter") cmd.key = VK_RETURN;
      else if (name == "escape") cmd.key = VK_ESCAPE;
      else return Fail("bad key \"" + name + "\" (want enter or escape)");
      return End();
    }
    if (word == "choose") {
      cmd.kind = CommandKind::Choose;
      if (IsCancel()) return true;
      if (!Text()) return false;
      if (cmd.text.empty()) return Fail("missing path (or cancel)");
      return true;
    }
    if (word == "color") {
      cmd.kind = CommandKind::Color;
      if (IsCancel()) return true;
      const std::string hex = NextWord(&rest);
      long v = 0;
      // Exactly six digits are required, so a short form such as "FFF" is refused rather than read
      // as 000FFF.
      if (hex.size() != 6 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
          !ParseNumber("0x" + hex, 0, 0xFFFFFF, &v))
        return Fail("bad colour \"" + hex + "\" (want RRGGBB or cancel)");
      // The script writes red first, but a COLORREF keeps red in its low byte: "FF8000" gives red
      // 255, green 128, blue 0, stored as 0x000080FF.
      cmd.color = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
      return End();
    }
    if (word == "notice") {
      cmd.kind = CommandKind::Notice;
      // The id is later posted in the low word of a WM_COMMAND, which holds 0 to 65535.
      return Id("action command", 0, 65535, &cmd.id) && End();
    }
    if (word == "answer") {
      cmd.kind = CommandKind::Answer;
      return Id("button id", 0, 65535, &cmd.id) && End();
    }
    if (word == "signal") {
      cmd.kind = CommandKind::Signal;
      const std::string name = NextWord(&rest);
      // Stored as the host's own signal number, which the runner passes straight to raise().
      if (name == "TERM") cmd.id = SIGTERM;
      else if (name == "HUP") cmd.id = SIGHUP;
      else if (name == "INT") cmd.id = SIGINT;
      else return Fail("bad signal \"" + name + "\" (want TERM, HUP or INT)");
      return End();
    }
    if (word == "runat") {
      const std::string what = NextWord(&rest);
      if (what != "stop" && what != "resume") return Fail("bad runat \"" + what + "\" (want stop or resume)");
      cmd.kind = CommandKind::RunAt;
      cmd.cancel = what == "stop";
      return End();
    }
    if (word == "wait") {
      cmd.kind = CommandKind::Wait;
      const std::string d = NextWord(&rest);
      const auto ms = ParseDuration(d);
      if (!ms) return Fail("bad duration \"" + d + "\" (want 250ms, 18s, 5m or 2h)");
      cmd.ms = *ms;
      return End();
    }
    if (word == "show") {
      std::string_view r = rest;
      const std::string what = NextWord(&r);
      if (what == "registry" || what == "log" || what == "help") {
        cmd.kind = what == "log"    ? CommandKind::ShowLog
                   : what == "help" ? CommandKind::ShowHelp
                                    : CommandKind::ShowRegistry;
        rest = r;
      } else {
        // An unknown word is left in `rest`, so End() reports it: "show foo" fails with unexpected
        // "foo", while "show" alone or before a comment passes.
        cmd.kind = CommandKind::Show;
      }
      return End();
    }
    if (word == "suspend" || word == "resume") {
      cmd.kind = word == "suspend" ? CommandKind::Suspend : CommandKind::Resume;
      return End();
    }
    if (word == "expect") {
      std::string_view r = rest;
      const std::string what = NextWord(&r);
      if (what == "help") {
        cmd.kind = CommandKind::ExpectHelp;
        rest = r;
        return End();
      }
      if (what == "name" || what == "description" || what == "tip") {
        cmd.kind = CommandKind::ExpectHelpText;
        cmd.index = what == "name" ? kHelpName : what == "description" ? kHelpDescription : kHelpTip;
        rest = r;
        return Id("control id", -1, 65535, &cmd.id) && Text();
      }
      if (what == "log") {
        cmd.kind = CommandKind::ExpectLog;
        rest = r;
        if (!Text()) return false;
        if (cmd.text.empty()) return Fail("missing text to look for in the log");
        return true;
      }
      // No keyword matched, and the peeked word is still in `rest`, where Id reads it as the
      // control id.
      cmd.kind = CommandKind::Expect;
      return Id("control id", -1, 65535, &cmd.id) && Text();
    }
    return Fail("unknown command \"" + word + "\"");
  }
};

}  // namespace

bool ParseText(const std::string& rest, std::string* text, std::string* error) {
  std::string_view s = TrimBlanks(rest);
  text->clear();
  // Unquoted text is kept literally: backslashes are not escapes and a # after the first word does
  // not start a comment.
  if (s.empty() || s.front() != '"') {
    *text = std::string(s);
    return true;
  }
  size_t i = 1;
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      text->push_back(s[i]);
      continue;
    }
    // A backslash as the last character leaves the loop with i at the end, so it is reported below
    // as unterminated text.
    if (++i == s.size()) break;
    switch (s[i]) {
      case 'n': text->push_back('\n'); break;
      case 'r': text->push_back('\r'); break;
      case 't': text->push_back('\t'); break;
      case '"': text->push_back('"'); break;
      case '\\': text->push_back('\\'); break;
      default:
        *error = std::string("unknown escape \"\\") + s[i] + "\" (known: \\n \\r \\t \\\" \\\\)";
        return false;
    }
  }
  if (i >= s.size()) {
    *error = "unterminated quoted text";
    return false;
  }
  // Here i stands on the closing quote, so the check starts just after it.
  if (!OnlyComment(s.substr(i + 1))) {
    *error = "unexpected \"" + std::string(TrimBlanks(s.substr(i + 1))) + "\" after the quoted text";
    return false;
  }
  return true;
}

// Inverse of ParseText's quoted form, so printed text can be pasted back into a script. Other
// bytes, UTF-8 sequences included, pass unchanged.
std::string QuoteText(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

ParsedScript ParseScript(const std::string& source) {
  ParsedScript result;
  int lineNo = 0;
  size_t pos = 0;
  // With <=, a source ending in a newline yields one last empty line, which is skipped. A last
  // line without a newline sets pos past the size and ends the loop.
  while (pos <= source.size()) {
    size_t eol = source.find('\n', pos);
    if (eol == std::string::npos) eol = source.size();
    std::string_view line(source.data() + pos, eol - pos);
    pos = eol + 1;
    // Counted before blank and comment lines are skipped, so reported numbers match the script as
    // an editor shows it.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (OnlyComment(line)) continue;

    LineParser p{lineNo, line, {}, {}};
    p.cmd.line = lineNo;
    const std::string word = NextWord(&p.rest);
    if (!p.Parse(word)) {
      // Commands parsed so far stay in the result, so callers must test `error` before using them.
      result.error = ScriptError{lineNo, p.error};
      return result;
    }
    result.commands.push_back(std::move(p.cmd));
  }
  return result;
}

}  // namespace ce::headless
