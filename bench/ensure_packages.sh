# Sourced by the bench scripts: installs the package groups given (scripts/packages.txt),
# only what is missing, through sudo when not root.
ensure_packages() {
  "$(dirname "${BASH_SOURCE[0]}")/../scripts/install-deps.sh" "$@" >&2
}
