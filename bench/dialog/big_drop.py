"""Drops tens of thousands of files at once, as a file manager would: the X11 drag and drop of
tests/e2e/xdnd.py, with the file list handed over in pieces. One X request carries at most
256 KiB, and the list of 30,000 paths is several times that: the property is written by one
request and extended by appending the rest, and the target reads it back whole.
"""
import os
import sys
import time
import urllib.parse

from Xlib import X, display
from Xlib.protocol import event

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "e2e"))
from xdnd import XDND_VERSION, client_message, find_target, wait_for  # noqa: E402

PIECE = 128 * 1024


def drop(display_name, x, y, paths, timeout=900):
    """True when the window under (x, y) took the drop of paths, in their order."""
    payload = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()
    d = display.Display(display_name)
    try:
        root = d.screen().root
        source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        uri_list = d.intern_atom("text/uri-list")
        source.set_selection_owner(d.intern_atom("XdndSelection"), X.CurrentTime)

        def on_selection(e):
            for start in range(0, len(payload), PIECE):
                mode = X.PropModeReplace if start == 0 else X.PropModeAppend
                e.requestor.change_property(e.property, uri_list, 8,
                                            payload[start:start + PIECE], mode)
            notify = event.SelectionNotify(time=e.time, requestor=e.requestor,
                                           selection=e.selection, target=e.target,
                                           property=e.property)
            e.requestor.send_event(notify)
            d.flush()

        found = find_target(d, root, x, y)
        if found is None:
            return False
        target, version = found
        client_message(d, target, source, "XdndEnter",
                       [min(version, XDND_VERSION) << 24, uri_list, 0, 0])
        client_message(d, target, source, "XdndPosition",
                       [0, (x << 16) | y, X.CurrentTime, d.intern_atom("XdndActionCopy")])
        status = wait_for(d, source, "XdndStatus", time.time() + timeout, on_selection)
        if status is None or not status.data[1][1] & 1:
            client_message(d, target, source, "XdndLeave", [0])
            return False
        client_message(d, target, source, "XdndDrop", [0, X.CurrentTime])
        return wait_for(d, source, "XdndFinished", time.time() + timeout,
                        on_selection) is not None
    finally:
        d.close()
