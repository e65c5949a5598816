#!/usr/bin/python3
"""Synthesises the game's sound effects into assets/sounds/*.wav.

Every sound is built from a few ingredients: filtered noise bursts with envelopes, banks of
decaying sine modes (wood, glass, metal), pitch sweeps and layered transients. Each sound has its
own fixed random seed, so the same bytes come out on every run; the manifest of SHA-256 digests
written next to this script lets tests and check.sh prove that.

  /usr/bin/python3 tools/sounds/gen_sounds.py            # writes assets/sounds and the manifest
  /usr/bin/python3 tools/sounds/gen_sounds.py --report   # also prints the measurements
  /usr/bin/python3 tools/sounds/gen_sounds.py --out DIR --manifest FILE
"""

import argparse
import hashlib
import math
import os
import sys
import wave
import zlib

import numpy as np

SR = 44100
PEAK = 10 ** (-1.0 / 20.0)  # -1 dBFS
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


# ----------------------------------------------------------------------------------------------
# Building blocks


def seconds(n):
    return np.arange(int(round(n * SR))) / SR


def silence(duration):
    return np.zeros(int(round(duration * SR)))


def place(dst, src, at, gain=1.0):
    """Mixes src into dst starting at `at` seconds (cut off at the end of dst)."""
    i = int(round(at * SR))
    if i >= len(dst):
        return dst
    n = min(len(src), len(dst) - i)
    dst[i:i + n] += gain * src[:n]
    return dst


def attack_decay(t, attack, decay):
    """Linear rise over `attack` seconds, then exponential fall with time constant `decay`."""
    rise = np.clip(t / max(attack, 1e-6), 0.0, 1.0)
    fall = np.exp(-np.maximum(t - attack, 0.0) / decay)
    return rise * fall


def bell(t, duration, rise=1.5, fall=2.5):
    """A smooth swell that starts and ends at zero, peaking at rise / (rise + fall) of the way."""
    x = np.clip(t / duration, 0.0, 1.0)
    e = x ** rise * (1.0 - x) ** fall
    return e / e.max()


def fade_out(x, duration=0.006):
    n = min(len(x), int(duration * SR))
    if n > 0:
        x[-n:] *= np.linspace(1.0, 0.0, n)
    return x


def svf(x, cutoff, q=0.707):
    """Zero-delay state-variable filter (stable at any cutoff); cutoff may change per sample.
    Returns (lowpass, bandpass, highpass)."""
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    g = np.tan(np.pi * np.clip(cutoff, 10.0, SR * 0.45) / SR)
    k = 1.0 / q
    a1 = 1.0 / (1.0 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
    lp = np.empty_like(x)
    bp = np.empty_like(x)
    ic1 = 0.0
    ic2 = 0.0
    for i in range(len(x)):
        v3 = x[i] - ic2
        v1 = a1[i] * ic1 + a2[i] * v3
        v2 = ic2 + a2[i] * ic1 + a3[i] * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        lp[i] = v2
        bp[i] = v1
    hp = x - k * bp - lp
    return lp, bp, hp


def lowpass(x, cutoff, q=0.707):
    return svf(x, cutoff, q)[0]


def lowpass_steep(x, cutoff):
    """Two filters in a row: a 24 dB/octave slope, to darken noise properly."""
    return lowpass(lowpass(x, cutoff, 0.54), cutoff, 1.31)


def highpass(x, cutoff, q=0.707):
    return svf(x, cutoff, q)[2]


def bandpass(x, centre, q=1.0):
    return svf(x, centre, q)[1]


def coloured_noise(rng, duration, slope):
    """Noise whose power falls by `slope` (0 white, 1 pink, 2 brown) per octave-ish of 1/f^slope."""
    n = int(round(duration * SR))
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1.0 / SR)
    f[0] = f[1]
    spectrum *= f ** (-slope / 2.0)
    x = np.fft.irfft(spectrum, n)
    return x / np.max(np.abs(x))


