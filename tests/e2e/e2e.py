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
TITLE = "Box2D Version 2.4.1"
# Frames are 16 ms apart; the sanitized build with software GL is slower. Time for an input to
# show on screen.
SETTLE = float(os.environ.get("SKYRIG_E2E_SETTLE", "0.5"))

TEXT_PINK = (230, 153, 153)   # overlay text
JOINT_GREEN = (0, 255, 0)     # mouse joint end points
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


def uniform(row):
    """Whether a row of pixels is all one colour."""
    return row == row[:3] * (len(row) // 3)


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
    """One run of bin/skyrig."""

    def __init__(self, cwd=None, args=()):
        """Starts the program in `cwd` (default: the scene's working folder) with `args`."""
        binary = os.path.join(os.environ["SKYRIG_BIN_DIR"], "skyrig")
        if cwd is None and scene.WORKING_DIR is None:
            self._tmp = tempfile.TemporaryDirectory()
            cwd = self._tmp.name
        elif cwd is None:
            cwd = os.path.join(os.environ["SKYRIG_SOURCE_DIR"], scene.WORKING_DIR)
        self.cwd = cwd
        self.proc = subprocess.Popen([binary, *args], cwd=cwd)
        self.window = None
        deadline = time.time() + 30
        while time.time() < deadline and self.window is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Box2D"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
            else:
                expect(self.proc.poll() is None, "skyrig ended at start-up")
                time.sleep(0.2)
        expect(self.window is not None, "the window did not appear")
        # Without a window manager the window may hang a pixel off the screen's edge.
        xdotool("windowmove", "--sync", self.window, 0, 0)
        xdotool("windowfocus", "--sync", self.window)
        time.sleep(scene.SETTLE_SECONDS)

    # Input ------------------------------------------------------------------------------------
    def key(self, *keys, delay=30):
        xdotool("key", "--delay", delay, *keys)
        time.sleep(SETTLE)

    def move(self, x, y):
        xdotool("mousemove", "--window", self.window, x, y)

    def drag(self, button, start, end, steps=8, modifiers=(), hold=None):
        """Presses `button` at start, moves to end in steps, releases (unless hold is given: then
        it calls hold() before releasing)."""
        for m in modifiers:
            xdotool("keydown", m)
        self.move(*start)
        time.sleep(0.1)
        xdotool("mousedown", button)
        time.sleep(0.2)
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps,
                      start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(0.05)
        time.sleep(SETTLE)
        result = hold() if hold else None
        xdotool("mouseup", button)
        for m in modifiers:
            xdotool("keyup", m)
        time.sleep(SETTLE)
        return result

    def click(self, x, y, button=1):
        self.move(x, y)
        time.sleep(0.2)
        xdotool("click", button)
        time.sleep(SETTLE)

    def wheel(self, x, y, up, times=1):
        self.move(x, y)
        for _ in range(times):
            xdotool("click", 4 if up else 5)
        time.sleep(SETTLE)

    # Observation ------------------------------------------------------------------------------
    def shot(self):
        data = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8",
                               "rgb:-"], check=True, capture_output=True).stdout
        expect(len(data) == WIDTH * HEIGHT * 3,
               "screenshot is not %dx%d (%d bytes)" % (WIDTH, HEIGHT, len(data)))
        return Image(data, WIDTH, HEIGHT)

    def wait_exit(self, timeout=15):
        try:
            return self.proc.wait(timeout)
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


# The shell's view at start: centre (0, 20), zoom 1, 50 units from bottom to top.
def world_to_pixel(p, centre=(0.0, 20.0), zoom=1.0):
    half_h = 25.0 * zoom
    half_w = half_h * VIEW_WIDTH / HEIGHT
    x = (p[0] - (centre[0] - half_w)) / (2 * half_w) * VIEW_WIDTH
    y = HEIGHT - (p[1] - (centre[1] - half_h)) / (2 * half_h) * HEIGHT
    return int(round(x)), int(round(y))


PIXELS_PER_UNIT = HEIGHT / 50.0  # at zoom 1


