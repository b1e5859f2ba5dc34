"""What the end-to-end tests need to know about the scene of the test in the table's first row.

Everything here depends on the running test; the checks in e2e.py that do not use these values
hold for any test. When the table's test changes, adapt this file only.

The table's test is the Skyrig demo: it reads "skyrig.json" and its pictures from assets/ and
is seen through its pictures; a body without a picture (a bomb) is drawn as a solid shape. The
framework's markers and the overlay's text are drawn over the pictures. Above the arena's
ceiling (world y > 39 at the start-up view) nothing is drawn, so the overlay's text lines and
markers show there in their own colours.
"""

# Folder the program starts in (relative to the source tree), or None for an empty temporary
# folder. A test that reads files at start-up needs the folder that holds them.
WORKING_DIR = "assets"

# The window's title: the program and the row's name (a scene file's row shows the file's name).
TITLE = "Skyrig \u2014 Skyrig platform"

# Whether a bomb shows on screen where it is launched. When False, the bomb check relies on what
# the framework draws for every test: the bomb aim's blue point and the statistics lines.
BOMBS_ARE_DRAWN = True

# Window pixel where nothing of the scene is drawn over the overlay: the bomb aim's start point
# is looked for there. Above the ceiling, right of the text lines.
OPEN_SKY_PIXEL = (500, 40)
