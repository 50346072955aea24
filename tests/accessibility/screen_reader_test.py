#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program as a screen reader does, through the AT-SPI accessibility bus.

    screen_reader_test.py PROGRAM PAGE

starts a private X server (Xvfb, display chosen by the server) and, inside a private D-Bus
session, the AT-SPI bus, a window manager and the program with Qt's accessibility on. A client
then opens the ISO log window by the menu item's action, fills the fields, presses the buttons
by their actions, reads the results back, reads an error box, closes the window and opens the
maker's page by the link's action, which must open the address PAGE. Every wait has a deadline;
every process started is ended.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE = 120  # seconds for the whole run
WAIT = 15  # seconds for any one thing to appear

ISO_CAPTION = "Кубатура (ISO 4480-83)"
LINE = "Бревно 3,5м диаметром 20см 4шт = 0,520куба."


def start(args, **kwargs):
    # Each in a process group of its own, so that ending it ends its children too.
    return subprocess.Popen(args, start_new_session=True, **kwargs)


def end(process, grace=5):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def outside(program, page):
    """Starts the X server, then this script again in a private D-Bus session."""
    read_end, write_end = os.pipe()
    xvfb = start(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                  "-screen", "0", "1024x768x24"], pass_fds=[write_end],
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as displayfd:
            display = displayfd.readline().strip()
        if not display:
            sys.exit("Xvfb reported no display")
        env = dict(os.environ, DISPLAY=":" + display)
        inner = start(["dbus-run-session", "--", sys.executable, __file__, "--inside", program,
                       page], env=env)
        try:
            return inner.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            print(f"FAIL: no result within {DEADLINE} s", flush=True)
            return 1
        finally:
            end(inner, grace=30)  # time for its own processes to end
    finally:
        end(xvfb)


