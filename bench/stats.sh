# Sourced by the bench scripts: the one median and percentile of the shell side.

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# "median p99 min max" of a file of figures (nearest rank; p99 of 25 is the highest).
stats() {
  sort -g "$1" | awk '{a[NR] = $1} END {
    r = int(0.99 * NR); if (r < 0.99 * NR) ++r
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "%.2f %.2f %.2f %.2f\n", m, a[r], a[1], a[NR]}'
}