# The panel --------------------------------------------------------------------------------------
def panel_buttons(image):
    """Centres of the panel's full-width buttons, top to bottom: Pause, Single Step, Restart,
    Save Snapshot, Quit. A button fills the panel's width in one bluish colour."""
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
    app.click(*boxes[9])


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
def check_title_and_size():
    app = App()
    try:
        name = xdotool("getwindowname", app.window)
        expect(name == TITLE, "title is %r" % name)
        geometry = xdotool("getwindowgeometry", app.window)
        expect("%dx%d" % (WIDTH, HEIGHT) in geometry, "geometry: %s" % geometry)
        app.finish()
    finally:
        app.kill()
    expect(not os.path.exists(os.path.join(app.cwd, "imgui.ini")), "imgui.ini was written")


def check_panel_on_the_right():
    app = App()
    try:
        image = app.shot()
        # The panel's dark background fills the right-hand 220 pixels, top to bottom.
        background = image.px(WIDTH - 4, HEIGHT - 4)
        expect(background != (0, 0, 0), "no panel at the bottom right")
        edge_column = [image.px(VIEW_WIDTH + 2, y) for y in range(0, HEIGHT, 8)]
        expect(all(p != (0, 0, 0) for p in edge_column), "the panel does not span the height")
        expect(len(panel_buttons(image)) == 5, "expected five buttons in the panel")
        expect(len(panel_checkboxes(image)) == 11, "expected eleven Draw check boxes")
        # The world view is beside it: the title is drawn at its top left...
        title = image.rows_with(TEXT_PINK, 0, 300, 0, 20)
        expect(title, "no test title at the top left")
        # ...and nothing of the world view reaches into the panel: panning the world view far to
        # the left changes nothing right of its edge above the World section (whose cursor
        # line follows the cursor), which starts under the last button.
        app.drag(3, (600, 400), (100, 400))
        moved = app.shot()
        world_section = panel_buttons(image)[-1][1] + 12
        expect(moved.same_region(image, VIEW_WIDTH + 1, WIDTH, 0, world_section),
               "the panel changed when the world view moved")
        app.finish()
    finally:
        app.kill()


def check_escape_exits():
    app = App()
    try:
        app.key("Escape")
        expect(app.wait_exit() == 0, "ESC did not end with status 0")
    finally:
        app.kill()


def check_quit_button_exits():
    app = App()
    try:
        buttons = panel_buttons(app.shot())
        expect(len(buttons) == 5, "expected five buttons, found %d" % len(buttons))
        app.click(*buttons[4])
        status = app.wait_exit()
        expect(status == 0, "Quit ended with status %d" % status)
    finally:
        app.kill()


def check_pause_key_and_button():
    app = App()
    try:
        expect(paused_band(app.shot()) is None, "paused at start")
        app.key("p")
        first = app.shot()
        expect(paused_band(first) is not None, "p: no ****PAUSED**** line")
        # Paused, the picture holds still.
        time.sleep(0.5)
        expect(app.shot().same_region(first, 0, VIEW_WIDTH, 0, HEIGHT),
               "the world moved while paused")
        pause_button = panel_buttons(first)[0]
        # The button toggles the same flag: it resumes what the key paused...
        app.click(*pause_button)
        expect(paused_band(app.shot()) is None, "Pause button did not resume after p")
        # ...and the key resumes what the button paused.
        app.click(*pause_button)
        expect(paused_band(app.shot()) is not None, "Pause button did not pause")
        app.key("p")
        expect(paused_band(app.shot()) is None, "p did not resume after the Pause button")
        app.finish()
    finally:
        app.kill()


def world_view(image):
    return [image.row(y, 0, VIEW_WIDTH) for y in range(40, HEIGHT)]


