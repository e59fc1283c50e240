// The script's course through time and processes. The original process (the supervisor)
// never runs WinMain: each cold start is a forked child, so nothing of an earlier run
// survives but the store and the session state the child hands back when its program
// ends. A start while the program runs is a second instance in the same child.
#include "script_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "ce_driver.h"
#include "cestring.h"
#include "command_outcome.h"
#include "private_files.h"
#include "recorded_sleep.h"
#include "session.h"

namespace ce::headless {
namespace {

int (*g_runProgram)(const std::u16string&) = nullptr;
bool g_inChild = false;  // this process is a cold start: the program runs in it
int g_stateFd = -1;      // the child's end of the pipe to the supervisor
std::optional<std::string> g_loadError;

// What a child tells its supervisor as its last words.
constexpr char kTagState = 'S';   // the program ended; the session goes on
constexpr char kTagFinish = 'F';  // the script ended here, with this exit code

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

[[noreturn]] void EndChild(char tag, const std::string& payload, int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  WriteAll(g_stateFd, std::string(1, tag) + payload);
  _exit(code);
}

// Returns -1 when the session goes on, else the script's exit code.
int ColdStart(const std::u16string& commandLine) {
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "headless: cannot start the program: %s\n", std::strerror(errno));
    return kScriptError;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    std::fprintf(stderr, "headless: cannot start the program: %s\n", std::strerror(errno));
    close(fds[0]);
    close(fds[1]);
    return kScriptError;
  }
  if (pid == 0) {
    close(fds[0]);
    g_inChild = true;
    g_stateFd = fds[1];
    g_runProgram(commandLine);
    CloseLocksAtProcessEnd();
    EndChild(kTagState, EncodeSessionState(TheSession()), 0);
  }
  close(fds[1]);
  std::string words;
  ReadToEnd(fds[0], words);
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!words.empty() && words[0] == kTagState &&
      DecodeSessionState(words.substr(1), &TheSession()))
    return -1;
  if (words.size() == 2 && words[0] == kTagFinish) return words[1];
  std::fflush(stdout);
  if (WIFSIGNALED(status))
    std::fprintf(stderr, "headless: the program was killed by signal %d (%s)\n", WTERMSIG(status),
                 strsignal(WTERMSIG(status)));
  else
    std::fprintf(stderr, "headless: the program ended the process (exit status %d) without "
                 "returning from WinMain\n", WEXITSTATUS(status));
  return kExpectFailed;
}

// A start of the program: a second instance when it runs, else a cold start.
Outcome StartProgram(const std::u16string& commandLine) {
  if (g_inChild) {
    g_runProgram(commandLine);
    return InputDelivered();
  }
  const int code = ColdStart(commandLine);
  return code < 0 ? Continued() : Finished(code);
}

// When the run-at-time entry that is due first comes due, as monotonic time: an entry
// already past (registered late, or passed by a `clock` jump) is due at once, as the real
// service fires missed entries.
std::optional<int64_t> NextRunAtDue(RunAtEntry* entry) {
  Session& s = TheSession();
  const auto first = s.runAt.Earliest();
  if (!first || s.runAtStopped) return std::nullopt;
  *entry = *first;
  return std::max(s.clock.monotonicMs, s.clock.MonotonicAtWall(first->wallMs));
}

Outcome FireRunAt(const RunAtEntry& entry) {
  Session& s = TheSession();
  s.runAt.Remove(entry.app);
  s.Record("runat " + ce_utf16_to_utf8(entry.app) + " AppRunAtTime" +
           (g_inChild ? " (second instance)" : " (cold start)"));
  return StartProgram(u"AppRunAtTime");
}

Outcome RunCommand(const ScriptCommand& cmd) {
  Session& s = TheSession();
  switch (cmd.kind) {
    case CommandKind::Start:
      return StartProgram(ce_utf8_to_utf16(cmd.text));
    case CommandKind::Signal:
      // The real signal to the program's own process: its handler and pipe do the rest.
      if (!g_inChild) return ScriptFault(cmd, "signal: no program is running");
      raise(cmd.id);
      return InputDelivered();
    case CommandKind::Wait:
      s.waiting = true;
      s.waitEndMs = s.clock.monotonicMs + cmd.ms;
      return Continued();
    case CommandKind::Click:
    case CommandKind::Command:
    case CommandKind::Type:
    case CommandKind::Pick:
    case CommandKind::Key:
    case CommandKind::Notice:
    case CommandKind::Show:
    case CommandKind::Expect:
    case CommandKind::ShowHelp:
    case CommandKind::ExpectHelpText:
    case CommandKind::ExpectHelp:
      return RunWindowCommand(cmd, g_inChild);
    case CommandKind::Suspend:
    case CommandKind::Resume:
      return RunSleepCommand(cmd, g_inChild);
    default:
      return RunSessionCommand(cmd);
  }
}

