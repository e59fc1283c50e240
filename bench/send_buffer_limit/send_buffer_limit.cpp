// The kernel's default cap on socket send buffers (net.core.wmem_max, 212992 bytes), for one
// process only: preloaded by the benchmarks so that a machine configured with a larger cap
// measures what a freshly installed system does, without changing the machine's settings
// (others measure at the same time). SEND_BUFFER_LIMIT gives another cap in bytes.
//   LD_PRELOAD=BUILD/bench/send_buffer_limit/libsend_buffer_limit.so PROGRAM
#include <dlfcn.h>
#include <sys/socket.h>

#include <cstdlib>

namespace {

int Limit() {
  static const int limit = [] {
    const char* text = std::getenv("SEND_BUFFER_LIMIT");
    const long value = text ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? static_cast<int>(value) : 212992;
  }();
  return limit;
}

}  // namespace

// As the kernel does: a request above the cap is granted the cap (then doubled by it).
extern "C" int setsockopt(int socket, int level, int name, const void* value, socklen_t length) {
  using Setsockopt = int (*)(int, int, int, const void*, socklen_t);
  static const auto next = reinterpret_cast<Setsockopt>(dlsym(RTLD_NEXT, "setsockopt"));
  if (level == SOL_SOCKET && name == SO_SNDBUF && value && length == sizeof(int) &&
      *static_cast<const int*>(value) > Limit()) {
    const int capped = Limit();
    return next(socket, level, name, &capped, sizeof capped);
  }
  return next(socket, level, name, value, length);
}
