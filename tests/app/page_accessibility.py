"""A page reaches a screen reader: with the desktop's accessibility on, the program's page heading and form
field are read through AT-SPI, as a screen reader reads them.

Run inside a session bus and a display of the test's own:
    dbus-run-session -- xvfb-run -a python3 page_accessibility.py <program>
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PAGE = (b"<html><head><title>Form</title></head><body><h1>Weather today</h1>"
        b"<label>Town <input type='text' name='town'></label></body></html>")
DEADLINE_S = 60


class Page(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)

    def log_message(self, *args):
        pass


def gdbus(*args):
    subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                    *args], check=True, stdout=subprocess.DEVNULL, timeout=10)


def turn_accessibility_on():
    """What a desktop does when the user turns a screen reader on: the accessibility bus runs and says so."""
    gdbus("--method", "org.a11y.Bus.GetAddress")
    gdbus("--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>")


def find(node, wanted, depth=0):
    """The first accessible under `node` for which `wanted` holds (page trees are small)."""
    if node is None or depth > 60:
        return None
    try:
        if wanted(node):
            return node
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), wanted, depth + 1)
            if found is not None:
                return found
    except gi.repository.GLib.Error:
        return None
    return None


def program_app():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name().lower().startswith("orvane"):
            return app
    return None


def read_page():
    """The heading and the field's name as AT-SPI gives them, once both are there."""
    app = program_app()
    heading = find(app, lambda n: n.get_role() == Atspi.Role.HEADING)
    field = find(app, lambda n: n.get_role() in (Atspi.Role.ENTRY, Atspi.Role.TEXT) and n.get_name() == "Town")
    if heading is None or field is None:
        return None
    text = heading.get_text_iface()
    heading_text = heading.get_name() or (text.get_text(0, text.get_character_count()) if text else "")
    return heading_text, field.get_name()


def main(program):
    turn_accessibility_on()
    server = http.server.HTTPServer(("127.0.0.1", 0), Page)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    address = "http://127.0.0.1:%d/form.htm" % server.server_port
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, QTWEBENGINE_DISABLE_SANDBOX="1")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        env.pop("QT_QPA_PLATFORM", None)  # the page reaches AT-SPI on a real display only
        env.pop("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", None)
        running = subprocess.Popen([program, address], cwd=home, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + DEADLINE_S
            read = None
            while read is None and time.monotonic() < deadline:
                time.sleep(0.5)
                read = read_page()
        finally:
            running.terminate()
            try:
                running.wait(10)
            except subprocess.TimeoutExpired:
                running.kill()
            server.shutdown()
    if read is None:
        print("the page's heading and field were not read through AT-SPI")
        return 1
    if read != ("Weather today", "Town"):
        print("read %r" % (read,))
        return 1
    print("read the heading %r and the field %r" % read)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
