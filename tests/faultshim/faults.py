#!/usr/bin/env python3
"""Every write of a save fails in turn, on purpose.

For each save (a person appended with "augurelle --ajouter", rewritten or
blanked as the main window does, each with texts longer than their fields
or outside Windows-1252, so that the companion "Augurel.nom" is written
beside the person files; the player's options file, a play list,
the player's settings, a chart image, the tarot card images, the personal
data folder of enigmo2 and of Augurelle made on their first start) and each kind
of fault (ENOSPC, EIO, a short write followed by ENOSPC), the save runs
under the fault-injection library with FAULT_AT = 1, 2, ... until it runs
with no fault met. After each run:
  - what was stored before is there byte for byte (every stored person
    record and label, the companion, the old options, list, settings or
    image), and "augurelle --liste" shows each person's whole texts;
  - the save happened whole, or not at all and the user was told so in
    French;
  - no temporary file is left, and a following normal run works.

Usage: faults.py --build BUILD_DIR --shim LIBFAULTSHIM [--preload-first LIB]
                 [--only NAME] [--quick] [--kind enospc|eio|short]
--preload-first names a library that must come first in LD_PRELOAD (the
address sanitizer's runtime, for a sanitized build). --quick walks only
some of the writes of the long saves (the tarot images, the quiz's data folder).
--kind limits the walk to some kinds of fault (all three by default).
"""
import argparse
import os
import shutil
import sys
import tempfile

from faultcommon import CALLS, LABEL, PERSON, read, run

KINDS = ["enospc", "eio", "short"]

BASE_PERSONS = [
    ["--nom", "Dupont", "--prenom", "Marie", "--lieu", "Paris", "--latitude", "48,52",
     "--longitude", "-2,20", "--date", "12/03/1950", "--heure", "14,30"],
    # Record 3, which the rewrite and the blanking change: texts longer than
    # their fields, a letter Windows-1252 cannot hold.
    ["--nom", "Lefèbvre-Ωmega de Saint-Exupéry", "--prenom", "Jean-Christophe", "--lieu",
     "Saint-Rémy-de-Provence", "--latitude", "43,47", "--longitude", "-4,50", "--date", "14/12/1975",
     "--heure", "11,40"],
    ["--nom", "Martin", "--prenom", "Lucien", "--lieu", "Lyon", "--latitude", "45,46",
     "--longitude", "-4,50", "--date", "07/07/1968", "--heure", "6,15"],
    ["--nom", "Lefèvre", "--prenom", "Hélène", "--lieu", "Bordeaux", "--latitude", "44,50",
     "--longitude", "0,34", "--date", "23/10/1982", "--heure", "21,45", "--etiquette", "Hélène L"],
]
NEW_PERSON = ["--nom", "Nguyễn-Nouveau", "--prenom", "Nina-Bernadette", "--lieu", "Nantes", "--latitude",
              "47,13", "--longitude", "1,33", "--date", "02/02/2002", "--heure", "8,05"]
LATER_PERSON = ["--nom", "Suivant", "--prenom", "Paul", "--lieu", "Lille", "--latitude", "50,38",
                "--longitude", "-3,04", "--date", "09/09/1999", "--heure", "9,09"]
THEME = ["--nom", "Theme", "--prenom", "Anne", "--lieu", "Paris", "--latitude", "48,52",
         "--longitude", "-2,20", "--date", "01/05/1980", "--heure", "10,00"]


class Failure(Exception):
    pass


def records(data, size):
    return [data[i:i + size] for i in range(0, len(data), size)]


def option(person, name):
    return person[person.index(name) + 1]


def names(person):
    """The surname and first name of a person's options, as typed."""
    return option(person, "--nom"), option(person, "--prenom")


PERSON_FILES = ["Augurel.don", "Augurel.ret", "Augurel.nom"]


