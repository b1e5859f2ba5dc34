#!/usr/bin/env python3
"""End-to-end checks of the real bin/skyrig, driven with xdotool in the current X display (run
under scripts/with-xvfb.sh) and observed through screenshots of its window.

Usage: e2e.py <check>    (e2e.py --list names the checks)

Scene-dependent values live in scene.py; every check below that does not import from it holds
for any test in the table's first row.
"""
import os
import subprocess
import sys
import tempfile
import time

import scene

WIDTH, HEIGHT = 1024, 768
PANEL_WIDTH = 220
VIEW_WIDTH = WIDTH - PANEL_WIDTH
# How long a check waits for what it expects to show on screen or on disk before it fails: far
# more than the sanitized build with software GL needs on a loaded machine. A check that passes
# goes on as soon as the condition holds; POLL is the pause between two looks.
DEADLINE = float(os.environ.get("SKYRIG_E2E_DEADLINE", "30"))
POLL = 0.05

TEXT_PINK = (230, 153, 153)   # overlay text
AIM_BLUE = (0, 0, 255)        # bomb aim start point
# Largest relative brightness mismatch of a picture and its shifted copy that still counts as
# the same picture moved (edges land on slightly different pixels after a fractional shift).
MISMATCH = 0.2


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True,
                          text=True).stdout.strip()


class Image:
    """An RGB screenshot of the window."""

    def __init__(self, data, width, height):
        self.data, self.width, self.height = data, width, height

    def px(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def row(self, y, x0, x1):
        return self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]

    def rows_with(self, colour, x0, x1, y0, y1, tolerance=3):
        """Rows in [y0, y1) holding a pixel of `colour` between x0 and x1."""
        rows = []
        for y in range(y0, y1):
            line = self.row(y, x0, x1)
            for i in range(0, len(line), 3):
                if all(abs(line[i + k] - colour[k]) <= tolerance for k in range(3)):
                    rows.append(y)
                    break
        return rows

    def count(self, colour, x0, x1, y0, y1, tolerance=3):
        n = 0
        for y in range(y0, y1):
            line = self.row(y, x0, x1)
            for i in range(0, len(line), 3):
                if all(abs(line[i + k] - colour[k]) <= tolerance for k in range(3)):
                    n += 1
        return n

    def same_region(self, other, x0, x1, y0, y1):
        return all(self.row(y, x0, x1) == other.row(y, x0, x1) for y in range(y0, y1))


def bands(rows):
    """Runs of consecutive rows as (first, last) pairs."""
    out = []
    for y in rows:
        if out and out[-1][1] == y - 1:
            out[-1][1] = y
        else:
            out.append([y, y])
    return [tuple(b) for b in out]


def profiles(image, x0, x1, y0, y1):
    """Brightness summed over each column and over each row of a region."""
    columns = [0] * (x1 - x0)
    rows = []
    for y in range(y0, y1):
        line = image.row(y, x0, x1)
        rows.append(sum(line))
        bright = [r + g + b for r, g, b in zip(line[0::3], line[1::3], line[2::3])]
        columns = [c + v for c, v in zip(columns, bright)]
    return columns, rows


def best_offset(before, after, shifts):
    """The shift s under which after[i + s] best matches before[i], and the remaining mismatch
    relative to the brightness compared (0 is a perfect match)."""
    best, best_error = None, None
    for s in shifts:
        pairs = [(before[i], after[i + s]) for i in range(len(before)) if 0 <= i + s < len(after)]
        mass = sum(a + b for a, b in pairs) or 1
        error = sum(abs(a - b) for a, b in pairs) / mass
        if best_error is None or error < best_error:
            best, best_error = s, error
    return best, best_error


def best_shift(before, after, dxs, dys, x0=0, x1=VIEW_WIDTH, y0=200, y1=HEIGHT):
    """The (dx, dy) by which the picture in the world view moved from `before` to `after`,
    found from its column and row brightness profiles, with the larger of the two mismatches.
    The region keeps clear of the overlay text at the top."""
    columns_a, rows_a = profiles(before, x0, x1, y0, y1)
    columns_b, rows_b = profiles(after, x0, x1, y0, y1)
    expect(sum(columns_a) > 0, "nothing drawn in the world view to measure a shift")
    dx, error_x = best_offset(columns_a, columns_b, dxs)
    dy, error_y = best_offset(rows_a, rows_b, dys)
    return (dx, dy), max(error_x, error_y)


