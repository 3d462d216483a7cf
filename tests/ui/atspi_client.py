"""What the AT-SPI clients of the tests share: the program found on the bus, and its tree."""
import time

import pyatspi


def find_application(name, seconds=60):
    """The application called `name` once it shows a window of that title: it is on the bus
    before its window is."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and any(
                    child is not None and child.name == name for child in app):
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)
