#!/usr/bin/env bash
# Promotions: frames and memory while the chain reads a 20-game feed with pictures as large as
# the game accepts (and while its full-screen promotions are shown), the game against a server
# that never answers, the longest frame while each network fault of the test table plays out,
# hostile and large feeds, 3,000 full-screen games, feed-check on hostile documents, and the
# feed reader's throughput against libplist. Run from the repository root after
# scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD_DIR:-build}
seconds=${SECONDS_RUN:-25}
bench=$build/bench/promo/bench_promo

field() { sed -E "s/.*[ ]$1=([^ ]+).*/\1/" <<<"$2"; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { printf "%.3f of target: %s", v / t, (v < t) ? "PASS" : "FAIL" }'; }

none=$("$bench" --feed none --seconds "$seconds" 2>/dev/null)
full=$("$bench" --feed full --seconds "$seconds" 2>/dev/null)
echo "without a feed: $none"
echo "with the feed:  $full"
max=$(field max_ms "$full")
p99=$(field p99_ms "$full")
grow=$(awk -v a="$(field peak_rss_mib "$full")" -v b="$(field peak_rss_mib "$none")" 'BEGIN { printf "%.1f", a - b }')
echo "longest frame while the feed is read: $max ms (target < 50 ms): $(verdict "$max" 50)"
echo "p99 frame while the feed is read: $p99 ms (target < 8 ms): $(verdict "$p99" 8)"
echo "peak memory above the run without a feed: $grow MiB (target < 200 MiB): $(verdict "$grow" 200)"
echo "pictures read: $(field pictures "$full") of 20, chain done after $(field chain_done_s "$full") s"

# The same run asking for a full-screen advertisement every 2 s (as the end of a game does,
# only far more often): each promotion shown is a kept picture decoded for its showing.
shown=$("$bench" --feed full --seconds "$seconds" --show-every 2 2>/dev/null)
echo "with the feed, a promotion every 2 s: $shown"
showmax=$(field max_ms "$shown")
echo "longest frame while promotions are shown: $showmax ms (target < 50 ms): $(verdict "$showmax" 50)"
echo "for information: p99 frame $(field p99_ms "$shown") ms, peak memory above the run without a feed" \
  "$(awk -v a="$(field peak_rss_mib "$shown")" -v b="$(field peak_rss_mib "$none")" 'BEGIN { printf "%.1f", a - b }') MiB," \
  "promotions shown $(field shown "$shown") of $(field asked "$shown") asked for"

silent=$("$bench" --feed silent 2>/dev/null)
echo "server that never answers: $silent"
games=$(field games "$silent")
smax=$(field max_ms "$silent")
echo "a whole game played against it: $games of 1: $([ "$games" = 1 ] && echo PASS || echo FAIL)"
echo "longest frame meanwhile: $smax ms (target < 50 ms): $(verdict "$smax" 50)"

echo "network faults (longest frame per case, target < 50 ms):"
faults_status=0
"$bench" --faults 2>/dev/null || faults_status=$?
echo "every network fault within the frame target: $([ "$faults_status" = 0 ] && echo PASS || echo FAIL)"

# Hostile documents just under the 8 MiB cap served as the main feed (one opening tag and then
# closing tags only, or a value of '&' alone), the large legitimate feeds (20,000 games; two
# addresses of 4 MiB) and a feed of 3,000 full-screen games with pictures of about 3 MiB each,
# shown every 3 s. The first frame builds the scene before any network and is reported apart.
echo "hostile and large feeds (longest frame after the first, target < 50 ms):"
for mode in hostile-key hostile-string hostile-integer hostile-amp long-links many; do
  line=$("$bench" --feed "$mode" --seconds 10 2>/dev/null)
  hmax=$(field max_after_first_ms "$line")
  echo "  $mode: $hmax ms, chain over after $(field chain_done_s "$line") s: $(verdict "$hmax" 50)"
done
kept=$("$bench" --feed kept-3000 --seconds "$seconds" --show-every 3 2>/dev/null)
echo "3,000 full-screen games: $kept"
kgrow=$(awk -v a="$(field peak_rss_mib "$kept")" -v b="$(field peak_rss_mib "$none")" 'BEGIN { printf "%.1f", a - b }')
kmax=$(field max_after_first_ms "$kept")
echo "  peak memory above the run without a feed: $kgrow MiB (target < 200 MiB): $(verdict "$kgrow" 200)"
echo "  longest frame after the first: $kmax ms (target < 50 ms): $(verdict "$kmax" 50)"
echo "  pictures read $(field pictures "$kept"), holding their bytes at the end $(field held "$kept")"

# feed-check on the hostile documents: each in under a second.
hostile=$(mktemp -d)
trap 'rm -rf "$hostile"' EXIT
"$bench" --write-hostile "$hostile"
for f in "$hostile"/*.plist; do
  start=$(date +%s.%N)
  "$build/backgammon" feed-check "$f" > /dev/null 2>&1 || true
  took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')
  echo "feed-check $(basename "$f"): $took s (target < 1 s): $(verdict "$took" 1)"
done

"$build/bench/promo/bench_feed_parser"