// One step of a running `wait`: up to the next timer (`deadline`, -1 for none), the next
// run-at-time entry or the wait's end, whichever comes first. Returns true when the
// window manager must run (a timer is due, or a start was made).
bool StepWait(int64_t deadline, Outcome* outcome) {
  Session& s = TheSession();
  int64_t stop = s.waitEndMs;
  const bool timerFirst = deadline >= 0 && deadline <= stop;
  if (timerFirst) stop = deadline;
  RunAtEntry entry;
  if (const auto due = NextRunAtDue(&entry); due && *due <= stop) {
    s.clock.monotonicMs = *due;
    *outcome = FireRunAt(entry);
    return true;
  }
  s.clock.monotonicMs = std::max(s.clock.monotonicMs, stop);
  if (timerFirst) return true;
  s.waiting = false;
  return false;
}

// Answers left at the end point at a script that expected a chooser or box that never came.
void NoteUnusedAnswers() {
  const Session& s = TheSession();
  const size_t unused = s.answers.size() + s.files.size() + s.colors.size();
  if (unused == 0) return;
  std::fflush(stdout);
  std::fprintf(stderr, "headless: %zu queued answer(s) never used (answer %zu, choose %zu, color %zu)\n",
               unused, s.answers.size(), s.files.size(), s.colors.size());
}

// Another process's descriptor the core watches: let it run before more script.
bool DispatchReadyDescriptor() {
  const std::vector<int> fds = WatchedDescriptors();
  if (fds.empty()) return false;
  std::vector<pollfd> polls;
  for (int fd : fds) polls.push_back({fd, POLLIN, 0});
  if (poll(polls.data(), polls.size(), 0) <= 0) return false;
  for (const pollfd& p : polls)
    if (p.revents) {
      DescriptorReadable(p.fd);
      return true;
    }
  return false;
}

}  // namespace

void LoadScript() {
  const char* name = std::getenv("CE_SCRIPT");
  if (!name || !*name) {
    g_loadError = "CE_SCRIPT is not set (a script file, or - for standard input)";
    return;
  }
  // Plain reads, not the standard streams: <iostream> would set up all eight of them, with
  // their locales, at every start of the program, also under the Qt driver.
  std::string source;
  if (std::strcmp(name, "-") == 0) {
    if (!ReadToEnd(STDIN_FILENO, source)) {
      g_loadError = std::string("cannot read the script from standard input: ") + std::strerror(errno);
      return;
    }
  } else {
    // A folder opens and reads nothing: it would pass as an empty script.
    struct stat st {};
    if (stat(name, &st) == 0 && S_ISDIR(st.st_mode)) {
      g_loadError = std::string("cannot read the script ") + name + ": it is a folder";
      return;
    }
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    const bool read = fd >= 0 && ReadToEnd(fd, source);
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!read) {
      g_loadError = std::string("cannot read the script ") + name + ": " + std::strerror(error);
      return;
    }
  }
  ParsedScript parsed = ParseScript(source);
  if (parsed.error) {
    g_loadError = "script line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
    return;
  }
  TheSession().commands = std::move(parsed.commands);
}

int RunScript(int (*run_program)(const std::u16string&)) {
  g_runProgram = run_program;
  if (g_loadError) {
    std::fprintf(stderr, "%s\n", g_loadError->c_str());
    return kScriptError;
  }
  Session& s = TheSession();
  for (;;) {
    Outcome outcome = Continued();
    if (s.waiting) {
      StepWait(-1, &outcome);
    } else {
      if (s.next >= s.commands.size()) break;
      const ScriptCommand cmd = s.commands[s.next++];  // a cold start replaces the session
      outcome = RunCommand(cmd);
    }
    if (outcome.kind == Outcome::Finish) return outcome.code;
  }
  NoteUnusedAnswers();
  std::fflush(stdout);
  return kScriptPassed;
}

void WaitForScript(int64_t deadline) {
  if (!g_inChild) return;
  if (DispatchReadyDescriptor()) return;
  Session& s = TheSession();
  for (;;) {
    if (deadline >= 0 && deadline <= s.clock.monotonicMs) return;
    Outcome outcome = Continued();
    bool coreMustRun = false;
    if (s.waiting) {
      coreMustRun = StepWait(deadline, &outcome);
    } else {
      if (s.next >= s.commands.size()) {
        NoteUnusedAnswers();
        EndChild(kTagFinish, std::string(1, kScriptPassed), kScriptPassed);
      }
      const ScriptCommand cmd = s.commands[s.next++];
      outcome = RunCommand(cmd);
      coreMustRun = outcome.kind == Outcome::Input;
    }
    if (outcome.kind == Outcome::Finish)
      EndChild(kTagFinish, std::string(1, static_cast<char>(outcome.code)), outcome.code);
    if (coreMustRun) return;
  }
}

}  // namespace ce::headless
