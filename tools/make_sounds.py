#!/usr/bin/env python3
"""Writes the maze game's sound files into sounds/ as 16-bit mono WAV, using only the standard library.

Run from the repository root: python3 tools/make_sounds.py

The noise comes from a fixed seed, so every run writes the same files.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sounds")


PEAK = 0.9  # the loudest sample of any file, as a fraction of full scale: never clipped


def write_wav(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def limited(samples, peak=PEAK):
    """Scaled down, when needed, so that no sample goes past peak: loud effects keep their shape
    instead of being cut flat at full scale."""
    loudest = max((abs(s) for s in samples), default=0.0)
    if loudest <= peak:
        return samples
    return [s * peak / loudest for s in samples]


def faded(samples, fade_in=0.005, fade_out=0.01):
    """Raised from silence and brought back to it, so that playing never starts or stops with a
    jump (an audible click)."""
    n = len(samples)
    rise, fall = max(1, int(RATE * fade_in)), max(1, int(RATE * fade_out))
    return [s * min(1.0, i / rise, (n - 1 - i) / fall) for i, s in enumerate(samples)]


def square(phase):
    return 1.0 if (phase % 1.0) < 0.5 else -1.0


def tone(freq, seconds, volume=0.4, shape=math.sin):
    """A note with a short attack and release, so notes join without clicks."""
    n = int(round(RATE * seconds))
    fade = min(n // 2, int(RATE * 0.01))
    out = []
    for i in range(n):
        env = min(1.0, i / fade if fade else 1.0, (n - 1 - i) / fade if fade else 1.0)
        ph = freq * i / RATE
        value = shape(2 * math.pi * ph) if shape is math.sin else shape(ph)
        out.append(volume * env * value)
    return out


def fire():
    # A quick falling zap.
    n = int(RATE * 0.18)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        phase += (1400 - 1100 * t) / RATE
        out.append(0.5 * (1 - t) ** 2 * square(phase))
    return out


def noise_burst(seconds, low_pass, volume, rng):
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        t = i / n
        last += low_pass * (rng.uniform(-1, 1) - last)
        out.append(volume * (1 - t) ** 2 * last * 3)
    return out


def nuke(rng):
    # A deep boom: a falling sine under heavy rumbling noise.
    n = int(RATE * 1.4)
    out, phase, last = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        phase += (90 - 60 * t) / RATE
        last += 0.02 * (rng.uniform(-1, 1) - last)
        attack = min(1.0, i / (RATE * 0.005))
        out.append(attack * (1 - t) ** 1.5 * (0.5 * math.sin(2 * math.pi * phase) + 4 * last))
    return out


def game_over():
    # Four notes falling, the last one held and sliding down.
    out = []
    for freq in (523.25, 440.0, 349.23):
        out += tone(freq, 0.22, 0.35, square)
    n = int(RATE * 0.8)
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 261.63 * (1 - 0.3 * t) / RATE
        out.append(0.35 * (1 - t) * square(phase))
    return out


def start_music():
    # Eight bars of a bass line and a melody, 8 seconds. Both voices are built on one grid of whole
    # samples, so they end together, and every note starts and ends at silence: the last sample
    # leads back into the first and the loop has no tick.
    beat = int(RATE * 0.25)
    melody = [659.25, 783.99, 880.0, 783.99, 659.25, 587.33, 523.25, 587.33] * 2 + \
             [523.25, 659.25, 783.99, 1046.5, 987.77, 783.99, 659.25, 587.33] * 2
    bass = [130.81, 130.81, 174.61, 196.0] * 2
    mel = []
    for f in melody:
        mel += tone(f, beat / RATE, 0.22, square)
    low = []
    for f in bass:
        low += tone(f, 4 * beat / RATE, 0.3)
    assert len(mel) == len(low), "the two voices must end together"
    return limited([m + b for m, b in zip(mel, low)])


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(6)
    write_wav("fire.wav", limited(faded(fire())))
    write_wav("explode.wav", limited(faded(noise_burst(0.7, 0.15, 0.9, rng))))
    write_wav("nuke.wav", limited(faded(nuke(rng))))
    write_wav("game-over.wav", limited(faded(game_over())))
    write_wav("start-music.wav", start_music())


if __name__ == "__main__":
    main()
