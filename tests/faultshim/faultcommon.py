"""What the fault-injection and kill scripts share: the record sizes of the
person files, the calls the library counts, running a program and reading
a file."""
import subprocess

PERSON = 132
LABEL = 12
CALLS = "write,fsync,rename,close"


def run(command, cwd, env=None, timeout=120):
    """The exit status, standard output and standard error of a program."""
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, timeout=timeout)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode(
        "utf-8", "replace")


def read(path, missing=None):
    """The bytes of a file, `missing` when there is none."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return missing
