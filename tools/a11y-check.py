"""What a screen reader meets in the real program, through the AT-SPI bus (tools/a11y-check.sh
starts the buses and a display first). Starts the program, listens to its events, plays keys
with xdotool and fails when:
  - a roll, a Karma roll or an initiative roll shows no notification that tells its outcome
    (which a screen reader speaks wherever the focus is), or the roll moves the focus;
  - Tab reaches an entry field whose caret moves before its focus event comes (a screen reader
    then takes the focus silently), or whose name is not the expected one;
  - a result box offers no text, or its text disagrees with what the announcement said.
    python3 a11y-check.py PROGRAM        (A11Y_DEBUG=1 shows the program's own messages)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Generous: the machine may be busy, and every wait ends as soon as its event is there.
WAIT = 30.0

EVENTS = ("object:state-changed:focused", "object:text-caret-moved", "object:text-changed",
          "object:state-changed:showing")

failures = []
events = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def key_of(accessible):
    # Only the program talks on this private bus, so its object paths tell objects apart.
    return accessible.path


def on_event(event):
    try:
        name = event.source.get_name()
    except GLib.Error:
        name = None
    try:
        role = event.source.get_role()
    except GLib.Error:
        role = None
    events.append({"type": event.type, "key": key_of(event.source), "name": name, "role": role,
                   "detail1": event.detail1})


def pump(until, timeout=WAIT):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        found = until()
        if found:
            return found
        time.sleep(0.02)
    return None


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def focused(app):
    for node in walk(app):
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            return node
    return None


def named(app, name):
    for node in walk(app):
        if node.get_name() == name:
            return node
    return None


def text_of(node):
    if node is None or "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def keys(window, *names):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, timeout=WAIT,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def focus_event_for(name, start):
    for event in events[start:]:
        if event["type"] == "object:state-changed:focused" and event["detail1"] == 1 \
                and event["name"] == name:
            return event
    return None


def check_roll(app, window, what, key_names, expect):
    """One roll by keys: a notification shows with the outcome, and the focus stays."""
    before = focused(app)
    start = len(events)
    keys(window, *key_names)
    shown = pump(lambda: next((e for e in events[start:]
                               if e["type"] == "object:state-changed:showing" and e["detail1"] == 1
                               and e["role"] == Atspi.Role.NOTIFICATION and e["name"]), None))
    if shown is None:
        fail(f"{what}: no notification showed")
        return None
    print(f"{what}: notification {shown['name']!r}, focus on {before.get_name()!r}")
    after = pump(lambda: focused(app), 5)
    if after is None or key_of(after) != key_of(before):
        fail(f"{what}: the focus moved to {after.get_name() if after else None!r}")
    if not re.search(expect, shown["name"]):
        fail(f"{what}: {shown['name']!r} does not match {expect!r}")
    return shown["name"]


def check_result_texts(app, announced):
    """The result boxes read as name and value; the value agrees with the announcement."""
    successes = re.search(r"(\d+) Erfolg", announced)
    ones = re.search(r"(\d+) Eins", announced)
    for name, value in (("Erfolge gesamt", successes), ("Einsen gesamt", ones)):
        node = named(app, name)
        shown = None if node is None else text_of(node)
        print(f"reading: {name} {shown}")
        if shown is None:
            fail(f"{name!r} has no text")
        elif value is not None and shown != value.group(1):
            fail(f"{name!r} reads {shown!r}, the announcement said {value.group(0)!r}")
    results = named(app, "Ergebnisse gesamt")
    if results is None or not text_of(results):
        fail("'Ergebnisse gesamt' has no text after a roll")


def check_tab(app, window, names):
    """Tab from field to field: each field's focus comes before its own caret and text events."""
    for name in names:
        start = len(events)
        keys(window, "Tab")
        event = pump(lambda: focus_event_for(name, start))
        if event is None:
            fail(f"Tab: no focus event for {name!r}")
            continue
        # Anything the field says of itself after its focus event may follow the focus.
        pump(lambda: False, 0.5)
        own = [e["type"] for e in events[start:] if e["key"] == event["key"]]
        early = own[:own.index("object:state-changed:focused")]
        print(f"Tab: {name!r} focused, before it {early}")
        if "object:text-caret-moved" in early:
            fail(f"Tab: the caret of {name!r} moved before its focus event")


def main():
    program = os.path.realpath(sys.argv[1])
    listener = Atspi.EventListener.new(on_event)
    for kind in EVENTS:
        listener.register(kind)

    # A fresh folder: no settings file of the player's is touched, and the defaults hold.
    run = tempfile.mkdtemp()
    copy = os.path.join(run, os.path.basename(program))
    subprocess.run(["cp", program, copy], check=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    app_process = subprocess.Popen([copy], env=env, stdout=subprocess.DEVNULL,
                                   stderr=None if os.environ.get("A11Y_DEBUG") else
                                   subprocess.DEVNULL)
    try:
        app = pump(lambda: find_app(app_process.pid))
        if app is None:
            fail("the program never appeared on the accessibility bus")
            return
        first = pump(lambda: focused(app))
        if first is None or first.get_name() != "W6":
            fail(f"the focus starts in {first.get_name() if first else None!r}, not 'W6'")
            return
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(app_process.pid)], check=True, capture_output=True,
                                text=True, timeout=WAIT).stdout.split()[0]

        # Nine dice against MW 10: Karma then has failures to roll again, but for a chance of
        # about 1 in 5 billion.
        said = check_roll(app, window, "roll", ["9", "ctrl+F9", "Return"],
                          r"\d+ (Erfolge?), \d+ Eins")
        if said:
            check_result_texts(app, said)
        said = check_roll(app, window, "Karma", ["alt+k"], r"\d+ (Erfolge?), \d+ Eins")
        if said:
            check_result_texts(app, said)
        said = check_roll(app, window, "initiative", ["alt+i"], r"^Ergebnis: \d+$")
        if said:
            total = text_of(named(app, "Ergebnisse gesamt"))
            print(f"reading: Ergebnisse gesamt {total}")
            if total != said.split(": ")[1]:
                fail(f"'Ergebnisse gesamt' reads {total!r} after {said!r}")
        check_tab(app, window, ["Pool", "MW", "Seiten", "Anzahl"])
    finally:
        if app_process.poll() is not None:
            fail(f"the program ended with {app_process.returncode}")
        app_process.terminate()
        app_process.wait()
        subprocess.run(["rm", "-rf", run], check=False)


main()
if failures:
    print(f"{len(failures)} screen-reader check(s) failed", flush=True)
    sys.exit(1)
print("screen-reader checks passed")
