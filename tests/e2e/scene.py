"""What the end-to-end tests need to know about the scene of the test in the table's first row.

Everything here depends on the running test; the checks in e2e.py that do not use these values
hold for any test. When the table's test changes, adapt this file only.
"""

# Folder the program starts in (relative to the source tree), or None for an empty temporary
# folder. A test that reads files at start-up needs the folder that holds them.
WORKING_DIR = None

# Whether the test's world is debug-drawn, so that bodies show on screen. When False, the checks
# that look at bodies themselves (a dragged body moving, a bomb showing up) are skipped and the
# checks rely on what the framework draws for every test: the mouse joint's green points, the
# bomb aim's blue point and the statistics lines.
WORLD_IS_DEBUG_DRAWN = True

# A world point on a dynamic body at start-up (the temporary test's big box, centre (-4, 1.5),
# half size 1.5), where a left press grabs the body.
GRAB_POINT = (-4.0, 1.5)

# Seconds to wait after start-up before the scene is at rest (bodies settled).
SETTLE_SECONDS = 1.5

# A view centre (reachable from (0, 20) in steps of 0.5) close to an edge of something drawn, so
# that the picture changes with the zoom even when the view is only one unit tall: here 0.5
# units right of the big box's left side, on the level of its top.
ZOOM_PROBE_CENTRE = (-5.0, 3.0)
