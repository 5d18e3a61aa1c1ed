#!/usr/bin/env python3
"""Start-up benchmark: the program against the engine alone, launched alternately on the same page.

For each case it launches the reference program and the program in turn, each with an Internet Shortcut
file on its command line, and measures the time from the launch to the page's load event (the page
reports it to the local server) and the proportional set size of the process tree (the engine's helper
processes included) a few seconds after the load. Cases: an empty working folder; a long-time user's
profile (History.cds of VISITS visits, FOLDERS folders under the Favorites folder); ten tabs of the page.
Every launch gets a home, config, cache and data folder of its own, so no user setting is touched.
"""

import argparse
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import threading
import time

PAGE = b"""<!DOCTYPE html>
<html><head><title>Start-up page</title>
<style>body { font-family: sans-serif; margin: 2em; } p { max-width: 40em; }</style></head>
<body><h1>Start-up page</h1>
<p>A plain page of text, as a shortcut opens it: the time to its load event is the time a person waits.</p>
<ul>%s</ul>
<script>
window.addEventListener('load', function () { fetch('/loaded' + location.search); });
</script></body></html>
""" % b"".join(b"<li>Item %d of the list</li>" % i for i in range(200))


class Server(http.server.ThreadingHTTPServer):
    def __init__(self):
        super().__init__(("127.0.0.1", 0), Handler)
        self.loads = {}  # run id -> times its page reported a load
        self.changed = threading.Condition()

    def wait_loads(self, run, count, timeout):
        deadline = time.monotonic() + timeout
        with self.changed:
            while len(self.loads.get(run, [])) < count:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)
            return self.loads[run][count - 1]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        now = time.monotonic()
        path, _, query = self.path.partition("?")
        if path == "/loaded":
            run = dict(p.split("=", 1) for p in query.split("&") if "=" in p).get("run", "")
            with self.server.changed:
                self.server.loads.setdefault(run, []).append(now)
                self.server.changed.notify_all()
            body, kind = b"ok", "text/plain"
        elif path == "/page":
            body, kind = PAGE, "text/html"
        else:
            body, kind = b"", "text/plain"
        self.send_response(200 if body else 404)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        ppid = int(stat[stat.rfind(")") + 2:].split()[1])
        children.setdefault(ppid, []).append(int(entry))
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def tree_pss_kib(root):
    total = 0
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
                        break
        except OSError:
            pass
    return total


def write_shortcut(path, address):
    with open(path, "w", newline="") as f:
        f.write(f"[InternetShortcut]\r\nURL={address}\r\n")


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False


