#!/usr/bin/env python3
"""A thousand kills: saves killed with SIGKILL at random moments.

Targets: a person appended with "augurelle --ajouter" to files that hold a
few persons (a first name longer than its field, with a letter outside
Windows-1252, so that the companion "Augurel.nom" is written too), the
player's options file, a play list. Half of the kills come
after a random delay spread over the normal run time of the save (measured
first); the other half come from the fault-injection library right at a
write, fsync, rename or close (FAULT_KILL_AT, every position in turn, every
other time after half of the write). After each kill:
  persons: "augurelle --liste" lists every person stored before, unchanged
  (the bytes of their records and labels too, the companion only added
  to), the new one whole or absent, each with its whole texts or, when its
  entry in the companion is missing, its cut ones, never another person's;
  no file but the person files and their lock is left; and now and then a
  normal "--ajouter" stores a person after them all;
  a write cut in two (FAULT_KIND=short), which a power cut can do but
  SIGKILL cannot to these small writes, is counted apart;
  options, play list: the file is the old version or the new one, whole.

Usage: kills.py --build BUILD_DIR --shim LIBFAULTSHIM [COUNT] [SEED]
COUNT kills per target (default 1000); SEED of the random delays (default 1).
Exit status 1 when a person was lost, a record left half-written, or a file
left neither old nor new.
"""
import argparse
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import faultcommon
from faultcommon import CALLS, LABEL, PERSON

BASE = [
    ["--nom", "Dupont", "--prenom", "Marie", "--lieu", "Paris", "--latitude", "48,52", "--longitude", "-2,20",
     "--date", "12/03/1950", "--heure", "14,30"],
    ["--nom", "Martin", "--prenom", "Lucien", "--lieu", "Lyon", "--latitude", "45,46", "--longitude", "-4,50",
     "--date", "07/07/1968", "--heure", "6,15"],
    ["--nom", "Roux", "--prenom", "Anna", "--lieu", "Nice", "--latitude", "43,42", "--longitude", "-7,16",
     "--date", "03/04/1970", "--heure", "9,00"],
    ["--nom", "Lefèbvre-Ωmega de Saint-Exupéry", "--prenom", "Jean-Christophe", "--lieu", "Saint-Rémy",
     "--latitude", "43,47", "--longitude", "-4,50", "--date", "14/12/1975", "--heure", "11,40"],
]
PERSON_FILES = {"Augurel.don", "Augurel.ret", "Augurel.nom"}


def run(command, cwd):
    return faultcommon.run(command, cwd, timeout=60)


def person(name, label=True):
    # Each person under a label of its own: a label already listed is refused.
    return (["--etiquette", name] if label else []) + [
        "--nom", name, "--prenom", "Zoé-Ωmega-Clémentine", "--lieu", "Tours", "--latitude", "47,23",
        "--longitude", "-0,41", "--date", "03/04/1985", "--heure", "12,30"]


def relabelled(line, label):
    return "\t".join([label] + line.split("\t")[1:])


def read(path):
    return faultcommon.read(path, missing=b"")


class Killer:
    def __init__(self, args):
        self.shim = os.path.abspath(args.shim)
        build = os.path.abspath(args.build)
        self.augurelle = os.path.join(build, "Augurelle", "augurelle")
        self.saves = os.path.join(build, "Kinetrope", "tests", "kinetrope_fault_saves")
        self.random = random.Random(args.seed)
        self.scratch = tempfile.mkdtemp(prefix="kills-")
        self.report = os.path.join(self.scratch, "count")

    def killed_run(self, command, cwd, timed, duration, position, torn):
        """Runs `command` and kills it; returns the counted calls made before."""
        env = dict(os.environ, LD_PRELOAD=self.shim, FAULT_DIR=cwd, FAULT_CALLS=CALLS, FAULT_REPORT=self.report,
                   QT_QPA_PLATFORM="offscreen")
        if os.path.exists(self.report):
            os.remove(self.report)
        if not timed:
            env.update(FAULT_KILL_AT=str(position), FAULT_KIND="short" if torn else "enospc")
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        if timed:
            time.sleep(self.random.uniform(0, duration * 1.2))
            process.send_signal(signal.SIGKILL)
        process.wait()
        return int(read(self.report).strip() or 0)

    def measure(self, command, cwd, prepare):
        times = []
        env = dict(os.environ, LD_PRELOAD=self.shim, FAULT_DIR=cwd, FAULT_CALLS=CALLS, FAULT_REPORT=self.report)
        for _ in range(5):
            prepare()
            start = time.monotonic()
            subprocess.run(command, cwd=cwd, env=env, capture_output=True)
            times.append(time.monotonic() - start)
        return statistics.median(times), int(read(self.report).strip() or 0)


