// The handheld's media player: opens the file it is given with the desktop's default
// application. The player took its whole command line as the file name, so the arguments
// are joined again with blanks and trimmed; the name is handed over as one argument,
// never through a shell.
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) file += ' ';
    file += argv[i];
  }
  const size_t first = file.find_first_not_of(" \t");
  const size_t last = file.find_last_not_of(" \t");
  file = first == std::string::npos ? std::string() : file.substr(first, last - first + 1);
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  if (file.empty()) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  char* open[] = {const_cast<char*>("xdg-open"), file.data(), nullptr};
  execvp(open[0], open);
  std::perror("xdg-open");
  return 127;
}
