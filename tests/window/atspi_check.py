"""What a screen reader finds of the window over AT-SPI, and a press of its
button as a person without a mouse makes it.

    atspi_check.py action     reads the window's tree, checks it, and presses
                              the button through its accessible action (Press)
    atspi_check.py keyboard   presses it by keyboard: Tab, then the space bar
    atspi_check.py close MODE presses "Close" the same way (MODE: action or
                              keyboard, the latter with Return)

Run with Debian's python3 (python3-pyatspi) inside the session whose
accessibility bus the program uses. Every wait ends as soon as what it waits
for is there, and gives up after a minute. The titles are the program's own
code page 932 texts."""

import subprocess
import sys
import time

import pyatspi

TITLE = (
    b" \x81\x75Vantrel\x81\x76\x8c\x60\x8e\xae\x82\xcc\x8a\xfb\x95\x88\x83\x66\x81\x5b\x83\x5e "
    b"\x82\xf0 SGF\x83\x74\x83\x40\x83\x43\x83\x8b \x82\xc9\x95\xcf\x8a\xb7"
).decode("cp932")
MAKE_NEW_FILE = "Make  New  File"
CLOSE = "Close"
DONE = "Convert OK.  bye-bye."
LIMIT = 60.0


def fail(message):
    print(f"atspi: {message}", file=sys.stderr)
    sys.exit(1)


def until(what, probe):
    """probe() until it gives something, for at most a minute."""
    end = time.monotonic() + LIMIT
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under a query while the window is built
            found = None
        if found:
            return found
        if time.monotonic() > end:
            fail(f"no {what} within a minute")
        time.sleep(0.05)


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def showing(accessible):
    return "showing" in states(accessible)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def frame():
    """The program's top-level window, once it shows."""

    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "vantrel2sgf":
                continue
            for top in children(app):
                if top is not None and showing(top):
                    return top
        return None

    return until("window of the application vantrel2sgf over AT-SPI", find)


def controls(window, role):
    return [c for c in children(window) if c.getRoleName() == role]


def button(window, name):
    return until(
        f'push button "{name}"',
        lambda: next((b for b in controls(window, "push button") if b.name == name), None),
    )


def label_texts(window):
    return [l.name for l in controls(window, "label") if showing(l)]


def check_tree(window):
    rows = [
        ("top level's role", window.getRoleName(), "frame"),
        ("top level's name", window.name, TITLE),
        (
            "push buttons",
            [b.name for b in controls(window, "push button")],
            [MAKE_NEW_FILE],
        ),
        ("labels showing", label_texts(window), ["SGF File Count : 4"]),
        (
            "texts showing (the memo is hidden)",
            [c.name for c in children(window) if c.getRoleName() == "text" and showing(c)],
            [],
        ),
    ]
    push = button(window, MAKE_NEW_FILE)
    actions = push.queryAction()
    rows.append(
        (
            "button's actions include Press",
            "Press" in [actions.getName(i) for i in range(actions.nActions)],
            True,
        )
    )
    rows.append(("button focusable", "focusable" in states(push), True))
    wrong = [r for r in rows if r[1] != r[2]]
    for what, got, expected in rows:
        mark = "ok" if got == expected else "WRONG"
        print(f"atspi: {mark:5} {what}: {got!r}" + ("" if got == expected else f", not {expected!r}"))
    if wrong:
        fail(f"{len(wrong)} of {len(rows)} answers wrong")


def press_by_action(push):
    actions = push.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" not in names:
        fail(f'"{push.name}" has no Press action: {names}')
    if not actions.doAction(names.index("Press")):
        fail(f'"{push.name}" refused its Press action')


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def press_by_keyboard(window, push, key_name):
    until("active window to type into", lambda: "active" in states(window))
    key("Tab")
    until(f'keyboard focus on "{push.name}" after Tab', lambda: "focused" in states(push))
    key(key_name)


def main():
    mode = sys.argv[1]
    window = frame()
    if mode == "close":
        push = button(window, CLOSE)
        if sys.argv[2] == "action":
            press_by_action(push)
        else:
            press_by_keyboard(window, push, "Return")
        return
    check_tree(window)
    push = button(window, MAKE_NEW_FILE)
    if mode == "action":
        press_by_action(push)
    else:
        press_by_keyboard(window, push, "space")
    # The batch ends with the button's caption "Close" and the label telling
    # it is done.
    button(window, CLOSE)
    until(f'label "{DONE}"', lambda: DONE in label_texts(window))
    print(f'atspi: pressed by {mode}: the button reads "{CLOSE}", a label "{DONE}"')


main()
