#!/usr/bin/env python3
"""Screenshots of a level's HUD through the headless driver (scratch tool)."""
import json, os, subprocess, sys, tempfile, shutil

BIN, OUT, TAG = sys.argv[1], sys.argv[2], sys.argv[3]
SIZES = sys.argv[4:] or ["800x1280", "1080x2340"]
os.makedirs(OUT, exist_ok=True)
SCRATCH = tempfile.mkdtemp(prefix="h22shots-")

def level_file(name, levels):
    d = os.path.join(SCRATCH, name); os.makedirs(os.path.join(d, "xml"), exist_ok=True)
    with open(os.path.join(d, "xml", "Tindleweft.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<Tindleweft>\n')
        for (n, moves, rows) in levels:
            f.write(f'  <level level="{n}" gameType="1" target="{moves}">\n')
            for r in rows: f.write(f'    <row>{r}</row>\n')
            f.write('  </level>\n')
        f.write('</Tindleweft>\n')
    return d

class Driver:
    def __init__(self, level, size, content=None, store="s.db"):
        args = [BIN, "--headless", "--render", "gl", "--level", str(level), "--size", size,
                "--store", os.path.join(SCRATCH, size + store), "--seed", "3"]
        if content: args += ["--content", content]
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        self.size = size
    def req(self, **kw):
        self.p.stdin.write(json.dumps(kw) + "\n"); self.p.stdin.flush()
        ans = json.loads(self.p.stdout.readline())
        if not ans.get("ok"): print("ERR", kw, ans, file=sys.stderr)
        return ans
    def adv(self, s): return self.req(op="advance", seconds=s)
    def shot(self, name): self.req(op="screenshot", path=os.path.join(OUT, f"{name}-{self.size}-{TAG}.png"))
    def quit(self): self.req(op="quit"); self.p.wait()

def with_prefs(size, store):
    # A player past the tutorials: the bottom bar and its props are shown.
    d = Driver(1, size, store=store)
    for k in ("guide6", "guide12", "guide17"):
        d.req(op="store_set", key=k, type="bool", value=False)
    d.req(op="store_set", key="CURR_LEVEL", type="int", value=40)
    d.quit()

def level_start(size):
    with_prefs(size, "p.db")
    d = Driver(41, size, store="p.db")
    d.adv(4)
    d.shot("level")                      # the launcher corner and both bars at rest
    d.req(op="touch", phase="began", x=300, y=700)
    d.req(op="touch", phase="moved", x=320, y=800)
    d.adv(0.5)
    d.shot("aim")                        # the top bar mid-aim
    d.req(op="touch", phase="cancelled", x=320, y=800)
    d.quit()

def scrolled(size):
    # Eleven rows with an open channel up the middle: the level opens
    # scrolled, and a straight shot lands in row 1, under the top bar.
    # (11 rows at 800x1280, 15 on the taller screen.)
    n = 11 if size == "800x1280" else 15
    rows = ["111111111111"] + ["111110111110" if r % 2 else "111110011111" for r in range(1, n)]
    content = level_file("channel", [(1, 20, rows)])
    with_prefs(size, "c.db")
    d = Driver(1, size, content, "c.db")
    d.adv(4)
    d.req(op="touch", phase="began", x=400, y=700)
    d.req(op="touch", phase="moved", x=400, y=900)
    d.adv(0.3)
    b = d.req(op="board")
    print(size, "aim marker", b.get("aimMarker"), "layer y", b.get("cellLayerY"), file=sys.stderr)
    d.shot("scrolledMarker")
    d.req(op="touch", phase="cancelled", x=400, y=900)
    d.quit()

def bonus(size):
    content = level_file("bonus", [(1, 30, ["111111111111", "222222222220"])])
    with_prefs(size, "b.db")
    d = Driver(1, size, content, "b.db")
    d.adv(4)
    d.req(op="touch", phase="began", x=400, y=600)
    d.req(op="touch", phase="moved", x=405, y=800)
    d.req(op="touch", phase="ended", x=405, y=800)
    taken = set()
    for _ in range(200):
        d.adv(0.1)
        b = d.req(op="board")
        m = b["movesLeft"]
        if b["won"] and m <= 20 and "bonus" not in taken:
            taken.add("bonus"); d.shot("bonus")            # bonus bubbles and their labels
        if b["won"] and m <= 0:
            break
    d.adv(0.6); d.shot("bonusHudHidden")                  # where the white band was
    d.adv(2.0); d.shot("finale")
    d.quit()

ONLY = os.environ.get("ONLY")
for size in SIZES:
    for part in (level_start, scrolled, bonus):
        if not ONLY or part.__name__ == ONLY: part(size)
shutil.rmtree(SCRATCH)
