// The help box F1 shows over the world: every key and mouse action of the shell, then the running
// test's own keys, from the tables the shell and the test keep.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GlyphMetrics.h"
#include "ShellModules.h"
#include "Test.h"

namespace skyrig {

namespace {

// A line's backing is 17 pixels tall, so lines 17 apart have backings that meet without
// overlapping.
constexpr int k_lineHeight = 17;
constexpr int k_padding = 10;
constexpr int k_columnGap = 2;
constexpr float k_boxAlpha = 0.75f;

// A heading (no action) or a control.
struct HelpLine {
    std::string keys;
    const char* action;
};

std::vector<HelpLine> HelpLines() {
    const ShellState& s = Shell();
    std::vector<HelpLine> lines;
    auto section = [&lines](const std::string& heading, const std::vector<Control>& controls) {
        if (controls.empty()) return;
        lines.push_back({heading, nullptr});
        for (const Control& c : controls) lines.push_back({c.keys, c.action});
    };
    section("Keys", ShellKeyControls());
    section("Mouse", ShellMouseControls());
    if (s.test && s.entry) section(std::string(s.entry->name) + ":", s.test->Controls());
    return lines;
}

}  // namespace

void DrawHelpOverlay() {
    const ShellState& s = Shell();
    if (!s.test) return;
    const std::vector<HelpLine> lines = HelpLines();

    size_t keysColumn = 0, columns = 0;
    for (const HelpLine& line : lines)
        if (line.action) keysColumn = std::max(keysColumn, line.keys.size());
    for (const HelpLine& line : lines)
        columns = std::max(columns, line.action ? keysColumn + k_columnGap + strlen(line.action)
                                                : line.keys.size());

    const int width = static_cast<int>(columns) * kGlyphWidth + 2 * k_padding;
    const int height = static_cast<int>(lines.size()) * k_lineHeight + 2 * k_padding;
    const int left = std::max((s.tw - width) / 2, 0);
    const int top = std::max((s.th - height) / 2, 0);
    {
        AreaPixelProjection pixels;
        const GLboolean blend = glIsEnabled(GL_BLEND);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.0f, 0.0f, 0.0f, k_boxAlpha);
        glRecti(left, top, left + width, top + height);
        if (!blend) glDisable(GL_BLEND);
    }

    DebugDraw& draw = s.test->Draw();
    int baseline = top + k_padding + kGlyphAscent + 2;
    for (const HelpLine& line : lines) {
        if (line.action)
            draw.DrawString(left + k_padding, baseline, "%-*s%*s%s", static_cast<int>(keysColumn),
                            line.keys.c_str(), k_columnGap, "", line.action);
        else
            draw.DrawString(left + k_padding, baseline, "%s", line.keys.c_str());
        baseline += k_lineHeight;
    }
}

}  // namespace skyrig
