"""The editor driven by keys on a real accessibility bus, as a blind engineer uses it.

Run by scripts/test-screen-reader inside a private D-Bus session. A client on the
bus records what a screen reader is told: the object that takes the focus (its
name, role and description), name and description changes of that object,
notifications as they show, progress values and window activations. Each step
waits for what it expects with a time limit and fails with the events it saw.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/default")
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EDITOR = os.path.join(BUILD, "app", "orna-editor")
SIM = os.path.join(BUILD, "sim", "orna-sim")
SAMPLE = os.path.join(SOURCE, "docs", "sample_project.ent")
LIMIT = 10.0  # seconds any one expected event may take

EVENTS = [
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:value-changed",
    "object:property-change:accessible-value",
    "window:activate",
    "window:deactivate",
]


class Failure(Exception):
    pass


class Heard:
    """One event as a screen reader gets it, read out when it came."""

    def __init__(self, event):
        self.type = event.type
        self.detail = event.detail1
        self.data = event.any_data
        source = event.source
        self.path = getattr(source, "path", None)
        self.role = self.name = self.description = ""
        self.value = None
        self.text = []
        try:
            self.role = source.get_role_name()
            self.name = source.get_name() or ""
            self.description = source.get_description() or ""
            valued = self.type in ("object:value-changed", "object:property-change:accessible-value") or \
                (self.type == "object:state-changed:focused" and self.role == "spin button")
            if valued:
                self.value = Atspi.Value.get_current_value(source)
            if self.role == "alert" and self.type == "object:state-changed:showing" and self.detail == 1:
                # A box is read whole as it shows: its title and the text of its labels.
                self.text = [self.name] + texts_below(source, "label")
        except GLib.Error:
            pass  # the object went before it could be asked

    def __str__(self):
        text = f"{self.type}({self.detail}) [{self.role}] '{self.name}'"
        if self.description:
            text += f" desc='{self.description}'"
        if self.value is not None:
            text += f" value={self.value:g}"
        return text


class Reader:
    """The client: every event of the editor, and what of them is spoken."""

    def __init__(self):
        self.events = []
        self.focus = None  # path of the object that has the focus
        self.listener = Atspi.EventListener.new(self._take)
        for kind in EVENTS:
            self.listener.register(kind)
        self.context = GLib.MainContext.default()

    def _take(self, event):
        heard = Heard(event)
        heard.spoken = self._spoken(heard)
        if heard.type == "object:state-changed:focused" and heard.detail == 1:
            self.focus = heard.path
        self.events.append(heard)

    def _spoken(self, e):
        """The text a screen reader says for the event, or None."""
        if e.type == "object:state-changed:focused" and e.detail == 1:
            value = f"{e.value:g}" if e.value is not None else ""
            return " ".join(t for t in (e.name, e.role, value, e.description) if t)
        if e.type in ("object:property-change:accessible-name", "object:property-change:accessible-description") \
                and e.path == self.focus:
            return e.description if e.type.endswith("description") else e.name
        if e.type == "object:state-changed:showing" and e.detail == 1 and e.role == "notification":
            return e.name
        if e.type == "object:state-changed:showing" and e.detail == 1 and e.role == "alert":
            return " ".join(e.text)
        if e.value is not None and e.role == "progress bar":
            return f"{e.value:g} percent"
        if e.value is not None and e.type != "object:state-changed:focused" and e.path == self.focus:
            return f"{e.value:g}"
        if e.type == "window:activate":
            return e.name
        return None

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.pending():
                self.context.iteration(False)
            time.sleep(0.005)

    def mark(self):
        return len(self.events)

    def wait(self, what, test, since, limit=LIMIT):
        """The first event from `since` on for which test(event) holds."""
        end = time.monotonic() + limit
        seen = since
        while True:
            for e in self.events[seen:]:
                if test(e):
                    return e
            seen = len(self.events)
            if time.monotonic() > end:
                raise Failure(f"not heard within {limit:g} s: {what}\n" + self.dump(since))
            while self.context.pending():
                self.context.iteration(False)
            time.sleep(0.005)

    def wait_focus(self, what, test, since, limit=LIMIT):
        return self.wait(what, lambda e: e.type == "object:state-changed:focused" and e.detail == 1 and test(e),
                         since, limit)

    def spoken(self, since, until=None):
        return [e.spoken for e in self.events[since:until] if e.spoken]

    def dump(self, since):
        return "\n".join("  " + str(e) for e in self.events[max(0, since - 5):])


def texts_below(root, role):
    found = []
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is None:
            continue
        if child.get_role_name() == role and child.get_name():
            found.append(child.get_name())
        found += texts_below(child, role)
    return found


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "10", text], check=True)


def wait_until(what, test, limit=LIMIT, log=None):
    end = time.monotonic() + limit
    while not test():
        if time.monotonic() > end:
            said = open(log).read() if log and os.path.exists(log) else ""
            raise Failure(f"{what}: not within {limit:g} s\n{said}")
        time.sleep(0.02)


class Desktop:
    """Xvfb, a window manager and the accessibility bus, gone with the object."""

    def __init__(self, scratch):
        self.processes = []
        self.log = None
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                   pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as display:
            os.environ["DISPLAY"] = ":" + display.readline().strip()
        os.environ.update({
            "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "XDG_RUNTIME_DIR": os.path.join(scratch, "run"),
            "HOME": scratch,
            "LC_ALL": "C.UTF-8",
        })
        os.makedirs(os.environ["XDG_RUNTIME_DIR"], mode=0o700)
        self.log = os.path.join(scratch, "desktop.log")
        self.start(["openbox", "--sm-disable"], log=True)
        wait_until("the window manager", lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout, 30, self.log)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_until("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)

    def start(self, command, log=False, **kwargs):
        out = open(self.log, "a") if log else subprocess.DEVNULL
        process = subprocess.Popen(command, stdout=out, stderr=out, **kwargs)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


class Editor:
    """orna-editor on the xcb platform with accessibility on, and orna-sim behind COM1."""

    def __init__(self, scratch, reader, project):
        # At a line's pace, so that a write takes long enough to show its progress.
        self.sim = subprocess.Popen([SIM, "--baud", "4800"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        device = self.sim.stdout.readline().strip()
        settings = os.path.join(scratch, "Orna32.ini")
        with open(settings, "w") as f:
            f.write(f"[PORT]\nCOM1Device={device}\n")
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORMTHEME="")
        since = reader.mark()
        self.process = subprocess.Popen([EDITOR, "--settings=" + settings, project], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        reader.wait_focus("the group list at start", lambda e: e.role == "combo box", since, 30)
        # A round of Tab and back while the window manager settles on the new window: its
        # late activation would close a menu opened at once.
        for keys, role in (("Tab", "push button"), ("shift+Tab", "combo box")):
            since = reader.mark()
            key(keys)
            reader.wait_focus(f"{keys} at start", lambda e, role=role: e.role == role, since)

    def close(self):
        for process in (self.process, self.sim):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


MENU_TITLES = {"f": "File", "e": "Edit", "m": "E-Mail", "v": "View", "n": "Online", "o": "Option", "h": "Help"}


def menu(reader, keys):
    """Alt and a menu's letter, then, once its popup holds the focus, an item's letter."""
    bar, item = keys.split()
    since = reader.mark()
    key(bar)
    title = MENU_TITLES[bar[-1]]
    reader.wait_focus(f"the {title} menu open", lambda e: e.role == "menu item" and e.name != title, since)
    key(item)


def is_focus_on(name, role=None):
    return lambda e: e.name == name and (role is None or e.role == role)


def open_through_the_file_dialog(reader, project, times=5):
    """File > Open, the path typed into the dialog: the window is active again and says its group list."""
    for n in range(1, times + 1):
        since = reader.mark()
        menu(reader, "alt+f o")
        reader.wait_focus(f"open {n}: the file name field", lambda e: e.role == "text" and "File name" in e.name,
                          since)
        key("ctrl+a")
        type_text(project)
        chosen = reader.mark()
        key("Return")
        reader.wait_focus(f"open {n}: the group list after the dialog", is_focus_on("Conveyor", "combo box"), chosen)
        # The keys reach the window again: Tab goes on to Add and back.
        moved = reader.mark()
        key("Tab")
        reader.wait_focus(f"open {n}: Tab to Add", is_focus_on("Add", "push button"), moved)
        moved = reader.mark()
        key("shift+Tab")
        reader.wait_focus(f"open {n}: Shift+Tab to the group list", is_focus_on("Conveyor", "combo box"), moved)


def lists_say_their_line(reader):
    since = reader.mark()
    key("Tab", "Tab", "Tab", "Tab")  # Add, Delete, Edit, the receive list
    # The list's line is the last thing said as the list takes the focus.
    reader.wait("the receive list's current line after the list itself",
                lambda e: e.type == "object:state-changed:focused" and e.detail == 1 and e.role == "list item" and
                any(f.role == "list" and f.type == "object:state-changed:focused" and f.detail == 1
                    for f in reader.events[since:reader.events.index(e)]), since)
    since = reader.mark()
    key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    reader.wait_focus("back at the group list", lambda e: e.role == "combo box", since)


def a_group_change_says_the_group_alone(reader):
    # A frame of the first group chosen: the lists are refilled by the group change.
    since = reader.mark()
    key("Tab", "Tab", "Tab", "Tab", "Down")
    reader.wait_focus("the second frame", is_focus_on("01 SetSpeed", "list item"), since)
    since = reader.mark()
    key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    reader.wait_focus("back at the group list", is_focus_on("Conveyor", "combo box"), since)
    changed = reader.mark()
    key("Down")
    reader.wait("the new group said", lambda e: e.spoken and "Labeler" in e.spoken, changed)
    after = reader.mark()
    key("Tab")
    add = reader.wait_focus("Tab to Add after the group change", is_focus_on("Add", "push button"), after)
    said = reader.spoken(changed, reader.events.index(add))
    if any("Labeler" not in s for s in said):
        raise Failure(f"a group change said {said}, not the group alone\n" + reader.dump(changed))
    since = reader.mark()
    key("shift+Tab", "Up")
    reader.wait("back at the first group", lambda e: e.spoken and "Conveyor" in e.spoken, since)


def try_frame_by_tab(reader):
    since = reader.mark()
    key("Tab", "Tab", "Tab", "Tab")
    reader.wait_focus("the receive list", lambda e: e.role == "list item", since)
    # A receive frame is tried by the button's key: Tab on would pass the send
    # list, whose line would then be the frame shown.
    since = reader.mark()
    key("alt+t")
    reader.wait("the Try Frame window", lambda e: e.type == "window:activate" and e.name.startswith("Try Frame - "),
                since)
    reader.wait_focus("the telegram box", lambda e: e.role == "text" and "Telegrams" in e.name, since)
    type_text("02 53 50 00 10 FF FF")
    since = reader.mark()
    key("Tab")
    reader.wait_focus("Tab leaves the telegram box for Try", is_focus_on("Try", "push button"), since)
    since = reader.mark()
    key("Return")
    reader.wait("the result said", lambda e: e.role == "notification" and e.spoken and "matched" in e.spoken, since)
    reader.wait_focus("the focus on the results", lambda e: e.role == "table cell", since)
    table = find(active_window(), lambda o: o.get_role_name() == "table")
    if table is None or table.get_name() != "Results":
        raise Failure(f"the results table is named {table.get_name() if table else None!r}, not 'Results'")
    since = reader.mark()
    key("Escape")
    reader.wait("the main window again", lambda e: e.type == "window:activate" and e.name.startswith("Orna Editor"),
                since)
    since = reader.mark()
    key("Tab", "Tab", "Tab")  # the send list, the segments, Try Frame
    reader.wait_focus("the Try Frame button reached by Tab", is_focus_on("Try Frame...", "push button"), since)
    since = reader.mark()
    key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    reader.wait_focus("back at the group list", lambda e: e.role == "combo box", since)


def connect_or_disconnect(reader, keys, what):
    since = reader.mark()
    menu(reader, keys)
    reader.wait(f"the {what} box", lambda e: e.role == "alert" and e.spoken and "ompleted" in e.spoken, since)
    since = reader.mark()
    key("Return")
    reader.wait_focus(f"the group list after the {what}", lambda e: e.role == "combo box", since)


def write_to_the_simulator(reader):
    """Connect, then Write every area to slot 1: the slot, the stage, the rate and each box are said."""
    connect_or_disconnect(reader, "alt+n c", "connection")
    since = reader.mark()
    menu(reader, "alt+n w")
    reader.wait_focus("the slot, with its value", lambda e: e.role == "spin button" and "Slot" in e.name and
                      e.value == 0, since)
    since = reader.mark()
    key("Up")
    reader.wait("the slot's change said", lambda e: e.spoken == "1", since)
    since = reader.mark()
    key("Tab", "Down", "Down")
    reader.wait_focus("the option All", is_focus_on("All", "radio button"), since)
    since = reader.mark()
    key("Return")
    reader.wait("the question before the write", lambda e: e.role == "alert" and e.spoken and "?" in e.spoken, since)
    since = reader.mark()
    key("Return")
    reader.wait("the stage said", lambda e: e.role == "notification" and e.spoken and "..." in e.spoken, since)
    reader.wait("the rate said", lambda e: e.role == "progress bar" and e.value is not None and e.value > 0, since)
    # Both areas, each with its own progress and its outcome read as its box shows.
    for area in ("basic parameters", "frames"):
        reader.wait(f"the outcome of the {area}", lambda e: e.role == "alert" and e.spoken and
                    "Completed" in e.spoken and "Slot 1" in e.spoken, since, 60)
        since = reader.mark()
        key("Return")
    reader.wait_focus("the write dialog again", is_focus_on("Write", "push button"), since)
    since = reader.mark()
    key("Escape")
    reader.wait("the main window after the write", lambda e: e.type == "window:activate" and
                e.name.startswith("Orna Editor"), since)


BUTTONS = ("push button", "check box", "radio button", "toggle button")
FIELDS = ("text", "combo box", "spin button", "list", "table", "tree table", "tree", "slider")


class Census:
    """What the tree says of every control a user can reach, over every dialog walked."""

    def __init__(self):
        self.windows = []
        self.controls = self.named = self.fields = self.labelled = self.described = 0
        self.buttons = self.mnemonics = 0
        self.problems = []
        self.unlabelled = []  # named by the program, with no label beside them

    def walk(self, window):
        self.windows.append(window.get_name())
        self._walk(window, window.get_name())

    def _walk(self, o, where):
        try:
            self._visit(o, where)
        except GLib.Error:
            pass  # gone while walked: a view refilled as the window settles

    def _visit(self, o, where):
        states = o.get_state_set()
        role = o.get_role_name()
        if states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.FOCUSABLE) and \
                role in BUTTONS + FIELDS:
            self._count(o, role, where)
        if role in BUTTONS + ("combo box", "list", "table", "tree table", "tree"):
            return  # their items are the view's, not ours
        for i in range(o.get_child_count()):
            child = o.get_child_at_index(i)
            if child is not None:
                self._walk(child, where)

    def _count(self, o, role, where):
        name = o.get_name() or ""
        self.controls += 1
        self.named += bool(name)
        if not name:
            self.problems.append(f"{where}: a {role} without a name")
        if role in FIELDS:
            self.fields += 1
            relations = [r.get_relation_type() for r in o.get_relation_set()]
            labelled = Atspi.RelationType.LABELLED_BY in relations
            self.labelled += labelled
            if not labelled:
                self.unlabelled.append(f"{where}: {role} '{name}'")
            self.described += bool(o.get_description())
        if role in BUTTONS and o.get_state_set().contains(Atspi.StateType.SENSITIVE):
            # A grayed button has no action to ask for its key; it is counted once usable.
            self.buttons += 1
            keys = Atspi.Action.get_key_binding(o, 0) if "Action" in o.get_interfaces() else ""
            self.mnemonics += bool(keys)
            if not keys:
                self.problems.append(f"{where}: {role} '{name}' has no key")

    def report(self):
        return (f"{len(self.windows)} windows walked: {self.named} of {self.controls} controls named, "
                f"{self.labelled} of {self.fields} fields with a label relation, {self.described} of them "
                f"with a description, {self.mnemonics} of {self.buttons} buttons with a key")


# The dialogs a user opens by keys from the group list, with the title each has;
# the online ones after a connect.
DIALOGS = [
    ("alt+e b", "Basic Parameters"),
    ("alt+e a", "Edit Group"),
    ("alt+e g", "Edit Group"),
    ("alt+f v", "Preview"),
    ("alt+h a", "About Orna Editor"),
    ("alt+o p", "COM Port"),
    ("Tab Tab Tab Tab Return", "Frame - "),
    ("alt+t", "Try Frame - "),
]
ONLINE_DIALOGS = [
    ("alt+n w", "Write"),
    ("alt+n r", "Read"),
    ("alt+n v", "Verify"),
    ("alt+n m", "Read Memory"),
    ("alt+f t", "Module Type"),  # last: it starts a new project
]


def titled(name, title):
    """A title ending in "- " is followed by what the window shows: "Frame - SetSpeed"."""
    return name.startswith(title) if title.endswith("- ") else name == title


def walk_every_dialog(reader, census, dialogs):
    for keys, title in dialogs:
        since = reader.mark()
        if keys.startswith("alt+") and " " in keys:
            menu(reader, keys)
        else:
            key(*keys.split())
        shown = reader.wait(f"the window {title!r}", lambda e: e.type == "window:activate" and
                            (titled(e.name, title) or e.role == "alert"), since)
        if shown.role == "alert":  # the project changed: it is not saved
            since = reader.mark()
            key("alt+n")
            reader.wait(f"the window {title!r}", lambda e: e.type == "window:activate" and titled(e.name, title), since)
        census.walk(active_window())
        since = reader.mark()
        key("Escape")
        reader.wait(f"the main window after {title!r}", lambda e: e.type == "window:activate" and
                    e.name.startswith("Orna Editor"), since)
        if keys.startswith("Tab"):
            since = reader.mark()
            key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
            reader.wait_focus("back at the group list", lambda e: e.role == "combo box", since)


def names_labels_and_keys_of_every_dialog(reader):
    census = Census()
    connect_or_disconnect(reader, "alt+n d", "disconnection")  # Port is grayed while connected
    walk_every_dialog(reader, census, DIALOGS)
    connect_or_disconnect(reader, "alt+n c", "connection")
    walk_every_dialog(reader, census, ONLINE_DIALOGS)
    print("      " + census.report())
    print("      named without a label: " + "; ".join(census.unlabelled))
    if census.problems:
        raise Failure("\n".join(census.problems))


def active_window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != "orna-editor":
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_state_set().contains(Atspi.StateType.ACTIVE):
                return window
    raise Failure("no window of the editor is active")


def find(root, test):
    if test(root):
        return root
    for i in range(root.get_child_count()):
        child = root.get_child_at_index(i)
        if child is not None:
            hit = find(child, test)
            if hit is not None:
                return hit
    return None


def main():
    scratch = tempfile.mkdtemp(prefix="orna-reader-")
    desktop = editor = None
    steps = [
        ("open through the file dialog five times", lambda r, p: open_through_the_file_dialog(r, p)),
        ("lists say their line on focus", lambda r, p: lists_say_their_line(r)),
        ("a group change says the group alone", lambda r, p: a_group_change_says_the_group_alone(r)),
        ("Try Frame by Tab", lambda r, p: try_frame_by_tab(r)),
        ("a write to the simulator", lambda r, p: write_to_the_simulator(r)),
        ("the names, labels and keys of every dialog", lambda r, p: names_labels_and_keys_of_every_dialog(r)),
    ]
    failed = 0
    try:
        desktop = Desktop(scratch)
        reader = Reader()
        project = os.path.join(scratch, "plant.ent")
        shutil.copy(SAMPLE, project)
        editor = Editor(scratch, reader, project)
        for name, step in steps:
            try:
                step(reader, project)
                print(f"ok    {name}")
            except Exception as failure:  # a Failure, or a GLib error of an object that went
                failed += 1
                print(f"FAIL  {name}: {failure}")
                if not isinstance(failure, Failure):
                    traceback.print_exc()
                # What follows starts again from a fresh editor.
                editor.close()
                editor = Editor(scratch, reader, project)
    except Exception:
        traceback.print_exc()
        failed += 1
    finally:
        if editor:
            editor.close()
        if desktop:
            desktop.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print("screen reader test: " + ("passed" if not failed else f"{failed} step(s) failed"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