def modes(t, freqs, decays, amps, phases=None):
    """A bank of exponentially decaying sines: how struck wood, glass and metal ring."""
    out = np.zeros_like(t)
    for i, (f, d, a) in enumerate(zip(freqs, decays, amps)):
        phase = 0.0 if phases is None else phases[i]
        out += a * np.exp(-t / d) * np.sin(2 * np.pi * f * t + phase)
    return out


def sweep(t, f0, f1, time_constant):
    """Phase of a tone gliding exponentially from f0 towards f1."""
    freq = f1 + (f0 - f1) * np.exp(-t / time_constant)
    return 2 * np.pi * np.cumsum(freq) / SR


def click(rng, duration=0.004, bright=8000.0):
    """A short broadband transient: the moment of contact."""
    t = seconds(duration)
    burst = rng.standard_normal(len(t)) * np.exp(-t / (duration / 4))
    return lowpass(burst, bright)


def saturate(x, drive):
    """Soft clipping: louder without harsh peaks, the punch of a big sound."""
    x = x / np.max(np.abs(x))
    return np.tanh(drive * x) / np.tanh(drive)


def normalise(x):
    x = x - np.mean(x)
    return x * (PEAK / np.max(np.abs(x)))


# ----------------------------------------------------------------------------------------------
# Material voices, shared by several sounds


WOOD_MODES = [190.0, 415.0, 690.0, 1040.0, 1480.0, 2120.0]
WOOD_DECAYS = [0.075, 0.05, 0.038, 0.028, 0.019, 0.012]
WOOD_AMPS = [1.0, 0.75, 0.55, 0.4, 0.25, 0.15]


def wood_knock(rng, pitch=1.0, length=0.3, damping=1.0, brightness=1.0):
    t = seconds(length)
    f = [m * pitch * rng.uniform(0.97, 1.03) for m in WOOD_MODES]
    d = [x * damping for x in WOOD_DECAYS]
    a = [x * brightness ** i for i, x in enumerate(WOOD_AMPS)]
    ring = modes(t, f, d, a, rng.uniform(0, 2 * np.pi, len(f)))
    ring *= np.clip(t / 0.0008, 0, 1)
    return ring + place(np.zeros_like(t), click(rng, 0.003, 5000.0 * brightness), 0.0, 0.8)


def glass_tinkle(rng, low, high, length=0.25, decay=(0.015, 0.08)):
    t = seconds(length)
    count = 3
    base = math.exp(rng.uniform(math.log(low), math.log(high)))
    # Glass shards ring at inharmonic ratios close to those of a free plate.
    ratios = np.array([1.0, 1.0 + rng.uniform(0.35, 0.7), 2.0 + rng.uniform(0.2, 0.9)])
    f = np.minimum(base * ratios[:count], SR * 0.42)
    d = rng.uniform(decay[0], decay[1], count) * np.array([1.0, 0.7, 0.45])
    a = np.array([1.0, 0.6, 0.35]) * rng.uniform(0.7, 1.0, count)
    return modes(t, f, d, a, rng.uniform(0, 2 * np.pi, count)) * np.clip(t / 0.0004, 0, 1)


def metal_ring(rng, base, length=0.4, decay=0.2, partials=5):
    t = seconds(length)
    ratios = np.array([1.0, 2.76, 5.40, 8.93, 13.34])[:partials]
    f = np.minimum(base * ratios * rng.uniform(0.98, 1.02, partials), SR * 0.42)
    d = decay * np.array([1.0, 0.7, 0.5, 0.35, 0.25])[:partials]
    a = np.array([1.0, 0.7, 0.45, 0.3, 0.2])[:partials]
    return modes(t, f, d, a, rng.uniform(0, 2 * np.pi, partials))


