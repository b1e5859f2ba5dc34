#!/usr/bin/env python3
"""End-to-end checks of the demo in the real bin/skyrig, in the current X display (run under
scripts/with-xvfb.sh), observed through screenshots: the window shows the scene's pictures, the
jets blow smoke, and the key "a" changes the mode line.

Usage: e2e_demo.py <check>    (pictures | smoke | mode_key)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["SKYRIG_SOURCE_DIR"], "tests", "e2e"))
import e2e  # noqa: E402  (the shared driver: App, screenshots, expect)
from e2e import App, expect, world_to_pixel, VIEW_WIDTH  # noqa: E402


def check_pictures(app=None):
    app = app or App()
    try:
        app.key("p")
        image = app.shot()
        # Far more than a plain background: sky, ground, girders, crates, balls, markers.
        colours = set()
        for y in range(100, 760, 3):
            line = image.row(y, 0, VIEW_WIDTH)
            colours.update(tuple(line[i:i + 3]) for i in range(0, len(line), 9))
        expect(len(colours) > 500, "only %d colours in the world view" % len(colours))
        # The crate pyramid stands on the ground at the left: brown wood there.
        x0, y0 = world_to_pixel((-17.0, 3.0))
        x1, y1 = world_to_pixel((-13.0, 0.2))
        wood = sum(1 for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1))
                   if image.px(x, y)[0] > image.px(x, y)[2] + 40 and image.px(x, y)[0] > 80)
        expect(wood > 500, "no crates where the pyramid stands (%d wooden pixels)" % wood)
        # The grass line of the ground picture runs along y = 0.
        gx, gy = world_to_pixel((5.0, -0.1))
        r, g, b = image.px(int(gx), int(gy))
        expect(g > r + 30 and g > b + 30, "no grass at the ground line: %s" % ((r, g, b),))
        app.finish()
    finally:
        app.kill()


def smoke_pixels(image, lower, upper):
    """Light grey pixels (smoke over the dark sky) in a world rectangle."""
    x0, y0 = world_to_pixel((lower[0], upper[1]))
    x1, y1 = world_to_pixel((upper[0], lower[1]))
    n = 0
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            r, g, b = image.px(x, y)
            if min(r, g, b) > 50 and max(r, g, b) - min(r, g, b) < 45:
                n += 1
    return n


def check_smoke():
    app = App()
    try:
        # The platform starts at (0, 20) and holds itself there with both jets: smoke trails
        # run down and out below it.
        app.key("p")
        image = app.shot()
        below = smoke_pixels(image, (-6.0, 10.0), (6.0, 19.2))
        expect(below > 100, "no smoke below the platform (%d pixels)" % below)
        # Nothing like it far from the jets, at the same height.
        away = smoke_pixels(image, (-19.0, 10.0), (-12.0, 19.2))
        expect(away < below / 10, "smoke-coloured pixels everywhere (%d away)" % away)
        app.finish()
    finally:
        app.kill()


def mode_line(image):
    """The pixels of the first overlay line under the title (y = 30)."""
    return b"".join(image.row(y, 0, 420) for y in range(18, 33))


def check_mode_key():
    app = App()
    try:
        lines = [mode_line(app.shot())]
        expect(any(lines[0][i:i + 3] == bytes(e2e.TEXT_PINK) for i in range(0, len(lines[0]), 3)),
               "no overlay text on the mode line")
        for _ in range(3):
            app.key("a")
            lines.append(mode_line(app.shot()))
        expect(len(set(lines[:3])) == 3, "the three modes do not show three different lines")
        expect(lines[3] == lines[0], "three presses of a did not come back to the first mode")
        # Upper case "A" is not the mode key.
        app.key("A")
        expect(mode_line(app.shot()) == lines[0], "A changed the mode line")
        app.finish()
    finally:
        app.kill()


def check_outside_assets():
    """Started from a folder without the scene, the program finds the project's own."""
    with tempfile.TemporaryDirectory() as folder:
        check_pictures(App(cwd=folder))


def check_dir_option():
    """--dir chooses the folder: one without a scene says so in the window and runs on."""
    with tempfile.TemporaryDirectory() as folder:
        app = App(cwd=os.environ["SKYRIG_SOURCE_DIR"], args=["--dir", folder])
        try:
            image = app.shot()
            lines = e2e.text_bands(image, 20, 120)
            # Under the title: the mode line, "Could not load JSON file." and the message.
            expect(len(lines) >= 3, "the failure is not in the window (%d lines)" % len(lines))
            expect(app.proc.poll() is None, "the program ended")
            app.finish()
        finally:
            app.kill()


CHECKS = {"pictures": check_pictures, "smoke": check_smoke, "mode_key": check_mode_key,
          "outside_assets": check_outside_assets, "dir_option": check_dir_option}


def main():
    return e2e.run_checks(CHECKS, "e2e_demo.py")


if __name__ == "__main__":
    sys.exit(main())
