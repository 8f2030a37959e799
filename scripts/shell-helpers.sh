# shellcheck shell=bash
# Shell helpers the scripts share; sourced, never run:  . scripts/shell-helpers.sh

# Waits up to $2 seconds for command $1 (a string) to succeed.
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# Starts an Xvfb server of the given screen size (default 1280x1024x24) on a free display;
# sets DISPLAY and xvfb_pid (for whoever sourced this) once it accepts clients. Fails, saying
# so, where no server starts.
# shellcheck disable=SC2034
start_xvfb() {
  local fd
  exec {fd}< <(Xvfb -displayfd 1 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 2>/dev/null &
    echo "pid $!")
  read -r _ xvfb_pid <&"$fd"
  local display
  if ! read -r display <&"$fd"; then
    echo "Xvfb did not start: no virtual display" >&2
    return 1
  fi
  export DISPLAY=:$display
}

# The processes below process $1.
descendants() {
  ps -e -o pid=,ppid= | awk -v top="$1" '
    { parent[$1] = $2 }
    END {
      for (p in parent) {
        q = parent[p]
        while (q != top && q in parent && q > 1) q = parent[q]
        if (q == top) print p
      }
    }'
}

# Of process $1 and those below it, the ones whose command line holds $2 as its first or second
# word (a program, or a program the dynamic loader was given) ending in $2.
processes_running() {
  local pid words
  for pid in "$1" $(descendants "$1"); do
    words=$({ tr '\0' '\n' <"/proc/$pid/cmdline"; } 2>/dev/null | head -2)
    while read -r word; do
      case "$word" in *"$2") echo "$pid" && break ;; esac
    done <<<"$words"
  done
}

# Sends signal $2 (default TERM) to process $1 and every process below it.
signal_tree() {
  local pid
  for pid in $(descendants "$1") "$1"; do kill -"${2:-TERM}" "$pid" 2>/dev/null || true; done
}

# The ELF files below folder $1 (programs, libraries, plugins), one a line.
elf_files() { find "$1" -type f -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print; }

# Whether the name $1 matches one of the shell patterns in $2, one a line; blank lines and
# lines starting with # are passed over.
matches_pattern() { # NAME PATTERNS
  local pattern
  while read -r pattern; do
    case "$pattern" in '' | '#'*) continue ;; esac
    # shellcheck disable=SC2254
    case "$1" in $pattern) return 0 ;; esac
  done <<<"$2"
  return 1
}

# Puts the file $3 in place of the part of the results file $1 between its marks
# "<!-- $2:begin" and "<!-- $2:end -->"; where that part is not there yet, after the part named
# $4 (when given and there), else at the end, after a blank line.
# shellcheck disable=SC2094
write_part() { # RESULTS NAME FILE [AFTER]
  local results=$1 name=$2 part=$3 after=${4:-}
  if [ -f "$results" ] && grep -q "<!-- $name:begin" "$results"; then
    awk -v part="$part" -v name="$name" '
      $0 ~ "<!-- " name ":begin" { while ((getline line < part) > 0) print line; skip = 1; next }
      $0 ~ "<!-- " name ":end -->" { skip = 0; next }
      !skip' "$results" >"$results.new"
    mv "$results.new" "$results"
  elif [ -n "$after" ] && [ -f "$results" ] && grep -q "<!-- $after:end -->" "$results"; then
    awk -v part="$part" -v after="$after" '
      { print }
      $0 ~ "<!-- " after ":end -->" { print ""; while ((getline line < part) > 0) print line }' \
      "$results" >"$results.new"
    mv "$results.new" "$results"
  elif [ -f "$results" ]; then
    { echo; cat "$part"; } >>"$results"
  else
    cat "$part" >"$results"
  fi
}
