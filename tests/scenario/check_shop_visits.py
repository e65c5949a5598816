"""The bot in the shop, headless through the real game scene: a returning player's save with coins,
the privacy question of a first launch up front, then the lobby. For each seed the bot (its choice of
shop and card drawn from the seed) must open the shop by a tap, page to its card, select it, pay for it
and close the shop before it throws, and the save file must hold the payment.

    check_shop_visits.py GAME SAVETOOL SEED...
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

COINS = 5000


def run(game, *args):
    return subprocess.run([game, *args], capture_output=True, text=True, timeout=300)


def main():
    game, savetool, seeds = sys.argv[1], sys.argv[2], sys.argv[3:]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for seed in seeds:
            data = Path(tmp) / f"data-{seed}"
            data.mkdir()
            run(game, "--headless", "--frames", "1", "--data-dir", str(data))
            save = json.loads(subprocess.run([savetool, "dump", str(data / "SaveData.dat")], capture_output=True,
                                             text=True, check=True).stdout)
            save.update(level=10, coins=COINS)
            subprocess.run([savetool, "write", str(data / "SaveData.dat")], input=json.dumps(save), text=True,
                           check=True)
            # The privacy question is a first-launch window: without its answer stored it opens again.
            for f in data.iterdir():
                if f.name != "SaveData.dat":
                    f.unlink()
            trace = Path(tmp) / f"trace-{seed}.jsonl"
            r = run(game, "--headless", "--autoplay", "--seed", seed, "--level", "10", "--frames", "900",
                    "--data-dir", str(data), "--trace", str(trace))
            events = [json.loads(l) for l in trace.open() if l.strip()]
            names = [e["ev"] for e in events]

            def first(test):
                return next((i for i, e in enumerate(events) if test(e)), None)

            visit = first(lambda e: e["ev"] == "autoplay_shop")
            opened = first(lambda e: e["ev"] == "shop" and e["state"] == "open")
            paid = first(lambda e: e["ev"] in ("purchase", "upgrade") and e.get("frame", 0) > 0)
            closed = first(lambda e: e["ev"] == "shop" and e["state"] == "close")
            thrown = first(lambda e: e["ev"] == "throw")
            where = f"seed {seed}"
            if visit is None:
                failures.append(f"{where}: the bot never set out for the shop with {COINS} coins")
                continue
            kind = events[visit]["kind"]
            action = events[visit]["action"]
            if opened is None or events[opened]["kind"] != kind:
                failures.append(f"{where}: the {kind} shop did not open from the bot's tap")
                continue
            if paid is None:
                failures.append(f"{where}: the {kind} shop opened but nothing was paid ({action})")
                continue
            e = events[paid]
            if (action == "upgrade") != (e["ev"] == "upgrade"):
                failures.append(f"{where}: set out to {action}, traced {e['ev']}")
            selected = [s for s in events[opened:paid] if s["ev"] == "select"]
            # A purchase unlocks a random skin of the selected card's group; an upgrade raises that card.
            if not selected:
                failures.append(f"{where}: paid without selecting a card")
            elif e["ev"] == "upgrade" and selected[-1]["card"] != e["key"]:
                failures.append(f"{where}: upgraded {e['key']}, not the selected {selected[-1]['card']}")
            if closed is None or closed < paid:
                failures.append(f"{where}: the shop was not closed after the payment")
            if thrown is not None and (closed is None or thrown < closed):
                failures.append(f"{where}: a weapon was thrown while the shop was open")
            if "got stuck" in r.stderr + r.stdout:
                failures.append(f"{where}: the visit got stuck")
            after = json.loads(subprocess.run([savetool, "dump", str(data / "SaveData.dat")], capture_output=True,
                                              text=True, check=True).stdout)
            if after["coins"] > COINS - e["price"] + 200:  # the level may have paid a little since
                failures.append(f"{where}: the save holds {after['coins']} coins after paying {e['price']}")
            print(f"{where}: {kind} shop, {e['ev']} {e.get('key')} for {e['price']} ({e.get('by')}), "
                  f"{len(selected)} selections, {names.count('shop')} shop events")
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
