// The recording file: what is written reads back the same and replays; damaged, truncated,
// hostile and huge files are refused with a message that says what is wrong, before anything
// of their size is allocated; a write replaces the file whole.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RecordedRun.h"
#include "RecordingFile.h"
#include "TempDir.h"

namespace {

// `body` (the bytes without the trailer) with its CRC-32 appended, as a writer would: a hostile
// file that passes the checksum.
std::string WithChecksum(std::string body) {
    // The CRC-32 starts from zlib's initial value, `crc32_z(0, Z_NULL, 0)`, and covers every byte
    // of `body`. It is appended low byte first. The hostile rows in the damage table depend on
    // this: their files get past "checksum does not match" and reach the later content checks.
    const uint32_t crc = static_cast<uint32_t>(
        crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(body.data()), body.size()));
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((crc >> (8 * i)) & 0xff));
    return body;
}

// Writes `v` in `bytes` bytes, least significant first, and drops any higher bytes. For example,
// Le(0x0102, 4) gives the bytes 02 01 00 00.
std::string Le(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out;
}

// Magic, version 1, a scene, a whole log.
std::string Header(uint32_t version = 1) {
    // The header is 14 bytes: the 8-byte magic, a 4-byte version, then two single bytes. The first
    // of these is the kind of test, which the "unknown kind of test" row sets to 7 instead of 0.
    return std::string("SKYRREC\n", 8) + Le(version, 4) + Le(0, 1) + Le(1, 1);
}

// A length-prefixed string: a 4-byte count, then the bytes with no terminator. For example,
// Text("a") is 01 00 00 00 'a'.
std::string Text(const std::string& s) {
    return Le(s.size(), 4) + s;
}

// A small recording made by hand: a falling ball, one bomb, two steps.
RecordingFile SmallRecording() {
    // `stepStarts` holds steps + 1 offsets into `checkValues`, and the last offset equals its
    // size. So step 1 owns values 0–5 and step 2 owns values 6–17. The write test breaks exactly
    // this agreement by setting steps to 5.
    RecordingFile r;
    r.start.scenePath = "/nowhere/ball.json";
    r.start.sceneText = R"({"gravity": {"x": 0, "y": -10}, "body": [{"type": 2, "awake": true,
        "name": "ball", "position": {"x": 0, "y": 10},
        "fixture": [{"density": 1, "circle": {"radius": 0.5}}]}]})";
    // This point and velocity are within the limits. The damage table pushes point.y to 1e9 and
    // vector.x to -1e7 to trip them.
    Command bomb(CommandKind::LaunchBomb);
    bomb.point = b2Vec2(1.0f, 20.0f);
    bomb.vector = b2Vec2(0.0f, -5.0f);
    // Logged at step 1 of 2. Moving it to step 3 is what the table refuses as "a command after the
    // last recorded step".
    r.start.commands.push_back(LoggedCommand{1, bomb});
    r.steps = 2;
    r.stepStarts = {0, 6, 18};
    // The value 7 is filler, not physics. Reading never replays, so these values pass the reader
    // unchanged.
    r.checkValues.assign(18, 7);
    return r;
}

