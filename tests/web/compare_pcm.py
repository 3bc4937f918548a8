#!/usr/bin/env python3
"""Compares two raw 32-bit float sample files (native and wasm decodes of one song).

Prints "identical" or the largest difference and how many 16-bit samples (as the game's
ToPcm16 rounds them) differ; exits 1 when the lengths differ or a sample is further apart
than --tolerance (a float decoder built by another compiler may round its last bit otherwise).
"""
import argparse
import array
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("wasm")
    parser.add_argument("--tolerance", type=float, default=0.0, help="largest allowed |difference|")
    args = parser.parse_args()
    a, b = array.array("f"), array.array("f")
    with open(args.native, "rb") as f:
        a.frombytes(f.read())
    with open(args.wasm, "rb") as f:
        b.frombytes(f.read())
    if len(a) != len(b):
        print(f"lengths differ: {len(a)} native samples, {len(b)} wasm")
        return 1
    if a == b:
        print("identical")
        return 0

    def pcm16(x):
        return max(-32768, min(32767, round(x * 32768.0)))

    worst, differing, pcm_differing = 0.0, 0, 0
    for x, y in zip(a, b):
        if x != y:
            differing += 1
            worst = max(worst, abs(x - y))
            if pcm16(x) != pcm16(y):
                pcm_differing += 1
    print(f"{differing} of {len(a)} float samples differ, by at most {worst:.3g}; "
          f"{pcm_differing} differ at 16 bits")
    return 0 if worst <= args.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
