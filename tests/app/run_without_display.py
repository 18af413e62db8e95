#!/usr/bin/env python3
"""scripts/run.sh without a display, ended the ways a terminal ends it: Ctrl+C (SIGINT to the
terminal's foreground process group), a closed terminal (SIGHUP to it) and a kill (SIGTERM to
the script alone). Each time the program ends before the virtual X server, so it says nothing
of a broken X connection; the script exits 130, 129 or 143; and no process of the run and no
folder in the temporary folder is left.

    run_without_display.py <source folder> <built program> <work folder>

The program built is copied with the files it reads beside it into a build folder of the
work folder, which run.sh is told to start as built (ZK_RUN_BUILT=1): nothing is installed or
built. Every run has a home, a temporary and a runtime folder of its own, and a mark in its
environment by which the processes it started are found.
"""
import os
import shutil
import signal
import subprocess
import sys
import time

STARTED_WITHIN = 60  # seconds: a busy machine may take long to start the server and the program
ENDED_WITHIN = 30


def processes_marked(mark):
    """The processes whose environment holds the mark (only this user's can be read)."""
    found = []
    needle = ("ZK_RUN_TEST_MARK=" + mark).encode() + b"\0"
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == os.getpid():
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                environ = f.read() + b"\0"
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
            with open(f"/proc/{pid}/stat", "rb") as f:
                zombie = f.read().rsplit(b")", 1)[1].split()[0] == b"Z"
        except OSError:
            continue
        if needle in environ and not zombie:
            found.append((int(pid), command))
    return found


def prepare_build(program, build):
    bin_dir = os.path.join(build, "bin")
    os.makedirs(bin_dir)
    beside = os.path.dirname(program)
    try:
        os.link(program, os.path.join(bin_dir, "zk"))  # the program of the build, not a copy of its bytes
    except OSError:
        shutil.copy2(program, os.path.join(bin_dir, "zk"))
    for name in os.listdir(beside):
        # The demo database, the card-form template and the lettering font the program reads.
        if name.endswith((".mdb", ".xlsx", ".otf", ".ttf")):
            shutil.copy2(os.path.join(beside, name), bin_dir)


def run_case(source, build, work, name, sig, to_group, expected):
    folder = os.path.join(work, name)
    dirs = {key: os.path.join(folder, key) for key in ("home", "tmp", "runtime", "config", "data")}
    for d in dirs.values():
        os.makedirs(d, mode=0o700)
    mark = f"{os.getpid()}-{name}"
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                                              "XAUTHORITY")}
    env.update(HOME=dirs["home"], TMPDIR=dirs["tmp"], XDG_RUNTIME_DIR=dirs["runtime"],
               XDG_CONFIG_HOME=dirs["config"], XDG_DATA_HOME=dirs["data"], ZK_BUILD_DIR=build, ZK_RUN_BUILT="1",
               ZK_RUN_TEST_MARK=mark)
    env.pop("ZK_EDITOR_REGISTRY", None)
    out_path = os.path.join(folder, "output")

    def default_signals():
        # As in a terminal: whatever the test runner ignores, the script gets the defaults.
        for s in (signal.SIGINT, signal.SIGHUP, signal.SIGTERM, signal.SIGQUIT):
            signal.signal(s, signal.SIG_DFL)

    failures = []
    with open(out_path, "wb") as out:
        # A session of its own stands for the terminal: its process group is the foreground one.
        script = subprocess.Popen(["bash", os.path.join(source, "scripts", "run.sh")], env=env, stdout=out,
                                  stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True,
                                  preexec_fn=default_signals)
        try:
            deadline = time.monotonic() + STARTED_WITHIN
            started = False
            while time.monotonic() < deadline and script.poll() is None:
                with open(out_path, "rb") as f:
                    said = f.read().decode(errors="replace")
                running = [c for _, c in processes_marked(mark)]
                if "Screenshot: " in said and any(c.startswith(os.path.join(build, "bin", "zk")) for c in running):
                    started = True
                    break
                time.sleep(0.1)
            if not started:
                failures.append("the program was not running on the virtual server within "
                                f"{STARTED_WITHIN} s (exit {script.poll()})")
            else:
                if to_group:
                    os.killpg(script.pid, sig)
                else:
                    os.kill(script.pid, sig)
                try:
                    status = script.wait(ENDED_WITHIN)
                    if status != expected:
                        failures.append(f"exit status {status}, not {expected}")
                except subprocess.TimeoutExpired:
                    failures.append(f"the script did not end within {ENDED_WITHIN} s")
        finally:
            if script.poll() is None:
                os.killpg(script.pid, signal.SIGKILL)
                script.wait()
    # The script has ended: what it started must have ended with it.
    time.sleep(0.2)
    left = processes_marked(mark)
    if left:
        failures.append("processes left: " + "; ".join(f"{pid} {c}" for pid, c in left))
        for pid, _ in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
    folders = [n for n in os.listdir(dirs["tmp"]) if os.path.isdir(os.path.join(dirs["tmp"], n))]
    if folders:
        failures.append("temporary folders left: " + ", ".join(folders))
    with open(out_path, "rb") as f:
        said = f.read().decode(errors="replace")
    if "X11 connection broke" in said:
        failures.append("the program lost its X server before it ended")
    if failures:
        print(f"FAIL {name}: " + "; ".join(failures))
        print("  output:\n    " + said.replace("\n", "\n    "))
    else:
        print(f"ok   {name}")
    return not failures


def main():
    source, program, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    build = os.path.join(work, "build")
    prepare_build(program, build)
    cases = [
        ("ctrl-c", signal.SIGINT, True, 130),
        ("hang-up", signal.SIGHUP, True, 129),
        ("kill", signal.SIGTERM, False, 143),
    ]
    results = [run_case(source, build, work, *case) for case in cases]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
