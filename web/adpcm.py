#!/usr/bin/env python3
"""Compresses the menu music for the web page: 16-bit mono PCM to 4-bit IMA ADPCM, a quarter of
the size, which the page turns back into the WAV the game reads (web/page.js, unpackMusic).

    adpcm.py encode IN.wav OUT.adpcm
    adpcm.py decode IN.adpcm OUT.wav     (the page's decoder, for checking)

The file: b"BGIMA1\\0\\0", then little-endian u32 sample rate, u32 sample count, u32 samples per
block; then blocks, each a header (i16 first sample, u8 step index, u8 zero) followed by the
rest of its samples two to a byte, low nibble first. Each block starts afresh from its header,
so an error stays inside its block.
"""
import struct
import sys

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
         88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544,
         598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749,
         3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635,
         13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]
MAGIC = b"BGIMA1\0\0"
BLOCK = 4096


def step_once(pred, index, code):
    step = STEPS[index]
    diff = step >> 3
    if code & 1: diff += step >> 2
    if code & 2: diff += step >> 1
    if code & 4: diff += step
    pred = pred - diff if code & 8 else pred + diff
    pred = max(-32768, min(32767, pred))
    index = max(0, min(88, index + INDEX[code & 7]))
    return pred, index


def read_wav(path):
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit("adpcm.py: %s is not a WAV file" % path)
    at, rate, pcm = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt, channels, rate = struct.unpack_from("<HHI", body)
            bits = struct.unpack_from("<H", body, 14)[0]
            if fmt != 1 or channels != 1 or bits != 16:
                sys.exit("adpcm.py: only 16-bit mono PCM is compressed")
        elif tag == b"data":
            pcm = body
        at += 8 + size + (size & 1)
    if rate is None or pcm is None:
        sys.exit("adpcm.py: %s has no format or no samples" % path)
    return rate, struct.unpack("<%dh" % (len(pcm) // 2), pcm[:len(pcm) // 2 * 2])


def encode(samples):
    out = bytearray()
    for start in range(0, len(samples), BLOCK):
        block = samples[start:start + BLOCK]
        pred, index = block[0], 0
        # A good first step size: the one nearest the block's first difference.
        if len(block) > 1:
            d = abs(block[1] - block[0])
            while index < 88 and STEPS[index] < d:
                index += 1
        out += struct.pack("<hBB", pred, index, 0)
        nibbles = []
        for s in block[1:]:
            step = STEPS[index]
            diff = s - pred
            code = 0
            if diff < 0:
                code, diff = 8, -diff
            if diff >= step: code |= 4; diff -= step
            if diff >= step >> 1: code |= 2; diff -= step >> 1
            if diff >= step >> 2: code |= 1
            pred, index = step_once(pred, index, code)
            nibbles.append(code)
        if len(nibbles) % 2:
            nibbles.append(0)
        out += bytes(nibbles[i] | (nibbles[i + 1] << 4) for i in range(0, len(nibbles), 2))
    return out


def decode(data):
    if data[:8] != MAGIC:
        sys.exit("adpcm.py: not a compressed music file")
    rate, count, block = struct.unpack_from("<III", data, 8)
    at, out = 20, []
    while len(out) < count:
        n = min(block, count - len(out))
        pred, index = struct.unpack_from("<hB", data, at)
        at += 4
        out.append(pred)
        for i in range(n - 1):
            byte = data[at + i // 2]
            code = byte & 15 if i % 2 == 0 else byte >> 4
            pred, index = step_once(pred, index, code)
            out.append(pred)
        at += (n - 1 + 1) // 2
    return rate, out


def wav(rate, samples):
    pcm = struct.pack("<%dh" % len(samples), *samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(pcm)) + pcm)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("encode", "decode"):
        sys.exit(__doc__)
    if sys.argv[1] == "encode":
        rate, samples = read_wav(sys.argv[2])
        body = encode(samples)
        open(sys.argv[3], "wb").write(MAGIC + struct.pack("<III", rate, len(samples), BLOCK) + body)
    else:
        rate, samples = decode(open(sys.argv[2], "rb").read())
        open(sys.argv[3], "wb").write(wav(rate, samples))


if __name__ == "__main__":
    main()
