#!/usr/bin/env python3
"""The game at rest and in play, beside an empty SFML loop, on the display of DISPLAY.

Run by scripts/bench under scripts/with-xvfb (XVFB_PID names the X server, whose CPU is
counted beside the program's), pinned as scripts/bench pins it. For each state, the CPU of
the program and the X server together (utime + stime from /proc, in ms a second) and the
wake-ups of all the program's threads (context switches a second); then the latency from
an XTest press of P to the pause sign and to the first frame after resume, and the blank
time from the window's mapping to its first picture. The game's presents are timed by the
present counter of the tests (PRESENT_COUNT_FILE). Each figure is the median of the rounds;
the table is printed in the benchmarks page's format.

The title is measured three ways: a window of S seconds early on (mostly its still phase),
its whole cycle from the splash's end to its start over (67.5 s), and its first rise alone
(6.2 s), each beside the empty loop over the same passes of a run of its own. --title
measures only those.

usage: rest.py GAME EMPTY_LOOP PRESENT_COUNT COVER [--rounds R] [--seconds S] [--title]
"""
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRAME_MS = 1000.0 / 60

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("rest.py: no X display")
root = x11.XDefaultRootWindow(display)
SUBSTRUCTURE_NOTIFY = 1 << 19
MAP_NOTIFY = 19


def key(name, down):
    code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x11.XFlush(display)


def tap(name):
    """A press as a player makes it; the time of the key's going down."""
    at = time.monotonic_ns()
    key(name, True)
    time.sleep(0.05)
    key(name, False)
    return at


def ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, fields 14 and 15


def switches(pid):
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return 0
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


HZ = os.sysconf("SC_CLK_TCK")
server = int(os.environ.get("XVFB_PID", "0"))


def measure(pid, seconds):
    """CPU of the program and the server in ms a second, and the program's wake-ups a second,
    once the state it was just put in has settled."""
    time.sleep(0.5)
    cpu0 = ticks(pid) + (ticks(server) if server else 0)
    wakes0 = switches(pid)
    start = time.monotonic()
    time.sleep(seconds)
    spent = time.monotonic() - start
    cpu1 = ticks(pid) + (ticks(server) if server else 0)
    wakes1 = switches(pid)
    return (cpu1 - cpu0) * 1000.0 / HZ / spent, (wakes1 - wakes0) / spent


# The title's whole cycle and its first rise, as passes from the first (the splash is passes
# 1 to 201; the title starts over at its tick 4048, pass 4249; the first rise is title ticks
# 520 to 892).
CYCLE = (202, 4249)
RISE = (721, 1093)


def cpu_now(pid):
    return ticks(pid) + (ticks(server) if server else 0), time.monotonic_ns()


def over_passes(pid, first_ns, spans):
    """CPU of the program and the server in ms a second over each span of passes (FROM, TO),
    pass 1 being presented at FIRST_NS and one pass every 1/60 s."""
    marks = sorted({p for span in spans for p in span})
    taken = {}
    for mark in marks:
        wait = (first_ns + (mark - 1) * FRAME_MS * 1e6 - time.monotonic_ns()) / 1e9
        if wait > 0:
            time.sleep(wait)
        taken[mark] = cpu_now(pid)
    result = []
    for start, end in spans:
        (cpu0, at0), (cpu1, at1) = taken[start], taken[end]
        result.append((cpu1 - cpu0) * 1000.0 / HZ / ((at1 - at0) / 1e9))
    return result