def check_zoom_keys_and_wheel_stop_at_limits():
    app = App()
    centre = (VIEW_WIDTH // 2, HEIGHT // 2)
    try:
        app.key("p")
        start = world_view(app.shot())
        app.key("z")
        expect(world_view(app.shot()) != start, "z changed nothing")

        # Out to the limit of 20 (1.1^32 > 20), then further presses change nothing.
        app.key(*["z"] * 40, delay=5)
        at_limit = world_view(app.shot())
        app.key("z", "z")
        expect(world_view(app.shot()) == at_limit, "z zoomed out past 20")
        app.wheel(*centre, up=False)
        expect(world_view(app.shot()) == at_limit, "the wheel zoomed out past 20")

        # In to 0.02 around a point with something drawn close by.
        app.key("Home")
        cx, cy = scene.ZOOM_PROBE_CENTRE
        horizontal = ["Right" if cx > 0 else "Left"] * int(round(abs(cx) / 0.5))
        vertical = ["Up" if cy > 20 else "Down"] * int(round(abs(cy - 20) / 0.5))
        app.key(*(horizontal + vertical), delay=5)
        app.key(*["x"] * 45, delay=5)  # 0.9^38 < 0.02
        at_limit = world_view(app.shot())
        expect(not all(uniform(row) for row in at_limit), "nothing drawn near the zoom probe")
        app.key("x", "x")
        expect(world_view(app.shot()) == at_limit, "x zoomed in past 0.02")
        app.wheel(*centre, up=True)
        expect(world_view(app.shot()) == at_limit, "the wheel zoomed in past 0.02")
        # Back out with the wheel: the picture changes again.
        app.wheel(*centre, up=False)
        expect(world_view(app.shot()) != at_limit, "the wheel did not zoom out")
        app.finish()
    finally:
        app.kill()


def check_right_drag_pans_with_the_cursor():
    app = App()
    try:
        app.key("p")
        before = app.shot()
        dx, dy = 120, -60
        app.drag(3, (300, 420), (300 + dx, 420 + dy))
        after = app.shot()
        shift, score = best_shift(before, after, range(dx - 4, dx + 5), range(dy - 4, dy + 5))
        expect(abs(shift[0] - dx) <= 1 and abs(shift[1] - dy) <= 1 and score < MISMATCH,
               "the world moved by %s (mismatch %.2f), the cursor by %s" % (shift, score, (dx, dy)))
        app.finish()
    finally:
        app.kill()


def check_ctrl_arrow_shifts_origin_not_view():
    app = App()
    try:
        app.key("p")
        before = app.shot()
        app.key("ctrl+Up")
        after = app.shot()
        # Bodies move 2 units up: 2 x 768 / 50 pixels; the view stays.
        expected = -round(2 * PIXELS_PER_UNIT)
        shift, score = best_shift(before, after, [0], range(-80, 81))
        expect(abs(shift[1] - expected) <= 1 and score < MISMATCH,
               "ctrl+Up moved the picture by %s (mismatch %.2f), expected %d" %
               (shift, score, expected))
        # A plain arrow pans the view by 0.5 units instead: the picture moves down.
        app.key("Up")
        panned = app.shot()
        shift, score = best_shift(after, panned, [0], range(-80, 81))
        expect(abs(shift[1] - round(0.5 * PIXELS_PER_UNIT)) <= 1 and score < MISMATCH,
               "Up moved the picture by %s (mismatch %.2f)" % (shift, score))
        app.key("ctrl+Left")
        shifted_left = app.shot()
        shift, score = best_shift(panned, shifted_left, range(-80, 81), [0])
        expect(abs(shift[0] - expected) <= 1 and score < MISMATCH,
               "ctrl+Left moved the picture by %s (mismatch %.2f)" % (shift, score))
        app.finish()
    finally:
        app.kill()


def check_left_drag_moves_a_body():
    app = App()
    try:
        grab = world_to_pixel(scene.GRAB_POINT)
        target = (grab[0] + 150, grab[1] - 200)
        # Paused: the joint shows (its two green points) while the button is held, and the joint
        # count on the statistics line goes up by one and back.
        app.key("p")
        toggle_statistics(app)
        before = app.shot()
        held = app.drag(1, grab, target, hold=app.shot)
        after = app.shot()
        expect(held.count(JOINT_GREEN, 0, VIEW_WIDTH, 0, HEIGHT, tolerance=0) > 0,
               "no mouse joint drawn while dragging")
        expect(after.count(JOINT_GREEN, 0, VIEW_WIDTH, 0, HEIGHT, tolerance=0) == 0,
               "mouse joint still drawn after release")
        # The line's own width: once released, the dragged body's window covers the world's
        # right part.
        expect(bodies_line(held, 400) != bodies_line(before, 400), "joint count did not change")
        expect(bodies_line(after, 400) == bodies_line(before, 400), "joint count did not go back")
        # Running: the body follows the cursor.
        if scene.DRAGGED_BODY_SHOWS_ABOVE_THE_SCENE:
            app.key("p")
            moved = app.drag(1, grab, target, hold=app.shot)
            region = (target[0] - 30, target[0] + 30, target[1] - 30, target[1] + 30)
            empty = before.count((0, 0, 0), *region, tolerance=0)
            now = moved.count((0, 0, 0), *region, tolerance=0)
            expect(now < empty - 500, "the body did not follow the cursor")
        app.finish()
    finally:
        app.kill()


def check_shift_left_drag_launches_a_bomb():
    app = App()
    try:
        app.key("p")
        toggle_statistics(app)
        before = app.shot()
        start = scene.OPEN_SKY_PIXEL  # nothing drawn over the overlay there
        end = (start[0] + 60, start[1] + 60)
        aiming = app.drag(1, start, end, modifiers=("shift",), hold=app.shot)
        after = app.shot()
        # While aiming: the blue start point is drawn where the press was.
        blue = aiming.rows_with(AIM_BLUE, start[0] - 4, start[0] + 5, start[1] - 4, start[1] + 5, 0)
        expect(blue, "no blue aim point at the press")
        expect(after.count(AIM_BLUE, 0, VIEW_WIDTH, 0, HEIGHT, tolerance=0) == 0,
               "aim still drawn after release")
        expect(body_count(after) != body_count(before), "no body was added")
        if scene.BOMBS_ARE_DRAWN:
            # Paused: the new bomb sits where the aim began, where nothing was drawn before.
            region = (start[0] - 12, start[0] + 12, start[1] - 12, start[1] + 12)
            expect(not after.same_region(before, *region), "no bomb at the start point")
            # Running, it flies off up and to the left (away from the release point).
            app.key("p")
            time.sleep(0.3)
            expect(app.shot().same_region(before, *region), "the bomb did not fly off")
        app.finish()
    finally:
        app.kill()


def check_space_launches_a_random_bomb():
    app = App()
    try:
        app.key("p")
        toggle_statistics(app)
        before = app.shot()
        app.key("space")
        first = app.shot()
        expect(body_count(first) != body_count(before), "space added no body")
        app.key("space")
        second = app.shot()
        expect(body_count(second) == body_count(first), "the first bomb was not replaced")
        if scene.BOMBS_ARE_DRAWN:
            # Random bombs start at height 30, x within -15 ... 15; paused, nothing else moves.
            left, y = world_to_pixel((-15.5, 30.0))
            right, _ = world_to_pixel((15.5, 30.0))
            region = (left, right, y - 12, y + 12)
            expect(not first.same_region(before, *region), "no bomb on its row")
            expect(not second.same_region(first, *region), "the second bomb is not drawn")
        app.finish()
    finally:
        app.kill()


def check_f12_saves_the_window():
    """F12 saves the frame just drawn as skyrig-YYYYMMDD-HHMMSS.png in the current folder. Paused,
    the world area does not change from frame to frame, so the picture must equal a screenshot of
    the window taken just before, pixel for pixel (the panel may highlight what the cursor is
    over, so it is left out)."""
    with tempfile.TemporaryDirectory() as folder:
        app = App(cwd=folder)
        try:
            app.key("p")
            time.sleep(SETTLE)
            shown = app.shot()
            app.key("F12")
            names = [n for n in os.listdir(folder) if n.startswith("skyrig-")]
            expect(len(names) == 1, "F12 wrote %s" % names)
            name = names[0]
            expect(len(name) == len("skyrig-YYYYMMDD-HHMMSS.png") and name.endswith(".png") and
                   name[7:15].isdigit() and name[15] == "-" and name[16:22].isdigit(),
                   "the picture is named %s" % name)
            path = os.path.join(folder, name)
            size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                                  capture_output=True, text=True).stdout
            expect(size == "%d %d" % (WIDTH, HEIGHT), "the picture is %s" % size)
            data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                  capture_output=True).stdout
            saved = Image(data, WIDTH, HEIGHT)
            differing = [y for y in range(HEIGHT)
                         if saved.row(y, 0, VIEW_WIDTH) != shown.row(y, 0, VIEW_WIDTH)]
            expect(not differing, "the picture differs from the window in %d rows of the world, "
                   "from row %s" % (len(differing), differing[:1]))
            # The notice at the bottom of the world says where it went; a second press adds a
            # second picture and leaves the first alone.
            expect(app.shot().rows_with(TEXT_PINK, 0, VIEW_WIDTH, HEIGHT - 22, HEIGHT),
                   "no notice at the bottom of the world")
            app.key("F12")
            expect(len(os.listdir(folder)) == 2, "a second F12 did not add a picture")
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
