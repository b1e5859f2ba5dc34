#!/usr/bin/env python3
"""End-to-end checks of the demo in the real bin/skyrig, in the current X display (run under
scripts/with-xvfb.sh), observed through screenshots: how the program finds its scene from the
folder it starts in and from --dir. What the demo draws and how its keys act is tested in
process (tests/demo).

Usage: e2e_demo.py <check>    (outside_assets | dir_option)
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["SKYRIG_SOURCE_DIR"], "tests", "e2e"))
import e2e  # noqa: E402  (the shared driver: App, screenshots, expect)
from e2e import App, expect, world_to_pixel, VIEW_WIDTH  # noqa: E402


def pictures_shown(image):
    """Whether the world view shows the demo's pictures: far more colours than a plain
    background (sky, ground, girders, crates, balls, markers), brown wood where the crate pyramid
    stands at the left and grass along the ground line y = 0. Returns the reasons it does not."""
    problems = []
    colours = set()
    for y in range(100, 760, 3):
        line = image.row(y, 0, VIEW_WIDTH)
        colours.update(tuple(line[i:i + 3]) for i in range(0, len(line), 9))
    if len(colours) <= 500:
        problems.append("only %d colours in the world view" % len(colours))
    x0, y0 = world_to_pixel((-17.0, 3.0))
    x1, y1 = world_to_pixel((-13.0, 0.2))
    wood = sum(1 for y in range(int(y0), int(y1)) for x in range(int(x0), int(x1))
               if image.px(x, y)[0] > image.px(x, y)[2] + 40 and image.px(x, y)[0] > 80)
    if wood <= 500:
        problems.append("no crates where the pyramid stands (%d wooden pixels)" % wood)
    gx, gy = world_to_pixel((5.0, -0.1))
    r, g, b = image.px(int(gx), int(gy))
    if not (g > r + 30 and g > b + 30):
        problems.append("no grass at the ground line: %s" % ((r, g, b),))
    return problems


def check_outside_assets():
    """Started from a folder without the scene, the program finds the project's own."""
    with tempfile.TemporaryDirectory() as folder:
        app = App(cwd=folder)
        try:
            image = app.pause()
            problems = pictures_shown(image)
            expect(not problems, "; ".join(problems))
            app.finish()
        finally:
            app.kill()


def check_dir_option():
    """--dir chooses the folder: one without a scene says so in the window and runs on."""
    with tempfile.TemporaryDirectory() as folder:
        app = App(cwd=os.environ["SKYRIG_SOURCE_DIR"], args=["--dir", folder])
        try:
            # Under the title: the mode line, "Could not load JSON file." and the message.
            app.wait_for(lambda image: len(e2e.text_bands(image, 20, 120)) >= 3,
                         "the failure is not in the window")
            expect(app.proc.poll() is None, "the program ended")
            app.finish()
        finally:
            app.kill()


CHECKS = {"outside_assets": check_outside_assets, "dir_option": check_dir_option}


def main():
    return e2e.run_checks(CHECKS, "e2e_demo.py")


if __name__ == "__main__":
    sys.exit(main())