TEST(RecordingFile, WhatIsWrittenReadsBackTheSameAndReplays) {
    const RecordedRun run = RecordRun(MakePlayer, SourcePath("assets/scenes/bridge.json"), 150);
    RecordingFile written = run.recording;
    // The length 11 keeps the embedded '\0'. A reader that stopped at a terminator would return
    // "second" and fail the comparison.
    written.start.adoptedTexts = {"first text", std::string("second\0text", 11)};
    // 47.5 is exact in a float, so EXPECT_EQ can compare it after the round trip.
    written.start.settings.hz = 47.5f;
    written.start.settings.enableSleep = 0;
    TempDir folder("skyrig-recording");
    const std::string path = folder.path() + "/run.skyrec";
    std::string error;
    // On failure, `error` carries the reason, and the ASSERT prints it.
    ASSERT_TRUE(WriteRecording(path, written, &error)) << error;

    RecordingFile read;
    ASSERT_TRUE(ReadRecording(path, &read, &error)) << error;
    EXPECT_EQ(read.testKind, "scene");
    EXPECT_EQ(read.start.scenePath, written.start.scenePath);
    EXPECT_EQ(read.start.sceneText, written.start.sceneText);
    EXPECT_EQ(read.start.adoptedTexts, written.start.adoptedTexts);
    EXPECT_TRUE(read.start.canReplay);
    EXPECT_EQ(read.start.settings.hz, 47.5f);
    EXPECT_EQ(read.start.settings.enableSleep, 0);
    EXPECT_EQ(read.start.settings.velocityIterations, written.start.settings.velocityIterations);
    ASSERT_EQ(read.start.commands.size(), written.start.commands.size());
    for (size_t i = 0; i < read.start.commands.size(); ++i) {
        const LoggedCommand& a = read.start.commands[i];
        const LoggedCommand& b = written.start.commands[i];
        EXPECT_EQ(a.step, b.step);
        EXPECT_EQ(a.command.kind, b.command.kind);
        EXPECT_EQ(a.command.body, b.command.body);
        // memcmp compares the float bits. This catches differences that `==` would miss, such as
        // -0.0 against 0.0, or a NaN against itself.
        EXPECT_EQ(std::memcmp(&a.command.point, &b.command.point, sizeof a.command.point), 0);
        EXPECT_EQ(std::memcmp(&a.command.vector, &b.command.vector, sizeof a.command.vector), 0);
        EXPECT_EQ(std::memcmp(&a.command.value, &b.command.value, sizeof a.command.value), 0);
    }
    EXPECT_EQ(read.steps, 150);
    EXPECT_EQ(read.stepStarts, written.stepStarts);
    EXPECT_EQ(read.checkValues, written.checkValues);

    // The run's own recording (its settings as they were) replays with every step matching.
    ASSERT_TRUE(WriteRecording(path, run.recording, &error)) << error;
    ASSERT_TRUE(ReadRecording(path, &read, &error)) << error;
    // RecordingCheck(read) checks each replayed step against the check values read back from the
    // file. An empty `difference` means all 150 steps matched.
    const ReplayOutcome outcome =
        ReplayRun(read.start, MakePlayer, read.steps, RecordingCheck(read));
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.difference, "");
    ASSERT_NE(outcome.test, nullptr);
    EXPECT_EQ(WorldBits(outcome.test->World()), run.states.back());
}

TEST(RecordingFile, TheCheckNamesTheFirstDifferingStepBodyAndField) {
    const RecordedRun run = RecordRun(MakePlayer, SourcePath("assets/scenes/tower.json"), 80);
    // Each field of a body in turn, changed in the recording at step 30.
    for (int field = 0; field < k_checkFields; ++field) {
        RecordingFile changed = run.recording;
        const int body = 2;
        // Step s owns the values from stepStarts[s-1], so stepStarts[29] is where step 30 begins.
        // Body 2's field sits at body*k_checkFields + field from there. XOR with 1 flips only the
        // lowest bit, the smallest change the check must still see.
        changed
            .checkValues[size_t(changed.stepStarts[29]) + size_t(body * k_checkFields + field)] ^=
            1;
        const ReplayOutcome outcome =
            ReplayRun(changed.start, MakePlayer, 80, RecordingCheck(changed));
        ASSERT_NE(outcome.test, nullptr);
        EXPECT_EQ(outcome.difference,
                  "step 30: body " + BodyLabel(*outcome.test, body) + " " + CheckFieldName(field));
        // The replay stops at the differing step instead of running all 80.
        EXPECT_EQ(outcome.steps, 30);
    }
    // A body more than the recording holds.
    RecordingFile fewer = run.recording;
    // Keeps only step 1 and removes one body's worth of values, so the recording claims one body
    // fewer than the world has. Replay is asked for 5 steps but stops at step 1, where the body
    // counts disagree.
    fewer.checkValues.resize(fewer.stepStarts[1] - k_checkFields);
    fewer.stepStarts.resize(2);
    fewer.stepStarts[1] = fewer.checkValues.size();
    fewer.steps = 1;
    const ReplayOutcome outcome = ReplayRun(fewer.start, MakePlayer, 5, RecordingCheck(fewer));
    // The body count at step 1 of the untouched recording: its step-1 length divided by the values
    // per body.
    const size_t bodies = run.recording.stepStarts[1] / k_checkFields;
    EXPECT_EQ(outcome.difference, "step 1: " + std::to_string(bodies) + " bodies, recorded " +
                                      std::to_string(bodies - 1));
}

