#!/usr/bin/env python3
"""Soak: the headless driver plays the game back to back through the real
scene flow (title, map, start dialog, level, win or defeat, and every dialog
on the way) with random taps and aims, for a stretch of virtual time, and
reports the driver's memory as it goes.

    tools/soak/soak.py [--minutes 60] [--seed 1] [--binary build/bubble]

Everything it writes (the store, the log) stays in a scratch folder of its
own under /tmp, removed at the end unless --keep is given. It exits non-zero
when the driver dies, stops answering, or answers a request with an internal
error.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Driver:
    def __init__(self, binary, scratch, seed):
        args = [binary, "--headless", "--seed", str(seed), "--store", os.path.join(scratch, "soak.db"),
                "--clock", "2026-03-02T09:00:00", "--log", os.path.join(scratch, "soak.log")]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError(f"the driver stopped answering after {request}")
        answer = json.loads(line)
        if not answer.get("ok") and "internal error" in answer.get("error", ""):
            raise RuntimeError(f"{request} -> {answer}")
        return answer


def visible_buttons(tree, path=()):
    """Name paths of every visible button under a tree node."""
    if not tree.get("visible", True):
        return []
    name = tree.get("name") or ""
    here = path + ((name,) if name else ())
    found = ["/".join(here)] if tree.get("type") == "Button" and name else []
    for child in tree.get("children", []):
        found += visible_buttons(child, here)
    return found


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--minutes", type=float, default=60, help="virtual minutes to play (default 60)")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--binary", default="build/bubble")
    p.add_argument("--keep", action="store_true", help="keep the scratch folder")
    a = p.parse_args()

    rng = random.Random(a.seed)
    scratch = tempfile.mkdtemp(prefix="bubble-soak-")
    d = Driver(a.binary, scratch, a.seed)
    start = time.monotonic()
    virtual = 0.0
    scenes = {}
    first_rss = None
    next_report = 0.0
    try:
        d.send({"op": "advance", "seconds": 3})
        while virtual < a.minutes * 60:
            scene = d.send({"op": "scene"})["scene"]
            scenes[scene] = scenes.get(scene, 0) + 1
            roll = rng.random()
            if scene == "GameScene" and roll < 0.7:
                # An aim and a shot from the launcher's side of the screen.
                x, y = rng.uniform(40, 760), rng.uniform(500, 1100)
                d.send({"op": "touch", "phase": "began", "x": x, "y": y})
                d.send({"op": "touch", "phase": "moved", "x": x + rng.uniform(-30, 30), "y": y})
                d.send({"op": "touch", "phase": "ended", "x": x, "y": y})
                step = 2.0
            elif roll < 0.85:
                # A press of one of the buttons on screen, as a player would.
                buttons = visible_buttons(d.send({"op": "tree", "depth": 24})["tree"])
                if buttons:
                    d.send({"op": "tap", "path": rng.choice(buttons)})
                step = 0.5
            elif roll < 0.93:
                # A tap anywhere: it lands on whatever control a dialog shows.
                x, y = rng.uniform(0, 800), rng.uniform(0, 1280)
                d.send({"op": "touch", "phase": "began", "x": x, "y": y})
                d.send({"op": "touch", "phase": "ended", "x": x, "y": y})
                step = 0.5
            elif roll < 0.97:
                d.send({"op": "key", "key": "back"})
                step = 0.5
            else:
                # Come back an hour later: lives refill, days turn.
                d.send({"op": "app", "event": "background"})
                d.send({"op": "advance", "seconds": 3600})
                d.send({"op": "app", "event": "foreground"})
                step = 0.5
            d.send({"op": "advance", "seconds": step})
            virtual += step  # time played; the hours away do not count
            if virtual >= next_report:
                rss = rss_mb(d.proc.pid)
                first_rss = rss if first_rss is None else first_rss
                print(f"soak: {virtual / 60:6.1f} virtual min  RSS {rss:7.1f} MB  scenes {scenes}", flush=True)
                next_report += 600
        last = rss_mb(d.proc.pid)
        d.send({"op": "quit"})
        code = d.proc.wait(timeout=30)
        print(json.dumps({"virtual_minutes": round(virtual / 60, 1), "wall_seconds": round(time.monotonic() - start, 1),
                          "rss_start_mb": round(first_rss or 0, 1), "rss_end_mb": round(last, 1), "exit": code,
                          "scenes": scenes}))
        return 0 if code == 0 else 1
    except Exception as e:  # the driver died or hung: that is the finding
        print(f"soak: FAILED: {e}", file=sys.stderr)
        d.proc.kill()
        return 1
    finally:
        if not a.keep:
            shutil.rmtree(scratch, ignore_errors=True)
        else:
            print(f"soak: scratch folder kept: {scratch}", file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
