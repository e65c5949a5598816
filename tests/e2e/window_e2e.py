"""Plays the game in a real window under Xvfb: xdotool clicks on the room throw weapons, a drag
turns the view, a click on the settings button opens the settings popup; a level won by clicks, its bonus declined and
its skin-progress window closed leads into the next level with the raised number on the HUD.
Checked in the trace."""
import json
import os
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


def sh(*args, env=None, check=True, stdin=None):
    return subprocess.run(list(args), env=env, check=check, capture_output=True, text=True, timeout=60, input=stdin)


def display_taken(n):
    """A display whose lock names a live server (a lock left by a killed server is free)."""
    lock = Path(f"/tmp/.X{n}-lock")
    try:
        pid = int(lock.read_text().strip())
    except (OSError, ValueError):
        return lock.exists()
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def start_xvfb():
    for n in range(90, 120):
        if not display_taken(n):
            proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "800x1100x24", "-nolisten", "tcp"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if Path(f"/tmp/.X11-unix/X{n}").exists():
                    return proc, f":{n}"
                time.sleep(0.1)
            proc.kill()
    sys.exit("could not start Xvfb")


def stop_xvfb(proc):
    """Terminated, not killed: the server removes its lock and socket on the way out."""
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()


def game_window(env, game, name):
    """The game's window once it appears; the test ends if the game exits first."""
    for _ in range(100):
        r = sh("xdotool", "search", "--name", "Shatterhouse", env=env, check=False)
        if r.stdout.strip():
            return r.stdout.split()[0]
        if game.poll() is not None:
            break
        time.sleep(0.2)
    out, err = game.communicate(timeout=30) if game.poll() is not None else ("", "")
    sys.exit(f"{name}: no game window appeared ({game.returncode}): {err[-2000:]}")


def wait_for_lobby(game, trace):
    """The lobby is ready (faded in, its switches live) before the first action; a loaded machine
    may take much longer than the fade's second to get there."""
    deadline = time.time() + 120
    while time.time() < deadline and game.poll() is None and not seen(trace, lobby_ready):
        time.sleep(0.3)
    time.sleep(0.5)