def creak(rng, length, rate_from, rate_to, pitch=1.0):
    """Stick-slip friction of wood on wood: a jittery pulse train rung through wood modes."""
    t = seconds(length)
    rate = rate_from + (rate_to - rate_from) * (t / length) ** 1.3
    rate *= 1.0 + 0.08 * np.sin(2 * np.pi * 7.0 * t + rng.uniform(0, 6.28))
    phase = np.cumsum(rate) / SR
    pulses = np.zeros_like(t)
    wraps = np.nonzero(np.diff(np.floor(phase)) > 0)[0]
    pulses[wraps] = rng.uniform(0.5, 1.0, len(wraps))
    ir_t = seconds(0.05)
    ir = modes(ir_t, [m * pitch for m in (620.0, 980.0, 1530.0, 2300.0)], [0.012, 0.01, 0.007, 0.005],
               [1.0, 0.8, 0.55, 0.3])
    out = np.convolve(pulses, ir)[:len(t)]
    return out * bell(t, length, 0.6, 0.8)


def coin_tone(t, freq, decay):
    """A bright, slightly bell-like ping with a few harmonics."""
    tone = (np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(4 * np.pi * freq * t) +
            0.12 * np.sin(6 * np.pi * freq * t))
    ting = 0.25 * np.sin(2 * np.pi * freq * 4.2 * t) * np.exp(-t / 0.03)
    return (tone * np.exp(-t / decay) + ting) * np.clip(t / 0.002, 0, 1)


def brass_note(t, freq, length, brightness=1.0, vibrato=0.0):
    """A bright fanfare voice: a harmonic stack whose upper partials open with the attack."""
    env = np.clip(t / 0.02, 0, 1) * np.exp(-np.maximum(t - 0.02, 0) / length)
    wobble = 1.0 + vibrato * np.clip((t - 0.15) / 0.2, 0, 1) * np.sin(2 * np.pi * 5.5 * t)
    phase = 2 * np.pi * np.cumsum(freq * wobble) / SR
    opening = np.clip(t / 0.06, 0, 1)
    out = np.zeros_like(t)
    for k in range(1, 9):
        if freq * k > SR * 0.4:
            break
        out += (1.0 / k) * (opening ** (k * 0.5)) * brightness ** (k - 1) * np.sin(k * phase)
    return out * env


# ----------------------------------------------------------------------------------------------
# The sounds


def throw_sound(rng, length, centre_from, centre_peak, centre_to, q, spin_rate, spin_depth, body):
    """The air torn by a tumbling weapon: a resonant noise band that rises and falls as it passes,
    fluttering with the spin; heavy weapons add a low push of air."""
    t = seconds(length)
    peak_at = 0.35 * length
    rise = np.clip(t / peak_at, 0, 1)
    fall = np.clip((t - peak_at) / (length - peak_at), 0, 1)
    centre = np.where(t < peak_at, centre_from * (centre_peak / centre_from) ** rise,
                      centre_peak * (centre_to / centre_peak) ** fall)
    noise = rng.standard_normal(len(t))
    band = bandpass(noise, centre, q)
    air = lowpass(noise, centre * 2.5) * 0.25
    spin = 1.0 - spin_depth * (0.5 + 0.5 * np.cos(2 * np.pi * spin_rate * t + rng.uniform(0, 6.28)))
    out = (band + air) * bell(t, length, 1.3, 2.2) * spin
    if body > 0:
        push = np.sin(sweep(t, 95.0, 55.0, length * 0.6)) * bell(t, length, 1.2, 2.5)
        out = out / np.max(np.abs(out)) + body * push
    return fade_out(out)


def throw_light(rng):
    return throw_sound(rng, 0.26, 1800.0, 4200.0, 2600.0, 2.5, 22.0, 0.35, 0.0)


def throw_medium(rng):
    return throw_sound(rng, 0.36, 700.0, 1900.0, 1100.0, 2.0, 14.0, 0.45, 0.0)


def throw_heavy(rng):
    return throw_sound(rng, 0.5, 260.0, 800.0, 420.0, 1.6, 8.0, 0.55, 0.25)


def impact_1(rng):
    """Wood: a hollow knock on a table top."""
    out = silence(0.4)
    place(out, wood_knock(rng, pitch=1.0, length=0.4), 0.0)
    t = seconds(0.4)
    place(out, 0.5 * np.sin(sweep(t, 150.0, 90.0, 0.03)) * attack_decay(t, 0.001, 0.05), 0.0)
    return fade_out(out)