def title_cycle(game, empty, preload, note):
    """The title's whole cycle and its first rise, then the empty loop over the same passes."""
    process, home, presents, _ = start_game(game, preload, True)
    window = window_of(process)
    focus(window)
    first = presents.first_after(0)
    if first is None:
        sys.exit("rest.py: the game presented nothing")
    cycle, rise = over_passes(process.pid, first, [CYCLE, RISE])
    stop(process, home)
    loop = subprocess.Popen([empty, "--passes", "1000000"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window_of(loop)
    empty_cycle, empty_rise = over_passes(loop.pid, time.monotonic_ns() + 1e9, [CYCLE, RISE])
    stop(loop)
    note("title, whole cycle", (cycle, 0))
    note("title, first rise", (rise, 0))
    note("empty, over the cycle", (empty_cycle, 0))
    note("empty, over the rise", (empty_rise, 0))


def xdotool(*words):
    return subprocess.run(["xdotool", *words], capture_output=True, text=True).stdout.split()


def window_of(process, deadline=30):
    until = time.monotonic() + deadline
    while time.monotonic() < until:
        if process.poll() is not None:
            sys.exit("rest.py: the program ended before its window appeared")
        found = xdotool("search", "--onlyvisible", "--name", "^Ostrevanne$")
        if found:
            return found[0]
        time.sleep(0.05)
    sys.exit("rest.py: no window")


class Presents:
    def __init__(self, path):
        self.path = path

    def times(self):
        try:
            with open(self.path) as log:
                return [int(line) for line in log if line.endswith("\n")]
        except OSError:
            return []

    def first_after(self, at, deadline=5):
        until = time.monotonic() + deadline
        while time.monotonic() < until:
            later = [t for t in self.times() if t > at]
            if later:
                return later[0]
            time.sleep(0.002)
        return None

    def last_once_still(self, still=0.5, deadline=10):
        """The time of the last present, once none has come for `still` seconds."""
        until = time.monotonic() + deadline
        seen = len(self.times())
        quiet_since = time.monotonic()
        while time.monotonic() < until:
            time.sleep(0.05)
            now = len(self.times())
            if now != seen:
                seen = now
                quiet_since = time.monotonic()
            elif time.monotonic() - quiet_since >= still:
                return self.times()[-1]
        return None


class Cover:
    def __init__(self, program):
        self.process = subprocess.Popen([program], stdout=subprocess.PIPE, text=True)
        self.process.stdout.readline()

    def remove(self):
        self.process.kill()
        self.process.wait()


def fresh_home(pause_on_focus_loss):
    home = tempfile.mkdtemp(prefix="ostrevanne-rest-")
    config = os.path.join(home, "config", "ostrevanne")
    os.makedirs(config)
    if not pause_on_focus_loss:
        with open(os.path.join(config, "settings.ini"), "w") as settings:
            settings.write("[general]\npause_on_focus_loss = false\n")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_STATE_HOME=os.path.join(home, "state"), ALSOFT_DRIVERS="null")
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return home, env


def start_game(game, preload, pause_on_focus_loss):
    home, env = fresh_home(pause_on_focus_loss)
    log = os.path.join(home, "presents")
    env["LD_PRELOAD"] = preload
    env["PRESENT_COUNT_FILE"] = log
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY)
    x11.XSync(display, 0)
    process = subprocess.Popen([game], env=env, stderr=subprocess.DEVNULL)
    # The first mapping of a window of the root's: the game's.
    event = (ctypes.c_long * 24)()
    mapped = None
    until = time.monotonic() + 30
    while mapped is None and time.monotonic() < until:
        while x11.XPending(display) > 0:
            x11.XNextEvent(display, event)
            if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == MAP_NOTIFY:
                mapped = time.monotonic_ns()
                break
        time.sleep(0.0005)
    x11.XSelectInput(display, root, 0)
    x11.XSync(display, 0)
    return process, home, Presents(log), mapped


def stop(process, home=None):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if home:
        shutil.rmtree(home, ignore_errors=True)


def focus(window):
    xdotool("windowfocus", "--sync", window)


def lose_focus():
    x11.XSetInputFocus(display, 0, 0, 0)  # None, as when another program takes it
    x11.XSync(display, 0)


def hide(pid, window, cover_program, seconds, note, minimised, covered):
    """Measures the program with its window unmapped, then wholly covered."""
    xdotool("windowunmap", "--sync", window)
    note(minimised, measure(pid, seconds))
    xdotool("windowmap", "--sync", window)
    cover = Cover(cover_program)
    note(covered, measure(pid, seconds))
    cover.remove()


