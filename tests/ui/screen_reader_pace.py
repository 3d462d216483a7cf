"""The real program over AT-SPI as a screen reader hears it while the run goes: the count reads
as text, and the count, the panel and the chart tell of their changes at most about once every
two seconds each; a pause tells the state at once and the final count after it; a new set-up
and a resumed run are told too. No bound depends on how fast the machine is: events are
counted against the time this client itself measured, and every wait is for a condition."""
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_client import find_application, walk

NAME = "object:property-change:accessible-name"
DESCRIPTION = "object:property-change:accessible-description"
TEXT = "object:text-changed"
PACE = 2.0  # seconds between two tellings, at most


def pump_until(done, seconds=60):
    """Runs the event loop until done() holds or `seconds` have passed; whether it held."""
    end = time.monotonic() + seconds

    def check():
        try:
            finished = done() or time.monotonic() > end
        except Exception as error:  # stops the loop rather than leave it running for ever
            print("FAIL:", repr(error))
            finished = True
        if finished:
            pyatspi.Registry.stop()
        return not finished

    GLib.timeout_add(50, check)
    pyatspi.Registry.start()
    return done()


def is_count(text):
    return text == "lbl_Steps" or text.isdigit()


def main():
    app = find_application("Spatial Averaging")
    if app is None:
        print("FAIL: the program does not show on the accessibility bus")
        return 1
    nodes = list(walk(app))
    counts = [n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL and is_count(n.name)]
    buttons = {n.name: n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
    if len(counts) != 1 or not {"stop", "new setup", "go on"} <= set(buttons):
        print(f"FAIL: no count or buttons: {[(n.getRoleName(), n.name) for n in nodes]}")
        return 1
    count = counts[0]
    failures = []

    events = []

    def listen(event):
        source = event.source
        try:
            role, name = source.getRole(), source.name
            # The new text, as the object gives it now.
            value = (name if event.type == NAME else source.description
                     if event.type == DESCRIPTION else str(event.any_data))
        except Exception:  # an object gone meanwhile
            return
        if role == pyatspi.ROLE_LABEL and (event.type.startswith(TEXT) or
                                           event.type == NAME or is_count(name)):
            who = "count"
        elif name in ("Cell grid", "Maximalwert der Zellen"):
            who = "panel" if name == "Cell grid" else "chart"
        else:
            return
        events.append((time.monotonic(), who, event.type, value))

    pyatspi.Registry.registerEventListener(listen, NAME, DESCRIPTION, TEXT)

    def told(who, kinds, since=0.0):
        return [e for e in events if e[1] == who and e[0] >= since
                and any(e[2].startswith(kind) for kind in kinds)]

    if not pump_until(lambda: count.name.isdigit()):
        failures.append(f"the run does not go: the count reads '{count.name}'")
    if count.description != "Running":
        failures.append(f"the run's state reads '{count.description}', not 'Running'")

    # A few seconds of the run: each widget at most once a pace, and once more at either end.
    start = time.monotonic()
    pump_until(lambda: len(told("count", [NAME], start)) >= 2, seconds=30)
    pump_until(lambda: time.monotonic() - start > 3 * PACE, seconds=10)
    elapsed = time.monotonic() - start
    most = elapsed / PACE + 2
    for who, kinds in (("count", [NAME]), ("count", [TEXT + ":insert"]), ("panel", [DESCRIPTION]),
                       ("chart", [DESCRIPTION])):
        heard = len(told(who, kinds, start))
        if heard > most:
            failures.append(f"{who} told {kinds} {heard} times in {elapsed:.1f} s")
    if len(told("count", [NAME], start)) < 2:
        failures.append(f"the count was told {len(told('count', [NAME], start))} times "
                        f"in {elapsed:.1f} s of the run")

    def read_as_text():
        try:
            text = count.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            return None

    # While the run goes the count moves on between two readings.
    if not (read_as_text() or "").isdigit():
        failures.append(f"the count reads as text {read_as_text()!r}")

    # A pause: the state at once, then the final count, which then stays.
    paused = time.monotonic()
    buttons["stop"].queryAction().doAction(0)
    if not pump_until(lambda: told("count", [DESCRIPTION], paused)
                      and told("count", [NAME], paused)):
        failures.append(f"a pause told {[e[1:] for e in events if e[0] >= paused][:5]}")
    elif told("count", [DESCRIPTION], paused)[-1][3] != "Paused":
        failures.append(f"a pause told the state '{told('count', [DESCRIPTION], paused)[-1][3]}'")
    elif not told("count", [NAME], paused)[-1][3] == count.name == read_as_text():
        failures.append(f"a pause told the count {told('count', [NAME], paused)[-1][3]}, "
                        f"named {count.name}, which reads as text {read_as_text()!r}")

    setup = time.monotonic()
    buttons["new setup"].queryAction().doAction(0)
    if not pump_until(lambda: any(e[3].endswith("as set up.")
                                  for e in told("panel", [DESCRIPTION], setup))):
        failures.append(f"a new set-up told {[e[1:] for e in events if e[0] >= setup][:5]}")
    if not pump_until(lambda: any(e[3].startswith("No point yet.")
                                  for e in told("chart", [DESCRIPTION], setup))):
        failures.append("a new set-up did not tell the chart's restart")

    resumed = time.monotonic()
    buttons["go on"].queryAction().doAction(0)
    if not pump_until(lambda: any(e[3] == "Running"
                                  for e in told("count", [DESCRIPTION], resumed))):
        failures.append(f"going on told {[e[1:] for e in events if e[0] >= resumed][:5]}")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"PASS: the run told at a human pace ({len(events)} events in "
              f"{time.monotonic() - start:.1f} s), pause, set-up and resumption at once")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