def inside(program, page):
    """Runs the AT-SPI bus, a window manager and the program, then the client."""
    # Ended from outside, it still ends what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended from outside"))
    home = tempfile.TemporaryDirectory(prefix="brusvol-a11y-")
    # The link opens the page through xdg-open: a stand-in records the address.
    opened = os.path.join(home.name, "opened")
    stand_in = os.path.join(home.name, "xdg-open")
    with open(stand_in, "w") as script:
        script.write(f'#!/bin/sh\necho "$1" >> {opened}\n')
    os.chmod(stand_in, 0o755)
    env = dict(os.environ, HOME=home.name, XDG_RUNTIME_DIR=home.name,
               XDG_CONFIG_HOME=os.path.join(home.name, "config"),
               PATH=home.name + os.pathsep + os.environ["PATH"])
    processes = []
    try:
        processes.append(start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               env=env))
        processes.append(start(["openbox"], env=env, stderr=subprocess.DEVNULL))
        # A Russian desktop: the comma is the decimal separator.
        program_env = {key: value for key, value in env.items() if not key.startswith("LC_")}
        program_env.update(LANG="ru_RU.UTF-8", QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        processes.append(start([program], env=program_env))
        os.environ.update(env)
        Client(opened, page).run()
        print("PASS", flush=True)
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    finally:
        for process in reversed(processes):
            end(process)
        home.cleanup()


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Client:
    def __init__(self, opened, page):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi = pyatspi
        self.glib = GLib
        self.opened = opened
        self.page = page
        self.names_changed = []

    def pump(self):
        context = self.glib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(self, what, find):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            self.pump()
            try:
                found = find()
            except Exception:  # an object that went away while it was read
                found = None
            if found:
                return found
            time.sleep(0.1)
        raise Failure(f"timed out waiting for {what}")

    def find(self, root, role, name=None, where=lambda acc: True):
        Role = self.pyatspi
        return self.pyatspi.utils.findDescendant(
            root, lambda acc: acc is not None and acc.getRole() == getattr(Role, role)
            and (name is None or acc.name == name) and where(acc))

    def press(self, acc):
        """The accessible's press action; True when the call answered within a second."""
        action = acc.queryAction()
        names = [action.getName(i).lower() for i in range(action.nActions)]
        check("press" in names, f"{acc.name!r} has no press action: {names}")
        began = time.monotonic()
        try:
            action.doAction(names.index("press"))
        except self.glib.Error:  # no answer within the bus's timeout
            return False
        return time.monotonic() - began < 1.0

    def text_of(self, acc):
        return acc.queryText().getText(0, -1)

    def set_text(self, acc, text):
        check(acc.queryEditableText().setTextContents(text), f"could not type into {acc.name!r}")

    def on_name_changed(self, event):
        self.names_changed.append(event.source.name)

    def run(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        app = self.wait_for("the program on the bus", lambda: next(
            (a for a in desktop if a is not None and a.name == "Brusvol"), None))
        self.pyatspi.Registry.registerEventListener(
            self.on_name_changed, "object:property-change:accessible-name")
        main = self.wait_for("the main window", lambda: self.find(app, "ROLE_FRAME", "Brusvol"))
        link = self.wait_for("the link", lambda: self.find(main, "ROLE_LINK"))
        check(link.name.startswith("Разработано:"), f"the link is named {link.name!r}")

        item = self.wait_for("the ISO menu item",
                             lambda: self.find(app, "ROLE_MENU_ITEM", "ISO 4480-83"))
        check(self.press(item), "the menu item kept the caller waiting")
        window = self.wait_for("the ISO window", lambda: self.find(app, "ROLE_DIALOG", ISO_CAPTION))

        for arrow in ("Прокрутить список вверх", "Прокрутить список вниз"):
            self.wait_for(arrow, lambda: self.find(window, "ROLE_PUSH_BUTTON", arrow))
        in_list = lambda acc: acc.parent.getRole() == self.pyatspi.ROLE_COMBO_BOX
        length = self.wait_for("the length list's edit part",
                               lambda: self.find(window, "ROLE_TEXT", "Длина бревна (м)", in_list))
        diameter = self.find(window, "ROLE_TEXT", "диаметр бревна (см)", in_list)
        count = self.find(window, "ROLE_TEXT", "количество")
        memo = self.find(window, "ROLE_TEXT", "Расчеты")
        check(diameter and count and memo, "a field without its label's name")

        self.set_text(length, "3,5")
        self.set_text(diameter, "20")
        self.set_text(count, "4")
        self.press(self.find(window, "ROLE_PUSH_BUTTON", "Рассчитать"))
        total = "Общий объем 0,520 кубометров"
        self.wait_for("the total", lambda: total in self.names_changed)
        check(self.find(window, "ROLE_LABEL", total), f"no label reads {total!r}")
        check(self.text_of(memo) == LINE, f"the list reads {self.text_of(memo)!r}")

        self.press(self.wait_for("the undo button", lambda: self.find(
            window, "ROLE_PUSH_BUTTON", "Отменить последний расчет")))
        self.wait_for("the total after undo",
                      lambda: "Общий объем 0,000 кубометров" in self.names_changed)
        check(self.text_of(memo) == "", f"the list reads {self.text_of(memo)!r} after undo")

        self.set_text(count, "")
        self.press(self.find(window, "ROLE_PUSH_BUTTON", "Рассчитать"))
        box = self.wait_for("the error box", lambda: self.find(app, "ROLE_ALERT"))
        message = "'' is not a valid floating point value."
        check(self.find(box, "ROLE_LABEL", message), f"the error box does not read {message!r}")
        self.press(self.find(box, "ROLE_PUSH_BUTTON", "OK"))
        self.wait_for("the error box to close", lambda: not self.find(app, "ROLE_ALERT"))

        # The window manager closes the active window, as the user's Alt+F4 does.
        self.wait_for("the ISO window active again",
                      lambda: window.getState().contains(self.pyatspi.STATE_ACTIVE))
        subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], check=True)
        self.wait_for("the ISO window to close",
                      lambda: not self.find(app, "ROLE_DIALOG", ISO_CAPTION, lambda acc: acc
                                            .getState().contains(self.pyatspi.STATE_SHOWING)))
        self.wait_for("the focus on the link",
                      lambda: link.getState().contains(self.pyatspi.STATE_FOCUSED))

        self.press(link)
        page = self.wait_for("the maker's page", self.opened_line)
        check(page == self.page + "\n", f"the link opened {page.strip()!r}, not {self.page!r}")

    def opened_line(self):
        """The stand-in browser's line once it is whole: the file exists before it is written."""
        try:
            with open(self.opened) as opened:
                line = opened.readline()
        except FileNotFoundError:
            return None
        return line if line.endswith("\n") else None


if __name__ == "__main__":
    if sys.argv[1:2] == ["--inside"]:
        sys.exit(inside(sys.argv[2], sys.argv[3]))
    sys.exit(outside(sys.argv[1], sys.argv[2]))