TEST(RecordingFile, CheckValuesTakeTwelveBytesABodyAStep) {
    const RecordingFile small = SmallRecording();
    RecordingFile longer = small;
    longer.steps = 102;
    // Each extra step adds 12 values and a new end offset, which keeps stepStarts and checkValues
    // in agreement.
    for (int s = 0; s < 100; ++s) {
        longer.checkValues.insert(longer.checkValues.end(), 12, 3);
        longer.stepStarts.push_back(longer.checkValues.size());
    }
    // 100 steps of two bodies more: a count and two bodies' values each.
    EXPECT_EQ(RecordingBytes(longer).size() - RecordingBytes(small).size(), 100u * (4 + 2 * 12));
}

// `what` names the case in failure output, `bytes` is the whole file, and `message` is a substring
// the error must contain.
struct Damage {
    const char* what;
    std::string bytes;
    const char* message;
};

std::vector<Damage> DamagedFiles() {
    const std::string good = RecordingBytes(SmallRecording());
    // Changes one field of an otherwise valid recording and re-encodes it. The checksum is
    // therefore right, and the refusal must come from the content checks. The lambdas capture
    // nothing, so they convert to the function pointer.
    auto spoiled = [](void (*spoil)(RecordingFile&)) {
        RecordingFile r = SmallRecording();
        spoil(r);
        return RecordingBytes(r);
    };
    std::string flipped = good;
    // Flips one bit of byte 40 inside the body. Only the checksum can notice this.
    flipped[40] ^= 0x10;
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    // Read in order, the hand-built rows assume this layout: header, path, scene text, settings
    // count and settings, command count and commands, adopted-text count, an 8-byte step count,
    // and then per step a 4-byte body count.
    const std::string empty = Le(0, 4) + Le(0, 4);  // no settings, no commands
    return {
        {"empty", "", "not a Skyrig recording"},
        {"a scene file", "{\"body\": []}", "not a Skyrig recording"},
        {"wrong magic", wrongMagic, "not a Skyrig recording"},
        {"only the magic", good.substr(0, 8), "truncated"},
        {"a later version", WithChecksum(Header(2) + Text("a") + Text("{}") + empty),
         "version 2; this program reads version 1"},
        {"cut short", good.substr(0, good.size() / 2), "checksum does not match"},
        {"a byte changed", flipped, "checksum does not match"},
        {"a path longer than the file", WithChecksum(Header() + Le(0xfffffff0u, 4)),
         "the scene path is longer than the file or the limit"},
        {"a scene text longer than the file",
         WithChecksum(Header() + Text("a") + Le(1000, 4) + "{}"), "the scene text is longer"},
        {"four billion commands",
         WithChecksum(Header() + Text("a") + Text("{}") + Le(0, 4) + Le(0xffffffffu, 4)),
         "more commands than the file holds"},
        {"four billion texts",
         WithChecksum(Header() + Text("a") + Text("{}") + empty + Le(0xffffffffu, 4)),
         "more adopted texts than the file holds"},
        {"steps beyond the file",
         WithChecksum(Header() + Text("a") + Text("{}") + empty + Le(0, 4) + Le(~0ull, 8)),
         "more steps than the file holds"},
        {"bodies beyond the file",
         WithChecksum(Header() + Text("a") + Text("{}") + empty + Le(0, 4) + Le(1, 8) +
                      Le(0xffffffffu, 4)),
         "truncated"},
        {"bytes after the last step",
         WithChecksum(Header() + Text("a") + Text("{}") + empty + Le(0, 4) + Le(0, 8) + "x"),
         "bytes after the last step"},
        {"an empty scene path", WithChecksum(Header() + Text("") + Text("{}") + empty),
         "an empty scene path"},
        {"an unknown kind of test",
         WithChecksum(std::string("SKYRREC\n", 8) + Le(1, 4) + Le(7, 1) + Le(1, 1) + Text("a")),
         "an unknown kind of test"},
        {"an unknown setting",
         WithChecksum(Header() + Text("a") + Text("{}") + Le(1, 4) + Text("gravity=3")),
         "unknown setting 'gravity'"},
        {"a rate beyond the panel's limits",
         spoiled([](RecordingFile& r) { r.start.settings.hz = 1000.0f; }),
         "bad value '1000' for hz"},
        {"a grab at NaN", spoiled([](RecordingFile& r) {
             Command grab(CommandKind::Grab);
             grab.body = 0;
             grab.point.x = std::numeric_limits<float>::quiet_NaN();
             // Inserted at the front so the NaN command is number 0 in the message.
             r.start.commands.insert(r.start.commands.begin(), LoggedCommand{0, grab});
         }),
         "command 0 has a value that is not a finite number"},
        {"a bomb beyond the region",
         spoiled([](RecordingFile& r) { r.start.commands[0].command.point.y = 1e9f; }),
         "command 0 has a point beyond the region"},
        {"a bomb faster than the limit",
         spoiled([](RecordingFile& r) { r.start.commands[0].command.vector.x = -1e7f; }),
         "command 0 has a velocity beyond the limit"},
        {"an unknown kind of command",
         spoiled([](RecordingFile& r) { r.start.commands[0].command.kind = CommandKind(200); }),
         "an unknown kind of command"},
        {"commands out of order", spoiled([](RecordingFile& r) {
             // The copied bomb stays at step 1 and the original moves to step 0. This leaves entry
             // 1 after a later-stepped entry 0, so entry 1 is reported.
             r.start.commands.push_back(r.start.commands[0]);
             r.start.commands[1].step = 0;
         }),
         "command 1 out of order"},
        {"a command after the last step",
         spoiled([](RecordingFile& r) { r.start.commands[0].step = 3; }),
         "a command after the last recorded step"},
    };
}

