#!/usr/bin/env bash
# Builds the browser (wasm) audio libraries from Debian's source packages of the same versions as
# the desktop's, compiled with emcc from the source lists in scripts/web/deps/ (not their own build
# systems). The result is cached outside the clone, keyed by the package versions, the compiler
# and the lists, so only a first build pays; a warm run does nothing.
# --native builds the decoders of deps/native.txt from the same lists for the desktop and headless
# builds instead, with clang and IEEE arithmetic (no fast-math, no contraction, no x86 asm), so a
# song's samples come out bit for bit as in the browser.
# Usage: scripts/web/build-deps.sh [--native] [--print-prefix] [-j N]
#   Prints progress on stderr and the prefix (include/, lib/, lib/pkgconfig/) as its last stdout
#   line. --print-prefix prints the prefix without building, and exits 1 if it is not built yet.
#   VELMORA_WEB_CACHE overrides the cache folder (default ~/.cache/velmora-web).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists="$here/deps"

print_only=0
native=0
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --print-prefix) print_only=1 ;;
    --native) native=1 ;;
    -j) shift; jobs=${1:?-j needs a number} ;;
    -j*) jobs=${1#-j} ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) echo "build-deps: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}

# "source-package=version" for each library, read from the installed desktop libraries.
specs=()
while read -r src bin; do
  case "$src" in ''|'#'*) continue ;; esac
  version=$(dpkg-query -W -f '${source:Version}' "$bin" 2>/dev/null || true)
  if [ -z "$version" ]; then
    echo "build-deps: $bin is not installed, so the version to build for the browser is unknown;" \
         "run scripts/install-deps.sh first" >&2
    exit 1
  fi
  specs+=("$src=$version")
done < "$lists/versions.txt"

read -r -a order <<< "$(grep -v '^#' "$lists/order.txt")"
if [ "$native" -eq 1 ]; then
  # clang, as the browser's emcc: gcc rounds some of the same sums differently.
  cc=${VELMORA_NATIVE_CC:-clang-14} ar=ar kind=native kind_word=native
  if ! command -v "$cc" >/dev/null; then
    echo "build-deps: $cc not found; run scripts/install-deps.sh" >&2
    exit 1
  fi
  compiler="$cc $("$cc" --version | head -1)"
  read -r -a wanted <<< "$(grep -v '^#' "$lists/native.txt")"
  built=()
  for lib in "${order[@]}"; do
    case " ${wanted[*]} " in *" $lib "*) built+=("$lib") ;; esac
  done
  order=("${built[@]}")
else
  cc=emcc ar=emar kind=deps kind_word=web
  if ! command -v emcc >/dev/null; then
    echo "build-deps: emcc not found; run scripts/web/install-deps.sh" >&2
    exit 1
  fi
  compiler="emscripten $(dpkg-query -W -f '${Version}' emscripten 2>/dev/null || emcc --version | head -1)"
fi
key=$( { printf '%s\n' "${specs[@]}" "$compiler";
         cd "$here" && find deps build-deps.sh apt-sources.sh -type f | LC_ALL=C sort | xargs sha256sum; } |
       sha256sum | cut -c1-16)
prefix="$cache/$kind-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
if [ "$print_only" -eq 1 ]; then
  echo "build-deps: not built yet ($prefix); run scripts/web/build-deps.sh" >&2
  exit 1
fi

mkdir -p "$cache"
exec 9> "$cache/.lock"
if ! flock -n 9; then
  echo "build-deps: another build of these libraries is running; waiting for it" >&2
  flock 9
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
fi

started=$(date +%s)
work="$cache/work-$kind-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib/pkgconfig"
echo "build-deps: fetching ${specs[*]}" >&2
"$here/apt-sources.sh" "$work/src" "${specs[@]}"

cflags=(-O2 -fno-strict-aliasing -DNDEBUG -w -I"$prefix/include" -I"$prefix/include/opus")
if [ "$native" -eq 1 ]; then
  # Position-independent for the desktop's PIE binaries. The last word on the arithmetic is ours,
  # after each list's flags: the wasm backend never fuses a multiply-add nor vectorises a sum, and
  # neither may the x86 one.
  cflags+=(-fPIC)
  after=(-fno-fast-math -ffp-contract=off -fno-vectorize -fno-slp-vectorize)
else
  cflags+=(-pthread)
  after=()
