#!/usr/bin/env python3
"""The figures of scripts/bench: each program measured as a user meets it,
side by side with mpv where mpv does the same thing, under one private Xvfb.

usage: bench.py ROOT BUILD_DIR
Environment: BENCH_RUNS (runs of each process figure, default 5).
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT, BUILD = sys.argv[1], sys.argv[2]
RUNS = max(1, int(os.environ.get("BENCH_RUNS", "5")))
KINETROPE = os.path.join(BUILD, "Kinetrope", "kinetrope")
AUGURELLE = os.path.join(BUILD, "Augurelle", "augurelle")
EXAMPLES = os.path.join(BUILD, "Augurelle", "augurelle-exemples")
BENCHES = [os.path.join(BUILD, "Augurelle", "bench", "augurelle_bench"),
           os.path.join(BUILD, "Kinetrope", "bench", "kinetrope_bench"),
           os.path.join(BUILD, "enigmo2", "bench", "enigmo2_bench")]

work = tempfile.mkdtemp(prefix="bench-")
home = os.path.join(work, "home")
media = os.path.join(BUILD, "bench-media")
results = []  # (met, line)


def log(text):
    print(text, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- set-up
def make_media():
    os.makedirs(media, exist_ok=True)
    clip = os.path.join(media, "clip-720p-20s.mp4")
    wav = os.path.join(media, "tone-5s.wav")
    if not os.path.exists(clip):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "testsrc2=size=1280x720:rate=30", "-f", "lavfi", "-i", "sine=frequency=440",
                        "-t", "20", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        "-shortest", clip + ".part.mp4"], check=True)
        os.replace(clip + ".part.mp4", clip)
    if not os.path.exists(wav):
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=5", "-ar", "44100", "-ac", "2",
                        wav + ".part.wav"], check=True)
        os.replace(wav + ".part.wav", wav)
    return clip, wav


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"], pass_fds=(write,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("bench: Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def engine_config(log_file=None):
    """Sound goes nowhere, for both players: the same mpv.conf, which the
    player's engine reads too; with a log, the engine says when the sound
    ended."""
    os.makedirs(os.path.join(home, ".config", "mpv"), exist_ok=True)
    with open(os.path.join(home, ".config", "mpv", "mpv.conf"), "w") as f:
        f.write("ao=null\n" + ("log-file=%s\n" % log_file if log_file else ""))


def environment(display):
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS")}
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_RUNTIME_DIR=runtime,
               DISPLAY=display, QT_QPA_PLATFORM="xcb")
    engine_config()
    return env


def player_options(quit_at_end=True):
    # Nineteen numbers; field 13 plays a file once, 16 quits at its end.
    folder = os.path.join(home, ".config", "Kinetrope")
    os.makedirs(folder, exist_ok=True)
    line2 = " 0  1  1  0  1  0  0 "
    line3 = " %d -100  0  0 " % (1 if quit_at_end else 0)
    with open(os.path.join(folder, "Kinetrope.cfg"), "w", newline="") as f:
        f.write(" 0  1  1  1  1  1  1  1 \r\n" + line2 + "\r\n" + line3 + "\r\n")


def player_settings(video_window=None):
    """The player's remembered windows: none (a first start), or a video
    window of this size in pixels, at the screen's corner."""
    path = os.path.join(home, ".config", "Kinetrope", "Kinetrope.conf")
    if os.path.exists(path):
        os.remove(path)
    if video_window:
        with open(path, "w") as f:
            f.write("[config]\nX=0\nY=0\n\n[config2]\nVX=%d\nVY=%d\n" %
                    (video_window[0] * 15, video_window[1] * 15))


