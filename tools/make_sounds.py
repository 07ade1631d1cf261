#!/usr/bin/env python3
"""Generates the game's sounds as Ogg Vorbis files in data/sound/:

- click.ogg: the menu click, a short wooden tick.
- five variants of each of the eight cave events, every one under a second:
  adv_die (a falling groan), adv_target (a rising two-note war cry),
  adv_dodge (a swept whoosh of air), adv_kill (a thump under a blade's clang),
  kobold_cover (dirt shovelled in short scrapes), kobold_drop (a dull thud
  and a small bounce), kobold_pickup (a quick rising three-note blip) and
  kobold_select (a kobold's high yip).
- song_title.ogg: the title tune, 16 bars in A minor at 100 beats a minute
  (38.4 seconds), mallet melody, plucked bass, a soft pad and light drums.
  It is rendered round a circle, so any note still sounding at the end
  carries on at the beginning and the loop joins without a click; the last
  beat is left empty, so the join falls in a quiet moment even after lossy
  encoding.

Everything is synthesised here from sine waves and seeded noise, so the
output is the same on every run. Needs oggenc (Debian: vorbis-tools).

Usage: tools/make_sounds.py [SOUND_FOLDER]
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


# --- building blocks ---------------------------------------------------------


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buffer, sound, start, gain=1.0, wrap=False):
    """Adds sound to buffer from sample `start`; with wrap the buffer is a
    circle and whatever runs past its end continues at its beginning."""
    n = len(buffer)
    for i, value in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += value * gain


def tone(freq_at, seconds, partials=((1.0, 1.0),), env=None, phase_mod=None):
    """A tone whose frequency follows freq_at(t); partials are (multiple,
    amplitude) pairs; env(t) shapes the amplitude. The last 3 ms fade out, so
    a tone cut short ends without a click."""
    count = int(round(seconds * RATE))
    release = max(1, int(0.003 * RATE))
    out = [0.0] * count
    phase = 0.0
    for i in range(count):
        t = i / RATE
        phase += TAU * freq_at(t) / RATE
        p = phase + (phase_mod(t) if phase_mod else 0.0)
        value = 0.0
        for multiple, amplitude in partials:
            value += amplitude * math.sin(multiple * p)
        out[i] = value * (env(t) if env else 1.0) * min(1.0, (count - i) / release)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(samples, cutoff_at):
    """One-pole low-pass whose cutoff may move: cutoff_at(t) in hertz."""
    out = [0.0] * len(samples)
    y = 0.0
    for i, x in enumerate(samples):
        a = 1.0 - math.exp(-TAU * cutoff_at(i / RATE) / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def bandpass(samples, centre_at, q):
    """A resonant band-pass (the usual biquad) with a moving centre."""
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        w = TAU * min(centre_at(i / RATE), RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, lambda t: cutoff)
    return [x - l for x, l in zip(samples, low)]


def shape(samples, env):
    return [x * env(i / RATE) for i, x in enumerate(samples)]


def decay(rate):
    return lambda t: math.exp(-rate * t)


def attack_decay(attack, rate):
    return lambda t: (t / attack if t < attack else math.exp(-rate * (t - attack)))


def finish(samples, peak=0.8, fade=0.004):
    """Fades both ends so nothing starts or stops with a click, and scales the
    loudest sample to `peak`."""
    n = len(samples)
    edge = max(1, int(fade * RATE))
    out = list(samples)
    for i in range(min(edge, n)):
        out[i] *= i / edge
        out[n - 1 - i] *= i / edge
    top = max((abs(x) for x in out), default=0.0)
    if top > 0:
        out = [x * peak / top for x in out]
    return out


def note_freq(name):
    """'A4', 'G#5', 'Bb3' to hertz (A4 = 440)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12.0)


# --- effects -----------------------------------------------------------------


def click():
    body = tone(lambda t: 1900.0, 0.035, ((1.0, 1.0), (2.7, 0.3)), decay(160))
    tick = shape(highpass(noise(0.035, random.Random(7)), 3000.0), decay(400))
    return finish([a + 0.5 * b for a, b in zip(body, tick)], peak=0.6)


