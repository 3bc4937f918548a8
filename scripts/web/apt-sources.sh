#!/usr/bin/env bash
# Fetches and unpacks Debian source packages without touching /etc/apt: a private apt
# configuration holds deb-src lines for the same archives and suites as the system's own
# sources, so the browser libraries are built from exactly the code the desktop links against.
# Usage: scripts/web/apt-sources.sh WORKDIR PKG=VERSION...   (unpacks each into WORKDIR/PKG)
set -euo pipefail

if [ $# -lt 2 ] || [ "$1" = --help ] || [ "$1" = -h ]; then
  sed -n '2,5p' "$0"; exit 2
fi
work=$1; shift
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"

# One "deb-src [signed-by=K] URI SUITE COMPONENTS" line per deb entry of the system's sources,
# read from both the one-line and the deb822 formats.
derive_deb_src() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && uris != "" && suites != "") {
          n = split(uris, u, /[[:space:]]+/); m = split(suites, s, /[[:space:]]+/)
          opt = key != "" ? "[signed-by=" key "] " : ""
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            if (u[i] != "" && s[j] != "") print "deb-src " opt u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      { line = $0; sub(/^[^:]*:[[:space:]]*/, "", line); sub(/[[:space:]]+$/, "", line) }
      tolower($1) == "types:" { types = line }
      tolower($1) == "uris:" { uris = line }
      tolower($1) == "suites:" { suites = line }
      tolower($1) == "components:" { comps = line }
      tolower($1) == "signed-by:" { key = line }
      tolower($1) == "enabled:" && tolower(line) == "no" { types = "" }
      END { flush() }
    ' "$f"
  done
}

derive_deb_src | sort -u > "$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "apt-sources: no 'deb' entry found in /etc/apt/sources.list or /etc/apt/sources.list.d/" >&2
  exit 1
fi

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root"
)
echo "apt-sources: updating the private source index ($(wc -l < "$apt_dir/sources.list") deb-src lines)" >&2
apt-get "${apt_opts[@]}" update -qq >&2

mkdir -p "$work/downloads"
for spec in "$@"; do
  pkg=${spec%%=*}
  (cd "$work/downloads" && apt-get "${apt_opts[@]}" source --download-only -qq "$spec" >&2)
  version=${spec#*=}
  # File names leave out the version's epoch.
  dsc="$work/downloads/${pkg}_${version#*:}.dsc"
  [ -f "$dsc" ] || { echo "apt-sources: apt-get source gave no $dsc" >&2; exit 1; }
  rm -rf "${work:?}/$pkg"
  # The Debian patches are applied, as in the desktop's libraries.
  dpkg-source -x "$dsc" "$work/$pkg" >/dev/null 2>&1 || {
    echo "apt-sources: cannot unpack $dsc" >&2; exit 1; }
done