class App:
    """One run of bin/skyrig. Input returns at once; what it does is waited for on screen (or
    on disk) with a deadline, never for a fixed time."""

    def __init__(self, cwd=None, args=(), ready=None):
        """Starts the program in `cwd` (default: the scene's working folder) with `args` and
        waits until its first frame is on screen: `ready(image)` holds (by default: the title
        at the top left and the panel's five buttons)."""
        binary = os.path.join(os.environ["SKYRIG_BIN_DIR"], "skyrig")
        if cwd is None and scene.WORKING_DIR is None:
            self._tmp = tempfile.TemporaryDirectory()
            cwd = self._tmp.name
        elif cwd is None:
            cwd = os.path.join(os.environ["SKYRIG_SOURCE_DIR"], scene.WORKING_DIR)
        self.cwd = cwd
        self.proc = subprocess.Popen([binary, *args], cwd=cwd)
        self.window = None

        def find_window():
            expect(self.proc.poll() is None, "skyrig ended at start-up")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Skyrig"],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found else None

        self.window = wait_until(find_window, "the window did not appear")
        # Without a window manager the window may hang a pixel off the screen's edge.
        xdotool("windowmove", "--sync", self.window, 0, 0)
        xdotool("windowfocus", "--sync", self.window)
        self.wait_for(ready or first_frame, "the first frame was not drawn")

    # Input ------------------------------------------------------------------------------------
    def key(self, *keys, delay=30):
        xdotool("key", "--delay", delay, *keys)

    def move(self, x, y):
        xdotool("mousemove", "--window", self.window, x, y)

    def point_at_world(self, x, y):
        """Moves the cursor to a window pixel of the world view and waits until the program has
        drawn a frame that knows it (the panel's cursor line changes), so that a press there
        reaches the world and not the panel the cursor was over before."""
        before = self.shot()
        buttons = panel_buttons(before)
        expect(len(buttons) == 6, "expected six buttons, found %d" % len(buttons))
        # The "World" section, between Quit and Edit, ends with the cursor line.
        region = (VIEW_WIDTH + 1, WIDTH, buttons[4][1] + 12, buttons[5][1] - 12)
        self.move(x, y)
        self.wait_for(lambda image: not image.same_region(before, *region),
                      "the panel's cursor line did not follow the cursor to %s" % ((x, y),))

    def point_at_panel(self, x, y):
        """Moves the cursor onto a panel control and waits until the control shows it is under
        the cursor (its highlight): only then does a click press it."""
        before = self.shot()
        region = (x - 4, x + 5, y - 4, y + 5)
        self.move(x, y)
        self.wait_for(lambda image: not image.same_region(before, *region),
                      "the control at %s did not highlight under the cursor" % ((x, y),))

    def drag(self, button, start, end, steps=8, modifiers=(), hold=None):
        """Presses `button` at start, moves to end in steps, releases (unless hold is given: then
        it calls hold() before releasing and returns what it returns). X delivers the events in
        order, so the steps need no pauses between them."""
        for m in modifiers:
            xdotool("keydown", m)
        self.point_at_world(*start)
        xdotool("mousedown", button)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
        result = hold() if hold else None
        xdotool("mouseup", button)
        for m in modifiers:
            xdotool("keyup", m)
        return result

    def click_panel(self, x, y):
        self.point_at_panel(x, y)
        xdotool("click", 1)

    def pause(self):
        """Pauses with "p" and returns a picture of the still world."""
        self.key("p")
        paused = self.wait_for(lambda image: paused_band(image) is not None,
                               "p: no ****PAUSED**** line")
        # Frames keep coming while paused; the world area holds still from the first of them.
        previous = [paused]

        def still(image):
            same = image.same_region(previous[0], 0, VIEW_WIDTH, 0, HEIGHT)
            previous[0] = image
            return same

        return self.wait_for(still, "the world did not hold still while paused")

    # Observation ------------------------------------------------------------------------------
    def shot(self):
        data = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8",
                               "rgb:-"], check=True, capture_output=True).stdout
        expect(len(data) == WIDTH * HEIGHT * 3,
               "screenshot is not %dx%d (%d bytes)" % (WIDTH, HEIGHT, len(data)))
        return Image(data, WIDTH, HEIGHT)

    def wait_for(self, condition, message, timeout=None):
        """Takes screenshots until `condition(image)` holds and returns that image. A condition
        may raise CheckFailed for a picture it cannot read yet; that counts as not yet."""
        def attempt():
            expect(self.proc.poll() is None, "skyrig ended while waiting: %s" % message)
            image = self.shot()
            try:
                return image if condition(image) else None
            except CheckFailed:
                return None

        return wait_until(attempt, message, timeout)

    def wait_exit(self, timeout=None):
        try:
            return self.proc.wait(timeout or DEADLINE)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise CheckFailed("skyrig did not end")

    def finish(self):
        """Ends the run with ESC, which must end it with status 0."""
        if self.proc.poll() is None:
            xdotool("windowfocus", "--sync", self.window)
            xdotool("key", "Escape")
        status = self.wait_exit()
        expect(status == 0, "skyrig ended with status %d" % status)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def wait_until(attempt, message, timeout=None):
    """Calls attempt() until it returns something other than None and returns that; fails with
    `message` once the deadline has passed."""
    deadline = time.monotonic() + (timeout or DEADLINE)
    while True:
        result = attempt()
        if result is not None:
            return result
        if time.monotonic() > deadline:
            raise CheckFailed(message + " (within %.0f s)" % (timeout or DEADLINE))
        time.sleep(POLL)


