# The peer programs the benchmarks compare against, Debian packages installed on first
# use (never by the test set-up). Sourced by the benchmark scripts.
# install_peers COMMAND...: installs the package of each missing command (named alike).
install_peers() {
  local missing=() name sudo=""
  for name in "$@"; do command -v "$name" >/dev/null || missing+=("$name"); done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null ||
    echo "peers ${missing[*]} could not be installed: their figures are left out" >&2
}
