#!/usr/bin/env python3
"""Compares two decodes of one song (native and wasm): raw 32-bit float files, or 16-bit WAV files.

Prints "identical" or the largest difference and how many 16-bit samples (as the game's
ToPcm16 rounds them) differ; exits 1 when the lengths differ or a sample is further apart
than --tolerance (a float decoder built by another compiler may round its last bit otherwise;
for WAV files the tolerance counts 16-bit steps).
"""
import argparse
import array
import sys
import wave


def samples(path):
    if path.endswith(".wav"):
        with wave.open(path, "rb") as w:
            if w.getsampwidth() != 2:
                sys.exit(f"compare_pcm: {path} is not 16-bit")
            data = array.array("h")
            data.frombytes(w.readframes(w.getnframes()))
            return data
    data = array.array("f")
    with open(path, "rb") as f:
        data.frombytes(f.read())
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("wasm")
    parser.add_argument("--tolerance", type=float, default=0.0, help="largest allowed |difference|")
    args = parser.parse_args()
    a, b = samples(args.native), samples(args.wasm)
    scale = 1.0 if a.typecode == "h" else 32768.0
    if len(a) != len(b):
        print(f"lengths differ: {len(a)} native samples, {len(b)} wasm")
        return 1
    if a == b:
        print("identical")
        return 0

    def pcm16(x):
        return max(-32768, min(32767, round(x * scale)))

    worst, differing, pcm_differing = 0.0, 0, 0
    for x, y in zip(a, b):
        if x != y:
            differing += 1
            worst = max(worst, abs(x - y))
            if pcm16(x) != pcm16(y):
                pcm_differing += 1
    print(f"{differing} of {len(a)} samples differ, by at most {worst:.3g}; "
          f"{pcm_differing} differ at 16 bits")
    return 0 if worst <= args.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
