#!/usr/bin/env python3
"""Gives the compiled-in nets more inputs without changing their judgement.

    widen_inputs.py IN.cpp OUT.cpp OLD_INPUTS NEW_INPUTS

Reads a weights file as bench_strong_train writes it (each net's hidden weights row by row,
OLD_INPUTS to a row, then the hidden biases, the output weights and the output biases) and writes
it with NEW_INPUTS to a row, the inputs added at the end of each row with weight 0, so that the
nets judge as before until training gives the new inputs a say. IN and OUT may be the same file.
"""
import re
import sys

OUTPUTS = 5


def widen(body: str, hidden: int, old: int, new: int) -> str:
    numbers = [x for x in re.split(r"[,\s]+", body) if x]
    expected = hidden * old + hidden + hidden * OUTPUTS + OUTPUTS
    if len(numbers) != expected:
        sys.exit(f"widen_inputs.py: {len(numbers)} weights, {expected} expected for {hidden} hidden and {old} inputs")
    out = []
    for h in range(hidden):
        out += numbers[h * old:(h + 1) * old] + ["0"] * (new - old)
    out += numbers[hidden * old:]
    return ",\n".join(", ".join(out[i:i + 8]) for i in range(0, len(out), 8))


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    src_path, out_path, old, new = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    text = open(src_path).read()
    for name in ("Contact", "Race"):
        hidden = int(re.search(rf"const int k{name}NetHidden = (\d+);", text).group(1))
        text = re.sub(rf"(const float k{name}NetWeights\[\] = \{{\n)(.*?)(\n\}};)",
                      lambda m: m.group(1) + widen(m.group(2), hidden, old, new) + m.group(3), text, flags=re.S)
    open(out_path, "w").write(text)


if __name__ == "__main__":
    main()
