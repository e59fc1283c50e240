// Test fixture: a program that writes what it was started with to $ARGV_RECORD_FILE:
// "leader" or "member" (whether it leads its own session), then each argument, each ended
// by a NUL. Written to a side file and renamed, so a reader never sees half of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* target = std::getenv("ARGV_RECORD_FILE");
  if (!target) return 2;
  std::string record = getsid(0) == getpid() ? "leader" : "member";
  record += '\0';
  for (int i = 1; i < argc; ++i) {
    record += argv[i];
    record += '\0';
  }
  const std::string side = std::string(target) + ".part";
  std::FILE* f = std::fopen(side.c_str(), "wb");
  if (!f) return 1;
  std::fwrite(record.data(), 1, record.size(), f);
  std::fclose(f);
  return std::rename(side.c_str(), target) == 0 ? 0 : 1;
}
