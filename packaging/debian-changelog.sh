#!/usr/bin/env bash
# debian-changelog.sh CHANGELOG MAINTAINER : CHANGELOG.md (Keep a Changelog) as a Debian
# changelog on stdout, the changelog.gz of the package. One entry per version, newest first,
# its headings and items rewrapped to fit 80 columns. An entry's date is the day its heading
# names, the newest's the last change of the source (SOURCE_DATE_EPOCH): releases can share a
# day, and the Debian entries must grow later.
set -euo pipefail
awk -v maintainer="$2" -v newest="$(date -u -R -d "@${SOURCE_DATE_EPOCH:?}")" '
  function flush() {
    if (item == "") return
    line = "  *"
    n = split(item, words, " ")
    for (w = 1; w <= n; w++) {
      if (length(line) + 1 + length(words[w]) > 79 && line != "  *") { print line; line = "   " }
      line = line " " words[w]
    }
    print line
    item = ""
  }
  function trailer() {
    flush()
    if (entries == 0) return
    if (entries == 1) date = newest
    else { cmd = "date -u -R -d " day; cmd | getline date; close(cmd) }
    print ""; print " -- " maintainer "  " date
  }
  /^## \[/ {
    trailer()
    if (entries++) print ""
    version = $2; gsub(/[][]/, "", version); day = $4
    print "plv-edit (" version ") unstable; urgency=medium"
    headings = 0
    next
  }
  entries == 0 { next }
  /^### / { flush(); print ""; print "  " substr($0, 5) ":"; next }
  /^- / { flush(); item = substr($0, 3); next }
  /^  / && item != "" { item = item " " $0; next }
  /^$/ { flush(); next }
  { print "debian-changelog.sh: cannot place line " NR ": " $0 > "/dev/stderr"; failed = 1; exit 1 }
  END { if (!failed) trailer() }
' "$1"
