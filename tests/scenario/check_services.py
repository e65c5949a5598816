"""The service layer over ten levels (or a few more: the run is stopped from outside) played by the bot, headless, with the mediation form of the
advertisements (house advertisements), from a fresh data folder:

- with --consent yes the bot accepts the privacy question; analytics.jsonl then holds the install
  and session reports once per back-end before anything else, then every level's start, completion
  and time, and every advertisement shown, in the order they happened; every ad is reported by
  both back-ends; nothing of a level is reported twice; the file is what the trace saw;
- a second program run over the same folder shows the maker's promotion screen (a returning
  player), which the bot closes; it reports no second first launch, the next session, and the
  install again;
- with --consent no the bot refuses and no analytics file appears (or it stays empty).
"""
import argparse
import json
import sys
import tempfile
from pathlib import Path

from gamerun import play_until

LEVELS = 10


def play(game, data, trace, consent, until, timeout):
    """Runs the game until `until(event)` holds for an event of the trace (or it ends or times out)."""
    cmd = [game, "--headless", "--autoplay", "--seed", "2", "--frames", "400000", "--data-dir", str(data),
           "--trace", str(trace), "--consent", consent, "--ads", "mediation"]
    return play_until(cmd, trace, until, timeout)


def loaded(level):
    """The scene of save level `level` (0-based: level number level + 1) has loaded."""
    return lambda e: e["ev"] == "scene_loaded" and e["level"] >= level


def lines(path):
    return [json.loads(l) for l in path.read_text().splitlines() if l.strip()] if path.exists() else []


def level_name(n):
    return "Level_%04d" % n


def describe(e):
    if e.get("kind") == "progression":
        return "%s %s" % (e["status"], e["name"])
    if e.get("kind") == "ad":
        return "ad %s" % e["ad_type"]
    if e["name"] == "af_ads_watched":
        return "af_ads_watched %s" % e["parameters"]["af_placement"]
    return e["name"]


AD_TYPES = {"Interstitial": "INTERSTITIAL", "RewardedVideo": "REWARD_VIDEO", "Banner": "BANNER"}


def check_consented_run(events, traced, trace_events, failures):
    def fail(msg):
        failures.append("consent yes: " + msg)

    presses = [e for e in trace_events if e["ev"] == "bot" and e.get("screen") == "ConsentWindow"]
    if [p["press"] for p in presses] != ["Panel/AcceptButton"]:
        fail("the bot should accept the privacy question once, pressed %s" % [p["press"] for p in presses])
    if any(e["ev"] == "screen" and e.get("name") == "cross_promo" for e in trace_events):
        fail("a first launch shows no promotion screen")

    # The file is what the layer reported, in the same order.
    strip = lambda e: {k: v for k, v in e.items() if k != "t"}
    if [strip(e) for e in events] != [strip(e) for e in traced]:
        fail("analytics.jsonl differs from the analytics events of the trace (%d lines, %d traced)" %
             (len(events), len(traced)))

    names = [describe(e) for e in events]
    start = ["FirstAppLaunch", "af_app_install", "AppLaunch", "af_app_session", "activate_app"]
    if names[:5] != start:
        fail("the install and session reports come first, once per back-end: %s" % names[:6])
    for n in start:
        if names.count(n) != 1:  # once per back-end: each name belongs to one
            fail("%s reported %d times" % (n, names.count(n)))
    session = next((e for e in events if e["name"] == "AppLaunch"), {})
    if session.get("value") != 1:
        fail("the first session is counted 1, got %s" % session.get("value"))

    # Levels: the first level started before the player was asked, so its start is not reported;
    # every later one reports start, completion and time in order, each once.
    rest = names[5:]
    position = {}
    for i, n in enumerate(rest):
        if n in position:
            if not n.startswith("ad ") and not n.startswith("af_ads_watched"):
                fail("%s reported twice" % n)
        else:
            position[n] = i
    if "Start " + level_name(1) in position:
        fail("level 1 started before the answer and must not be reported")
    previous_time = -1
    for n in range(1, LEVELS + 1):
        want = ([] if n == 1 else ["Start " + level_name(n)]) + ["Complete " + level_name(n)]
        for w in want:
            if w not in position:
                fail("%s is missing" % w)
        t = "Time:" + level_name(n)
        if t not in position:
            fail("%s is missing" % t)
            continue
        order = [position.get(w, -1) for w in want] + [position[t]]
        if order != sorted(order) or order[0] < previous_time:
            fail("level %d is reported out of order: %s" % (n, order))
        previous_time = position[t]
        complete = next(e for e in events if e.get("kind") == "progression" and e["name"] == level_name(n)
                        and e["status"] == "Complete")
        if complete.get("score") != 0:
            fail("%s completes with score 0, got %s" % (level_name(n), complete.get("score")))
    if any(e.get("status") == "Fail" for e in events):
        fail("a failed level is never reported")

    # Ads: each shown one goes to both back-ends, game analytics first.
    counts = {}
    for i, e in enumerate(events):
        if e.get("kind") == "ad":
            placement = AD_TYPES.get(e["ad_type"])
            nxt = events[i + 1] if i + 1 < len(events) else {}
            if nxt.get("name") != "af_ads_watched" or nxt["parameters"].get("af_placement") != placement:
                fail("ad %s at line %d has no attribution report after it" % (e["ad_type"], i + 1))
            counts[e["ad_type"]] = counts.get(e["ad_type"], 0) + 1
    watched = sum(1 for e in events if e["name"] == "af_ads_watched")
    if watched != sum(counts.values()):
        fail("%d af_ads_watched for %d ad events" % (watched, sum(counts.values())))
    # The banner from level number 2 on, once per level load (the run is stopped at any moment:
    # the last load's banner may not have come yet).
    loads = sum(1 for e in trace_events if e["ev"] == "scene_loaded" and e["level"] >= 1)
    if not loads - 1 <= counts.get("Banner", 0) <= loads:
        fail("one banner report per level load from level 2: %d for %d loads" % (counts.get("Banner", 0), loads))
    # An interstitial is shown at the level change: after a completion, before the next start.
    for i, n in enumerate(rest):
        if n == "ad Interstitial":
            before = [m for m in rest[:i] if m.startswith("Complete ") or m.startswith("Start ")]
            if not before or not before[-1].startswith("Complete "):
                fail("an interstitial reported inside a level (after %s)" % (before[-1] if before else "nothing"))
    # Every finished request is reported once: each rewarded video, watched or not; each
    # interstitial shown (one refused for the minimum delay never reached the SDK).
    results = {}
    for e in trace_events:
        if e["ev"] == "ad" and e.get("kind") in ("interstitial", "rewarded"):
            results[(e["kind"], e["result"])] = results.get((e["kind"], e["result"]), 0) + 1
    finished = results.get(("rewarded", "rewarded"), 0) + results.get(("rewarded", "not_rewarded"), 0)
    if counts.get("RewardedVideo", 0) != finished:
        fail("%d rewarded reports for %d finished rewarded videos" % (counts.get("RewardedVideo", 0), finished))
    shown = results.get(("interstitial", "shown"), 0)
    if not shown <= counts.get("Interstitial", 0) <= shown + results.get(("interstitial", "failed"), 0):
        fail("%d interstitial reports for %d shown" % (counts.get("Interstitial", 0), shown))
    return counts, shown


