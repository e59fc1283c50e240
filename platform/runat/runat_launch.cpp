// Starting a program for its run-at-time entry.
#include "runat_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ce_trace.h"

namespace ce::runat {

bool StartEntryProgram(const Entry& entry) {
  // Only the environment the program was asked from: the service's own may be older
  // (started at login) or belong to another session of the same person.
  std::vector<std::string> envText;
  for (const auto& [name, value] : entry.env) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string app = entry.app;
  char token[] = "AppRunAtTime";
  char* argv[] = {app.data(), token, nullptr};

  // The service ignores SIGCHLD so the kernel reaps its programs; they get the defaults.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGCHLD);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGHUP);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, app.c_str(), &actions, &attr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "quorlane-runat: cannot start %s: %s\n", app.c_str(), std::strerror(rc));
    CE_TRACE(RunAt, "cannot start %s: %s", app.c_str(), std::strerror(rc));
    return false;
  }
  CE_TRACE(RunAt, "started %s AppRunAtTime (pid %d)", app.c_str(), static_cast<int>(pid));
  return true;
}

}  // namespace ce::runat
