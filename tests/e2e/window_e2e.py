"""Plays the game in a real window under Xvfb: xdotool clicks on the room throw weapons, a drag
turns the view, a click on the settings button opens the settings popup. Checked in the trace."""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

GAME = sys.argv[1]
W, H = 540, 960
# The lobby's settings button, as a fraction of the window (top-left origin).
SETTINGS = (0.092, 0.093)


def sh(*args, env=None, check=True):
    return subprocess.run(list(args), env=env, check=check, capture_output=True, text=True, timeout=60)


def start_xvfb():
    # Xvfb picks a free display itself and writes its number (a lock file left by a killed run is
    # no obstacle to it, unlike to a scan of lock files).
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x1100x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(w,))
    os.close(w)
    ready, _, _ = select.select([r], [], [], 15)
    number = os.read(r, 16).decode().strip() if ready else ""
    os.close(r)
    if not number:
        proc.kill()
        sys.exit("could not start Xvfb")
    return proc, f":{number}"


def play(display, workdir, name, actions, frames=900):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    trace = workdir / f"{name}.jsonl"
    data = workdir / f"data-{name}"
    data.mkdir()
    game = subprocess.Popen([GAME, "--level", "10", "--seed", "3", "--size", f"{W}x{H}", "--frames", str(frames),
                             "--trace", str(trace), "--data-dir", str(data), "--consent", "no"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        win = None
        for _ in range(100):
            r = sh("xdotool", "search", "--name", "Shatterhouse", env=env, check=False)
            if r.stdout.strip():
                win = r.stdout.split()[0]
                break
            if game.poll() is not None:
                break
            time.sleep(0.2)
        if not win:
            out, err = game.communicate(timeout=30) if game.poll() is not None else ("", "")
            sys.exit(f"{name}: no game window appeared ({game.returncode}): {err[-2000:]}")
        time.sleep(2.5)  # the lobby fades in
        for a in actions:
            a(env, win)
            time.sleep(0.6)
        game.wait(timeout=120)
    finally:
        if game.poll() is None:
            game.kill()
    if game.returncode != 0:
        sys.exit(f"{name}: the game exited with {game.returncode}: {game.stderr.read()[-2000:]}")
    return [json.loads(line) for line in trace.read_text().splitlines()]


def click(x, y):
    def act(env, win):
        sh("xdotool", "mousemove", "--window", win, str(int(x)), str(int(y)), env=env)
        sh("xdotool", "click", "1", env=env)
    return act


def drag(x0, y0, x1, y1, steps=12):
    def act(env, win):
        sh("xdotool", "mousemove", "--window", win, str(int(x0)), str(int(y0)), env=env)
        sh("xdotool", "mousedown", "1", env=env)
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            sh("xdotool", "mousemove", "--window", win, str(int(x)), str(int(y)), env=env)
            time.sleep(0.03)
        sh("xdotool", "mouseup", "1", env=env)
    return act


def main():
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        sys.exit("Xvfb and xdotool are needed (scripts/setup installs them)")
    xvfb, display = start_xvfb()
    failures = []
    try:
        with tempfile.TemporaryDirectory() as d:
            d = Path(d)
            # A drag turns the view; a click on the gear opens the settings popup.
            ev = play(display, d, "settings", [drag(120, 600, 420, 600),
                                               click(W * SETTINGS[0], H * SETTINGS[1])])
            turns = [e for e in ev if e["ev"] == "turn" and abs(e["yaw"] + 180) > 0.01]
            if not turns:
                failures.append("the drag did not turn the view")
            if any(e["ev"] == "throw" for e in ev):
                failures.append("a drag or a button click threw a weapon")
            if not any(e["ev"] == "screen" and e.get("state") == "open" and "etting" in e.get("name", "")
                       for e in ev):
                failures.append("the settings popup did not open")
            # Clicks on the room throw weapons.
            ev = play(display, d, "throws", [click(270, 520), click(180, 600), click(360, 560)])
            taps = [e for e in ev if e["ev"] == "tap"]
            throws = [e for e in ev if e["ev"] == "throw"]
            if len(taps) < 3:
                failures.append(f"{len(taps)} taps seen for 3 clicks")
            if len(throws) < 3:
                failures.append(f"{len(throws)} throws for 3 clicks")
            print(f"turns {len(turns)}, taps {len(taps)}, throws {len(throws)}")
    finally:
        xvfb.kill()
    if failures:
        sys.exit("; ".join(failures))


if __name__ == "__main__":
    main()