TEST(RecordingFile, DamagedTruncatedAndHostileFilesAreRefusedWithAClearMessage) {
    for (const Damage& damage : DamagedFiles()) {
        RecordingFile read;
        // A sentinel value. Any refused read must leave the output record untouched, not
        // half-filled.
        read.steps = 99;
        std::string error;
        EXPECT_FALSE(ReadRecordingBytes(damage.bytes, "bad.skyrec", &read, &error)) << damage.what;
        // rfind(prefix, 0) == 0 tests that the message starts with the name passed in, not the
        // real path.
        EXPECT_EQ(error.rfind("bad.skyrec: ", 0), 0u) << damage.what << ": " << error;
        EXPECT_NE(error.find(damage.message), std::string::npos) << damage.what << ": " << error;
        // Nothing of a refused file is kept.
        EXPECT_EQ(read.steps, 99) << damage.what;
    }
    // The table's small recording itself is good.
    RecordingFile read;
    std::string error;
    // The good file passes the reader. This shows each refusal above comes from its damage, not
    // from the base recording.
    EXPECT_TRUE(ReadRecordingBytes(RecordingBytes(SmallRecording()), "good", &read, &error))
        << error;
}

TEST(RecordingFile, AFolderAMissingFileAndAFailedWriteAreErrorsThatLoseNothing) {
    TempDir folder("skyrig-recording");
    RecordingFile read;
    std::string error;
    EXPECT_FALSE(ReadRecording(folder.path(), &read, &error));
    EXPECT_NE(error.find("a folder, not a recording"), std::string::npos) << error;
    EXPECT_FALSE(ReadRecording(folder.path() + "/none.skyrec", &read, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    // A write that cannot go through leaves the file there as it was.
    const std::string path = folder.path() + "/kept.skyrec";
    ASSERT_TRUE(WriteRecording(path, SmallRecording(), &error)) << error;
    // The exact bytes before the failed writes. Both writes below must leave them unchanged.
    const std::string before = ReadText(path);
    RecordingFile inconsistent = SmallRecording();
    // Five steps against three step offsets: WriteRecording refuses before touching the existing
    // file.
    inconsistent.steps = 5;
    EXPECT_FALSE(WriteRecording(path, inconsistent, &error));
    EXPECT_NE(error.find("check values do not match"), std::string::npos) << error;
    EXPECT_EQ(ReadText(path), before);
    // A path whose folders do not exist fails, and the earlier file is still intact.
    EXPECT_FALSE(
        WriteRecording(folder.path() + "/no/such/folder/x.skyrec", SmallRecording(), &error));
    EXPECT_EQ(ReadText(path), before);
}

}  // namespace
