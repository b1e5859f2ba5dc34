// The headless driver's command line, and its PNG writer checked with an independent reader.

#include <GL/freeglut_std.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessOptions.h"
#include "PngWriter.h"

namespace {

// Puts the program name in front so the list looks like argv with argv[0] filled in. The vector is
// taken by value, so the insert never changes the caller's list.
bool Parse(std::vector<const char*> args, HeadlessOptions* options, std::string* error) {
    args.insert(args.begin(), "skyrig-headless");
    return ParseHeadlessOptions(static_cast<int>(args.size()), args.data(), options, error);
}

// An empty command line is accepted and leaves every field at its default.
TEST(HeadlessOptions, Defaults) {
    HeadlessOptions options;
    std::string error;
    ASSERT_TRUE(Parse({}, &options, &error));
    EXPECT_EQ(options.dir, ".");
    EXPECT_EQ(options.steps, 600);
    EXPECT_EQ(options.hz, 60.0f);
    EXPECT_TRUE(options.keys.empty());
    EXPECT_TRUE(options.csvPath.empty());
    EXPECT_TRUE(options.pngPath.empty());
}

TEST(HeadlessOptions, AllOptions) {
    HeadlessOptions options;
    std::string error;
    // Each --keys entry is K@S and entries are separated by commas. A key can be a name: "space"
    // becomes ' '.
    ASSERT_TRUE(Parse({"--dir", "assets", "--steps", "12000", "--hz", "120", "--keys",
                       "a@0,space@500,p@7", "--csv", "out.csv", "--png", "shot.png"},
                      &options, &error))
        << error;
    EXPECT_EQ(options.dir, "assets");
    EXPECT_EQ(options.steps, 12000);
    EXPECT_EQ(options.hz, 120.0f);
    ASSERT_EQ(options.keys.size(), 3u);
    EXPECT_EQ(options.keys[0].key, 'a');
    EXPECT_EQ(options.keys[0].frame, 0);
    EXPECT_EQ(options.keys[1].key, ' ');
    EXPECT_EQ(options.keys[1].frame, 500);
    EXPECT_EQ(options.keys[2].key, 'p');
    EXPECT_EQ(options.csvPath, "out.csv");
    EXPECT_EQ(options.pngPath, "shot.png");
}

TEST(HeadlessOptions, ClicksRepeatAndKeepToTheirForm) {
    HeadlessOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--click", "258,503@50", "--click", "0,0@0"}, &options, &error)) << error;
    ASSERT_EQ(options.clicks.size(), 2u);
    EXPECT_EQ(options.clicks[0].x, 258);
    EXPECT_EQ(options.clicks[0].y, 503);
    EXPECT_EQ(options.clicks[0].frame, 50);
    EXPECT_EQ(options.clicks[1].frame, 0);
    // Each of these is refused with "bad click": no frame, no position, a negative coordinate, a
    // frame that is not a number, a coordinate of 10000, three coordinates, and an empty value.
    for (const char* bad : {"258,503", "258@50", "-1,5@0", "1,2@x", "10000,5@0", "1,2,3@4", ""}) {
        HeadlessOptions rejected;
        EXPECT_FALSE(Parse({"--click", bad}, &rejected, &error)) << bad;
        EXPECT_NE(error.find("bad click"), std::string::npos) << bad;
    }
}

TEST(HeadlessOptions, DragsAndClicksTakeTheModifiersHeldWithThem) {
    HeadlessOptions options;
    std::string error;
    // A drag is x1,y1:x2,y2@S, optionally led by modifier names joined with '+'. The modifiers are
    // combined as a GLUT_ACTIVE_* bit mask, so ctrl+shift gives GLUT_ACTIVE_CTRL |
    // GLUT_ACTIVE_SHIFT and no prefix gives 0.
    ASSERT_TRUE(Parse({"--edit", "--drag", "10,20:30,40@5", "--drag", "ctrl+shift+1,2:3,4@0",
                       "--click", "shift+7,8@2"},
                      &options, &error))
        << error;
    EXPECT_TRUE(options.edit);
    ASSERT_EQ(options.drags.size(), 2u);
    const Drag& plain = options.drags[0];
    EXPECT_EQ(plain.x1, 10);
    EXPECT_EQ(plain.y1, 20);
    EXPECT_EQ(plain.x2, 30);
    EXPECT_EQ(plain.y2, 40);
    EXPECT_EQ(plain.frame, 5);
    EXPECT_EQ(plain.modifiers, 0);
    EXPECT_EQ(options.drags[1].modifiers, GLUT_ACTIVE_CTRL | GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(options.drags[1].x2, 3);
    ASSERT_EQ(options.clicks.size(), 1u);
    EXPECT_EQ(options.clicks[0].modifiers, GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(options.clicks[0].x, 7);
    EXPECT_FALSE(HeadlessOptions().edit);

    // Rejected forms: only one point, a second point missing its y, no frame, a frame that is not
    // a number, a coordinate of 10000, a negative coordinate, a modifier with nothing after it, a
    // repeated modifier, and three points.
    for (const char* bad :
         {"10,20@5", "10,20:30@5", "10,20:30,40", "10,20:30,40@x", "10,20:10000,40@1", "-1,2:3,4@0",
          "shift+", "ctrl+ctrl+1,2:3,4@0", "1,2:3,4:5,6@0"}) {
        HeadlessOptions rejected;
        EXPECT_FALSE(Parse({"--drag", bad}, &rejected, &error)) << bad;
        // A refused drag adds nothing to drags, even when part of it was readable.
        EXPECT_TRUE(rejected.drags.empty()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(HeadlessOptions, TheAtSignItselfCanBeAKey) {
    std::vector<KeyPress> keys;
    std::string error;
    // The frame is split off at the last '@', which leaves the first '@' as the key.
    ASSERT_TRUE(ParseKeyList("@@3", &keys, &error)) << error;
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, '@');
    EXPECT_EQ(keys[0].frame, 3);
}

TEST(HeadlessOptions, TheCommaItselfCanBeAKeyAndSeeksTakeAStepAndAFrame) {
    std::vector<KeyPress> keys;
    std::string error;
    // A comma is both the separator and a key here. ",@3" is the key ',' and "shift+,@5" is ','
    // with Shift held. Unlike a letter, ',' keeps its character under Shift.
    ASSERT_TRUE(ParseKeyList(",@3,.@4,shift+,@5,a@6", &keys, &error)) << error;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, ',');
    EXPECT_EQ(keys[0].frame, 3);
    EXPECT_EQ(keys[1].key, '.');
    EXPECT_EQ(keys[2].key, ',');
    EXPECT_EQ(keys[2].modifiers, GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(keys[3].key, 'a');
    EXPECT_EQ(keys[3].frame, 6);

    HeadlessOptions options;
    // --seek N@S asks for step N at frame S. Like --click and --drag, it may be given more than
    // once and keeps its order.
    ASSERT_TRUE(
        Parse({"--seek", "341@400", "--seek", "0@2", "--record", "run.skyrec"}, &options, &error))
        << error;
    EXPECT_EQ(options.recordPath, "run.skyrec");
    ASSERT_EQ(options.seeks.size(), 2u);
    EXPECT_EQ(options.seeks[0].step, 341);
    EXPECT_EQ(options.seeks[0].frame, 400);
    EXPECT_EQ(options.seeks[1].step, 0);
}

TEST(HeadlessOptions, TheRecordingBudgetIsAWholeNumberOfMegabytesFromOneTo4096) {
    std::string error;
    HeadlessOptions options;
    EXPECT_EQ(options.recordBudgetMB, 0);
    // The same options object is reused, so each accepted value overwrites the one before.
    for (const char* good : {"1", "64", "4096"}) {
        ASSERT_TRUE(Parse({"--record-budget", good}, &options, &error)) << good << error;
        EXPECT_EQ(options.recordBudgetMB, std::stoi(good));
    }
    // Refused: zero, one over the top, a negative number, a fraction, a word, and an empty string.
    // Each error names the option.
    for (const char* bad : {"0", "4097", "-1", "1.5", "x", ""}) {
        HeadlessOptions rejected;
        EXPECT_FALSE(Parse({"--record-budget", bad}, &rejected, &error)) << bad;
        EXPECT_NE(error.find("--record-budget"), std::string::npos) << error;
    }
}

TEST(HeadlessOptions, SpecialKeysByName) {
    std::vector<KeyPress> keys;
    std::string error;
    // Named special keys fill special with a GLUT_KEY_* code and leave key 0. A plain letter is
    // the reverse: key holds the character and special is 0. Each entry's frame equals its index,
    // which the loop checks.
    ASSERT_TRUE(ParseKeyList("F1@0,F12@1,HOME@2,LEFT@3,RIGHT@4,UP@5,DOWN@6,f@7", &keys, &error))
        << error;
    const int codes[] = {GLUT_KEY_F1,    GLUT_KEY_F12, GLUT_KEY_HOME, GLUT_KEY_LEFT,
                         GLUT_KEY_RIGHT, GLUT_KEY_UP,  GLUT_KEY_DOWN, 0};
    ASSERT_EQ(keys.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(keys[i].special, codes[i]) << i;
        EXPECT_EQ(keys[i].frame, i);
    }
    EXPECT_EQ(keys[0].key, 0);
    EXPECT_EQ(keys[7].key, 'f');
    // Names are exact: lower case is not a key name.
    EXPECT_FALSE(ParseKeyList("home@0", &keys, &error));
    EXPECT_NE(error.find("bad key 'home'"), std::string::npos) << error;
}

TEST(HeadlessOptions, KeysByNameAndWithModifiers) {
    struct Case {
        const char* text;
        unsigned char key;
        int special;
        int modifiers;
    };
    const int ctrl = GLUT_ACTIVE_CTRL, shift = GLUT_ACTIVE_SHIFT, alt = GLUT_ACTIVE_ALT;
    // As the window system delivers them: Ctrl with a letter is the control character, Shift
    // with a letter the capital; other keys keep their character.
    const Case cases[] = {
        {"tab", '\t', 0, 0},
        {"delete", 127, 0, 0},
        {"enter", 13, 0, 0},
        {"escape", 27, 0, 0},
        {"backspace", 8, 0, 0},
        {"F5", 0, GLUT_KEY_F5, 0},
        {"PAGE_DOWN", 0, GLUT_KEY_PAGE_DOWN, 0},
        {"ctrl+s", 19, 0, ctrl},
        {"ctrl+z", 26, 0, ctrl},
        {"ctrl+shift+z", 26, 0, ctrl | shift},
        {"shift+ctrl+Z", 26, 0, ctrl | shift},
        {"shift+a", 'A', 0, shift},
        {"alt+x", 'x', 0, alt},
        {"ctrl+LEFT", 0, GLUT_KEY_LEFT, ctrl},
        {"shift+tab", '\t', 0, shift},
        {"ctrl++", '+', 0, ctrl},
        {"ctrl+1", '1', 0, ctrl},
    };
    for (const Case& c : cases) {
        std::vector<KeyPress> keys;
        std::string error;
        ASSERT_TRUE(ParseKeyList(std::string(c.text) + "@4", &keys, &error)) << c.text << error;
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].key, c.key) << c.text;
        EXPECT_EQ(keys[0].special, c.special) << c.text;
        EXPECT_EQ(keys[0].modifiers, c.modifiers) << c.text;
        EXPECT_EQ(keys[0].frame, 4) << c.text;
    }
    // Refused: a repeated modifier, a modifier with no key, a capitalised modifier name, an
    // unknown modifier, F13, which is past F12, "TAB" in capitals (named character keys are lower
    // case), and an empty key.
    for (const char* bad : {"ctrl+ctrl+s@0", "ctrl+@0", "Ctrl+s@0", "cmd+s@0", "F13@0", "TAB@0",
                            "ctrl+shift+@0", "@0"}) {
        std::vector<KeyPress> keys;
        std::string error;
        EXPECT_FALSE(ParseKeyList(bad, &keys, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(HeadlessOptions, SaveTakesAFile) {
    HeadlessOptions options;
    std::string error;
    // A scene word may come before --save. --save takes the next word as its path.
    ASSERT_TRUE(Parse({"scene.json", "--save", "after.json"}, &options, &error)) << error;
    EXPECT_EQ(options.savePath, "after.json");
    EXPECT_FALSE(Parse({"--save"}, &options, &error));
    EXPECT_NE(error.find("missing value after --save"), std::string::npos) << error;
}

TEST(HeadlessOptions, PicturesAndSaveAsTakeTheirFiles) {
    struct Case {
        std::vector<const char*> args;
        std::string saveAs, style;
    };
    const Case cases[] = {
        {{"--save-scene-as", "copy.json"}, "copy.json", ""},
        {{"--save-scene-as", "copy.json:hex"}, "copy.json", "hex"},
        {{"--save-scene-as", "/tmp/a:b.json:decimal"}, "/tmp/a:b.json", "decimal"},
        // Not a style: the colon is part of the name.
        {{"--save-scene-as", "a:b.json"}, "a:b.json", ""},
    };
    for (const Case& c : cases) {
        HeadlessOptions options;
        std::string error;
        ASSERT_TRUE(Parse(c.args, &options, &error)) << error;
        EXPECT_EQ(options.saveSceneAs, c.saveAs);
        EXPECT_EQ(options.saveSceneAsStyle, c.style);
    }
    HeadlessOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--add-picture", "a@b.png@3", "--add-picture", "c.jpg@0"}, &options, &error))
        << error;
    ASSERT_EQ(options.addPictures.size(), 2u);
    EXPECT_EQ(options.addPictures[0].file, "a@b.png");
    EXPECT_EQ(options.addPictures[0].frame, 3);
    EXPECT_EQ(options.addPictures[1].file, "c.jpg");
}

// Pairs a refused command line with text that its error message must contain.
struct BadLine {
    std::vector<const char*> args;
    const char* reason;
};

TEST(HeadlessOptions, BadCommandLinesAreRefusedWithAReason) {
    // "99999999999" does not fit in an int and must be refused rather than wrapped. The --hz
    // bounds 5 and 200 are inclusive, as 4.9 and 201 show. In "a@1," the trailing comma leaves an
    // empty entry, which fails K@S. ":hex" has a style but an empty path.
    const std::vector<BadLine> cases = {
        {{"--steps"}, "missing value after --steps"},
        {{"--steps", "-1"}, "bad --steps"},
        {{"--steps", "12x"}, "bad --steps"},
        {{"--steps", "99999999999"}, "bad --steps"},
        {{"--hz", "0"}, "bad --hz"},
        {{"--hz", "nan"}, "bad --hz"},
        {{"--hz", "inf"}, "bad --hz"},
        // Outside the panel's limits of 5 to 200: 1e-37 made the world go NaN.
        {{"--hz", "1e-37"}, "expected a number from 5 to 200"},
        {{"--hz", "4.9"}, "bad --hz"},
        {{"--hz", "201"}, "bad --hz"},
        {{"--keys", "a0"}, "expected K@S"},
        {{"--keys", "ab@0"}, "bad key"},
        {{"--keys", "a@"}, "bad frame number"},
        {{"--keys", "a@1,"}, "expected K@S"},
        {{"--seek", "12"}, "bad seek '12': expected N@S"},
        {{"--seek", "-1@3"}, "bad seek"},
        {{"--seek", "x@3"}, "bad seek"},
        {{"--seek", "4@"}, "bad seek"},
        {{"--frobnicate", "1"}, "unknown option"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown argument"},
        {{"scene.json", "--png"}, "missing value after --png"},
        {{"--add-picture", "a.png"}, "expected FILE@S"},
        {{"--add-picture", "@3"}, "expected FILE@S"},
        {{"--add-picture", "a.png@x"}, "expected FILE@S"},
        {{"--save-scene-as", ":hex"}, "expected PATH[:decimal|hex]"},
    };
    for (const BadLine& c : cases) {
        // Each line is parsed into fresh options, so no earlier case can leave values behind.
        HeadlessOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &options, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(HeadlessOptions, WordsThatAreNotOptionsAreSceneFilesInTheirOrder) {
    HeadlessOptions options;
    std::string error;
    // Words that do not start with a dash are scene files, in the order given, even when options
    // sit between them.
    ASSERT_TRUE(Parse({"b.json", "--steps", "5", "dir/a.json", "--png", "x.png"}, &options, &error))
        << error;
    EXPECT_EQ(options.scenes, (std::vector<std::string>{"b.json", "dir/a.json"}));
    EXPECT_EQ(options.steps, 5);
    EXPECT_EQ(options.pngPath, "x.png");
}

// Runs the command through the shell and returns all of its standard output. It returns an empty
// string if popen fails. Output arrives in 256-byte chunks that are appended together, so a long
// line still comes through whole.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}

TEST(PngWriter, ImageMagickReadsBackTheSizeAndPixels) {
    const int width = 300, height = 250;  // more than one stored block of 64 KiB
    // Pixel (x, y) holds (x mod 256, y, 200). For example, (299, 249) stores 299 − 256 = 43 in
    // red, which gives srgb(43,249,200) below.
    std::vector<uint8_t> rgb(width * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(y * width + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 200;
        }
    char dir[] = "/tmp/skyrig-png-XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique name and creates the folder.
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/out.png";
    ASSERT_TRUE(WritePng(path, width, height, rgb));
    // The formats end with no newline, so the output must match exactly. 2>&1 brings any error
    // message into the comparison.
    EXPECT_EQ(Capture("identify -format '%w %h' " + path + " 2>&1"), "300 250");
    EXPECT_EQ(Capture("convert " + path + " -format '%[pixel:p{10,20}]' info: 2>&1"),
              "srgb(10,20,200)");
    EXPECT_EQ(Capture("convert " + path + " -format '%[pixel:p{299,249}]' info: 2>&1"),
              "srgb(43,249,200)");
    // A size that does not match the pixels is refused and writes nothing.
    EXPECT_FALSE(WritePng(std::string(dir) + "/bad.png", width, height + 1, rgb));
    // access returning nonzero means no bad.png was left behind. The refused call above passes
    // height 251, which needs 300·251·3 = 225900 bytes against the 225000 given.
    EXPECT_NE(access((std::string(dir) + "/bad.png").c_str(), F_OK), 0);
    // A folder that does not exist makes the write fail.
    EXPECT_FALSE(WritePng("/nonexistent-dir/out.png", width, height, rgb));
    remove(path.c_str());
    // rmdir only removes an empty folder, which it is once out.png is removed, since bad.png was
    // never written.
    rmdir(dir);
}

}  // namespace
