"""The weapon shop in a real window under Xvfb, driven by xdotool as a player's mouse would: with the
coins of a seeded save, open the weapon shop, drag to page 2, click a card, buy an upgrade, close.
The save file then holds the raised tier and the lower coins (read back with the save tool)."""
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

# The window tests' Xvfb, window and lobby helpers.
sys.path.insert(0, str(Path(__file__).resolve().parent))
from window_e2e import game_window, run_checks, sh, wait_for_lobby  # noqa: E402

GAME, SAVETOOL = sys.argv[1], sys.argv[2]
W, H = 540, 960
S = W / 1080.0  # window pixels per reference pixel of the 1080 x 1920 canvas
# Reference-pixel positions (top-left origin) of the controls on a 9:16 screen.
WEAPON_SHOP_BUTTON = (961, 1549)  # above the banner bar
HAMMER_ON_PAGE_2 = (540, 850)  # second column, first row of the page
UPGRADE_COINS = (775, 432)
CLOSE = (1012, 145)
COINS, PRICE = 2000, 400


def seed_save(data):
    """A level-11 save with coins and the hammer owned at tier 0, made with the save tool."""
    first = subprocess.run([GAME, "--headless", "--frames", "1", "--data-dir", str(data)], capture_output=True,
                           text=True, timeout=120)
    if first.returncode != 0:
        sys.exit("could not make a first save: " + first.stderr[-1000:])
    # The seeding run is not one of the player's: the run under test is still the device's first
    # launch to the promotion library (no promotion screen over the lobby).
    (data / "promotion.json").unlink(missing_ok=True)
    save = data / "SaveData.dat"
    d = json.loads(sh(SAVETOOL, "dump", str(save)).stdout)
    d["coins"] = COINS
    d["level"] = 10
    d["ownedWeapons"].append({"key": "Hammer", "tier": 0})
    sh(SAVETOOL, "write", str(save), stdin=json.dumps(d))
    return save


def at(p):
    return int(p[0] * S), int(p[1] * S)


def shop_checks(display, d):
    failures = []
    data = d / "data"
    data.mkdir()
    save = seed_save(data)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    trace = d / "shop.jsonl"
    game = subprocess.Popen([GAME, "--seed", "3", "--consent", "no", "--size", f"{W}x{H}", "--frames", "100000", "--trace",
                             str(trace), "--data-dir", str(data)],
                            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        win = game_window(env, game, "shop")
        wait_for_lobby(game, trace)
        time.sleep(1.0)

        def click(p):
            x, y = at(p)
            sh("xdotool", "mousemove", "--window", win, str(x), str(y), env=env)
            sh("xdotool", "mousedown", "1", env=env)
            time.sleep(0.3)
            sh("xdotool", "mouseup", "1", env=env)
            time.sleep(0.8)

        def drag(p0, p1, steps=12):
            (x0, y0), (x1, y1) = at(p0), at(p1)
            sh("xdotool", "mousemove", "--window", win, str(x0), str(y0), env=env)
            sh("xdotool", "mousedown", "1", env=env)
            # Slow enough that even a slow frame sees the press, the travel and the release apart.
            time.sleep(0.5)
            for i in range(1, steps + 1):
                sh("xdotool", "mousemove", "--window", win, str(int(x0 + (x1 - x0) * i / steps)),
                   str(int(y0 + (y1 - y0) * i / steps)), env=env)
                time.sleep(0.12)
            time.sleep(0.5)
            sh("xdotool", "mouseup", "1", env=env)
            time.sleep(0.8)

        def wait_for(text, seconds=60):
            # The game answers at its own pace (a loaded machine renders slowly): wait for the trace.
            deadline = time.time() + seconds
            while time.time() < deadline and game.poll() is None:
                if text in trace.read_text():
                    return
                time.sleep(0.2)

        click(WEAPON_SHOP_BUTTON)
        wait_for('"state":"open"')
        time.sleep(1.0)  # the panel grows in, then the pages follow the finger
        drag((820, 1150), (300, 1150))  # a little over one page to the left
        time.sleep(1.0)
        click(HAMMER_ON_PAGE_2)
        wait_for('"card":"Hammer"', 20)
        click(UPGRADE_COINS)
        wait_for('"ev":"upgrade"', 20)
        time.sleep(0.5)
        click(CLOSE)
        wait_for('"state":"close"', 20)
        time.sleep(1.5)
        # Done: the window is closed as a player closes it (the payment was saved at once).
        game.terminate()
        game.wait(timeout=120)
    finally:
        if game.poll() is None:
            game.kill()
    if game.returncode != 0:
        sys.exit(f"the game exited with {game.returncode}: {game.stderr.read()[-2000:]}")
    if os.environ.get("SHOP_E2E_KEEP"):
        shutil.copy(trace, os.environ["SHOP_E2E_KEEP"])
    ev = [json.loads(line) for line in trace.read_text().splitlines()]
    shops = [(e["state"], e["kind"]) for e in ev if e["ev"] == "shop"]
    if shops[:2] != [("open", "weapon"), ("close", "weapon")]:
        failures.append(f"shop open/close seen: {shops}")
    if not any(e["ev"] == "select" and e.get("card") == "Hammer" for e in ev):
        failures.append("the hammer card was not selected")
    ups = [e for e in ev if e["ev"] == "upgrade"]
    if [(e["key"], e["tier"], e["price"]) for e in ups] != [("Hammer", 1, PRICE)]:
        failures.append(f"upgrades seen: {ups}")
    if any(e["ev"] == "throw" for e in ev):
        failures.append("a click in the shop threw a weapon")
    saved = json.loads(sh(SAVETOOL, "dump", str(save)).stdout)
    hammer = [w for w in saved["ownedWeapons"] if w["key"] == "Hammer"]
    if not hammer or hammer[0]["tier"] != 1:
        failures.append(f"the save holds the hammer as {hammer}")
    if saved["coins"] != COINS - PRICE:
        failures.append(f"the save holds {saved['coins']} coins, not {COINS - PRICE}")
    print(f"shop {shops}, upgrades {[(e['key'], e['tier'], e['price']) for e in ups]}, "
          f"saved hammer {hammer}, coins {saved['coins']}")
    return failures


def main():
    run_checks(shop_checks)


if __name__ == "__main__":
    main()
