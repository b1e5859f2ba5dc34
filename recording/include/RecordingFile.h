#pragma once

// A recording: a run's start and commands (RunStart) with the check values of its world after
// every step, saved as a file that replays exactly. The format is docs/recording-format.md.
//
// Check values: after each world step, for every body in file order, a 16-bit fingerprint of
// each of its six state fields (position x, position y, angle, linear velocity x, linear
// velocity y, angular velocity): 12 bytes per body per step. A replay whose field differs in
// any bit gives another fingerprint but for one chance in 65,536, so a verifier names the first
// step, body and field that differ.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RunReplay.h"
#include "RunStart.h"

// The state fields the check values fingerprint, in their order.
constexpr int k_checkFields = 6;
// "position x", "position y", "angle", "linear velocity x", "linear velocity y",
// "angular velocity".
const char* CheckFieldName(int field);

// The check values of a world after a step (what the writer stores per step): k_checkFields
// fingerprints per body, bodies in file order.
std::vector<uint16_t> WorldCheckValues(b2World* world);

struct RecordingFile {
    RunStart start;
    // "scene" (a scene player) or "demo".
    std::string testKind = "scene";
    // World steps recorded.
    int64_t steps = 0;
    // The check values after world step s (1 to steps) are
    // checkValues[stepStarts[s - 1] .. stepStarts[s]); stepStarts starts with 0.
    std::vector<uint64_t> stepStarts{0};
    std::vector<uint16_t> checkValues;

    // Adds the check values of `world` after the next step.
    void AddStep(b2World* world);
    // The check values after step `step` (1 to steps): the first and one past the last.
    const uint16_t* StepBegin(int64_t step) const {
        return checkValues.data() + stepStarts[size_t(step - 1)];
    }
    const uint16_t* StepEnd(int64_t step) const {
        return checkValues.data() + stepStarts[size_t(step)];
    }
};

// The largest recording file the reader reads.
constexpr uint64_t k_maxRecordingBytes = uint64_t{1} << 30;

// Writes `recording` to `path`, replacing it whole and atomically. False with the reason.
bool WriteRecording(const std::string& path, const RecordingFile& recording, std::string* error);
// Reads a recording; false with the reason (naming the file and what is wrong) for a file that
// cannot be read, is not a recording, is of another version, damaged or truncated, or holds a
// value the physics library would refuse. Memory is bounded by the file's size.
bool ReadRecording(const std::string& path, RecordingFile* recording, std::string* error);
// True when the file at `path` begins as a recording does (its first eight bytes), whether or not
// the rest can be read: a program that takes scenes and recordings alike tells them apart by it,
// and reports a damaged recording as a recording.
bool StartsAsRecording(const std::string& path);
// The files of a command line that takes scenes and a recording first. When the first reads as a
// recording it is returned, and the list is left with what plays it: its scene file in its place,
// or nothing there for a run of the demo. When it begins as a recording but cannot be read, null
// with *error saying why, the file taken off the list. Otherwise null, the list as it was.
std::unique_ptr<RecordingFile> TakeRecordingFirst(std::vector<std::string>* files,
                                                  std::string* error);
// The same, from the file's bytes; `name` names them in messages.
bool ReadRecordingBytes(const std::string& bytes, const std::string& name, RecordingFile* recording,
                        std::string* error);
std::string RecordingBytes(const RecordingFile& recording);

// A StepCheck against the recording's check values: "step N: body 'NAME' FIELD", or a message
// about the count of bodies. Steps past the recorded ones are not checked. It refers to
// `recording`, which must outlive it.
StepCheck RecordingCheck(const RecordingFile& recording);