def persons(k, count):
    folder = os.path.join(k.scratch, "persons")
    base = os.path.join(k.scratch, "persons-base")
    os.makedirs(base)
    for p in BASE:
        assert run([k.augurelle, "--ajouter"] + p, base)[0] == 0
    shown = [line.split("\t")[1:3] for line in run([k.augurelle, "--liste"], base)[1].splitlines()]
    assert shown == [[p[1], p[3]] for p in BASE], f"the base persons are not listed whole: {shown}"
    # The list line of a new person, its name set apart: with its whole
    # texts, and with those its record holds (its companion entry missing).
    sample = os.path.join(k.scratch, "sample")
    os.makedirs(sample)
    run([k.augurelle, "--ajouter"] + person("NOMTYPE"), sample)
    line_of = run([k.augurelle, "--liste"], sample)[1].splitlines()[-1]
    os.remove(os.path.join(sample, "Augurel.nom"))
    cut_line_of = run([k.augurelle, "--liste"], sample)[1].splitlines()[-1]
    assert line_of.split("\t")[2] == "Zoé-Ωmega-Clémentine" and cut_line_of != line_of, (line_of, cut_line_of)
    # A person stored whose label the kill prevented gets, from a later
    # append, the label the list makes of its first name.
    unlabelled = os.path.join(k.scratch, "unlabelled")
    os.makedirs(unlabelled)
    run([k.augurelle, "--ajouter"] + person("NOMTYPE", label=False), unlabelled)
    first_name_label = run([k.augurelle, "--liste"], unlabelled)[1].splitlines()[-1].split("\t")[0]

    def reset():
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(base, folder)

    reset()
    duration, total = k.measure([k.augurelle, "--ajouter"] + person("Mesure"), folder, reset)
    stats = dict(kills=0, timed=0, at_write=0, during_writes=0, lost=0, half=0, whole=0, absent=0,
                 names_cut=0, later_failed=0, torn_writes=0, cut_after_torn_write=0, temporary_left=0)
    attempted = set()
    torn_names = set()  # the persons whose append was cut by a torn write
    reset()
    for i in range(count):
        if i % 25 == 0:
            reset()
            attempted.clear()
        don_before = read(os.path.join(folder, "Augurel.don"))
        ret_before = read(os.path.join(folder, "Augurel.ret"))
        nom_before = read(os.path.join(folder, "Augurel.nom"))
        listed_before = run([k.augurelle, "--liste"], folder)[1].splitlines()
        name = f"Tue{i}"
        line = line_of.replace("NOMTYPE", name)
        # A person stored whole whose companion entry the kill prevented is
        # listed (once a later append gives it a label) with its cut texts.
        attempted.update({line, cut_line_of.replace("NOMTYPE", name)})
        attempted.update({relabelled(line, first_name_label),
                          relabelled(cut_line_of.replace("NOMTYPE", name), first_name_label)})
        timed = i % 2 == 0
        position = (i // 2) % (total + 1) + 1
        torn = not timed and (i // 2) % 2 == 1
        made = k.killed_run([k.augurelle, "--ajouter"] + person(name), folder, timed, duration, position, torn)
        stats["torn_writes"] += torn
        if torn:
            torn_names.add(name)
        # A write cut in two, which SIGKILL cannot do to these small writes
        # but a power cut can, counts apart.
        half = "cut_after_torn_write" if torn else "half"
        stats["kills"] += 1
        stats["timed" if timed else "at_write"] += 1
        if 0 < made <= total:
            stats["during_writes"] += 1
        rc, listing, err = run([k.augurelle, "--liste"], folder)
        listed = listing.splitlines()
        don = read(os.path.join(folder, "Augurel.don"))
        ret = read(os.path.join(folder, "Augurel.ret"))
        nom = read(os.path.join(folder, "Augurel.nom"))
        # Every stored person and label, byte for byte, the whole texts
        # kept: the companion is only ever added to.
        stored = (len(don_before) // PERSON) * PERSON
        labels = (len(ret_before) // LABEL) * LABEL
        if rc != 0 or don[PERSON:stored] != don_before[PERSON:stored] or \
                ret[LABEL:labels] != ret_before[LABEL:labels] or not nom.startswith(nom_before) or \
                listed[:len(listed_before)] != listed_before:
            stats["lost"] += 1
            print(f"persons: kill {i}: a stored person changed or is no longer listed ({err.strip()})")
        # A killed --ajouter may leave its lock (and the file Qt's lock takes
        # to remove a stale one): the next start takes both over.
        left = {f for f in os.listdir(folder) if f not in PERSON_FILES and not f.startswith("Augurel.lck")}
        if left:
            stats["temporary_left"] += len(left)
            print(f"persons: kill {i}: files left: {sorted(left)}")
            for extra in left:
                os.remove(os.path.join(folder, extra))
        # What is listed beyond is a whole person from an attempt.
        for extra in listed[len(listed_before):]:
            if extra not in attempted:
                # A record cut by an earlier torn write is listed once the
                # next append gives it a label: counted with the torn writes.
                fields = extra.split("\t")
                from_torn = torn or (len(fields) > 1 and fields[1] in torn_names)
                stats["cut_after_torn_write" if from_torn else "half"] += 1
                print(f"persons: kill {i}: a listed person is not whole: {extra!r}")
        # Counted once, by the kill that cut it: later appends go after it.
        if len(don) % PERSON != 0 and len(don_before) % PERSON == 0:
            stats[half] += 1
            print(f"persons: kill {i}: Augurel.don ends inside a record ({len(don)} bytes)")
        stats["whole" if line in listed else "absent"] += 1
        stats["names_cut"] += sum(1 for extra in listed[len(listed_before):]
                                  if extra.split("\t")[2] != "Zoé-Ωmega-Clémentine")
        # A later --ajouter works and overwrites nobody.
        if i % 5 == 4:
            before = read(os.path.join(folder, "Augurel.don"))
            listed_now = run([k.augurelle, "--liste"], folder)[1].splitlines()
            later = f"Apres{i}"
            attempted.add(line_of.replace("NOMTYPE", later))
            rc, _, err = run([k.augurelle, "--ajouter"] + person(later), folder)
            after = read(os.path.join(folder, "Augurel.don"))
            now = run([k.augurelle, "--liste"], folder)[1].splitlines()
            kept = (len(before) // PERSON) * PERSON
            if rc != 0 or after[:kept] != before[:kept] or now[:len(listed_now)] != listed_now or \
                    now[-1] != line_of.replace("NOMTYPE", later):
                stats["later_failed"] += 1
                print(f"persons: kill {i}: a later --ajouter failed or overwrote: {err.strip()}")
    return stats, duration, total


def player_file(k, count, what, name):
    folder = os.path.join(k.scratch, what)
    os.makedirs(folder)
    path = os.path.join(folder, name)

    def version():
        return run([k.saves, what, path, "read"], folder)[1].strip()

    def prepare():
        run([k.saves, what, path, "1"], folder)

    duration, total = k.measure([k.saves, what, path, "2"], folder, prepare)
    stats = dict(kills=0, timed=0, at_write=0, during_writes=0, old=0, new=0, bad=0, temporary_after_kill=0,
                 temporary_left=0)
    current = 1
    prepare()
    for i in range(count):
        wanted = current % 9 + 1
        timed = i % 2 == 0
        position = (i // 2) % (total + 1) + 1
        made = k.killed_run([k.saves, what, path, str(wanted)], folder, timed, duration, position,
                            torn=(i // 2) % 2 == 1)
        stats["kills"] += 1
        stats["timed" if timed else "at_write"] += 1
        if 0 < made <= total:
            stats["during_writes"] += 1
        found = version()
        if found == str(current):
            stats["old"] += 1
        elif found == str(wanted):
            stats["new"] += 1
            current = wanted
        else:
            stats["bad"] += 1
            print(f"{what}: kill {i}: the file is neither version {current} nor {wanted}: {found}")
        # A killed save may leave its temporary file. Made old, it is
        # removed by the next save, which it does not trouble.
        leftovers = [left for left in os.listdir(folder) if left != name]
        stats["temporary_after_kill"] += len(leftovers)
        if leftovers:
            an_hour_ago = time.time() - 3600
            for left in leftovers:
                os.utime(os.path.join(folder, left), (an_hour_ago, an_hour_ago))
            rc = run([k.saves, what, path, str(current)], folder)[0]
            remaining = [left for left in os.listdir(folder) if left != name]
            if rc != 0 or version() != str(current):
                stats["bad"] += 1
                print(f"{what}: kill {i}: the save after it failed")
            stats["temporary_left"] += len(remaining)
            for left in remaining:
                os.remove(os.path.join(folder, left))
    return stats, duration, total


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("count", nargs="?", type=int, default=1000)
    parser.add_argument("seed", nargs="?", type=int, default=1)
    args = parser.parse_args()
    k = Killer(args)
    print(f"{args.count} kills per target, seed {args.seed}", flush=True)
    failed = False
    try:
        for target, job in [("persons (augurelle --ajouter)", lambda: persons(k, args.count)),
                            ("options file", lambda: player_file(k, args.count, "options", "Kinetrope.cfg")),
                            ("play list", lambda: player_file(k, args.count, "playlist", "liste.m3u"))]:
            stats, duration, total = job()
            print(f"{target}: normal run {duration * 1000:.0f} ms, {total} counted calls; " +
                  ", ".join(f"{key.replace('_', ' ')} {value}" for key, value in stats.items()), flush=True)
            failed = failed or any(stats.get(key, 0) for key in ("lost", "half", "later_failed", "bad", "temporary_left"))
    finally:
        shutil.rmtree(k.scratch, ignore_errors=True)
    print("RESULT: " + ("FAILED" if failed else "persons lost 0, half records 0, damaged files 0"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
