#!/usr/bin/env python3
"""Re-encodes a WAV file as MP3 with the desktop's libsndfile (LAME), for the same-samples check:
write_mp3.py IN.wav OUT.mp3"""
import ctypes
import ctypes.util
import sys

SFM_READ, SFM_WRITE = 0x10, 0x20
SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III = 0x230000, 0x0082


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_strerror.restype = ctypes.c_char_p
    lib.sf_strerror.argtypes = [ctypes.c_void_p]
    lib.sf_readf_float.restype = lib.sf_writef_float.restype = ctypes.c_int64
    lib.sf_readf_float.argtypes = lib.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo()
    source = lib.sf_open(sys.argv[1].encode(), SFM_READ, ctypes.byref(info))
    if not source:
        sys.exit(f"write_mp3: {sys.argv[1]}: {lib.sf_strerror(None).decode()}")
    out_info = SfInfo(samplerate=info.samplerate, channels=info.channels,
                      format=SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)
    target = lib.sf_open(sys.argv[2].encode(), SFM_WRITE, ctypes.byref(out_info))
    if not target:
        sys.exit(f"write_mp3: {sys.argv[2]}: {lib.sf_strerror(None).decode()}")
    block = (ctypes.c_float * (4096 * info.channels))()
    while (got := lib.sf_readf_float(source, block, 4096)) > 0:
        if lib.sf_writef_float(target, block, got) != got:
            sys.exit(f"write_mp3: writing {sys.argv[2]} failed: {lib.sf_strerror(target).decode()}")
    lib.sf_close(source)
    lib.sf_close(target)


if __name__ == "__main__":
    main()