def adv_die(v, rng):
    start = [330.0, 290.0, 370.0, 250.0, 410.0][v]
    length = [0.80, 0.72, 0.86, 0.90, 0.68][v]
    wobble = 5.0 + v
    freq = lambda t: start * (0.38 + 0.62 * math.exp(-2.6 * t / length)) * (1 + 0.03 * math.sin(TAU * wobble * t))
    env = lambda t: min(1.0, t / 0.05) * max(0.0, 1.0 - t / length) ** 1.3
    groan = tone(freq, length, ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)), env)
    breath = shape(lowpass(noise(length, rng), lambda t: 900.0), env)
    mixed = [a + 0.25 * b for a, b in zip(groan, breath)]
    return finish(lowpass(mixed, lambda t: 2400.0 - 1500.0 * t / length), peak=0.8)


def adv_target(v, rng):
    base = [440.0, 494.0, 392.0, 523.0, 466.0][v]
    interval = [1.5, 1.335, 1.5, 1.26, 1.335][v]
    first_len, second_len = 0.11 + 0.01 * v, 0.22 + 0.015 * v
    brass = ((1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.22), (6, 0.15))
    env1 = lambda t: min(1.0, t / 0.012) * (1.0 - 0.3 * t / first_len)
    env2 = lambda t: min(1.0, t / 0.012) * max(0.0, 1.0 - (t / second_len) ** 3)
    vibrato = lambda t: 1.0 + 0.012 * math.sin(TAU * 6.0 * t) * min(1.0, t / 0.08)
    note1 = tone(lambda t: base, first_len, brass, env1)
    note2 = tone(lambda t: base * interval * vibrato(t), second_len, brass, env2)
    gap = silence(0.025)
    return finish(note1 + gap + note2, peak=0.75)


def adv_dodge(v, rng):
    length = [0.30, 0.26, 0.34, 0.28, 0.32][v]
    low, high = [(500, 3200), (700, 4000), (400, 2600), (3500, 600), (900, 4500)][v]
    centre = lambda t: low * (high / low) ** (t / length)
    env = lambda t: math.sin(math.pi * min(1.0, t / length)) ** 1.5
    air = bandpass(noise(length, rng), centre, 2.5)
    return finish(shape(air, env), peak=0.7)


def adv_kill(v, rng):
    length = [0.60, 0.55, 0.65, 0.58, 0.62][v]
    ring = [410.0, 380.0, 450.0, 520.0, 345.0][v]
    thump = tone(lambda t: 45.0 + 90.0 * math.exp(-30.0 * t), length, ((1, 1.0), (2, 0.2)), decay(9))
    crash = shape(lowpass(noise(length, rng), lambda t: 5000.0 * math.exp(-6.0 * t) + 400.0), decay(22))
    clang = tone(lambda t: ring, length, ((1.0, 0.6), (2.76, 0.5), (5.40, 0.35), (8.93, 0.2)), decay(7 + v))
    mixed = [a + 0.6 * b + 0.45 * c for a, b, c in zip(thump, crash, clang)]
    return finish(mixed, peak=0.85)


def kobold_cover(v, rng):
    scrapes = [3, 4, 3, 2, 4][v]
    length = [0.52, 0.60, 0.48, 0.40, 0.64][v]
    out = silence(length)
    step = length / scrapes
    for k in range(scrapes):
        grain_len = step * rng.uniform(0.7, 0.9)
        cutoff = rng.uniform(700.0, 1400.0)
        grit = [x * (1.0 if rng.random() < 0.35 else 0.25) for x in noise(grain_len, rng)]
        grain = lowpass(grit, lambda t: cutoff)
        grain = shape(grain, lambda t, g=grain_len: math.sin(math.pi * t / g) ** 0.8)
        mix_into(out, grain, int(k * step * RATE))
    return finish(out, peak=0.7)


def kobold_drop(v, rng):
    high = [170.0, 150.0, 190.0, 140.0, 160.0][v]
    length = [0.34, 0.38, 0.30, 0.40, 0.36][v]
    bounce_at = [0.13, 0.15, 0.11, 0.16, 0.14][v]

    def thud(scale, seconds):
        body = tone(lambda t: 55.0 + high * scale * math.exp(-25.0 * t), seconds, ((1, 1.0), (1.5, 0.25)), decay(20))
        dust = shape(lowpass(noise(seconds, rng), lambda t: 600.0), decay(45))
        return [a + 0.4 * b for a, b in zip(body, dust)]

    out = silence(length)
    mix_into(out, thud(1.0, length), 0)
    mix_into(out, thud(0.8, length - bounce_at), int(bounce_at * RATE), gain=0.35)
    return finish(out, peak=0.85)


