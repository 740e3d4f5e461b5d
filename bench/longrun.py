"""A compressed week of Corvella in the tray, driven on the desktop bench/longrun started.

Usage (from bench/longrun, which builds, starts the desktop, the session bus and the tray
host and passes them on in the environment): longrun.py DAYS DEPLOYMENTS

Time: a simulated day is LONGRUN_DAY seconds (514 by default: 86400 / 168, so that an hour is
a week), and the deployments' keys are shortened by the same factor: "sleep" 10 minutes →
0.06 (3.6 s), "release" 30 minutes → 0.18 (10.8 s). A deployment that counts its messages
("counter=1", as here) keeps its renderer past the release time and gives it back only when
memory is short; the run makes it short for that deployment alone (its own
CORVELLA_MEMORY_PRESSURE file), once it sleeps, in every cycle.

Each cycle uses one deployment (in turn) as a week of use does:
- shown from its tray icon (the time from the click to the page's next painted frame),
  reloaded (F5), a link followed, its renderer killed every KILL_EVERY cycles, a word typed
  into the page's textarea;
- hidden to the tray and left until it falls asleep (its own log line);
- every CUT_EVERY cycles, the network cut: the server stopped CUT_SECONDS, then back;
- the server announces new counts for every deployment: each one's launcher count (heard on
  the session bus, com.canonical.Unity.LauncherEntry) must follow (the count's delay);
- memory made short: it gives its renderer back (its log line), and shown from the tray it
  loads again: the word typed must be in the textarea, the count still right;
- hidden again; the tray host restarted every TRAY_EVERY cycles, the screen blanked and woken
  every BLANK_EVERY cycles.
Anything lost (the text, a count, a paint, a deployment) ends the run with "LOST:" and status 1.
"""
import atexit
import base64
import os
import re
import statistics
import subprocess
import sys
import threading
import time

from week_server import Site

DAY = float(os.environ.get("LONGRUN_DAY", 86400 / 168))
SCALE = 86400 / DAY
SLEEP_KEY = f"{10 / SCALE:.3g}"
RELEASE_KEY = f"{30 / SCALE:.3g}"
KILL_EVERY, CUT_EVERY, CUT_SECONDS, TRAY_EVERY, BLANK_EVERY = 7, 3, 8, 11, 5
WAIT = 60  # seconds any one step may take before the run calls it lost

days = int(sys.argv[1]) if len(sys.argv) > 1 else 7
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1
work = os.environ["LONGRUN_WORK"]
program = os.environ["LONGRUN_PROGRAM"]
skin = os.environ["LONGRUN_SKIN"]
port = int(os.environ.get("BENCH_PORT", "18766"))
desktop = os.environ["CORVELLA_TEST_DESKTOP"]
tray = os.environ["LONGRUN_TRAY"]
bus = os.environ["DBUS_SESSION_BUS_ADDRESS"]


def lost(what):
    print(f"LOST: {what}", flush=True)
    for w in x("xdotool", "search", "--classname", "^corvella$", check=False).split():
        print("window", w, x("xprop", "-id", w, "WM_CLASS", "WM_NAME", check=False).replace("\n", " "),
              re.findall(r"(Width|Height|Map State): (\S+)", x("xwininfo", "-id", w, check=False)))
    for d in deployments:
        with open(d.log, errors="replace") as f:
            print(f"Site {d.k} said, last:", *f.read().splitlines()[-15:], sep="\n  ",
                  file=sys.stderr)
    sys.exit(1)


def x(*args, check=True):
    run = subprocess.run(args, capture_output=True, text=True)
    if check and run.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {run.stderr.strip()}")
    return run.stdout


