#!/usr/bin/env bash
# Compares the review's marks with GNU Backgammon's, move by move.
#
#   bench/review/gnubg_review.sh [BUILD_DIR] [GAMES] [SEED] [LEVEL]
#
# Plays GAMES seeded games (default 20, seed 1) of LEVEL against itself (default beginner: its
# errors give both reviews moves to mark) with --autoplay, as bench/strong/judge.sh plays them,
# under the rules RULES (default standard: gnubg knows only those, so a play the game's own rules
# allow and gnubg's do not would be judged on something else than its choice). Each game goes to
# `gnubg -t` as a one-point match (no cube; a game outside a match counts its winner only, so the
# equity of both is 2p - 1), is analysed at gnubg's default 2-ply with its marks set at the
# review's own thresholds (read from `backgammon analyse --json`; gnubg's own are 0.03, 0.06 and
# 0.12), and exported as text, where every move carries gnubg's alert ("very bad move", "bad
# move", "doubtful move", or none) and the played move's loss. `backgammon analyse --json`
# reviews the same file; the two lists of moves are walked side by side (a game whose moves or
# dice do not line up is left out and named). Prints:
#  - of the moves gnubg marks very bad, the share our review marks very bad too;
#  - of the moves our review marks very bad, how many gnubg leaves unmarked;
#  - the whole table of gnubg's mark against ours;
#  - the first two figures again with both sides marking at gnubg's own thresholds.
#
# gnubg is only run as a program here; nothing of it is used by the game. Needs Debian's gnubg
# and python3 (scripts/deps.sh --bench installs them). About nine seconds of CPU per game, most of
# it the review's own (it looks two rolls ahead); a minute for the 20 games with JOBS=3.
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../common/gnubg_games.sh"

build=${1:-build}
games=${2:-20}
seed=${3:-1}
level=${4:-beginner}
rules=${RULES:-standard}
gnubg=$(command -v gnubg || echo /usr/games/gnubg)
[[ -x "$gnubg" ]] || { echo "gnubg_review.sh: gnubg not found (apt-get install gnubg)" >&2; exit 1; }
[[ -x "$build/backgammon" ]] || { echo "gnubg_review.sh: $build/backgammon not built" >&2; exit 1; }
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/games"
"$build/backgammon" --fast --step 0.1 --autoplay "$games" --mode ai --seed "$seed" --player "$level" \
  --opponent "$level" --data-dir "$work" --rules "$rules" > /dev/null
split_games "$(ls "$work"/records/*.mat | head -1)" "$work/games"

# The review's thresholds, as it prints them.
first=$(ls "$work"/games/*.mat | head -1)
read -r doubtful bad verybad < <("$build/backgammon" analyse --json "$first" |
  python3 -c 'import json, sys; t = json.load(sys.stdin)["thresholds"]; print(t["doubtful"], t["bad"], t["veryBad"])')

ls "$work"/games/*.mat | xargs -P "$jobs" -I{} sh -c '
  printf "set analysis threshold doubtful %s\nset analysis threshold bad %s\nset analysis threshold verybad %s\nimport mat %s\nanalyse match\nexport match text %s.txt\n" \
    "$4" "$5" "$6" "$1" "$1" | "$2" -t -q > /dev/null 2> "$1.err" || true
  "$3" analyse --json "$1" > "$1.json"
' _ {} "$gnubg" "$(cd "$build" && pwd)/backgammon" "$doubtful" "$bad" "$verybad"

python3 - "$work/games" "$level" "$rules" "$seed" "$verybad" <<'PY'
import glob, json, os, re, sys

folder, level, rules, seed, verybad = sys.argv[1:6]
marks = ["none", "doubtful", "bad", "very bad"]
table = {(g, o): 0 for g in marks for o in marks}
left_out = []

lost = []  # (gnubg's loss, ours) per unforced move compared
def gnubg_moves(path):
    """[dice, mark, loss] per move of the exported text, in order; the loss is the one in
    brackets on the played move's line of the list ("*    3. Cubeful 2-ply ... (-0.086)")."""
    out = []
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"Move number \d+:\s+.* to play (\d)(\d)", line)
        if m:
            out.append([sorted((int(m.group(1)), int(m.group(2)))), "none", 0.0])
            continue
        m = re.match(r"Alert: (very bad|bad|doubtful) move", line)
        if m and out:
            out[-1][1] = m.group(1)
        m = re.match(r"\*\s+\d+\. .*Eq\.: *[-+0-9.]+(?: \( *(-?[0-9.]+)\))?", line)
        if m and out:
            out[-1][2] = -float(m.group(1)) if m.group(1) else 0.0
    return out

for mat in sorted(glob.glob(os.path.join(folder, "*.mat"))):
    name = os.path.basename(mat)
    try:
        theirs = gnubg_moves(mat + ".txt")
        ours = json.load(open(mat + ".json"))["games"][0]["moves"]
    except (OSError, ValueError, KeyError, IndexError) as e:
        left_out.append(f"{name} (not read: {e})")
        continue
    if len(theirs) != len(ours) or any(t[0] != sorted(o["dice"]) for t, o in zip(theirs, ours)):
        left_out.append(f"{name} ({len(theirs)} moves by gnubg, {len(ours)} by ours)")
        continue
    for t, o in zip(theirs, ours):
        table[(t[1], o["mark"] or "none")] += 1
        if not o["forced"]:
            lost.append((t[2], o["equityLost"]))

moves = sum(table.values())
theirs_vb = sum(table[("very bad", o)] for o in marks)
both_vb = table[("very bad", "very bad")]
ours_vb = sum(table[(g, "very bad")] for g in marks)
ours_vb_unmarked = table[("none", "very bad")]
print(f"review against gnubg 2-ply: {level} against itself, seed {seed}, {rules} rules, {moves} moves compared")
share = f"{100.0 * both_vb / theirs_vb:.1f} %" if theirs_vb else "n/a"
print(f"gnubg's very bad moves our review marks very bad: {both_vb} of {theirs_vb} ({share}; target at least 80 %)")
print(f"our very bad moves gnubg leaves unmarked: {ours_vb_unmarked} of {ours_vb} "
      f"(doubtful {table[('doubtful', 'very bad')]}, bad {table[('bad', 'very bad')]}; target: very few)")
print("gnubg's mark (rows) against ours (columns):")
print("  " + " " * 10 + "".join(f"{o:>10}" for o in marks))
for g in marks:
    print("  " + f"{g:<10}" + "".join(f"{table[(g, o)]:>10}" for o in marks))
own = 0.12  # gnubg's own very bad mark, and a quarter of it its doubtful one
theirs_own = [o for g, o in lost if g >= own]
ours_own = [g for g, o in lost if o >= own]
print(f"at gnubg's own thresholds (0.03, 0.06, 0.12) for both: {sum(1 for o in theirs_own if o >= own)} of "
      f"{len(theirs_own)} of gnubg's very bad marked very bad by ours; of our {len(ours_own)} very bad, "
      f"{sum(1 for g in ours_own if g < own / 4)} unmarked by gnubg")
for l in left_out:
    print("left out: " + l)
PY
cat "$work"/games/*.mat.err 2>/dev/null | grep -v '^$' | sort | uniq -c | sed 's/^/  gnubg says: /' >&2 || true
