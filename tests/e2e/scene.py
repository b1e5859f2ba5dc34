"""What the end-to-end tests need to know about the scene of the test in the table's first row.

Everything here depends on the running test; the checks in e2e.py that do not use these values
hold for any test. When the table's test changes, adapt this file only.

The table's test is the Skyrig demo: it reads "skyrig.json" and its pictures from assets/ and
is seen through its pictures; outlines of shapes and joints start switched off, and a body
without a picture (a bomb) is drawn as a solid shape. The framework's markers and the overlay's
text are drawn over the pictures. Above the arena's ceiling (world y > 39 at the start-up view)
nothing is drawn, so the overlay's text lines and markers show there in their own colours.
"""

# Folder the program starts in (relative to the source tree), or None for an empty temporary
# folder. A test that reads files at start-up needs the folder that holds them.
WORKING_DIR = "assets"

# Whether a bomb shows on screen where it is launched. When False, the bomb checks rely on what
# the framework draws for every test: the bomb aim's blue point and the statistics lines.
BOMBS_ARE_DRAWN = True

# Whether the body at GRAB_POINT can be dragged up into the empty band above the scene, where the
# check sees it arrive. The demo's iron ball hangs on a chain from the ceiling and cannot.
DRAGGED_BODY_SHOWS_ABOVE_THE_SCENE = False

# A world point on a dynamic body at start-up, where a left press grabs the body: the iron ball
# hanging from the ceiling at (15.5, 29). Dragged 150 pixels right and 200 up, the mouse joint's
# target lands above the ceiling, where its green point shows.
GRAB_POINT = (15.5, 29.0)

# Seconds to wait after start-up before the scene is at rest (bodies settled).
SETTLE_SECONDS = 1.5

# A view centre (reachable from (0, 20) in steps of 0.5) close to an edge of something drawn, so
# that the picture changes with the zoom even when the view is only one unit tall: the left side
# of the crate pyramid's bottom-left crate (side at x = -17), on the level of its top.
ZOOM_PROBE_CENTRE = (-16.5, 1.0)

# Window pixel where nothing of the scene is drawn over the overlay: the bomb aim's start point
# is looked for there. Above the ceiling, right of the text lines.
OPEN_SKY_PIXEL = (500, 40)