def impact_2(rng):
    """A soft, heavy body: a dull thump into a cushion or a carpet. The boxy knock around 250 Hz
    keeps it audible on a phone's small speaker, which cannot play the low thump itself."""
    t = seconds(0.45)
    thump = np.sin(sweep(t, 160.0, 60.0, 0.035)) * attack_decay(t, 0.002, 0.08)
    box = modes(t, [240.0, 370.0], [0.04, 0.025], [1.0, 0.5]) * np.clip(t / 0.002, 0, 1)
    muffle = lowpass(rng.standard_normal(len(t)), 520.0) * attack_decay(t, 0.002, 0.035)
    muffle /= np.max(np.abs(muffle))
    out = saturate(thump + box + 0.5 * muffle, 1.8)
    return fade_out(out)


def impact_3(rng):
    """Metal: a damped clank on a radiator or a pan."""
    out = silence(0.55)
    place(out, metal_ring(rng, 410.0, length=0.55, decay=0.11), 0.0)
    place(out, click(rng, 0.003, 12000.0), 0.0, 1.5)
    t = seconds(0.55)
    place(out, 0.4 * np.sin(sweep(t, 200.0, 130.0, 0.02)) * attack_decay(t, 0.001, 0.03), 0.0)
    return fade_out(out)


def impact_4(rng):
    """Stone: a gritty knock of brick on a tiled floor."""
    t = seconds(0.35)
    grit = bandpass(rng.standard_normal(len(t)), 1300.0, 0.9) * attack_decay(t, 0.001, 0.022)
    grit /= np.max(np.abs(grit))
    body = modes(t, [150.0, 345.0, 780.0], [0.04, 0.025, 0.015], [1.0, 0.6, 0.35]) * np.clip(t / 0.001, 0, 1)
    crunch = np.zeros_like(t)
    for _ in range(14):
        place(crunch, click(rng, 0.0015, 6000.0), rng.uniform(0.0, 0.045), rng.uniform(0.2, 0.6))
    out = 0.8 * grit + body + 0.5 * crunch
    return fade_out(out)