fi
upstream_version() {  # 1:1.2.0+ds-1+deb12u1 -> 1.2.0
  local v=${1#*:}; v=${v%-*}; echo "${v%%+*}"
}

# Reads one source list and builds lib/libLIB.a, installs its headers and its .pc file.
build_library() {
  local lib=$1 list="$lists/$1.txt" package="" word dest
  local -a flags=() includes=() sources=() libs=()
  local line directive rest
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    read -r directive rest <<< "$line" || true
    case "$directive" in  # a line for one of the two builds only
      web:|native:) [ "$directive" = "$kind_word:" ] || continue; read -r directive rest <<< "$rest" || true ;;
    esac
    [ -n "$directive" ] || continue
    case "$directive" in
      package) package=$rest ;;
      cflags) read -r -a words <<< "$rest"; flags+=("${words[@]}") ;;
      libs) read -r -a words <<< "$rest"; libs+=("${words[@]}") ;;
      include) read -r -a words <<< "$rest"
               for word in "${words[@]}"; do includes+=("-I$(resolve "$package" "$word")"); done ;;
      sources) read -r -a words <<< "$rest"
               for word in "${words[@]}"; do sources+=("$(resolve "$package" "$word")"); done ;;
      headers) read -r -a words <<< "$rest"; dest="$prefix/include/${words[0]}"; mkdir -p "$dest"
               for word in "${words[@]:1}"; do cp "$(resolve "$package" "$word")" "$dest/"; done ;;
      substitute) read -r -a words <<< "$rest"; dest="$prefix/include/${words[0]}"; mkdir -p "$dest"
                  fill_template "$(resolve "$package" "${words[1]}")" "$(resolve "$package" "${words[2]}")" \
                    > "$dest/$(basename "${words[1]}" .in)" ;;
      *) echo "build-deps: $list: unknown directive '$directive'" >&2; exit 1 ;;
    esac
  done < "$list"
  [ -n "$package" ] || { echo "build-deps: $list names no package" >&2; exit 1; }
  [ ${#sources[@]} -gt 0 ] || { echo "build-deps: $list lists no sources" >&2; exit 1; }

  local objdir="$work/obj/$lib"
  mkdir -p "$objdir"
  echo "build-deps: compiling $lib (${#sources[@]} files from $package)" >&2
  # One compile command with this library's flags baked in; xargs hands it a source and an object.
  local compile="$work/compile-$lib.sh" i=0 src
  { echo '#!/bin/sh'
    printf '%q' "$cc"; printf ' %q' "${cflags[@]}" "${flags[@]}" "${after[@]}" "${includes[@]}"
    echo " -c \"\$1\" -o \"\$2\" || { echo \"build-deps: $cc failed on \$1\" >&2; exit 255; }"; } > "$compile"
  chmod +x "$compile"
  for src in "${sources[@]}"; do
    printf '%s\0%s\0' "$src" "$objdir/$i-$(basename "${src%.c}").o"
    i=$((i + 1))
  done | xargs -0 -n 2 -P "$jobs" "$compile" 2> "$work/$lib.log" || {
      cat "$work/$lib.log" >&2; echo "build-deps: $lib failed (log: $work/$lib.log)" >&2; exit 1; }
  "$ar" rcs "$prefix/lib/lib$(archive_name "$lib").a" "$objdir"/*.o

  local version
  version=$(upstream_version "$(printf '%s\n' "${specs[@]}" | sed -n "s/^$package=//p")")
  sed -e "s|@prefix@|$prefix|g" -e "s|@version@|$version|g" -e "s|@libs@|${libs[*]}|g" "$lists/pc/$lib.pc.in" \
    > "$prefix/lib/pkgconfig/$lib.pc"
}

resolve() {  # a list's path: ours/... is in scripts/web/deps, the rest in the unpacked package
  case "$2" in
    ours/*) echo "$lists/${2#ours/}" ;;
    *) echo "$work/src/$1/$2" ;;
  esac
}
fill_template() {  # a configure template with each @KEY@ of the values file (KEY<TAB>VALUE lines) filled in
  python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
values = dict(line.rstrip("\n").split("\t", 1) for line in open(sys.argv[2]) if "\t" in line)
missing = sorted(set(re.findall(r"@([A-Z_0-9]+)@", text)) - set(values))
if missing:
    sys.exit(f"build-deps: {sys.argv[2]} has no value for {', '.join(missing)}")
sys.stdout.write(re.sub(r"@([A-Z_0-9]+)@", lambda m: values[m.group(1)], text))
PY
}
archive_name() { [ "$1" = flac ] && echo FLAC || echo "$1"; }

for lib in "${order[@]}"; do build_library "$lib"; done

rm -rf "$work"
touch "$prefix/.complete"
echo "build-deps: built in $(( $(date +%s) - started )) s" >&2
echo "$prefix"