def play(display, workdir, name, actions, frames=100000, level=10, stop_after=True):
    """Plays with the given actions; the game is stopped when they are done (on a slow, shared
    machine a fixed frame count could take minutes of software rendering)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    trace = workdir / f"{name}.jsonl"
    data = workdir / f"data-{name}"
    data.mkdir()
    game = subprocess.Popen([GAME, "--level", str(level), "--seed", "3", "--size", f"{W}x{H}", "--frames", str(frames),
                             "--trace", str(trace), "--data-dir", str(data), "--consent", "no"],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        win = game_window(env, game, name)
        wait_for_lobby(game, trace)
        for a in actions:
            if a(env, win, trace) is not False:
                time.sleep(0.6)
        if stop_after:
            time.sleep(1.0)  # the last action's effect reaches the trace
            game.terminate()
        game.wait(timeout=120)
    finally:
        if game.poll() is None:
            game.kill()
    if game.returncode != 0 and not stop_after:
        sys.exit(f"{name}: the game exited with {game.returncode}: {game.stderr.read()[-2000:]}")
    return [json.loads(line) for line in trace.read_text().splitlines()]


def lobby_ready(e):
    return e["ev"] == "screen" and e.get("name") == "lobby" and e.get("state") == "ready"


def click(x, y):
    def act(env, win, trace=None):
        sh("xdotool", "mousemove", "--window", win, str(int(x)), str(int(y)), env=env)
        sh("xdotool", "click", "1", env=env)
    return act


def drag(x0, y0, x1, y1, steps=12):
    def act(env, win, trace=None):
        sh("xdotool", "mousemove", "--window", win, str(int(x0)), str(int(y0)), env=env)
        sh("xdotool", "mousedown", "1", env=env)
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            sh("xdotool", "mousemove", "--window", win, str(int(x)), str(int(y)), env=env)
            time.sleep(0.03)
        sh("xdotool", "mouseup", "1", env=env)
    return act


def seen(trace, test):
    if not trace.exists():
        return False
    for line in trace.read_text().splitlines():
        try:
            if test(json.loads(line)):
                return True
        except ValueError:
            pass
    return False


def click_until(points, test, within):
    """Clicks the points in turn until the trace shows `test` (a player smashing the room)."""
    def act(env, win, trace):
        end = time.monotonic() + within
        i = 0
        while time.monotonic() < end and not seen(trace, test):
            x, y = points[i % len(points)]
            click(x, y)(env, win)
            i += 1
            time.sleep(0.6)
        return False
    return act


def pause(seconds):
    def act(env, win, trace):
        time.sleep(seconds)
        return False
    return act


def wait_for_count(name, count, within):
    """Waits until the trace holds `count` events of that name."""
    def act(env, win, trace):
        end = time.monotonic() + within
        while time.monotonic() < end:
            if trace.exists() and sum(1 for line in trace.read_text().splitlines() if f'"ev":"{name}"' in line) >= count:
                break
            time.sleep(0.2)
        return False
    return act


def wait_for(test, within, then=None):
    """Waits until the trace shows `test`, then (optionally) waits `then` seconds more."""
    def act(env, win, trace):
        end = time.monotonic() + within
        while time.monotonic() < end and not seen(trace, test):
            time.sleep(0.1)
        if then:
            time.sleep(then)
        return False
    return act


# Where the level-end buttons sit, as fractions of the window (top-left origin): the decline of
# the earnings popup and the decline of the skin-progress window, centred across.
EARNINGS_DECLINE = (0.5, 0.7432)
SKIN_FILL_DECLINE = (0.5, 0.7656)


def level_end_round(display, d):
    """Level 2 won by clicks on the room, the bonus declined, the skin fill closed: level 3 starts
    with its number on the HUD."""
    grid = [(W * x, H * y) for y in (0.45, 0.55, 0.62, 0.5) for x in (0.25, 0.5, 0.75, 0.38, 0.62)]
    won = lambda e: e["ev"] == "win"
    earnings = lambda e: e["ev"] == "screen" and e.get("name") == "earnings" and e.get("state") == "open"
    skin = lambda e: e["ev"] == "screen" and e.get("name") == "skin_fill" and e.get("state") == "open"
    next_level = lambda e: e["ev"] == "scene_loaded" and e["level"] == 2
    declined = lambda e: e["ev"] == "reward" and e["kind"] == "earnings_declined"
    closed = lambda e: e["ev"] == "reward" and e["kind"] == "skin_fill_closed"
    ev = play(display, d, "level_end", [
        click_until(grid, won, 90),
        wait_for(earnings, 30),
        # The decline grows in about three seconds after the popup; until then a click on its
        # place lands on the panel and does nothing.
        click_until([(W * EARNINGS_DECLINE[0], H * EARNINGS_DECLINE[1])], declined, 60),
        wait_for(skin, 30),
        # The bar fills, then the decline grows in.
        click_until([(W * SKIN_FILL_DECLINE[0], H * SKIN_FILL_DECLINE[1])], closed, 60),
        wait_for(next_level, 30, then=1.5),
    ], level=1)
    failures = []
    if not any(won(e) for e in ev):
        failures.append("clicks did not win level 2")
    rewards = [e["kind"] for e in ev if e["ev"] == "reward"]
    if "earnings_declined" not in rewards:
        failures.append(f"the earnings bonus was not declined by the click (rewards {rewards})")
    if "skin_fill_closed" not in rewards:
        failures.append(f"the skin fill was not closed by the click (rewards {rewards})")
    hud = [e["text"] for e in ev if e["ev"] == "hud_level"]
    if not hud or hud[-1] != "关卡3":
        failures.append(f"the HUD shows {hud[-1:] or 'nothing'} after the level change, not 关卡3")
    print(f"level end: rewards {rewards}, HUD {hud}")
    return failures


def run_checks(checks):
    """Runs `checks(display, workdir)` with an Xvfb display of its own and a fresh folder; the list of
    failures it returns ends the program with them (the display is stopped in any case)."""
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        sys.exit("Xvfb and xdotool are needed (scripts/setup installs them)")
    xvfb, display = start_xvfb()
    try:
        with tempfile.TemporaryDirectory() as d:
            failures = checks(display, Path(d))
    finally:
        stop_xvfb(xvfb)
    if failures:
        sys.exit("; ".join(failures))


def window_checks(display, d):
    failures = []
    # A drag turns the view; a click on the gear opens the settings popup.
    settings_open = lambda e: e["ev"] == "screen" and e.get("state") == "open" and "etting" in e.get("name", "")
    ev = play(display, d, "settings", [drag(120, 600, 420, 600),
                                       click(W * SETTINGS[0], H * SETTINGS[1]),
                                       wait_for(settings_open, 90, then=1.0)])
    turns = [e for e in ev if e["ev"] == "turn" and abs(e["yaw"] + 180) > 0.01]
    if not turns:
        failures.append("the drag did not turn the view")
    if any(e["ev"] == "throw" for e in ev):
        failures.append("a drag or a button click threw a weapon")
    if not any(e["ev"] == "screen" and e.get("state") == "open" and "etting" in e.get("name", "")
               for e in ev):
        failures.append("the settings popup did not open")
    # Clicks on the room throw weapons.
    # One click per ready weapon: the next hangs ready 0.4 s of play after a throw.
    ev = play(display, d, "throws", [click(270, 520), wait_for_count("throw", 1, 30), pause(1.2),
                                     click(180, 600), wait_for_count("throw", 2, 30), pause(1.2),
                                     click(360, 560), wait_for_count("throw", 3, 30)])
    taps = [e for e in ev if e["ev"] == "tap"]
    throws = [e for e in ev if e["ev"] == "throw"]
    if len(taps) < 3:
        failures.append(f"{len(taps)} taps seen for 3 clicks")
    if len(throws) < 3:
        failures.append(f"{len(throws)} throws for 3 clicks")
    print(f"turns {len(turns)}, taps {len(taps)}, throws {len(throws)}")
    failures += level_end_round(display, d)
    return failures


def main():
    run_checks(window_checks)


if __name__ == "__main__":
    main()
