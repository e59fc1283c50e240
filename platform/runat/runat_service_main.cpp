// quorlane-runat: the run-at-time service. Started on demand by a program's request
// ("--detach": it puts itself in the background and answers once it runs) or at login;
// "--status" prints what it would do and ends.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ce_trace.h"
#include "runat_service.h"
#include "runat_status.h"

namespace {

int Detach() {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return 1;
  pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(ready[0]);
    setsid();
    if (chdir("/") != 0) return 1;
    umask(077);
    return ce::runat::RunService(ready[1]);
  }
  // The requester waits for this process only: it ends once the service holds its lock.
  close(ready[1]);
  char byte = 0;
  ssize_t n;
  while ((n = read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  return n == 1 ? 0 : 1;
}

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "Usage: quorlane-runat [--detach | --status | --help | --version]\n"
               "Starts the alarm programs at the times they asked for; leaves when no entry is left.\n"
               "--detach  run in the background, answering once the service runs\n"
               "--status  print the clock it sleeps on, its entries and their due times, and exit\n"
               "With CE_TRACE=runat it writes what it does to trace.log in its entry folder (see --status).\n");
}

}  // namespace

int main(int argc, char** argv) {
  ce::StartTrace("quorlane-runat");
  if (argc == 2 && std::strcmp(argv[1], "--detach") == 0) return Detach();
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quorlane-runat %s\n", CE_VERSION);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--status") == 0) return ce::runat::PrintStatus(stdout);
  if (argc > 1) {
    PrintUsage(stderr);
    return 2;
  }
  if (chdir("/") != 0) return 1;
  return ce::runat::RunService(-1);
}
