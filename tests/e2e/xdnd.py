#!/usr/bin/python3
"""Drops files on whatever window lies under a screen point, as a file manager would: an X11
drag and drop (XDND version 5) offering text/uri-list.

    xdnd.py X Y PATH...

Exit status 0 when the target accepted and took the drop, 3 when it refused it (no drop
target there), 1 on any other failure. Needs python3-xlib (Debian), importable by /usr/bin/python3.
"""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5


def find_target(d, root, x, y):
    """The deepest window under (x, y) that declares XdndAware, and its version."""
    aware = d.intern_atom("XdndAware")
    window, found = root, None
    while True:
        prop = window.get_full_property(aware, X.AnyPropertyType)
        if prop is not None:
            found = (window, prop.value[0])
        geometry = window.translate_coords(root, x, y)
        child = geometry.child
        if not child or child == X.NONE:
            return found
        window = child


def client_message(d, target, source, atom_name, data):
    message = event.ClientMessage(window=target, client_type=d.intern_atom(atom_name),
                                  data=(32, [source.id] + data + [0] * (4 - len(data))))
    target.send_event(message, event_mask=0)
    d.flush()


def wait_for(d, source, wanted, deadline, on_selection):
    """Serves selection requests until a client message named wanted arrives."""
    while time.time() < deadline:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.SelectionRequest:
                on_selection(e)
            elif e.type == X.ClientMessage and e.client_type == d.intern_atom(wanted):
                return e
        time.sleep(0.01)
    return None


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    paths = sys.argv[3:]
    payload = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()
    d = display.Display()
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    uri_list = d.intern_atom("text/uri-list")
    source.set_selection_owner(d.intern_atom("XdndSelection"), X.CurrentTime)

    def on_selection(e):
        e.requestor.change_property(e.property, uri_list, 8, payload)
        notify = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                       target=e.target, property=e.property)
        e.requestor.send_event(notify)
        d.flush()

    found = find_target(d, root, x, y)
    if found is None:
        print("refused: no drop target at the point")
        return 3
    target, version = found
    version = min(version, XDND_VERSION)
    client_message(d, target, source, "XdndEnter", [version << 24, uri_list, 0, 0])
    client_message(d, target, source, "XdndPosition",
                   [0, (x << 16) | y, X.CurrentTime, d.intern_atom("XdndActionCopy")])
    status = wait_for(d, source, "XdndStatus", time.time() + 5, on_selection)
    if status is None or not status.data[1][1] & 1:
        client_message(d, target, source, "XdndLeave", [0])
        print("refused")
        return 3
    client_message(d, target, source, "XdndDrop", [0, X.CurrentTime])
    finished = wait_for(d, source, "XdndFinished", time.time() + 10, on_selection)
    print("dropped" if finished is not None else "no XdndFinished")
    return 0 if finished is not None else 1


if __name__ == "__main__":
    sys.exit(main())
