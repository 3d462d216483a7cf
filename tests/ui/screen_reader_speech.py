"""What Orca says of the real program, as a blind user hears it: the run's state once, after the
window's name, as the window comes up; the controls on a Tab round, named as a person says them;
nothing unprompted while the run goes; a pause, a resumed run, a new set-up and the pause an edit
of the alpha field causes, each told at once and once, whichever control has the focus; the count
and the run's state on Orca's status command, which names no default button, since the window has
none, and in flat review; the alpha field's whole text when the focus comes back to it; a text
there that is no number told as "not a number", and nothing of it once mended. Run by
screen_reader_speech.sh, with Orca's debug log.

Every wait is for an utterance, up to a bound far above what it takes; only the quiet run is
watched for a fixed time, since hearing nothing is what it checks."""
import os
import pty
import re
import subprocess
import sys
import threading
import time

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*[\[{]")
WAIT = 120  # seconds for an utterance at most: Orca takes up to 25 s on two busy cores
QUIET = 10.0  # seconds of running with nothing pressed, in which at most one utterance may come
REVIEWED_LINES = 8  # the window's lines of controls, and more
# Orca 43 (Debian 12) says "notification Paused at step 12.", "stop push button." and "...
# statusbar."; Orca 48 (Debian 13) says "notification", then "Paused at step 12", "stop button."
# and "... status bar". Both are matched.
NOTICE = re.compile(r"(?:notification )?(Paused at step (\d+)(?:, every value is 0)?|Running|"
                    r"New set-up(?:, paused)?)\.?")
STATUS = r" (?:statusbar|status bar)\.?"


def notice(words):
    """Whether an utterance is the notification of `words` (a pattern)."""
    return lambda text: bool(re.fullmatch(rf"(?:notification )?{words}\.?", text))


def control(name):
    """Whether an utterance names the control `name` with its role."""
    return lambda text: bool(re.fullmatch(rf"{re.escape(name)} (?:push button|button|text)\.",
                                          text))


def start_orca(log):
    """Starts Orca with its debug log on a terminal, which it writes line by line (to a file or
    a pipe it writes in blocks), and copies what the terminal shows to `log` all along: a
    terminal whose output is not read blocks its writer once its buffer is full. The terminal
    is no session's: Orca stays in the test's session, and in its share of the processors."""
    leader, terminal = pty.openpty()
    orca = subprocess.Popen(["orca", "--debug-file=/dev/stdout"], stdin=subprocess.PIPE,
                            stdout=terminal, stderr=terminal)
    os.close(terminal)

    def copy():
        with open(log, "ab", buffering=0) as out:
            while True:
                try:
                    data = os.read(leader, 65536)
                except OSError:  # Orca has ended and closed the terminal
                    return
                if not data:
                    return
                out.write(data)

    threading.Thread(target=copy, daemon=True).start()
    return orca


class Orca:
    """Orca's utterances as its debug log records them, read as they come."""

    def __init__(self, log):
        open(log, "ab").close()
        self.process = start_orca(log)
        self.log = open(log, encoding="utf-8", errors="replace")
        self.heard = []  # (seconds of the day, text)
        self.lines = []  # every line of the log
        self.partial = ""

    def read(self):
        self.partial += self.log.read()
        *lines, self.partial = self.partial.replace("\r", "").split("\n")
        self.lines += lines
        for line in lines:
            match = SPEECH.match(line)
            if match:
                hours, minutes, seconds, text = match.groups()
                self.heard.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))

    def wait(self, found, since=0, seconds=60):
        """Waits for an utterance after the first `since` for which found(text) holds."""
        end = time.monotonic() + seconds
        while True:
            self.read()
            for index in range(since, len(self.heard)):
                if found(self.heard[index][1]):
                    return index
            if time.monotonic() > end:
                return None
            time.sleep(0.05)

    def wait_line(self, pattern, seconds=60):
        """Waits for a line of the log that `pattern` finds; whether it came."""
        end = time.monotonic() + seconds
        while True:
            self.read()
            if any(re.search(pattern, line) for line in self.lines):
                return True
            if time.monotonic() > end:
                return False
            time.sleep(0.05)

    def since(self, mark):
        self.read()
        return [text for _, text in self.heard[mark:]]


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def orca_major():
    """Orca's major version, as it says it: 43 on Debian 12, 48 on Debian 13."""
    said = subprocess.run(["orca", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"(\d+)\.\d+", said)
    return int(found.group(1)) if found else 0


# Orca 43 says a window's description after its name as the window comes up; Orca 48 does not.
ORCA_SAYS_WINDOW_DESCRIPTION = orca_major() < 48


def main():
    orca = Orca(sys.argv[1])
    try:
        return hear(orca)
    finally:
        # Orca acts on the signal when its Python code next runs, which an idle Orca may not do:
        # after a failed wait, the program is quiet.
        orca.process.terminate()
        try:
            orca.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            orca.process.kill()
            orca.process.wait()


def hear(orca):
    failures = []

    def expect(what, found, since, seconds=WAIT):
        # After a first failure, the rest is only looked at: the test ends soon.
        index = orca.wait(found, since, seconds if not failures else 2)
        if index is None:
            failures.append(f"{what}: Orca said {orca.since(since)}")
        return index

    # Start: Orca finds the window, says the run's state after its name (the window's
    # description, which Orca 43 says there and Orca 48 does not), and the control with the focus.
    window = expect("the window at start",
                    lambda t: re.fullmatch(r"Spatial Averaging frame\.?", t), 0)
    if window is None or (ORCA_SAYS_WINDOW_DESCRIPTION and expect(
            "the run's state after the window's name", notice("Running"), window) is None) or \
            expect("the focus at start", control("new setup"), 0) is None:
        return report(failures)
    # Orca speaks the focus while it still starts; its listeners reach the program's toolkit
    # later, over the bus. Keys wait until Orca's event loop runs (Orca 43 and 48 say so in
    # their own words) and an event of the program has reached it.
    if not orca.wait_line(r"ORCA: (Startup complete notification made|Starting Atspi main event)",
                          WAIT) or not orca.wait_line(
                              r"EVENT MANAGER: object:.* for .*\].* in .*Spatial Averaging", WAIT):
        failures.append("Orca did not finish its start, or no event of the program reached it")
        return report(failures)

    # A Tab round, each control named as a person says it.
    mark = started = len(orca.heard)
    for name in ["alpha scale", "re-start", "stop", "go on", "new setup"]:
        press("Tab")
        if expect(f"Tab to '{name}'", control(name), mark) is None:
            return report(failures)
        mark = len(orca.heard)

    # The run goes and nothing is pressed: at most one utterance, none about the count.
    time.sleep(QUIET)
    unprompted = orca.since(mark)
    if len(unprompted) > 1:
        failures.append(f"{len(unprompted)} utterances in {QUIET:.0f} s of running: {unprompted}")

    # "stop": the pause, with the step it stopped at.
    press("Tab", "Tab", "Tab")
    expect("Tab to 'stop'", control("stop"), mark)
    mark = len(orca.heard)
    press("space")
    told = expect("the pause by 'stop'", notice(r"Paused at step \d+"), mark)
    step = NOTICE.fullmatch(orca.heard[told][1]).group(2) if told is not None else None

    # The status command (Orca+KP_Enter twice): the count and the state as they are now.
    mark = len(orca.heard)
    press("Insert+KP_Enter", "Insert+KP_Enter")
    expect("the status command", lambda t: re.fullmatch(f"Paused at step {step}{STATUS}", t),
           mark)

    # Flat review, line by line from the focused button down: the count as it is now. What
    # Orca says for a command comes before what it says for the next key.
    status = mark
    mark = len(orca.heard)
    press("KP_Subtract")
    expect("flat review", lambda t: t.startswith("Entering flat review"), mark)
    default_buttons(orca, status, failures)

    def reviewed():
        return any(step in text.split() for text in orca.since(mark))

    for _ in range(REVIEWED_LINES):
        if reviewed():
            break
        line = len(orca.heard)
        press("KP_Page_Up")
        if expect("the next line in flat review", lambda t: True, line) is None:
            break
    if not reviewed():
        failures.append(f"flat review did not show the count {step}: {orca.since(mark)}")
    # The row of the count holds the alpha field, whose text "2" is read after the count's.
    elif not any(re.fullmatch(rf"{step} .*\b2", text) for text in orca.since(mark)):
        failures.append(f"flat review did not show the alpha field beside the count: "
                        f"{orca.since(mark)}")
    mark = len(orca.heard)
    press("KP_Subtract")
    expect("leaving flat review", lambda t: t.startswith("Leaving flat review"), mark)

    # "go on", and a new set-up while the run goes.
    mark = len(orca.heard)
    press("Tab")
    expect("Tab to 'go on'", control("go on"), mark)
    press("space")
    expect("the run resumed by 'go on'", notice("Running"), mark)
    mark = len(orca.heard)
    press("Tab")
    expect("Tab to 'new setup'", control("new setup"), mark)
    press("space")
    expect("the new set-up", notice("New set-up"), mark)

    # An edit of the alpha field pauses the run.
    mark = len(orca.heard)
    press("Tab")
    expect("Tab to the alpha field", control("alpha scale"), mark)
    press("0", "period", "5")
    expect("the pause by an edit", notice(r"Paused at step \d+"), mark)

    # Once each: what the program announced is heard once, however many events Orca saw.
    mark_end = len(orca.heard)
    press("Insert+KP_Enter", "Insert+KP_Enter")
    expect("the status command after the edit", lambda t: re.search(f"{STATUS}$", t), mark_end)
    mark = len(orca.heard)
    press("Tab")
    expect("Tab to 're-start' after the status command", control("re-start"), mark)
    default_buttons(orca, mark_end, failures)

    # Back in the alpha field, its whole text is read, selected as it is.
    mark = len(orca.heard)
    press("shift+Tab")
    field = expect("Shift+Tab back to the alpha field", control("alpha scale"), mark)
    if field is not None:
        expect("the alpha field's text on coming back",
               lambda t: re.fullmatch(r"0\.5 selected\.?", t), field)

    # A text that is no number typed over it: the field is read as "not a number" when the focus
    # comes back to it (Orca 48 says so as it changes too). Mended, nothing of it is read there,
    # up to the next control's name.
    mark = len(orca.heard)
    press("x", "Tab", "shift+Tab")
    expect("the field with a text that is no number", lambda t: "not a number" in t, mark)
    mended = len(orca.heard)
    press("BackSpace", "2", "Tab", "shift+Tab")
    back = expect("Shift+Tab back to the mended field", control("alpha scale"), mended)
    if back is not None:
        press("Tab")
        expect("Tab to 're-start' from the mended field", control("re-start"), back + 1)
    gone = [t for t in orca.since(mended) if "not a number" in t]
    if gone:
        failures.append(f"the mended field was read as no number: {gone}")
    # The state said at start is left out: it is the window's, not a notification.
    said_at_start = 1 if ORCA_SAYS_WINDOW_DESCRIPTION else 0
    if sum(bool(notice("Running")(t)) for t in orca.since(0)[:started]) != said_at_start:
        failures.append(f"the state at start was said as {orca.since(0)[:started]}")
    notices = [NOTICE.fullmatch(t).group(1) for t in orca.since(started) if NOTICE.fullmatch(t)]
    for told in set(notices):
        if notices.count(told) > 1:
            failures.append(f"'{told}' was said {notices.count(told)} times")
    if len([t for t in notices if t.startswith("Paused")]) != 2:
        failures.append(f"two pauses, told as {notices}")

    # No name is read with punctuation first; a character typed is echoed as it is (Orca 48).
    for _, text in orca.heard:
        if re.match(r"[^\w\s]", text) and len(text) > 1:
            failures.append(f"Orca said {text!r}")
    print("What Orca said, in seconds from its first utterance:")
    for when, text in orca.heard:
        print(f"  {when - orca.heard[0][0]:7.2f}  {text}")
    return report(failures)


def default_buttons(orca, since, failures):
    """Fails where Orca named a default button after the first `since` utterances."""
    named = [text for text in orca.since(since) if text.startswith("Default button")]
    if named:
        failures.append(f"a default button where the window has none: {named}")


def report(failures):
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS: Orca speaks the run's changes at once, once each, and the count on request")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
