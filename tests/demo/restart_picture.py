#!/usr/bin/env python3
"""A restart gives the picture of a fresh start: runs the headless driver given on the command
line on the committed scene, once straight through and once with restarts on the way, and
compares the parts of the two pictures that do not depend on random numbers (the ground, the
crates, the balls and the truss; the smoke does).

Usage: restart_picture.py SKYRIG_HEADLESS
"""
import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT, VIEW_WIDTH = 1024, 768, 804
FRAMES = 60
# (x0, x1, y0, y1) in window pixels at the start-up view.
REGIONS = {
    "ground, crates and balls": (0, VIEW_WIDTH, 600, HEIGHT),
    "truss top": (0, VIEW_WIDTH, 85, 115),
    "truss left": (70, 100, 85, 700),
    "truss right": (700, 735, 85, 700),
}
RESTART_PLANS = {
    "one restart": [40],
    "several restarts": [5, 17, 18, 50, 81],
}


def picture(driver, folder, name, keys):
    png = os.path.join(folder, name + ".png")
    steps = FRAMES + (max(keys) if keys else 0)
    args = [driver, "--dir", os.path.join(os.environ["SKYRIG_SOURCE_DIR"], "assets"),
            "--steps", str(steps), "--png", png]
    if keys:
        args += ["--keys", ",".join("r@%d" % k for k in keys)]
    subprocess.run(args, check=True)
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != WIDTH * HEIGHT * 3:
        sys.exit("%s: picture is not %dx%d" % (name, WIDTH, HEIGHT))
    return raw


def region(raw, box):
    x0, x1, y0, y1 = box
    return b"".join(raw[(y * WIDTH + x0) * 3:(y * WIDTH + x1) * 3] for y in range(y0, y1))


def main():
    driver = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        fresh = picture(driver, folder, "fresh", [])
        for plan, keys in RESTART_PLANS.items():
            # The last restart comes FRAMES frames before the picture.
            restarted = picture(driver, folder, plan.replace(" ", "-"), keys)
            for name, box in REGIONS.items():
                if region(fresh, box) != region(restarted, box):
                    failures.append("%s: the %s differ from a fresh start" % (plan, name))
    for failure in failures:
        print(failure)
    print("restart pictures: %s" % ("FAILED" if failures else "all regions equal"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