def check_second_run(new, trace_events, failures):
    def fail(msg):
        failures.append("second run: " + msg)

    screens = [(e["name"], e["state"]) for e in trace_events if e["ev"] == "screen" and e.get("name") == "cross_promo"]
    if screens != [("cross_promo", "open"), ("cross_promo", "closed")]:
        fail("the promotion screen opens once and is closed: %s" % screens)
    presses = [e for e in trace_events if e["ev"] == "bot" and e.get("screen") == "CrossPromotion"]
    if len(presses) != 1:
        fail("the bot closes the promotion with one press of its close control, pressed %d times" % len(presses))
    if any(e["ev"] == "screen" and e.get("name") == "consent" for e in trace_events):
        fail("an answered privacy question is not asked again")
    names = [describe(e) for e in new]
    if "FirstAppLaunch" in names:
        fail("no second first launch")
    sessions = [e.get("value") for e in new if e["name"] == "AppLaunch"]
    if sessions != [2]:
        fail("the second session is counted 2: %s" % sessions)
    if names.count("af_app_install") != 1 or names.count("af_app_session") != 1:
        fail("install and session go to the attribution service again, once each: %s" % names[:6])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--timeout", type=float, default=240)
    args = ap.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="sh-services-") as tmp:
        tmp = Path(tmp)
        # ----- consent yes: ten levels -----
        data = tmp / "data-yes"
        data.mkdir()
        trace = tmp / "yes.jsonl"
        done, took = play(args.game, data, trace, "yes", loaded(LEVELS), args.timeout)
        if not done:
            sys.exit("consent yes: the bot did not reach level %d within %.0f s" % (LEVELS + 1, took))
        trace_events = lines(trace)
        traced = [{k: v for k, v in e.items() if k not in ("ev", "frame")}
                  for e in trace_events if e["ev"] == "analytics"]
        events = lines(data / "analytics.1.jsonl") + lines(data / "analytics.jsonl")
        counts, shown = check_consented_run(events, traced, trace_events, failures)
        played = max(e["level"] for e in trace_events if e["ev"] == "scene_loaded")
        print("consent yes: %d levels in %.1f s, %d analytics lines, ads reported %s" %
              (played, took, len(events), counts))

        # ----- the same device again: a returning player -----
        before = len(events)
        trace2 = tmp / "again.jsonl"
        done, took = play(args.game, data, trace2, "yes", lambda e: e["ev"] == "level_complete", args.timeout)
        if not done:
            failures.append("second run: the bot did not finish a level within %.0f s" % took)
        events2 = lines(data / "analytics.1.jsonl") + lines(data / "analytics.jsonl")
        check_second_run(events2[before:], lines(trace2), failures)
        print("second run: one level in %.1f s, %d new analytics lines" % (took, len(events2) - before))

        # ----- consent no: ten levels, nothing reported -----
        data = tmp / "data-no"
        data.mkdir()
        trace3 = tmp / "no.jsonl"
        done, took = play(args.game, data, trace3, "no", loaded(LEVELS), args.timeout)
        if not done:
            failures.append("consent no: the bot did not reach level %d within %.0f s" % (LEVELS + 1, took))
        t3 = lines(trace3)
        presses = [e["press"] for e in t3 if e["ev"] == "bot" and e.get("screen") == "ConsentWindow"]
        if presses != ["Panel/RefuseButton"]:
            failures.append("consent no: the bot should refuse once, pressed %s" % presses)
        reported = lines(data / "analytics.jsonl")
        if reported:
            failures.append("consent no: %d analytics lines, the first %s" % (len(reported), reported[0]))
        if any(e["ev"] == "analytics" for e in t3):
            failures.append("consent no: analytics events in the trace")
        ads = sum(1 for e in t3 if e["ev"] == "ad" and e.get("result") in ("shown", "rewarded", "not_rewarded"))
        played = max((e["level"] for e in t3 if e["ev"] == "scene_loaded"), default=0)
        print("consent no: %d levels in %.1f s, %d ads shown, %d analytics lines" % (played, took, ads, len(reported)))
    for f in failures:
        print("FAIL " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