# ---------------------------------------------------------------- measures
def visible_window(pid, env):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return bool(out.strip())


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def cpu_to_end(command, env):
    """Runs a player until it quits by itself: its CPU seconds."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    return usage.ru_utime + usage.ru_stime


def quit_lag(command, env, timeout=60):
    """Seconds from the moment the engine reports the sound's end (its log
    line "audio EOF reached", read as it is written) to the process's end."""
    log_file = os.path.join(work, "engine.log")
    if os.path.exists(log_file):
        os.remove(log_file)
    engine_config(log_file)
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ended, seen = None, b""
    while process.poll() is None and time.monotonic() - start < timeout:
        if ended is None and os.path.exists(log_file):
            with open(log_file, "rb") as f:
                seen = f.read()
            if b"audio EOF reached" in seen:
                ended = time.monotonic()
        time.sleep(0.002)
    stop(process)
    finished = time.monotonic()
    engine_config()
    return finished - ended if ended is not None else None


def first_window(command, env):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shown = None
    while process.poll() is None and time.monotonic() - start < 20:
        if visible_window(process.pid, env):
            shown = time.monotonic() - start
            break
        time.sleep(0.002)
    stop(process)
    time.sleep(0.3)
    return shown


def idle_share(command, env, pause_key=False, seconds=20):
    """Share of one core a player takes, a file open and paused (by its
    space key when `pause_key`)."""
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    while not visible_window(process.pid, env) and time.monotonic() - start < 20:
        time.sleep(0.05)
    time.sleep(2)
    if pause_key:
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)], env=env,
                                stdout=subprocess.PIPE, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env)
        subprocess.run(["xdotool", "key", "space"], env=env)
    time.sleep(2)

    def ticks():
        with open("/proc/%d/stat" % process.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    t0, c0 = time.monotonic(), ticks()
    time.sleep(seconds)
    t1, c1 = time.monotonic(), ticks()
    stop(process)
    return (c1 - c0) / os.sysconf("SC_CLK_TCK") / (t1 - t0) * 100


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def report(what, value, unit, target, peer=None, peer_name="mpv", ratio_target=None):
    """One line: our median and the peer's with their ratio, or our median
    against its target."""
    if peer is not None:
        ratio = value / peer if peer else float("inf")
        met = ratio <= ratio_target
        line = "%-50s %8s %-2s  %s %8s %-2s  ratio %.2f (target ≤ %.2f)  %s" % (
            what, fmt(value), unit, peer_name, fmt(peer), unit, ratio, ratio_target,
            "met" if met else "NOT MET")
    else:
        ratio = value / target
        met = value <= target
        line = "%-50s %8s %-2s  target %s %s, ratio %.2f  %s" % (
            what, fmt(value), unit, fmt(target), unit, ratio, "met" if met else "NOT MET")
    results.append((met, line))
    print(line, flush=True)


def fmt(value):
    if value != value:
        return "n/a"
    return "%.3g" % value if value < 100 else "%.0f" % value


def in_process():
    """The Google Benchmark figures: name -> median real time in the unit given."""
    figures = {}
    for program in BENCHES:
        if not os.path.exists(program):
            log("bench: %s is missing" % program)
            continue
        out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=5",
                              "--benchmark_report_aggregates_only=true"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if out.returncode != 0:
            log("bench: %s failed" % program)
            continue
        for b in json.loads(out.stdout)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
                figures[b["run_name"]] = b["real_time"] * scale  # microseconds
    return figures


def main():
    clip, wav = make_media()
    server, display = start_xvfb()
    env = environment(display)
    mpv = shutil.which("mpv")
    try:
        print("Each figure: the median of %d runs (in-process: of 5 repetitions), under Xvfb "
              "with software OpenGL, sound to mpv's null output for both players." % RUNS, flush=True)

        # First visible window, a 720p file on the command line.
        player_options(quit_at_end=False)
        ours, theirs = [], []
        for _ in range(RUNS + 2):
            player_settings()
            ours.append(first_window([KINETROPE, clip], env))
            theirs.append(first_window([mpv, "--force-window=immediate", clip], env))
        report("first window shown, 720p H.264 file (ms)", median(ours) * 1000, "ms", None,
               median(theirs) * 1000, ratio_target=0.80)

        # CPU to play the clip to its end and quit, on a first start (the
        # video window at its first size, the picture cut to it), then with
        # a video window large enough for the whole picture.
        player_options(quit_at_end=True)
        for label, window in (("CPU to play a 20 s 720p H.264 clip (s)", None),
                              ("  the same, the whole picture shown (s)", (1300, 900))):
            ours, theirs = [], []
            for _ in range(RUNS):
                player_settings(window)
                ours.append(cpu_to_end([KINETROPE, clip], env))
                theirs.append(cpu_to_end([mpv, clip], env))
            report(label, median(ours), "s", None, median(theirs), ratio_target=1.10)
        player_settings()

        # A 5 s WAV: CPU (a window shown by both), then how long the process
        # lasts after the engine reported the sound's end.
        ours, theirs, our_lag, their_lag = [], [], [], []
        for _ in range(RUNS):
            ours.append(cpu_to_end([KINETROPE, wav], env))
            theirs.append(cpu_to_end([mpv, "--force-window=immediate", wav], env))
        report("CPU to play a 5 s WAV, window shown (s)", median(ours), "s", None, median(theirs),
               ratio_target=1.5)
        for _ in range(RUNS):
            our_lag.append(quit_lag([KINETROPE, wav], env))
            their_lag.append(quit_lag([mpv, "--force-window=immediate", wav], env))
        report("process ended after the WAV's end (s; mpv %s s)" % fmt(median(their_lag)),
               median(our_lag), "s", 0.3)

        # A file open and paused: the share of a core over 20 s.
        player_options(quit_at_end=False)
        ours = idle_share([KINETROPE, clip], env, pause_key=True)
        theirs = idle_share([mpv, "--pause", "--force-window=immediate", clip], env)
        report("idle, a file paused, over 20 s (%% of a core; mpv %s)" % fmt(theirs), ours, "%", 0.5)

        # Augurelle's chart from the command line, for a stored person.
        folder = os.path.join(work, "augurelle")
        os.makedirs(folder)
        subprocess.run([EXAMPLES, folder], check=True, stdout=subprocess.DEVNULL)
        walls = []
        for _ in range(max(RUNS, 10)):
            start = time.monotonic()
            subprocess.run([AUGURELLE, "--theme", "--personne", "Marie"], cwd=folder, env=env,
                           stdout=subprocess.DEVNULL, check=True)
            walls.append(time.monotonic() - start)
        theme_wall = median(walls) * 1000
    finally:
        server.terminate()
        server.wait()

    figures = in_process()
    report("augurelle: one chart computed (µs)", figures.get("augurelle/chart_computed", float("nan")), "µs", 20)
    report("augurelle --theme, a stored person, wall (ms)", theme_wall, "ms", 50)
    report("augurelle: interpretation texts of a chart (µs)",
           figures.get("augurelle/interpretation_texts", float("nan")), "µs", 1000)
    report("augurelle: a place searched in the whole atlas (ms)",
           figures.get("augurelle/atlas_searched", float("nan")) / 1000, "ms", 20)
    report("augurelle: the atlas read and made ready to search (ms)",
           figures.get("augurelle/atlas_loaded", float("nan")) / 1000, "ms", 300)
    report("kinetrope: 32 766-entry M3U read and shown (ms)",
           figures.get("kinetrope/m3u_32766_read_and_shown", float("nan")) / 1000, "ms", 150)
    report("kinetrope: 32 766-entry M3U written (ms)",
           figures.get("kinetrope/m3u_32766_written", float("nan")) / 1000, "ms", 50)
    report("enigmo2: 32 767-question file loaded (ms)",
           figures.get("enigmo2/questions_32767_loaded", float("nan")) / 1000, "ms", 150)

    met = sum(1 for ok, _ in results if ok)
    print("%d of %d targets met" % (met, len(results)))
    shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