def kobold_pickup(v, rng):
    roots = [660.0, 587.0, 740.0, 622.0, 698.0]
    steps = [(1.0, 1.26, 1.5), (1.0, 1.335, 1.5), (1.0, 1.26, 1.68), (1.0, 1.19, 1.5), (1.0, 1.5, 2.0)][v]
    note_len = [0.065, 0.07, 0.06, 0.075, 0.065][v]
    triangle = ((1, 1.0), (3, -1.0 / 9), (5, 1.0 / 25), (7, -1.0 / 49))
    out = []
    for k, step in enumerate(steps):
        seconds = note_len if k < 2 else note_len * 2.2
        out += tone(lambda t, f=roots[v] * step: f, seconds, triangle, attack_decay(0.004, 14.0))
    return finish(out, peak=0.65)


def kobold_select(v, rng):
    base = [1250.0, 1400.0, 1150.0, 1550.0, 1320.0][v]
    length = [0.16, 0.14, 0.19, 0.13, 0.17][v]
    lift = [1.45, 1.35, 1.55, 1.3, 1.6][v]
    # Up quickly, then down: a small questioning yip.
    freq = lambda t: base * (1.0 + (lift - 1.0) * math.sin(math.pi * min(1.0, t / length) ** 0.7))
    env = lambda t: min(1.0, t / 0.01) * max(0.0, 1.0 - t / length) ** 0.8
    yip = tone(freq, length, ((1, 1.0), (2, 0.35), (3, 0.15)), env,
               phase_mod=lambda t: 0.6 * math.sin(TAU * 38.0 * t))
    return finish(yip, peak=0.6)


EFFECTS = [
    ("adv_die", adv_die),
    ("adv_target", adv_target),
    ("adv_dodge", adv_dodge),
    ("adv_kill", adv_kill),
    ("kobold_cover", kobold_cover),
    ("kobold_drop", kobold_drop),
    ("kobold_pickup", kobold_pickup),
    ("kobold_select", kobold_select),
]


# --- the title song ----------------------------------------------------------

BPM = 100
BEAT = 60.0 / BPM
EIGHTH = BEAT / 2
BARS = 16

CHORDS = ["Am", "Am", "F", "G", "Am", "Am", "Dm", "E",
          "F", "G", "Am", "Am", "Dm", "F", "E", "E"]
CHORD_NOTES = {
    "Am": ("A2", ["A3", "C4", "E4"]),
    "F": ("F2", ["F3", "A3", "C4"]),
    "G": ("G2", ["G3", "B3", "D4"]),
    "Dm": ("D2", ["D3", "F3", "A3"]),
    "E": ("E2", ["E3", "G#3", "B3"]),
}

# One bar per line, each note with its length in eighths; r is a rest.
MELODY = """
A4:2 C5:1 E5:1 D5:1 C5:1 B4:2
A4:3 E4:1 A4:2 C5:2
C5:2 A4:1 C5:1 F5:2 E5:1 D5:1
D5:3 B4:1 G4:2 r:2
A4:1 B4:1 C5:1 D5:1 E5:2 A5:2
G5:1 E5:1 C5:2 E5:2 r:2
F5:2 E5:1 D5:1 A4:2 D5:2
E5:3 D5:1 C5:1 B4:1 G#4:2
A5:2 G5:1 F5:1 C5:2 F5:2
G5:2 F5:1 E5:1 D5:2 B4:2
C5:1 B4:1 A4:2 E5:2 C5:2
A4:4 r:2 E4:2
D5:2 F5:1 A5:1 F5:2 D5:2
C5:2 F5:1 A5:1 G5:2 F5:2
E5:2 G#5:1 B5:1 G#5:2 E5:2
D5:1 C5:1 B4:2 G#4:2 r:2
"""