def one_round(game, empty, preload, cover_program, seconds, figures, latencies, title_only):
    def note(state, cpu_wakes):
        figures.setdefault(state, []).append(cpu_wakes)

    title_cycle(game, empty, preload, note)
    if title_only:
        return

    # The empty loop: in view, minimised, covered.
    loop = subprocess.Popen([empty, "--passes", "1000000"], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = window_of(loop)
    time.sleep(1.5)
    note("empty", measure(loop.pid, seconds))
    hide(loop.pid, window, cover_program, seconds, note, "empty, minimised", "empty, covered")
    stop(loop)

    # The game, pausing as it does by default.
    process, home, presents, mapped = start_game(game, preload, True)
    window = window_of(process)
    first = presents.first_after(0)
    if mapped and first:
        latencies.setdefault("first picture", []).append((first - mapped) / 1e6)
    focus(window)
    time.sleep(4)  # the logo's splash, then the title
    note("title", measure(process.pid, seconds))
    tap("Return")
    time.sleep(1.5)
    note("stage", measure(process.pid, seconds))
    for _ in range(5):
        pressed = tap("p")
        sign = presents.last_once_still()
        if sign:
            latencies.setdefault("pause sign", []).append((sign - pressed) / 1e6 / FRAME_MS)
        time.sleep(0.2)
        pressed = tap("p")
        moving = presents.first_after(pressed)
        if moving:
            latencies.setdefault("resume", []).append((moving - pressed) / 1e6 / FRAME_MS)
        time.sleep(0.5)
    tap("p")
    presents.last_once_still()
    note("paused (P)", measure(process.pid, seconds))
    tap("p")
    time.sleep(0.5)
    lose_focus()
    presents.last_once_still()
    note("paused by focus loss", measure(process.pid, seconds))
    hide(process.pid, window, cover_program, seconds, note, "minimised (pauses by default)",
         "covered, paused")
    stop(process, home)

    # The game playing on without the focus.
    process, home, presents, mapped = start_game(game, preload, False)
    window = window_of(process)
    focus(window)
    time.sleep(4)
    tap("Return")
    time.sleep(1.5)
    lose_focus()
    note("focus lost, pause_on_focus_loss = false", measure(process.pid, seconds))
    hide(process.pid, window, cover_program, seconds, note, "minimised, not paused",
         "covered, not paused")
    stop(process, home)


def main():
    args = sys.argv[1:]
    # The kernel counts CPU time in ticks of 10 ms: over 9 s a figure is good to about
    # 1 ms a second, a twentieth of the empty loop's.
    rounds, seconds = 5, 9.0
    if "--rounds" in args:
        i = args.index("--rounds")
        rounds = int(args[i + 1])
        del args[i:i + 2]
    title_only = "--title" in args
    if title_only:
        args.remove("--title")
    if "--seconds" in args:
        i = args.index("--seconds")
        seconds = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 4:
        sys.exit(__doc__)
    game, empty, preload, cover_program = (os.path.abspath(a) for a in args)
    figures, latencies = {}, {}
    for r in range(rounds):
        print(f"round {r + 1} of {rounds}", file=sys.stderr)
        one_round(game, empty, preload, cover_program, seconds, figures, latencies, title_only)

    def median(state, which):
        return statistics.median(v[which] for v in figures[state])

    print("| the title | game + X, ms of CPU a second | empty loop, the same passes | ratio |")
    print("|---|---|---|---|")
    for state, other in (("title, whole cycle", "empty, over the cycle"),
                         ("title, first rise", "empty, over the rise")):
        cpu, loop = median(state, 0), median(other, 0)
        print(f"| {state} | {cpu:.0f} | {loop:.0f} | {cpu / loop:.2f}x |")
    print()
    if title_only:
        return

    empty_cpu = median("empty", 0)
    stage_cpu = median("stage", 0)
    beside = {"title": "empty", "stage": "empty", "minimised (pauses by default)": "empty, minimised",
              "covered, paused": "empty, covered",
              "focus lost, pause_on_focus_loss = false": "empty",
              "minimised, not paused": "empty, minimised", "covered, not paused": "empty, covered"}
    print("| state | game + X, ms of CPU a second | wake-ups a second | empty loop (same state) "
          "| ratio to the empty loop | ratio to playing |")
    print("|---|---|---|---|---|---|")
    for state in figures:
        if state.startswith(("empty", "title, ")):
            continue
        cpu, wakes = median(state, 0), median(state, 1)
        other = beside.get(state, "empty")
        loop = median(other, 0)
        print(f"| {state} | {cpu:.0f} | {wakes:.0f} | {loop:.0f} ({other}) | "
              f"{cpu / empty_cpu:.2f}x | {cpu / stage_cpu:.2f}x |")
    print(f"| empty loop | {empty_cpu:.0f} | {median('empty', 1):.0f} | | | |")
    print()
    print("| latency | median | p90 | max | samples |")
    print("|---|---|---|---|---|")
    for name, values in latencies.items():
        values = sorted(values)
        p90 = values[min(len(values) - 1, int(round(0.9 * (len(values) - 1))))]
        unit = " ms" if name == "first picture" else " frames"
        print(f"| {name} | {statistics.median(values):.2f}{unit} | {p90:.2f}{unit} | "
              f"{values[-1]:.2f}{unit} | {len(values)} |")


if __name__ == "__main__":
    main()