def wait_for(what, test, seconds=WAIT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        for d in deployments:
            if d.process.poll() is not None:
                lost(f"Site {d.k} ended (status {d.process.returncode}) while waiting for {what}")
        time.sleep(0.05)
    lost(f"{what} (cycle {cycle}, deployment {current})")


class Launcher:
    """What a dock hears on the session bus: each launcher entry's last count."""

    def __init__(self):
        self.lock = threading.Lock()
        self.counts = {}  # uri → (count or None when not visible, time heard)
        self.monitor = subprocess.Popen(
            ["dbus-monitor", "--address", bus,
             "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'"],
            stdout=subprocess.PIPE, text=True, bufsize=1)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        uri, key, props = None, None, {}
        for line in self.monitor.stdout:
            line = line.strip()
            if line.startswith("signal "):
                self.store(uri, props)
                uri, key, props = None, None, {}
            elif uri is None and line.startswith('string "application://'):
                uri = line.split('"')[1]
            elif line.startswith('string "'):
                key = line.split('"')[1]
            elif line.startswith("variant") and key:
                props[key] = line.split()[-1]
                key = None
            elif line == "]" and uri:
                self.store(uri, props)
                uri, key, props = None, None, {}

    def store(self, uri, props):
        if uri and "count" in props:
            shown = props.get("count-visible") == "true"
            with self.lock:
                self.counts[uri] = (int(props["count"]) if shown else 0, time.monotonic())

    def shows(self, uri):
        with self.lock:
            return self.counts.get(uri, (None, 0))


class Deployment:
    def __init__(self, k):
        self.k = k
        self.folder = f"{work}/site-{k}"
        os.makedirs(self.folder)
        os.symlink(program, f"{self.folder}/corvella")
        subprocess.run(["cp", skin, self.folder], check=True)
        self.pressure_file = f"{self.folder}/pressure"
        self.pressure("0.00")
        b64 = lambda text: base64.b64encode(text.encode()).decode()
        keys = {"title": f"Site {k}", "width": "800", "height": "600",
                "u": f"http://127.0.0.1:{port}/a?id={k}", "sleep": SLEEP_KEY,
                "release": RELEASE_KEY, "counter": "1"}
        with open(f"{self.folder}/dat.ini", "w", newline="") as ini:
            ini.write("[config]\r\n" + "".join(f"{a}={b64(b)}\r\n" for a, b in keys.items()))
        env = dict(os.environ, CORVELLA_MEMORY_PRESSURE=self.pressure_file,
                   HOME=f"{work}/home")
        self.log = f"{self.folder}/stderr"
        self.process = subprocess.Popen(["./corvella"], cwd=self.folder, env=env,
                                        stdout=subprocess.DEVNULL, stderr=open(self.log, "w"))
        self.window = self.icon_class = self.uri = None
        self.word = ""

    def pressure(self, avg10):
        with open(self.pressure_file + ".new", "w") as f:
            f.write(f"some avg10={avg10} avg60=0.00 avg300=0.00 total=0\n"
                    "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n")
        os.replace(self.pressure_file + ".new", self.pressure_file)

    def said(self, words):
        with open(self.log, errors="replace") as f:
            return f.read().count(words)

    def heap_kb(self):
        with open(self.log, errors="replace") as f:
            held = re.findall(r"the heap holds (\d+) kB", f.read())
        return int(held[-1]) if held else 0

    def viewable(self):
        return "IsViewable" in x("xwininfo", "-id", self.window, check=False)

    def listed(self):
        return self.window_number() in x("xprop", "-root", "_NET_CLIENT_LIST", check=False)

    def window_number(self):
        return hex(int(self.window))

    def icon(self):
        for w in x("xdotool", "search", "--classname", "^corvella$", check=False).split():
            info = x("xwininfo", "-id", w, check=False)
            size = re.search(r"Width: (\d+).*?Height: (\d+)", info, re.S)
            if size and int(size[1]) <= 40 and int(size[2]) <= 40 and "IsViewable" in info and \
                    self.icon_class in x("xprop", "-id", w, "WM_CLASS", check=False):
                return w
        return None

    def hide(self):
        x("xdotool", "windowminimize", self.window)
        wait_for(f"Site {self.k} hidden to the tray",
                 lambda: not self.viewable() and not self.listed())

    def click_icon(self):
        icon = wait_for(f"the tray icon of Site {self.k}", self.icon)
        clicked = time.monotonic()  # (the click's own latency included)
        x("xdotool", "mousemove", "--window", icon, "10", "10", "click", "1")
        wait_for(f"Site {self.k} shown from the tray", self.viewable)
        return clicked

    def tree(self, children):
        pids, frontier = [self.process.pid], [self.process.pid]
        while frontier:
            frontier = [c for p in frontier for c in children.get(p, [])]
            pids += frontier
        return pids


def process_table():
    children, cmdlines = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdlines[int(entry)] = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        children.setdefault(ppid, []).append(int(entry))
    return children, cmdlines


def wait_report(site, mark, kind, d, what):
    return wait_for(what, lambda: site.since(mark, kind, d.k))[0]


# The figures, their units, and how each is taken from the day's samples.
FIGURES = [("PSS", "MB"), ("private", "MB"), ("heap", "MB"), ("fds", ""), ("processes", ""),
           ("threads", ""), ("click→painted", "ms"), ("(released)", "ms"), ("count delay", "ms")]
samples = {"click": [], "released": [], "count": []}


def role(p, d, cmdlines, parents):
    """The program, or the engine's kind of process (a zygote's grandchild: a renderer)."""
    if p == d.process.pid:
        return "program"
    kind = (re.findall(r"--type=(\S+)", cmdlines.get(p, "")) + ["other"])[0]
    if kind == "zygote" and "--type=zygote" in cmdlines.get(parents.get(parents.get(p)), ""):
        return "renderer"
    return kind


kinds_by_row = []  # PSS in kB by kind of process, at each measure


def measure(deployments):
    children, cmdlines = process_table()
    parents = {c: p for p, cs in children.items() for c in cs}
    pss = private = fds = processes = threads = 0
    kinds = {}
    for d in deployments:
        for p in d.tree(children):
            try:
                with open(f"/proc/{p}/smaps_rollup") as f:
                    rollup = f.read()
                one = int(re.search(r"^Pss:\s+(\d+)", rollup, re.M)[1])
                pss += one
                kind = role(p, d, cmdlines, parents)
                kinds[kind] = kinds.get(kind, 0) + one
                private += sum(int(v) for v in re.findall(r"^Private_\w+:\s+(\d+)", rollup, re.M))
                fds += len(os.listdir(f"/proc/{p}/fd"))
                with open(f"/proc/{p}/status") as f:
                    threads += int(re.search(r"^Threads:\s+(\d+)", f.read(), re.M)[1])
                processes += 1
            except (OSError, TypeError):
                continue
    median = lambda key: statistics.median(samples[key]) * 1000 if samples[key] else float("nan")
    values = [pss / 1024, private / 1024, sum(d.heap_kb() for d in deployments) / 1024, fds,
              processes, threads, median("click"), median("released"), median("count")]
    for key in samples:
        samples[key].clear()
    kinds_by_row.append(kinds)
    return values


def show(day, cycles, values):
    print(f"{day:>4} {cycles:>6} " + " ".join(
        f"{v:>{len(n) + len(u) + 1}.1f}" for (n, u), v in zip(FIGURES, values)), flush=True)


def slope(points):
    xs, ys = zip(*points)
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    den = sum((a - mx) ** 2 for a in xs)
    return sum((a - mx) * (b - my) for a, b in zip(xs, ys)) / den if den else 0.0


def end():
    for d in deployments:
        d.process.terminate()
    for d in deployments:
        try:
            d.process.wait(30)
        except subprocess.TimeoutExpired:
            d.process.kill()
    launcher.monitor.terminate()


cycle, current = 0, 0
deployments = []
atexit.register(end)
site = Site(port)
site.start()
launcher = Launcher()
deployments += [Deployment(k) for k in range(1, count + 1)]
# Each window, its own class (the tray icon's too), painted; its launcher entry, told apart
# by a count of its own; then all hidden and asleep.
for d in deployments:
    current = d.k
    site.announce(d.k, d.k)
    d.window = wait_for(f"the window of Site {d.k}", lambda: x(
        "xdotool", "search", "--name", f"^Site {d.k}$", check=False).split()[:1])[0]
    d.icon_class = wait_for(f"the class of Site {d.k}", lambda: (re.findall(
        r'"([^"]+)"', x("xprop", "-id", d.window, "WM_CLASS", check=False)) + [None, None])[1])
    wait_report(site, 0, "painted", d, f"Site {d.k} painted")
for d in deployments:
    current = d.k
    uris = lambda: [u for u in list(launcher.counts) if launcher.shows(u)[0] == d.k]
    d.uri = wait_for(f"the launcher count of Site {d.k}", uris)[0]
    d.hide()
    wait_for(f"Site {d.k} asleep", lambda: d.said("the hidden page sleeps") >= 1)
print(f"{count} deployment(s), {days} simulated day(s) of {DAY:.0f} s; keys sleep={SLEEP_KEY} "
      f"release={RELEASE_KEY} (minutes)")
print(f"   a day is {SCALE:.0f} times shorter than a real one; each cycle uses one deployment in turn")
print(" day cycles " + " ".join(f"{n}{' ' + u if u else ''}" for n, u in FIGURES), flush=True)
start = time.monotonic()
rows = [(0, measure(deployments))]
show(0, 0, rows[0][1])
announced = {d.k: d.k for d in deployments}
while time.monotonic() - start < days * DAY:
    cycle += 1
    d = deployments[(cycle - 1) % count]
    current = d.k
    # Shown and used.
    mark = site.mark()
    clicked = d.click_icon()
    first = wait_for("its first frame after the click", lambda: sorted(
        site.since(mark, "shown", d.k) + site.since(mark, "painted", d.k))[:1])[0]
    samples["click"].append(first[0] - clicked)
    x("xdotool", "windowactivate", "--sync", d.window)
    mark = site.mark()
    x("xdotool", "key", "--window", d.window, "F5")
    wait_report(site, mark, "painted", d, "the page painted after F5")
    mark = site.mark()
    x("xdotool", "mousemove", "--window", d.window, "400", "400", "click", "1")
    wait_report(site, mark, "painted", d, "the linked page painted")
    if cycle % KILL_EVERY == 0:
        children, cmdlines = process_table()
        mark = site.mark()
        for p in d.tree(children):
            parent = next((q for q, cs in children.items() if p in cs), 0)
            if "--type=zygote" in cmdlines.get(parent, "") and "--type=" in cmdlines.get(p, ""):
                os.kill(p, 9)
        wait_report(site, mark, "painted", d, "the page painted after its renderer was killed")
    d.word = f"week{cycle}word"
    x("xdotool", "mousemove", "--window", d.window, "100", "60", "click", "1")
    x("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
    x("xdotool", "type", "--delay", "20", d.word)
    wait_for(f"the typed word {d.word} in the page", lambda: any(
        e[3] == d.word for e in site.since(0, "state", d.k)[-3:]))
    # Hidden, asleep.
    asleep = d.said("the hidden page sleeps")
    d.hide()
    wait_for("asleep in the tray", lambda: d.said("the hidden page sleeps") > asleep)
    if cycle % CUT_EVERY == 0:
        site.stop()
        time.sleep(CUT_SECONDS)
        site.start()
    # Woken for its count, every deployment's.
    for e in deployments:
        announced[e.k] = (announced[e.k] + e.k) % 97 + 1
        site.announce(e.k, announced[e.k])
    told = time.monotonic()
    for e in deployments:
        current = e.k
        wait_for(f"the count {announced[e.k]}", lambda: launcher.shows(e.uri)[0] == announced[e.k])
    samples["count"].append(max(launcher.shows(e.uri)[1] for e in deployments) - told)
    current = d.k
    # Memory short: its renderer given back; shown again, what it held.
    given = d.said("the sleeping page gives its renderer back")
    d.pressure("42.00")
    wait_for("its renderer given back", lambda: d.said(
        "the sleeping page gives its renderer back") > given)
    d.pressure("0.00")
    mark = site.mark()
    clicked = d.click_icon()
    painted = wait_report(site, mark, "painted", d, "painted again after its renderer came back")
    samples["released"].append(painted[0] - clicked)
    wait_for(f"the text {d.word} after the renderer came back", lambda: any(
        e[3] == d.word for e in site.since(mark, "painted", d.k) + site.since(mark, "state", d.k)))
    wait_for(f"the count {announced[d.k]} after the renderer came back",
             lambda: launcher.shows(d.uri)[0] == announced[d.k] and
             site.since(mark, "state", d.k))
    d.hide()
    if cycle % TRAY_EVERY == 0:
        x(desktop, "stop", tray)
        tray = x(desktop, "tray", *os.environ["LONGRUN_TRAY_ARGS"].split()).strip()
        with open(f"{work}/tray", "w") as f:
            f.write(tray)
    if cycle % BLANK_EVERY == 0:
        x("xset", "s", "activate")
        time.sleep(1)
        x("xset", "s", "reset")
    for e in deployments:
        if e.process.poll() is not None:
            lost(f"Site {e.k} ended (status {e.process.returncode})")
    if time.monotonic() - start >= len(rows) * DAY:
        rows.append((len(rows), measure(deployments)))
        show(rows[-1][0], cycle, rows[-1][1])
if len(rows) == 1 or time.monotonic() - start > (len(rows) - 1) * DAY + DAY / 2:
    rows.append(((time.monotonic() - start) / DAY, measure(deployments)))
    show(round(rows[-1][0], 1), cycle, rows[-1][1])
restarts = sum(d.said("renderer ended abnormally") for d in deployments)
print(f"cycles: {cycle}; deployments still running: "
      f"{sum(d.process.poll() is None for d in deployments)} of {count}; renderer restarts "
      f"{restarts}; nothing lost")
first, last = kinds_by_row[1 if len(kinds_by_row) > 2 else 0], kinds_by_row[-1]
print("PSS by kind of process, MB (day 1 → the end): " + ", ".join(
    f"{k} {first.get(k, 0) / 1024:.1f} → {last.get(k, 0) / 1024:.1f}"
    for k in sorted(set(first) | set(last))))
# Growth: the slope over the days from day 1 on (day 0 is before the first use), or from the
# start when the run was shorter.
fit = rows[1:] if len(rows) > 2 else rows
growth = []
for i, (name, unit) in enumerate(FIGURES):
    points = [(day, values[i]) for day, values in fit if values[i] == values[i]]
    growth.append(slope(points) if len(points) > 1 else float("nan"))
    print(f"growth per day: {name} {growth[-1]:+.2f}{' ' + unit if unit else ''}")
print(f"growth per day: PSS {growth[0]:.1f} MB, fds {growth[3]:.1f}, processes {growth[4]:.1f}")
