#!/usr/bin/env python3
"""Writes the game's short sound clips: mono 16-bit PCM WAV at 22050 Hz.

The output is deterministic (noise comes from a fixed linear congruential generator), so running it again
reproduces the committed files byte for byte. Usage: tools/make_sounds.py [output folder]
(default: content/res/sounds next to this script's repository root).
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


class Noise:
    """White noise in [-1, 1) from a 32-bit LCG: the same sequence on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def frames(seconds):
    return int(round(seconds * RATE))


def shot():
    """A noise burst with a sharp attack and a fast decay, low-passed a little so it thumps."""
    noise = Noise(0x5107)
    out, smooth = [], 0.0
    n = frames(0.25)
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.002)
        smooth += 0.35 * (noise.next() - smooth)
        out.append(0.9 * attack * math.exp(-t / 0.05) * smooth * 1.6)
    return out


def empty():
    """A dry click: a short high tick that dies within a few milliseconds."""
    noise = Noise(0xC11C)
    out = []
    for i in range(frames(0.08)):
        t = i / RATE
        tick = math.sin(2 * math.pi * 2400 * t) * math.exp(-t / 0.006)
        out.append(0.7 * tick + 0.15 * noise.next() * math.exp(-t / 0.002))
    return out


def groan():
    """A low tone with a wobbling pitch and loudness, swelling in and fading out."""
    out, phase = [], 0.0
    n = frames(1.5)
    for i in range(n):
        t = i / RATE
        freq = 85 + 12 * math.sin(2 * math.pi * 3.1 * t) - 15 * t
        phase += 2 * math.pi * freq / RATE
        tone = math.sin(phase) + 0.45 * math.sin(2 * phase + 0.3) + 0.2 * math.sin(3 * phase)
        wobble = 0.75 + 0.25 * math.sin(2 * math.pi * 5.3 * t)
        envelope = min(1.0, t / 0.25) * min(1.0, (n - i) / frames(0.4))
        out.append(0.5 * tone * wobble * envelope)
    return out


def death():
    """A tone falling from 440 Hz to 110 Hz, fading as it falls."""
    out, phase = [], 0.0
    n = frames(0.8)
    for i in range(n):
        t = i / RATE
        freq = 440 * math.pow(0.25, t / 0.8)
        phase += 2 * math.pi * freq / RATE
        envelope = min(1.0, t / 0.01) * (1 - i / n)
        out.append(0.7 * (math.sin(phase) + 0.3 * math.sin(2 * phase)) * envelope)
    return out


def write(path, samples):
    data = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    root = Path(__file__).resolve().parent.parent
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "content" / "res" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in (("shot", shot), ("empty", empty), ("groan", groan), ("death", death)):
        write(folder / f"{name}.wav", make())


if __name__ == "__main__":
    main()