def wood_break(rng, length, splinters, spread, thuds, creak_first=0.0, pitch=1.0):
    """Furniture giving way: the sharp crack of the grain, splinters tearing off, pieces landing."""
    out = silence(length)
    start = 0.0
    if creak_first > 0:
        place(out, creak(rng, creak_first, 35.0, 90.0, pitch), 0.0, 0.5)
        start = creak_first * 0.9
    crack = highpass(click(rng, 0.006, 14000.0), 1200.0)
    place(out, crack / np.max(np.abs(crack)), start, 1.0)
    place(out, wood_knock(rng, pitch=1.6 * pitch, length=0.2, damping=0.45, brightness=1.3), start, 0.9)
    for _ in range(splinters):
        at = start + spread * rng.power(0.45)
        fade = 1.0 - (at - start) / (spread * 1.4)
        knock = wood_knock(rng, pitch=pitch * rng.uniform(1.2, 3.0), length=0.08, damping=rng.uniform(0.15, 0.4),
                           brightness=1.2)
        place(out, knock, at, rng.uniform(0.15, 0.45) * fade)
    # Fibres tearing: noise chopped into grains, in the band where splintering wood rasps.
    t = seconds(length)
    tear = bandpass(rng.standard_normal(len(t)), 2400.0 * pitch, 1.2)
    gate = (rng.uniform(0, 1, len(t) // 220 + 1) > 0.55).repeat(220)[:len(t)]
    tear_env = np.exp(-np.maximum(t - start, 0) / (spread * 0.4)) * (t >= start)
    place(out, tear * gate * tear_env / np.max(np.abs(tear)), 0.0, 0.25)
    for at, size in thuds:
        place(out, wood_knock(rng, pitch=pitch * size, length=0.25, damping=0.8), start + at, 0.55)
    return fade_out(saturate(out, 1.4))


def break_furniture_1(rng):
    return wood_break(rng, 0.75, splinters=22, spread=0.25, thuds=[(0.32, 0.8)])


def break_furniture_2(rng):
    return wood_break(rng, 1.05, splinters=40, spread=0.45, thuds=[(0.28, 0.7), (0.46, 0.95), (0.63, 0.8)],
                      pitch=0.85)


def break_furniture_3(rng):
    return wood_break(rng, 1.15, splinters=28, spread=0.35, thuds=[(0.4, 0.75), (0.58, 1.1)], creak_first=0.28,
                      pitch=1.1)


def shatter(rng, length, low, high, shards, spread, decay, body=None, crash_tone=6000.0):
    """Glass or ceramic flying apart: a bright crash, then a rain of ringing shards."""
    out = silence(length)
    t = seconds(length)
    crash = highpass(rng.standard_normal(len(t)), 2500.0) * attack_decay(t, 0.0005, 0.03)
    place(out, crash / np.max(np.abs(crash)), 0.0, 0.6)
    place(out, highpass(click(rng, 0.003, 16000.0), 1500.0), 0.0, 2.0)
    if body is not None:
        freq, tau = body
        ring = modes(t, [freq, freq * 2.32, freq * 4.25], [tau, tau * 0.6, tau * 0.35], [1.0, 0.5, 0.3])
        place(out, ring, 0.0, 0.6)
    for i in range(shards):
        # Most shards ring out at once; the rest fall and bounce later.
        at = spread * rng.power(0.35) if i % 4 else spread * rng.uniform(0.2, 1.0)
        fade = (1.0 - at / (spread * 1.25)) ** 1.5
        place(out, glass_tinkle(rng, low, high, 0.25, decay), at, rng.uniform(0.25, 0.7) * fade)
    return fade_out(saturate(out, 1.3))


def break_object_1(rng):
    """A drinking glass."""
    return shatter(rng, 0.8, 2600.0, 8500.0, shards=60, spread=0.55, decay=(0.02, 0.09))


def break_object_2(rng):
    """A ceramic plate: lower, shorter clacks."""
    return shatter(rng, 0.7, 1300.0, 5200.0, shards=45, spread=0.45, decay=(0.01, 0.04), body=(1150.0, 0.05))


def break_object_3(rng):
    """A vase: a glassy body note under a big shower of shards."""
    return shatter(rng, 1.1, 2200.0, 9000.0, shards=90, spread=0.8, decay=(0.02, 0.1), body=(760.0, 0.12))


def explosion(rng, length, body_decay, sweep_from, sweep_to, sub_from, sub_to, sub_decay, rumble, crackles, drive):
    """The crack of the blast, a boom whose brightness dies away as the pressure front passes, the
    thump in the chest and falling debris. The boom is kept strong between 100 Hz and 1 kHz: a
    phone's speaker plays little of the thump below."""
    t = seconds(length)
    out = silence(length)
    place(out, click(rng, 0.006, 10000.0), 0.0, 1.5)
    cutoff = sweep_to + (sweep_from - sweep_to) * np.exp(-t / (length * 0.12))
    blast = lowpass_steep(rng.standard_normal(len(t)), cutoff) * attack_decay(t, 0.003, body_decay)
    place(out, blast / np.max(np.abs(blast)), 0.0, 1.0)
    boom = lowpass_steep(rng.standard_normal(len(t)), 320.0) * attack_decay(t, 0.006, body_decay * 1.6)
    place(out, boom / np.max(np.abs(boom)), 0.0, 1.1)
    sub = np.sin(sweep(t, sub_from, sub_to, 0.12)) * attack_decay(t, 0.004, sub_decay)
    place(out, sub, 0.0, 0.45)
    if rumble > 0:
        # A long low roll: brown noise under 160 Hz, swelling in slow waves.
        roll = lowpass_steep(coloured_noise(rng, length, 2.0), 160.0)
        waves = 1.0 + 0.5 * np.sin(2 * np.pi * rng.uniform(2.5, 4.0) * t + rng.uniform(0, 6.28))
        roll_env = np.clip(t / 0.08, 0, 1) * np.exp(-t / (length * 0.5))
        place(out, roll / np.max(np.abs(roll)) * waves * roll_env, 0.0, rumble)
    debris = np.zeros_like(t)
    for _ in range(crackles):
        at = length * 0.7 * rng.power(0.6)
        place(debris, bandpass(click(rng, 0.002, 9000.0), 1800.0, 0.8), at, rng.uniform(0.2, 1.0) * (1 - at / length))
    place(out, debris / max(np.max(np.abs(debris)), 1e-9), 0.0, 0.2)
    return fade_out(saturate(out, drive), 0.05)


def explosion_1(rng):
    return explosion(rng, 1.3, 0.2, 6000.0, 450.0, 75.0, 40.0, 0.3, 0.0, 50, 2.4)


def explosion_2(rng):
    return explosion(rng, 1.5, 0.26, 4500.0, 350.0, 58.0, 30.0, 0.45, 0.9, 70, 2.8)


def pop(t, base, kick, kick_time, decay):
    """A bubbly UI pop: a tone that drops quickly to its pitch."""
    phase = 2 * np.pi * np.cumsum(base + kick * np.exp(-t / kick_time)) / SR
    return np.sin(phase) * attack_decay(t, 0.001, decay)


def ui_click(rng):
    t = seconds(0.1)
    out = pop(t, 520.0, 900.0, 0.008, 0.018)
    place(out, highpass(click(rng, 0.0015, 9000.0), 3000.0), 0.0, 0.15)
    return fade_out(out)


def ui_toggle(rng):
    out = silence(0.16)
    t = seconds(0.1)
    place(out, pop(t, 620.0, 500.0, 0.006, 0.015), 0.0, 0.8)
    place(out, pop(t, 930.0, 700.0, 0.006, 0.02), 0.055, 1.0)
    return fade_out(out)


def coin_1(rng):
    out = silence(0.45)
    place(out, coin_tone(seconds(0.08), 987.77, 0.2), 0.0, 0.8)   # B5
    place(out, coin_tone(seconds(0.4), 1318.51, 0.12), 0.065)      # E6
    return fade_out(out)


def coins_many(rng):
    out = silence(1.0)
    scale = [1046.5, 1174.66, 1318.51, 1567.98, 1760.0, 2093.0]  # C6 pentatonic
    at = 0.0
    for i in range(9):
        f = scale[int(rng.integers(0, len(scale)))] * rng.uniform(0.995, 1.005)
        place(out, coin_tone(seconds(0.3), f, rng.uniform(0.06, 0.1)), at, rng.uniform(0.55, 0.9))
        at += rng.uniform(0.045, 0.085)
    t = seconds(1.0)
    shimmer = highpass(rng.standard_normal(len(t)), 7000.0) * bell(t, 0.9, 1.0, 3.0) * 0.05
    return fade_out(out + shimmer)


def chest_open(rng):
    out = silence(1.0)
    place(out, creak(rng, 0.34, 28.0, 75.0, 0.8), 0.0, 0.8)
    place(out, wood_knock(rng, pitch=0.7, length=0.3, damping=0.9), 0.33, 0.9)
    notes = [1046.5, 1318.51, 1567.98, 2093.0]  # C6 E6 G6 C7
    for i, f in enumerate(notes):
        place(out, coin_tone(seconds(0.5), f, 0.16), 0.42 + 0.075 * i, 0.45)
    t = seconds(0.55)
    sparkle = highpass(rng.standard_normal(len(t)), 6000.0) * bell(t, 0.55, 0.8, 2.5)
    place(out, sparkle, 0.42, 0.08)
    return fade_out(out)


def key(rng):
    out = silence(0.55)
    for at, gain in [(0.0, 1.0), (0.07, 0.7), (0.15, 0.55)]:
        place(out, metal_ring(rng, rng.uniform(2100.0, 2500.0), length=0.3, decay=0.07, partials=3), at, gain)
        place(out, highpass(click(rng, 0.002, 14000.0), 2000.0), at, 0.6 * gain)
    t = seconds(0.3)
    place(out, coin_tone(t, 1760.0, 0.1), 0.24, 0.55)  # A6: the "got it" ding
    return fade_out(out)


def reward(rng):
    out = silence(1.4)
    run = [(523.25, 0.0), (659.25, 0.11), (783.99, 0.22)]  # C5 E5 G5
    for f, at in run:
        place(out, brass_note(seconds(0.3), f, 0.12), at, 0.7)
    final = seconds(1.4 - 0.33)
    for f, gain in [(1046.5, 1.0), (783.99, 0.5), (659.25, 0.45), (523.25, 0.5)]:  # C major chord
        place(out, brass_note(final, f, 0.55, vibrato=0.006 if f > 1000 else 0.0), 0.33, gain)
    for i in range(10):
        f = [2093.0, 2637.0, 3136.0][i % 3] * rng.uniform(0.998, 1.002)
        place(out, coin_tone(seconds(0.3), f, 0.07), 0.36 + 0.06 * i, 0.12 * (1 - i / 12))
    return fade_out(out, 0.1)


def win_jingle(rng):
    """The level is won: a quick rising arpeggio into a bright chord with a sprinkle of coins,
    short enough to end before the level-end screens come up."""
    out = silence(1.2)
    run = [(783.99, 0.0), (987.77, 0.075), (1174.66, 0.15)]  # G5 B5 D6
    for f, at in run:
        place(out, brass_note(seconds(0.22), f, 0.08, brightness=0.9), at, 0.55)
    final = seconds(1.2 - 0.24)
    for f, gain in [(1567.98, 0.9), (1174.66, 0.45), (987.77, 0.4), (783.99, 0.5)]:  # G major chord
        place(out, brass_note(final, f, 0.35, vibrato=0.005 if f > 1500 else 0.0), 0.24, gain)
    for i in range(8):
        f = [2349.32, 3135.96, 3951.07][i % 3] * rng.uniform(0.998, 1.002)
        place(out, coin_tone(seconds(0.25), f, 0.05), 0.26 + 0.05 * i, 0.1 * (1 - i / 10))
    return fade_out(out, 0.12)


def ui_whoosh(rng):
    t = seconds(0.3)
    centre = 600.0 * (3200.0 / 600.0) ** (t / 0.3)
    noise = rng.standard_normal(len(t))
    out = bandpass(noise, centre, 1.2) + 0.3 * lowpass(noise, centre)
    return fade_out(out * bell(t, 0.3, 1.6, 1.6))


SOUNDS = [
    throw_light, throw_medium, throw_heavy,
    impact_1, impact_2, impact_3, impact_4,
    break_furniture_1, break_furniture_2, break_furniture_3,
    break_object_1, break_object_2, break_object_3,
    explosion_1, explosion_2,
    ui_click, ui_toggle, coin_1, coins_many, chest_open, key, reward, ui_whoosh, win_jingle,
]


# ----------------------------------------------------------------------------------------------
# Output, measurements and checks


LICENSE = """Sound effects in this folder
============================

Every .wav file here was synthesised by tools/sounds/gen_sounds.py of this repository, from
noise, sine modes and envelopes only: no recordings and no third-party samples were used.

They are dedicated to the public domain under CC0 1.0 Universal
(https://creativecommons.org/publicdomain/zero/1.0/legalcode). You may copy, modify and use
them for any purpose without asking and without credit.

Regenerate them with:  /usr/bin/python3 tools/sounds/gen_sounds.py
Check them with:       tools/sounds/check.sh
"""


def render(fn):
    # A seed per sound from its name: adding a sound does not change the others.
    rng = np.random.default_rng(zlib.crc32(fn.__name__.encode()))
    return normalise(np.asarray(fn(rng), dtype=float))


def to_pcm16(x):
    return np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def measure(pcm):
    x = pcm.astype(float) / 32768.0
    spectrum = np.abs(np.fft.rfft(x))
    f = np.fft.rfftfreq(len(x), 1.0 / SR)
    power = spectrum ** 2
    return {
        "seconds": len(x) / SR,
        "peak_db": 20 * math.log10(np.max(np.abs(x))),
        "rms_db": 20 * math.log10(math.sqrt(np.mean(x ** 2))),
        "centroid": float(np.sum(f * spectrum) / np.sum(spectrum)),
        "low_share": float(np.sum(power[f < 150.0]) / np.sum(power)),
        "low_tail_db": low_tail_db(x),
    }


def low_tail_db(x):
    """Level below 150 Hz after the first half second: how long a rumble rolls on."""
    tail = x[int(0.5 * SR):]
    if len(tail) < 1024:
        return -120.0
    spectrum = np.fft.rfft(tail)
    spectrum[np.fft.rfftfreq(len(tail), 1.0 / SR) >= 150.0] = 0
    low = np.fft.irfft(spectrum, len(tail))
    return 20 * math.log10(max(math.sqrt(np.mean(low ** 2)), 1e-6))


def check(m):
    """The sound design in numbers; the generator refuses to write sounds that drift from it."""
    problems = []
    for name, v in m.items():
        if not 0.1 <= v["seconds"] <= 1.5:
            problems.append(f"{name}: {v['seconds']:.2f} s long")
        if abs(v["peak_db"] + 1.0) > 0.1:
            problems.append(f"{name}: peak {v['peak_db']:.2f} dBFS")
        if v["rms_db"] < -30.0:
            problems.append(f"{name}: too quiet, RMS {v['rms_db']:.1f} dBFS")

    def order(names, what):
        values = [m[n]["centroid"] for n in names]
        if any(a <= b * 1.2 for a, b in zip(values, values[1:])):
            problems.append(f"{what}: centroids {', '.join(f'{n} {c:.0f} Hz' for n, c in zip(names, values))}")

    order(["throw_light", "throw_medium", "throw_heavy"], "throws from light to heavy should darken")
    glass = min(m[f"break_object_{i}"]["centroid"] for i in (1, 2, 3))
    wood = max(m[f"break_furniture_{i}"]["centroid"] for i in (1, 2, 3))
    if glass <= wood * 1.2:
        problems.append(f"glass/ceramic breaks ({glass:.0f} Hz) should be brighter than wood ({wood:.0f} Hz)")
    impacts = sorted(m[f"impact_{i}"]["centroid"] for i in (1, 2, 3, 4))
    if any(b < a * 1.15 for a, b in zip(impacts, impacts[1:])):
        problems.append(f"impact materials sound too alike: centroids {impacts}")
    if m["explosion_2"]["low_tail_db"] < m["explosion_1"]["low_tail_db"] + 6.0:
        problems.append("explosion_2 should rumble on below 150 Hz well after explosion_1 has died down")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(REPO, "assets", "sounds"))
    parser.add_argument("--manifest", default=os.path.join(REPO, "tools", "sounds", "MANIFEST.sha256"))
    parser.add_argument("--report", action="store_true", help="print the measurements of every sound")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    rendered = {fn.__name__: to_pcm16(render(fn)) for fn in SOUNDS}
    measurements = {name: measure(pcm) for name, pcm in rendered.items()}
    if args.report:
        print(f"{'sound':20s} {'s':>5s} {'peak dB':>8s} {'rms dB':>7s} {'centroid':>9s} {'<150Hz':>7s} {'tail dB':>8s}")
        for name, v in measurements.items():
            print(f"{name:20s} {v['seconds']:5.2f} {v['peak_db']:8.2f} {v['rms_db']:7.1f} "
                  f"{v['centroid']:8.0f}  {v['low_share']:6.3f} {v['low_tail_db']:8.1f}")
    problems = check(measurements)
    if problems:
        print("gen_sounds: the sounds do not meet their design:\n  " + "\n  ".join(problems), file=sys.stderr)
        return 1

    lines = []
    for name, pcm in rendered.items():
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, pcm)
        with open(path, "rb") as f:
            lines.append((f"assets/sounds/{name}.wav", hashlib.sha256(f.read()).hexdigest()))
    license_path = os.path.join(args.out, "LICENSE.txt")
    with open(license_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(LICENSE)
    lines.append(("assets/sounds/LICENSE.txt", hashlib.sha256(LICENSE.encode()).hexdigest()))
    with open(args.manifest, "w", encoding="utf-8", newline="\n") as f:
        for path, digest in sorted(lines):
            f.write(f"{digest}  {path}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
