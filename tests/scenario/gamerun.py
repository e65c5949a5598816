"""Running the game from a scenario check: the program plays on until an event of its trace says
enough, it ends by itself, or the time is up; then it is stopped."""
import json
import subprocess
import time


def play_until(cmd, trace, until, timeout, poll=0.2):
    """Starts `cmd` and reads `trace` (JSON lines) as it grows until `until(event)` holds.
    Returns (whether it held, seconds taken). A half-written last line is read again next time."""
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    done = False
    while not done and p.poll() is None and time.monotonic() - start < timeout:
        time.sleep(poll)
        if trace.exists():
            with trace.open() as f:
                for line in f:
                    try:
                        if until(json.loads(line)):
                            done = True
                            break
                    except ValueError:
                        pass  # a line being written
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return done, time.monotonic() - start
