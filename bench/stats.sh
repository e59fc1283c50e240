# Figures of a series, sourced by the benchmark scripts.
# report NAME UNIT VALUE...: prints "NAME: median M, worst W, best B UNIT over N" and a
# "RESULT|NAME|median|worst|count" line for bench/run's table. Worst is the largest.
report() {
  local name=$1 unit=$2
  shift 2
  [ $# -gt 0 ] || { echo "$name: no figures"; echo "RESULT|$name|-|-|0"; return; }
  printf '%s\n' "$@" | sort -g | awk -v name="$name" -v unit="$unit" '
    { a[NR] = $1 }
    END {
      m = a[int((NR + 1) / 2)]
      printf "%s: median %s, worst %s, best %s %s over %d\n", name, m, a[NR], a[1], unit, NR
      printf "RESULT|%s|%s %s|%s %s|%d runs\n", name, m, unit, a[NR], unit, NR
    }'
}