def mallet(freq):
    # A struck bar rings on under the next notes until it has died away.
    ring = 0.9
    return tone(lambda t: freq, ring, ((1, 1.0), (4.0, 0.18), (10.0, 0.05)),
                lambda t: min(1.0, t / 0.004) * math.exp(-5.0 * t) * min(1.0, (ring - t) / 0.1))


def pluck_bass(freq, seconds):
    triangle = ((1, 1.0), (2, 0.3), (3, -1.0 / 9), (5, 1.0 / 25))
    return tone(lambda t: freq, seconds, triangle,
                lambda t: min(1.0, t / 0.006) * math.exp(-4.0 * t) * min(1.0, (seconds - t) / 0.03))


def pad(freqs, seconds):
    env = lambda t: min(1.0, t / 0.25) * min(1.0, max(0.0, seconds - t) / 0.3)
    out = silence(seconds)
    for k, f in enumerate(freqs):
        voice = tone(lambda t, f=f: f * (1.0 + 0.002 * math.sin(TAU * (0.7 + 0.2 * k) * t)), seconds,
                     ((1, 1.0), (2, 0.25), (3, 0.08)), env)
        mix_into(out, voice, 0)
    return out


def kick():
    return tone(lambda t: 48.0 + 70.0 * math.exp(-35.0 * t), 0.25, ((1, 1.0),), decay(22))


def hat(rng):
    return shape(highpass(noise(0.04, rng), 6000.0), decay(110))


def song():
    total = int(round(BARS * 4 * BEAT * RATE))
    out = [0.0] * total
    rng = random.Random(2024)
    bar_len = 4 * BEAT

    # Melody.
    position = 0.0
    for line in MELODY.strip().splitlines():
        for token in line.split():
            name, eighths = token.split(":")
            seconds = int(eighths) * EIGHTH
            if name != "r":
                mix_into(out, mallet(note_freq(name)), int(round(position * RATE)), 0.55, wrap=True)
            position += seconds
    assert abs(position - BARS * bar_len) < 1e-6, "every melody bar must hold eight eighths"

    # Bass, pad and drums, bar by bar. The last beat of the last bar stays
    # nearly empty so the loop joins where little is sounding.
    for bar, chord in enumerate(CHORDS):
        root, triad = CHORD_NOTES[chord]
        start = bar * bar_len
        last = bar == BARS - 1
        root_f = note_freq(root)
        fifth_f = root_f * 1.5
        for beat, f in enumerate([root_f, root_f * 2, root_f, fifth_f]):
            if last and beat == 3:
                continue
            mix_into(out, pluck_bass(f, BEAT * 0.9), int(round((start + beat * BEAT) * RATE)), 0.5, wrap=True)
        pad_len = bar_len - (BEAT if last else 0.0)
        mix_into(out, pad([note_freq(n) for n in triad], pad_len), int(round(start * RATE)), 0.06, wrap=True)
        for beat in range(4):
            if last and beat == 3:
                continue
            at = start + beat * BEAT
            if beat in (0, 2):
                mix_into(out, kick(), int(round(at * RATE)), 0.5, wrap=True)
            mix_into(out, hat(rng), int(round((at + EIGHTH) * RATE)), 0.12, wrap=True)

    # Scale without fading the ends: the circle already joins smoothly.
    top = max(abs(x) for x in out)
    return [x * 0.8 / top for x in out]


# --- output ------------------------------------------------------------------


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples))


def encode(samples, path, quality, serial):
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "sound.wav")
        write_wav(wav, samples)
        # A fixed serial number keeps the output the same from run to run.
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", path, wav], check=True)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sound")
    os.makedirs(folder, exist_ok=True)
    serial = 1
    encode(click(), os.path.join(folder, "click.ogg"), 4, serial)
    for group, (name, make) in enumerate(EFFECTS):
        for v in range(5):
            serial += 1
            samples = make(v, random.Random(1000 * (group + 1) + v))
            assert len(samples) < RATE, name + " must stay under a second"
            encode(samples, os.path.join(folder, "%s_%d.ogg" % (name, v + 1)), 3, serial)
    encode(song(), os.path.join(folder, "song_title.ogg"), 3, 99)


if __name__ == "__main__":
    main()
