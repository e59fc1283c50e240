// A program for the service to start: appends one line to $CE_TEST_MARKER with the wall
// time in milliseconds, its arguments, and whether an unlisted variable reached it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* marker = std::getenv("CE_TEST_MARKER");
  if (!marker) return 3;
  std::string line = std::to_string(static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
  line += " exe=" + std::string(argv[0]);
  for (int i = 1; i < argc; ++i) line += std::string(" arg=") + argv[i];
  const char* label = std::getenv("CE_TEST_LABEL");
  line += std::string(" label=") + (label ? label : "-");
  line += std::getenv("QUORLANE_TEST_UNLISTED") ? " unlisted=seen" : " unlisted=absent";
  line += "\n";
  int fd = open(marker, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return 4;
  bool ok = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return ok ? 0 : 5;
}