class Harness:
    def __init__(self, args):
        self.build = os.path.abspath(args.build)
        self.shim = os.path.abspath(args.shim)
        self.preload_first = args.preload_first
        self.quick = args.quick
        self.kinds = args.kind or KINDS
        self.augurelle = os.path.join(self.build, "Augurelle", "augurelle")
        self.person_tool = os.path.join(self.build, "Augurelle", "tests", "augurelle_fault_person")
        self.saves_tool = os.path.join(self.build, "Kinetrope", "tests", "kinetrope_fault_saves")
        self.scratch = tempfile.mkdtemp(prefix="faults-")
        self.runs = 0
        self.failures = []

    def environment(self, folder, at, kind, report):
        env = dict(os.environ)
        preload = [p for p in [self.preload_first, self.shim] if p]
        env.update(LD_PRELOAD=":".join(preload), FAULT_DIR=folder, FAULT_AT=str(at), FAULT_KIND=kind,
                   FAULT_CALLS=CALLS, FAULT_REPORT=report, QT_QPA_PLATFORM="offscreen")
        return env

    def fresh(self, name):
        folder = os.path.join(self.scratch, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        return folder

    def walk(self, target):
        """Runs target's save with FAULT_AT = 1, 2, ... for each kind."""
        for kind in self.kinds:
            report = os.path.join(self.scratch, "count")
            folder = self.fresh("clean")
            target.prepare(folder)
            if os.path.exists(report):
                os.remove(report)
            rc, _, err = target.save(folder, self.environment(folder, 0, kind, report))
            if rc != 0:
                raise Failure(f"{target.name}: the save fails with no fault: {err}")
            total = int((read(report) or b"0").strip() or 0)
            positions = range(1, total + 2)
            if self.quick and total > 40:
                positions = sorted({1, 2, 3, 4, total // 3, total // 2, total - 1, total, total + 1})
            for at in positions:
                folder = self.fresh(f"{target.name}-{kind}-{at}")
                target.prepare(folder)
                if os.path.exists(report):
                    os.remove(report)
                rc, out, err = target.save(folder, self.environment(folder, at, kind, report))
                self.runs += 1
                met = int((read(report) or b"0").strip() or 0) >= at
                where = f"{target.name}, {kind}, call {at} of {total}"
                try:
                    if not met and rc != 0:
                        raise Failure(f"fails with no fault met: {err}")
                    target.check(folder, rc, err, where)
                    target.follow(folder)
                except Failure as failure:
                    self.failures.append(f"{where}: {failure}")
                    print(f"FAIL {where}: {failure}", flush=True)
                else:
                    shutil.rmtree(folder, ignore_errors=True)
            print(f"{target.name} {kind}: {total} counted calls, {len(positions)} runs", flush=True)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def french(err, *starts):
    expect(any(line.startswith(s) for line in err.splitlines() for s in starts),
           f"no French message starting with {starts}: {err!r}")


def only_files(folder, names):
    left = sorted(os.listdir(folder))
    expect(left == sorted(names), f"files left: {left}, expected {sorted(names)}")


class PersonTarget:
    """The person files and their companion: what was stored stays byte for
    byte, each person is listed with its whole texts, the change is whole or
    absent."""

    def __init__(self, h, name):
        self.h = h
        self.name = name
        base = h.fresh(f"base-{name}")
        for person in BASE_PERSONS:
            rc, _, err = run([h.augurelle, "--ajouter"] + person, base)
            if rc != 0:
                raise Failure(f"cannot store the base persons: {err}")
        self.base = base
        self.files = self.contents(base)
        self.listing = self.listed(base, [names(p) for p in BASE_PERSONS], "the base persons")
        # The files a run without fault gives.
        done = h.fresh(f"done-{name}")
        self.prepare(done)
        rc, _, err = self.save(done, dict(os.environ))
        expect(rc == 0, f"{name} fails with no fault: {err}")
        self.done_files = self.contents(done)
        self.done_listing = self.listed(done, self.names_after(), f"{name} without fault")

    @staticmethod
    def contents(folder):
        return [read(os.path.join(folder, name)) for name in PERSON_FILES]

    def listed(self, folder, expected, what):
        """The listing, which must show the whole surname and first name of
        each expected person, in order."""
        code, listing, err = run([self.h.augurelle, "--liste"], folder)
        shown = [tuple(line.split("\t")[1:3]) for line in listing.splitlines()]
        expect(code == 0 and shown == expected, f"{what}: --liste shows {shown}, not {expected} ({err})")
        return listing

    def prepare(self, folder):
        for name in PERSON_FILES:
            shutil.copy(os.path.join(self.base, name), folder)

    def check(self, folder, rc, err, where):
        files = self.contents(folder)
        only_files(folder, PERSON_FILES)
        # The files are byte for byte those of a state whose list was read
        # (the list is read again after the following run).
        if rc == 0:
            expect(files == self.done_files, "reported done, but the files differ from those of a run without "
                   "fault")
            self.listed_now = self.done_listing
        else:
            self.told(err)
            for name, now, before in zip(PERSON_FILES, files, self.files):
                expect(now == before, f"{name} changed by a change reported failed")
            self.listed_now = self.listing

    def follow(self, folder):
        before = read(os.path.join(folder, "Augurel.don"))
        names_before = read(os.path.join(folder, "Augurel.nom"))
        rc, _, err = run([self.h.augurelle, "--ajouter"] + LATER_PERSON, folder)
        expect(rc == 0 and err == "", f"a following --ajouter fails: {err}")
        code, listing, list_err = run([self.h.augurelle, "--liste"], folder)
        expect(code == 0 and list_err == "", f"--liste after the following run: {code} {list_err}")
        lines = listing.splitlines()
        expect(lines[:-1] == self.listed_now.splitlines(), "the list changed")
        expect(lines[-1].startswith("Paul\tSuivant"), "the following person is not listed last")
        don = read(os.path.join(folder, "Augurel.don"))
        for k, record in enumerate(records(before, PERSON)[1:], start=2):
            expect(records(don, PERSON)[k - 1] == record, f"stored person {k} changed by the next --ajouter")
        expect(read(os.path.join(folder, "Augurel.nom")).startswith(names_before),
               "the next --ajouter wrote over the companion instead of adding to it")


class AppendTarget(PersonTarget):
    def names_after(self):
        return [names(p) for p in BASE_PERSONS + [NEW_PERSON]]

    def save(self, folder, env):
        return run([self.h.augurelle, "--ajouter"] + NEW_PERSON, folder, env)

    def told(self, err):
        french(err, "augurelle : la personne n'a pas pu être enregistrée", "augurelle : Augurelle ne peut pas")


class ChangeTarget(PersonTarget):
    def __init__(self, h, change):
        self.change = change
        super().__init__(h, change)

    def names_after(self):
        after = [names(p) for p in BASE_PERSONS]
        # Record 3, the second person (fault_person_change.cpp).
        if self.change == "rewrite":
            after[1] = ("Réécrit-Ωmega de La Tour d'Auvergne", "Marie-Bernadette")
        else:
            del after[1]
        return after

    def save(self, folder, env):
        return run([self.h.person_tool, folder, self.change, "3"], folder, env)

    def told(self, err):
        french(err, "La fiche n'a pas pu être")


class PlayerFileTarget:
    """A file replaced whole: the old version or the new one, never a piece, no temporary file."""

    def __init__(self, h, kind, file_name):
        self.h = h
        self.name = kind
        self.kind = kind
        self.file_name = file_name

    def target(self, folder):
        return folder if self.kind == "settings" else os.path.join(folder, self.file_name)

    def version(self, folder):
        rc, out, err = run([self.h.saves_tool, self.kind, self.target(folder), "read"], folder)
        expect(rc == 0, f"cannot read back: {err}")
        return out.strip()

    def prepare(self, folder):
        rc, _, err = run([self.h.saves_tool, self.kind, self.target(folder), "1"], folder)
        expect(rc == 0, f"cannot write the old version: {err}")

    def save(self, folder, env):
        return run([self.h.saves_tool, self.kind, self.target(folder), "2"], folder, env)

    def files(self):
        return ["Kinetrope"] if self.kind == "settings" else [self.file_name]

    def check(self, folder, rc, err, where):
        only_files(folder, self.files())
        if self.kind == "settings":
            only_files(os.path.join(folder, "Kinetrope"), ["Kinetrope.conf"])
        found = self.version(folder)
        if rc == 0:
            expect(found == "2", f"reported saved, but the file holds version {found}")
        else:
            french(err, "kinetrope : Impossible d'enregistrer", "kinetrope : Les réglages de Kinetrope")
            expect(found == "1", f"a failed save left version {found}")

    def follow(self, folder):
        rc, _, err = run([self.h.saves_tool, self.kind, self.target(folder), "3"], folder)
        expect(rc == 0 and self.version(folder) == "3", f"a following save fails: {err}")


class ChartImageTarget:
    """A chart image replaced whole through a temporary file."""

    name = "chart image"

    def __init__(self, h):
        self.h = h
        old = h.fresh("chart-old")
        rc, _, err = run([h.augurelle, "--theme"] + BASE_PERSONS[0] + ["--png", "theme.png"], old)
        expect(rc == 0, f"cannot draw the old chart: {err}")
        self.old = read(os.path.join(old, "theme.png"))
        new = h.fresh("chart-new")
        run([h.augurelle, "--theme"] + THEME + ["--png", "theme.png"], new)
        self.new = read(os.path.join(new, "theme.png"))
        expect(self.old != self.new, "the two charts draw the same")

    def prepare(self, folder):
        with open(os.path.join(folder, "theme.png"), "wb") as f:
            f.write(self.old)

    def save(self, folder, env):
        return run([self.h.augurelle, "--theme"] + THEME + ["--png", "theme.png"], folder, env)

    def check(self, folder, rc, err, where):
        only_files(folder, ["theme.png"])
        image = read(os.path.join(folder, "theme.png"))
        if rc == 0:
            expect(image == self.new, "reported drawn, but the image is not the new one")
        else:
            french(err, "augurelle : Impossible d'écrire", "augurelle : Impossible de dessiner")
            expect(image == self.old, "a failed drawing left a damaged image")

    def follow(self, folder):
        rc, _, err = run([self.h.augurelle, "--theme"] + THEME + ["--png", "theme.png"], folder)
        expect(rc == 0 and read(os.path.join(folder, "theme.png")) == self.new, f"a following run fails: {err}")


class CardImagesTarget:
    """The 78 card images: each one whole or absent, the run stopped with a French message."""

    name = "card images"

    def __init__(self, h):
        self.h = h
        done = h.fresh("cards-done")
        rc, _, err = run([h.augurelle, "--tarot", "--images", "cartes"], done)
        expect(rc == 0, f"cannot draw the cards: {err}")
        self.cards = {n: read(os.path.join(done, "cartes", n)) for n in os.listdir(os.path.join(done, "cartes"))}

    def prepare(self, folder):
        os.makedirs(os.path.join(folder, "cartes"))

    def save(self, folder, env):
        return run([self.h.augurelle, "--tarot", "--images", "cartes"], folder, env)

    def check(self, folder, rc, err, where):
        cards = os.path.join(folder, "cartes")
        left = os.listdir(cards)
        for name in left:
            expect(name in self.cards, f"unexpected file left: {name}")
            expect(read(os.path.join(cards, name)) == self.cards[name], f"{name} is not whole")
        if rc == 0:
            expect(len(left) == len(self.cards), f"reported done with {len(left)} images")
        else:
            french(err, "augurelle : l'image")

    def follow(self, folder):
        rc, _, err = run([self.h.augurelle, "--tarot", "--images", "cartes"], folder)
        expect(rc == 0 and len(os.listdir(os.path.join(folder, "cartes"))) == len(self.cards),
               f"a following run fails: {err}")


class DataFolderTarget:
    """A program's personal data folder made on the first start: whole, or
    absent with a French message, never half filled."""

    def __init__(self, h, program, command):
        self.h = h
        self.program = program
        self.name = f"{program} data folder"
        self.command = [os.path.join(h.build, *command[0])] + command[1:]
        done = h.fresh(f"data-done-{program}")
        rc, _, err = run(self.command, done, self.env(done, os.environ))
        expect(rc == 0, f"cannot make the data folder: {err}")
        self.files = self.tree(os.path.join(done, "data", program))

    @staticmethod
    def tree(folder):
        files = {}
        for root, _, names in os.walk(folder):
            for name in names:
                path = os.path.join(root, name)
                files[os.path.relpath(path, folder)] = read(path)
        return files

    def env(self, folder, env):
        env = dict(env)
        env["XDG_DATA_HOME"] = os.path.join(folder, "data")
        return env

    def prepare(self, folder):
        os.makedirs(os.path.join(folder, "data"))

    def save(self, folder, env):
        return run(self.command, folder, self.env(folder, env))

    def check(self, folder, rc, err, where):
        data = os.path.join(folder, "data")
        if rc == 0:
            expect(self.tree(os.path.join(data, self.program)) == self.files, "the data folder is not whole")
        else:
            french(err, f"{self.program} : impossible de créer le dossier de données")
            only_files(data, [])

    def follow(self, folder):
        rc, _, err = run(self.command, folder, self.env(folder, os.environ))
        expect(rc == 0 and self.tree(os.path.join(folder, "data", self.program)) == self.files,
               f"a following start fails: {err}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("--preload-first")
    parser.add_argument("--only", action="append")
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--kind", action="append", choices=KINDS)
    args = parser.parse_args()
    h = Harness(args)
    makers = {
        "append": lambda: AppendTarget(h, "append"),
        "rewrite": lambda: ChangeTarget(h, "rewrite"),
        "blank": lambda: ChangeTarget(h, "blank"),
        "options": lambda: PlayerFileTarget(h, "options", "Kinetrope.cfg"),
        "playlist": lambda: PlayerFileTarget(h, "playlist", "liste.m3u"),
        "settings": lambda: PlayerFileTarget(h, "settings", None),
        "chart": lambda: ChartImageTarget(h),
        "cards": lambda: CardImagesTarget(h),
        "enigmo2-data": lambda: DataFolderTarget(
            h, "enigmo2", [("enigmo2", "enigmo2"), "--dossier-personnel", "--check", "geographie.enq"]),
        "augurelle-data": lambda: DataFolderTarget(
            h, "augurelle", [("Augurelle", "augurelle"), "--dossier-personnel", "--liste"]),
    }
    try:
        for name, make in makers.items():
            if args.only and name not in args.only:
                continue
            h.walk(make())
    except Failure as failure:
        h.failures.append(str(failure))
    print(f"{h.runs} runs with a fault, {len(h.failures)} failed")
    if not h.failures:
        shutil.rmtree(h.scratch, ignore_errors=True)
    else:
        print(f"folders of the failed runs kept in {h.scratch}")
    return 1 if h.failures else 0


if __name__ == "__main__":
    sys.exit(main())
