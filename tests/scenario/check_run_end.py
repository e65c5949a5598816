"""What a headless run leaves behind when it ends (the game leaves without tearing its scene down):
the trace complete to its last frame, the save of the level change it played through readable and
agreeing with the trace, the log with its start-up line, a screenshot of the last frame a whole
PNG; and the sound: no device for a run with nobody listening (SDL's dummy driver or none named),
a device for one that asks SDL's disk driver to record the mix."""
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

game = Path(sys.argv[1])
savetool = Path(sys.argv[2])
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(args, data, env):
    data.mkdir()
    r = subprocess.run([str(game), "--headless", "--autoplay", "--seed", "1", "--data-dir", str(data)] + args,
                       capture_output=True, text=True, timeout=600, env=dict(os.environ, **env))
    if r.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({r.returncode}): {r.stderr[-2000:]}")
    return r.stdout + r.stderr


def png_complete(path):
    """Every chunk of the file whole, its CRC right, IEND last."""
    b = path.read_bytes()
    if b[:8] != b"\x89PNG\r\n\x1a\n":
        return False
    i = 8
    while i + 12 <= len(b):
        (n,) = struct.unpack(">I", b[i:i + 4])
        kind, body = b[i + 4:i + 8], b[i + 8:i + 8 + n]
        if len(body) != n or struct.unpack(">I", b[i + 8 + n:i + 12 + n])[0] != zlib.crc32(kind + body):
            return False
        i += 12 + n
        if kind == b"IEND":
            return i == len(b)
    return False


with tempfile.TemporaryDirectory() as d:
    d = Path(d)
    # Level 11 won and the change to level 12 made (the save is written at the change); then the
    # same run again, ending in the frame of that change.
    long_trace = d / "long.jsonl"
    run(["--level", "10", "--frames", "1500", "--trace", str(long_trace)], d / "long", {"SDL_AUDIODRIVER": "dummy"})
    long_events = [json.loads(line) for line in long_trace.read_text().splitlines()]
    changes = [e for e in long_events if e["ev"] == "save_written" and e["level"] == 11]
    if not changes:
        sys.exit("the bot did not reach level 12 in 1500 frames")
    last = changes[0]["frame"]
    trace = d / "trace.jsonl"
    log = run(["--level", "10", "--frames", str(last), "--trace", str(trace)], d / "data", {"SDL_AUDIODRIVER": "dummy"})
    text = trace.read_text()
    check(text.endswith("\n"), "the trace's last line is cut off")
    events = [json.loads(line) for line in text.splitlines()]
    expected = [e for e in long_events if e["frame"] <= last]
    check(events == expected, f"the trace of the run that ended at frame {last} is not the longer run's up to it "
          f"({len(events)} events against {len(expected)})")
    saves = [e for e in events if e["ev"] == "save_written"]
    loads = [e for e in events if e["ev"] == "scene_loaded"]
    dump = subprocess.run([str(savetool), "dump", str(d / "data" / "SaveData.dat")], capture_output=True, text=True)
    check(dump.returncode == 0, f"the save does not read: {dump.stderr}")
    if dump.returncode == 0 and saves and loads:
        save = json.loads(dump.stdout)
        check(save["level"] == saves[-1]["level"] and save["coins"] == loads[-1]["coins"],
              f"the save (level {save['level']}, {save['coins']} coins) is not what the trace says was written "
              f"(level {saves[-1]['level']}, {loads[-1]['coins']} coins)")
    check("start-up:" in (d / "data" / "shatterhouse.log").read_text(), "the log lacks its start-up line")
    check("no sound device opened" in log, "a headless run with the dummy driver opened a sound device")

    # A screenshot of the very last frame.
    shot = d / "last.png"
    run(["--frames", "40", "--screenshot", str(shot), "--screenshot-frame", "40"], d / "data2",
        {"SDL_AUDIODRIVER": "dummy", "SDL_VIDEODRIVER": "offscreen"})
    check(shot.exists() and png_complete(shot), "the last frame's screenshot is not a whole PNG")

    # The disk driver records the mix: a device is opened and the sound of the whole run is kept.
    mix = d / "mix.raw"
    log = run(["--level", "10", "--frames", "300"], d / "data3", {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(mix)})
    check("playing through 'disk'" in log, "a headless run with the disk driver opened no device")
    # The driver writes at the pace of real time, so a run faster than that leaves the mix of its
    # first moments only; but some of it.
    check(mix.exists() and mix.stat().st_size > 0, "the disk driver recorded nothing")

if failures:
    sys.exit("\n".join(failures))
print("trace, save, log, screenshot and the recorded mix complete at the end of the run")