def first_frame(image):
    return bool(image.rows_with(TEXT_PINK, 0, 300, 0, 20)) and len(panel_buttons(image)) == 6


def complete_picture(path):
    """The RGB pixels of the PNG picture at `path` once it is completely written: its size holds
    between two looks and it decodes to a WIDTH x HEIGHT picture. None while it is not."""
    size = os.path.getsize(path)
    if size == 0:
        return None
    time.sleep(POLL)
    if os.path.getsize(path) != size:
        return None
    decoded = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True)
    if decoded.returncode != 0 or len(decoded.stdout) != WIDTH * HEIGHT * 3:
        return None
    return decoded.stdout


# The shell's view at start: centre (0, 20), zoom 1, 50 units from bottom to top.
def world_to_pixel(p, centre=(0.0, 20.0), zoom=1.0):
    half_h = 25.0 * zoom
    half_w = half_h * VIEW_WIDTH / HEIGHT
    x = (p[0] - (centre[0] - half_w)) / (2 * half_w) * VIEW_WIDTH
    y = HEIGHT - (p[1] - (centre[1] - half_h)) / (2 * half_h) * HEIGHT
    return int(round(x)), int(round(y))



# The panel --------------------------------------------------------------------------------------
def panel_buttons(image):
    """Centres of the panel's full-width buttons, top to bottom: Pause, Single Step, Restart,
    Save Snapshot, Quit and, under the World section, Edit. A button fills the panel's width in
    one bluish colour."""
    left, right = WIDTH - PANEL_WIDTH + 12, WIDTH - 12
    rows = [y for y in range(HEIGHT)
            if image.px(left, y) == image.px(right, y) and image.px(left, y)[2] > 80
            and image.px(left, y)[2] > image.px(left, y)[0] + 40]
    return [((left + right) // 2, (a + b) // 2) for a, b in bands(rows) if b - a >= 10]


def panel_checkboxes(image):
    """Centres of the check boxes inside the "Draw" frame, top to bottom (Pictures, Shapes ...
    Profile): bluish squares between the frame's top and bottom borders, the two lines of the
    frame's colour furthest apart (separators elsewhere in the panel have that colour too)."""
    edge = WIDTH - PANEL_WIDTH + 12
    border = image.px(edge, 0)  # the panel's own border has the frame's colour
    lines = [y for y in range(1, HEIGHT - 1) if image.px(edge, y) == border]
    expect(len(lines) >= 2, "no Draw frame in the panel")
    top, bottom = max(zip(lines, lines[1:]), key=lambda pair: pair[1] - pair[0])
    x = WIDTH - PANEL_WIDTH + 24
    rows = [y for y in range(top + 1, bottom)
            if image.px(x, y)[2] > 40 and image.px(x, y)[2] > image.px(x, y)[0] + 20]
    return [(x, (a + b) // 2) for a, b in bands(rows) if 12 <= b - a <= 24]


def text_bands(image, y0=20, y1=400):
    """Overlay text lines below the title: (first row, last row, left x, right x)."""
    rows = image.rows_with(TEXT_PINK, 0, VIEW_WIDTH, y0, y1)
    out = []
    for a, b in bands(rows):
        xs = [x for x in range(0, VIEW_WIDTH)
              if any(image.px(x, y) == TEXT_PINK for y in range(a, b + 1))]
        out.append((a, b, min(xs), max(xs)))
    return out


def paused_band(image):
    """The "****PAUSED****" line: 14 characters of 8 pixels from x = 5."""
    for band in text_bands(image):
        if band[2] <= 7 and 100 <= band[3] - band[2] <= 112:
            return band
    return None


def toggle_statistics(app):
    boxes = panel_checkboxes(app.shot())
    expect(len(boxes) == 11, "expected the 11 check boxes of the Draw frame, found %d" % len(boxes))
    app.click_panel(*boxes[9])


def bodies_line(image, width=VIEW_WIDTH):
    """Pixels of the "bodies/contacts/joints" line, which follows the pause line when both show,
    from x = 0 to `width`."""
    lines = text_bands(image)
    pause = paused_band(image)
    expect(pause is not None, "no pause line")
    after = [b for b in lines if b[0] > pause[1]]
    expect(len(after) >= 2, "no statistics lines under the pause line")
    a, b = after[0][0], after[0][1]
    return b"".join(image.row(y, 0, width) for y in range(a, b + 1))


def body_count(image):
    """Text pixels of the body count alone in "bodies/contacts/joints = B/C/J". The contact count
    depends on where a random bomb lands (the smoke draws from the same rand()), so checks that
    count bodies compare this part only. Characters advance 8 pixels from x = 5, but a glyph may
    reach a pixel into its neighbours' cells, so the '/' ending the count is found by matching
    the picture of the label's first '/'."""
    line = bodies_line(image)
    rows = len(line) // (VIEW_WIDTH * 3)
    pink = bytes(TEXT_PINK)

    def column(x):
        return tuple(line[(y * VIEW_WIDTH + x) * 3:(y * VIEW_WIDTH + x + 1) * 3] == pink
                     for y in range(rows))

    def run_at(x):
        """The columns of the glyph that holds a text pixel in column x (blank columns apart)."""
        expect(any(column(x)), "no text at x = %d on the statistics line" % x)
        left, right = x, x
        while left > 0 and any(column(left - 1)):
            left -= 1
        while right + 1 < VIEW_WIDTH and any(column(right + 1)):
            right += 1
        return [column(c) for c in range(left, right + 1)]

    def cell_middle(i):
        return 5 + 8 * i + 4

    slash = run_at(cell_middle(6))  # the '/' of "bodies/"
    expect(run_at(cell_middle(15)) == slash,
           "the statistics line does not start with \"bodies/contacts/joints\"")
    start = cell_middle(len("bodies/contacts/joints = ")) - 5
    for x in range(start + 1, VIEW_WIDTH - len(slash)):
        if [column(c) for c in range(x, x + len(slash))] == slash and not any(column(x - 1)):
            expect(x - start <= 8 * 7, "the body count is too long")
            return [column(c) for c in range(start, x)]
    raise CheckFailed("no body count on the statistics line")


# Checks -----------------------------------------------------------------------------------------
# Only what a real X server and a real process show is checked here: the window X sees, pointer
# and modifier state as X reports it, a click ending the process, and the window's pixels on
# disk. What the shell does with its input is tested in process (tests/app, tests/demo).
def check_title_and_size():
    app = App()
    try:
        name = xdotool("getwindowname", app.window)
        expect(name == scene.TITLE, "title is %r" % name)
        geometry = xdotool("getwindowgeometry", app.window)
        expect("%dx%d" % (WIDTH, HEIGHT) in geometry, "geometry: %s" % geometry)
        app.finish()
    finally:
        app.kill()
    expect(not os.path.exists(os.path.join(app.cwd, "imgui.ini")), "imgui.ini was written")


def check_quit_button_exits():
    app = App()
    try:
        buttons = panel_buttons(app.shot())
        expect(len(buttons) == 6, "expected six buttons, found %d" % len(buttons))
        app.click_panel(*buttons[4])
        status = app.wait_exit()
        expect(status == 0, "Quit ended with status %d" % status)
    finally:
        app.kill()


def check_right_drag_pans_with_the_cursor():
    """Window pixels as X reports them reach the view the right way round: the picture follows
    the cursor."""
    app = App()
    try:
        before = app.pause()
        dx, dy = 120, -60
        app.drag(3, (300, 420), (300 + dx, 420 + dy))
        found = []

        def moved_with_the_cursor(image):
            shift, score = best_shift(before, image, range(dx - 4, dx + 5), range(dy - 4, dy + 5))
            found[:] = [shift, score]
            return abs(shift[0] - dx) <= 1 and abs(shift[1] - dy) <= 1 and score < MISMATCH

        try:
            app.wait_for(moved_with_the_cursor, "the world did not move with the cursor by %s" %
                         ((dx, dy),))
        except CheckFailed as failure:
            raise CheckFailed("%s; last seen: moved by %s, mismatch %.2f" % (failure, *found))
        app.finish()
    finally:
        app.kill()


def check_shift_left_drag_launches_a_bomb():
    """The shift key held in X turns a left drag into a bomb aim."""
    app = App()
    try:
        app.pause()
        toggle_statistics(app)
        before = app.wait_for(lambda image: bool(body_count(image)),
                              "no statistics lines after switching them on")
        start = scene.OPEN_SKY_PIXEL  # nothing drawn over the overlay there
        end = (start[0] + 60, start[1] + 60)

        def aim_shown():
            # While aiming: the blue start point is drawn where the press was.
            return app.wait_for(lambda image: image.rows_with(
                AIM_BLUE, start[0] - 4, start[0] + 5, start[1] - 4, start[1] + 5, 0),
                "no blue aim point at the press")

        app.drag(1, start, end, modifiers=("shift",), hold=aim_shown)
        count_before = body_count(before)
        after = app.wait_for(
            lambda image: image.count(AIM_BLUE, 0, VIEW_WIDTH, 0, HEIGHT, tolerance=0) == 0 and
            body_count(image) != count_before,
            "no body added, or the aim still drawn, after the release")
        if scene.BOMBS_ARE_DRAWN:
            # Paused: the new bomb sits where the aim began, where nothing was drawn before.
            region = (start[0] - 12, start[0] + 12, start[1] - 12, start[1] + 12)
            expect(not after.same_region(before, *region), "no bomb at the start point")
            # Running, it flies off up and to the left (away from the release point).
            app.key("p")
            app.wait_for(lambda image: image.same_region(before, *region),
                         "the bomb did not fly off")
        app.finish()
    finally:
        app.kill()


def check_f12_saves_the_window():
    """F12 saves the frame just drawn as skyrig-YYYYMMDD-HHMMSS.png in the current folder. Paused,
    the world area does not change from frame to frame, so the picture must equal a screenshot of
    the window taken just before, pixel for pixel (the panel may highlight what the cursor is
    over, so it is left out). The program creates the file before it writes the picture into
    it, so the picture is read once it is complete."""
    with tempfile.TemporaryDirectory() as folder:
        app = App(cwd=folder)
        try:
            shown = app.pause()

            def pictures():
                names = sorted(n for n in os.listdir(folder) if n.startswith("skyrig-"))
                return names or None

            app.key("F12")
            names = wait_until(pictures, "F12 wrote no picture")
            expect(len(names) == 1, "F12 wrote %s" % names)
            name = names[0]
            expect(len(name) == len("skyrig-YYYYMMDD-HHMMSS.png") and name.endswith(".png") and
                   name[7:15].isdigit() and name[15] == "-" and name[16:22].isdigit(),
                   "the picture is named %s" % name)
            path = os.path.join(folder, name)
            data = wait_until(lambda: complete_picture(path),
                              "%s is not a complete %dx%d picture" % (name, WIDTH, HEIGHT))
            saved = Image(data, WIDTH, HEIGHT)
            differing = [y for y in range(HEIGHT)
                         if saved.row(y, 0, VIEW_WIDTH) != shown.row(y, 0, VIEW_WIDTH)]
            expect(not differing, "the picture differs from the window in %d rows of the world, "
                   "from row %s" % (len(differing), differing[:1]))
            # The notice at the bottom of the world, over the timeline bar (23 rows), says where
            # it went; a second press adds a second picture and leaves the first alone.
            app.wait_for(lambda image: image.rows_with(TEXT_PINK, 0, VIEW_WIDTH, HEIGHT - 45,
                                                       HEIGHT - 23),
                         "no notice at the bottom of the world")
            app.key("F12")
            names = wait_until(lambda: pictures() if len(pictures() or []) >= 2 else None,
                               "a second F12 did not add a picture")
            expect(len(names) == 2 and name in names, "after a second F12: %s" % names)
            expect(wait_until(lambda: complete_picture(path), "the first picture was spoiled")
                   == data, "the second F12 changed the first picture")
            app.finish()
        finally:
            app.kill()


CHECKS = {name[len("check_"):]: f for name, f in globals().items() if name.startswith("check_")}


def run_checks(checks, program):
    """Runs the one check named on the command line; --list names them all."""
    if len(sys.argv) != 2 or sys.argv[1] not in checks and sys.argv[1] != "--list":
        print("usage: %s <check>|--list; checks: %s" % (program, " ".join(checks)), file=sys.stderr)
        return 2
    if sys.argv[1] == "--list":
        print("\n".join(checks))
        return 0
    try:
        checks[sys.argv[1]]()
    except CheckFailed as failure:
        print("FAILED %s: %s" % (sys.argv[1], failure), file=sys.stderr)
        return 1
    print("passed %s" % sys.argv[1])
    return 0


def main():
    return run_checks(CHECKS, "e2e.py")


if __name__ == "__main__":
    sys.exit(main())
