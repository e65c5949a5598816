"""Kills the game with SIGKILL at random moments of the level change, again and again, and checks the
save file after every kill: it is readable, and its level is never lower than the level whose
reward screen closed (nor lower than a level the trace saw written).

Each round starts the game on the data folder the last round left, lets the bot win the level and
close its reward screen, then kills it somewhere in the fade, the interstitial or the reload.
Several folders are played side by side to keep the run short.
"""
import argparse
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REWARD_SCREENS = {"boss_reward", "chest_room", "skin_fill"}


def dump(savetool, data):
    r = subprocess.run([savetool, "dump", str(Path(data) / "SaveData.dat")], capture_output=True, text=True)
    return json.loads(r.stdout) if r.returncode == 0 else None


class Worker:
    def __init__(self, game, savetool, data, rounds, seed, start_level):
        self.game, self.savetool, self.data = game, savetool, Path(data)
        self.rounds, self.rng, self.start_level = rounds, random.Random(seed), start_level
        self.failures, self.kills, self.killed_in = [], 0, {"fade": 0, "after_save": 0, "reload": 0}
        self.rounds_without_change = 0

    def round(self, i):
        trace = self.data / f"trace{i % 2}.jsonl"
        if trace.exists():
            trace.unlink()
        cmd = [self.game, "--headless", "--autoplay", "--seed", str(self.rng.randrange(1 << 30)), "--frames", "200000",
               "--data-dir", str(self.data), "--trace", str(trace)]
        if i == 0:
            # The first level is set in the file, not by --level (which switches the level in
            # memory only): a kill before the first level change must find that level there.
            subprocess.run([self.game, "--headless", "--frames", "1", "--data-dir", str(self.data)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            first = dump(self.savetool, self.data)
            first["level"] = self.start_level
            subprocess.run([self.savetool, "write", str(self.data / "SaveData.dat")], input=json.dumps(first),
                           text=True, check=True)
            for f in self.data.iterdir():
                if f.name != "SaveData.dat":
                    f.unlink()  # the privacy question of a first launch still opens
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        closed_level, written, deadline = None, -1, time.monotonic() + 60
        kill_at = None
        offset = 0
        buf = b""
        while p.poll() is None and time.monotonic() < deadline:
            if kill_at is not None and time.monotonic() >= kill_at:
                break
            time.sleep(0.002)
            if not trace.exists():
                continue
            with trace.open("rb") as f:
                f.seek(offset)
                chunk = f.read()
                offset = f.tell()
            buf += chunk
            lines = buf.split(b"\n")
            buf = lines.pop()
            for line in lines:
                e = json.loads(line)
                if e["ev"] == "screen" and e.get("state") == "closed" and e["name"] in REWARD_SCREENS:
                    closed_level = e["level"]
                    # Somewhere in the fade (0.5 s of play), the interstitial or the reload.
                    kill_at = time.monotonic() + self.rng.uniform(0.0, 0.25)
                elif e["ev"] == "save_written":
                    written = max(written, e["level"])
        p.send_signal(signal.SIGKILL)
        p.wait()
        self.kills += 1
        if closed_level is None:
            self.rounds_without_change += 1
            return
        saved = dump(self.savetool, self.data)
        if saved is None:
            self.failures.append(f"{self.data.name} round {i}: the save file is unreadable after the kill")
            return
        if saved["level"] < closed_level:
            self.failures.append(f"{self.data.name} round {i}: saved level {saved['level']} below the level "
                                 f"{closed_level} whose reward screen closed")
        if saved["level"] < written:
            self.failures.append(f"{self.data.name} round {i}: saved level {saved['level']} below the written {written}")
        phase = "after_save" if saved["level"] > closed_level else "fade"
        self.killed_in[phase] += 1

    def run(self):
        for i in range(self.rounds):
            self.round(i)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("savetool")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--workers", type=int, default=4)
    ap.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    start = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="sh-kill-") as d:
        workers = []
        for w in range(a.workers):
            folder = Path(d) / f"w{w}"
            folder.mkdir()
            # Short rooms of the early levels, one of them a boss level, one a chest room later.
            workers.append(Worker(a.game, a.savetool, folder, a.kills // a.workers + (w < a.kills % a.workers), a.seed + w,
                                  start_level=[2, 3, 6, 7][w % 4]))
        threads = [threading.Thread(target=w.run) for w in workers]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    kills = sum(w.kills for w in workers)
    failures = [f for w in workers for f in w.failures]
    fade = sum(w.killed_in["fade"] for w in workers)
    after = sum(w.killed_in["after_save"] for w in workers)
    missed = sum(w.rounds_without_change for w in workers)
    print(f"{kills} kills in {time.monotonic() - start:.0f} s: {fade} before the raised level reached the file, "
          f"{after} after it; {missed} rounds ended before a reward screen closed")
    if kills < a.kills:
        failures.append(f"only {kills} kills")
    if missed > a.kills // 10:
        failures.append(f"{missed} rounds never reached the level change")
    if failures:
        sys.exit("\n".join(failures[:20]))


if __name__ == "__main__":
    main()