def stop(process):
    # SIGTERM closes the program as a logout does, saving its tables; the next launch waits until the
    # engine's processes are gone too, so it does not share the machine with them.
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    deadline = time.monotonic() + 10
    while group_alive(process.pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if group_alive(process.pid):
        os.killpg(process.pid, signal.SIGKILL)


class Launcher:
    def __init__(self, args, server, scratch):
        self.args = args
        self.server = server
        self.scratch = scratch
        self.count = 0

    def page(self, run, tab=0):
        return f"http://127.0.0.1:{self.server.server_port}/page?run={run}&tab={tab}"

    def fresh_folders(self, profile):
        """A home and working folder for one launch; a profile's are copied from the generated ones."""
        self.count += 1
        root = os.path.join(self.scratch, f"launch{self.count}")
        home, work = os.path.join(root, "home"), os.path.join(root, "work")
        if profile:
            shutil.copytree(os.path.join(profile, "home"), home, symlinks=True)
            shutil.copytree(os.path.join(profile, "work"), work, symlinks=True)
        else:
            os.makedirs(home)
            os.makedirs(work)
        return root, home, work

    def launch(self, program, profile, tabs, options=()):
        run = f"r{self.count + 1}"
        root, home, work = self.fresh_folders(profile)
        shortcut = os.path.join(root, "page.url")
        write_shortcut(shortcut, self.page(run))
        env = dict(os.environ)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
                   XDG_RUNTIME_DIR=root, QTWEBENGINE_DISABLE_SANDBOX="1")
        env.pop("ORVANE_HOME", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        command = [program, *options, shortcut]
        if program == self.args.reference:
            command += [self.page(run, tab) for tab in range(1, tabs)]
        started = time.monotonic()
        process = subprocess.Popen(command, cwd=work, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            loaded = self.server.wait_loads(run, 1, self.args.timeout)
            if loaded is None:
                raise RuntimeError(f"{os.path.basename(program)}: no load event within {self.args.timeout} s")
            if tabs > 1 and program != self.args.reference:
                self.type_addresses(process.pid, run, tabs)
            if self.server.wait_loads(run, tabs, self.args.timeout) is None:
                raise RuntimeError(f"{os.path.basename(program)}: {tabs} tabs did not load")
            time.sleep(self.args.settle)
            pss = tree_pss_kib(process.pid)
        finally:
            stop(process)
            shutil.rmtree(root, ignore_errors=True)
        return loaded - started, pss

    def type_addresses(self, pid, run, tabs):
        """The program opens one page from its command line: the rest are typed into the address box."""
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid),
                                 "--name", "Orvane"], capture_output=True, text=True, check=True)
        wid = window.stdout.split()[0]
        for tab in range(1, tabs):
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True)
            subprocess.run(["xdotool", "key", "ctrl+l"], check=True)
            subprocess.run(["xdotool"] + keystrokes(self.page(run, tab)), check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            if self.server.wait_loads(run, tab + 1, self.args.timeout) is None:
                raise RuntimeError(f"tab {tab + 1} did not load")


# Under Xvfb a shift pressed within one key chord does not reach the program: it is held around the key.
SHIFTED = {":": "semicolon", "?": "slash", "&": "7"}
NAMED = {".": "period", "/": "slash", "=": "equal"}


def keystrokes(text):
    strokes = []
    for c in text:
        if c in SHIFTED:
            strokes += ["keydown", "Shift_L", "key", SHIFTED[c], "keyup", "Shift_L"]
        else:
            strokes += ["key", NAMED.get(c, c)]
    return strokes


# The reference in both orders: the window shown before the first page starts loading, and after it.
REFERENCES = (("reference, shown then loading", ()), ("reference, loading then shown", ("--load-first",)))


def run_case(launcher, name, profile, tabs, rounds):
    args = launcher.args
    contenders = [(label, args.reference, options) for label, options in REFERENCES]
    contenders.append(("Orvane", args.program, ()))
    results = {label: ([], []) for label, _, _ in contenders}
    for i in range(rounds):
        # Rotate which goes first, so none always meets a warmer machine.
        shift = i % len(contenders)
        for label, program, options in contenders[shift:] + contenders[:shift]:
            seconds, pss = launcher.launch(program, profile, tabs, options)
            results[label][0].append(seconds)
            results[label][1].append(pss)
    medians = {label: tuple(statistics.median(v) for v in values) for label, values in results.items()}
    own_time, own_pss = medians.pop("Orvane")
    print(name, flush=True)
    for label, (ref_time, ref_pss) in medians.items():
        print(f"  {label:<31} start-to-load {ref_time * 1000:7.0f} ms  tree PSS {ref_pss / 1024:7.1f} MiB",
              flush=True)
    floor_time = min(t for t, _ in medians.values())
    floor_pss = min(p for _, p in medians.values())
    print(f"  {'Orvane':<31} start-to-load {own_time * 1000:7.0f} ms  tree PSS {own_pss / 1024:7.1f} MiB",
          flush=True)
    print(f"  {'ratio to the faster reference':<31} start-to-load {own_time / floor_time:7.2f}x"
          f"    tree PSS {own_pss / floor_pss:7.2f}x", flush=True)


def make_profile(args, scratch):
    profile = os.path.join(scratch, "profile")
    home, work = os.path.join(profile, "home"), os.path.join(profile, "work")
    os.makedirs(home)
    os.makedirs(work)
    subprocess.run([args.fixture, work, home, str(args.visits), str(args.folders)], check=True)
    return profile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--visits", type=int, default=100000)
    parser.add_argument("--folders", type=int, default=10000)
    parser.add_argument("--tabs", type=int, default=10)
    parser.add_argument("--settle", type=float, default=3.0, help="seconds between the load and the PSS reading")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--cases", default="empty,full,tabs")
    args = parser.parse_args()
    args.program, args.reference = os.path.abspath(args.program), os.path.abspath(args.reference)

    server = Server()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    scratch = tempfile.mkdtemp(prefix="orvane-startup-")
    try:
        launcher = Launcher(args, server, scratch)
        cases = args.cases.split(",")
        print(f"medians of {args.rounds} rounds, PSS {args.settle:g} s after the load", flush=True)
        if "empty" in cases:
            run_case(launcher, "empty working folder", None, 1, args.rounds)
        if "full" in cases:
            profile = make_profile(args, scratch)
            run_case(launcher, f"{args.visits} visits, {args.folders} folders", profile, 1, args.rounds)
        if "tabs" in cases:
            run_case(launcher, f"{args.tabs} tabs, empty folder", None, args.tabs, args.rounds)
    finally:
        server.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
