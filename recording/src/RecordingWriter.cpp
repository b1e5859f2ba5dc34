/*
 * Turns a recording into one little-endian byte image and writes it to a file. ByteWriter gathers
 * every field in a single string, and WriteCommand lays out each logged command at a fixed width.
 * RecordingBytes writes, in order: the header, the settings, the command log, the adopted texts,
 * the check values of each step, and a CRC-32 over everything before it. WriteRecording refuses a
 * recording that Unwritable rejects, then one whose bytes would pass k_maxRecordingBytes, and only
 * then hands the bytes to ReplaceFileContents.
 */
#include <zlib.h>

#include <cstring>

#include "FileReplace.h"
#include "RecordingFile.h"
#include "RecordingFormat.h"
#include "SceneLimits.h"
#include "SettingsFields.h"

using namespace recording_format;

namespace {

// Builds the whole image in memory, so the size and checksum can be known before any file is
// touched.
class ByteWriter {
public:
    void Bytes(const void* data, size_t size) {
        const char* bytes = static_cast<const char*>(data);
        m_out.append(bytes, size);
    }
    void U8(uint8_t v) { m_out.push_back(static_cast<char>(v)); }
    // Little-endian whatever the machine.
    void Unsigned(uint64_t v, int bytes) {
        // Lowest byte first: for example, U16(0x1234) appends 0x34 then 0x12.
        for (int i = 0; i < bytes; ++i) m_out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void U16(uint16_t v) { Unsigned(v, 2); }
    void U32(uint32_t v) { Unsigned(v, 4); }
    void U64(uint64_t v) { Unsigned(v, 8); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // The float's bit pattern is written exactly, so NaN and infinities survive the round trip.
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        U32(bits);
    }
    // A four-byte length comes first and no terminator follows, so the text may hold any bytes.
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        m_out.append(s);
    }
    std::string& Out() { return m_out; }

private:
    std::string m_out;
};

// Each command takes 47 bytes: 8 for the step, 1 for the kind, 4 for each of the seven 32-bit
// fields and 2 for each of the three filter fields.
void WriteCommand(ByteWriter& w, const LoggedCommand& entry) {
    const Command& c = entry.command;
    w.U64(static_cast<uint64_t>(entry.step));
    w.U8(static_cast<uint8_t>(c.kind));
    w.I32(c.body);
    w.I32(c.item);
    w.F32(c.point.x);
    w.F32(c.point.y);
    w.F32(c.vector.x);
    w.F32(c.vector.y);
    w.F32(c.value);
    w.I32(c.number);
    w.U16(c.filter.categoryBits);
    w.U16(c.filter.maskBits);
    // The signed group index is stored as its two's-complement 16 bits.
    w.U16(static_cast<uint16_t>(c.filter.groupIndex));
}

}  // namespace

std::string RecordingBytes(const RecordingFile& recording) {
    ByteWriter w;
    w.Bytes(k_magic, sizeof k_magic);
    w.U32(k_version);
    // Any testKind other than "demo" is stored as a scene.
    w.U8(recording.testKind == "demo" ? k_kindDemo : k_kindScene);
    w.U8(recording.start.canReplay ? 1 : 0);
    w.Text(recording.start.scenePath);
    w.Text(recording.start.sceneText);

    // Each setting goes as one "name=value" text, in SettingNames order, so the reader can match
    // values by name.
    const std::vector<std::string> names = SettingNames();
    w.U32(static_cast<uint32_t>(names.size()));
    for (const std::string& name : names)
        w.Text(name + "=" + SettingValueText(recording.start.settings, name));

    w.U32(static_cast<uint32_t>(recording.start.commands.size()));
    for (const LoggedCommand& entry : recording.start.commands) WriteCommand(w, entry);

    w.U32(static_cast<uint32_t>(recording.start.adoptedTexts.size()));
    for (const std::string& text : recording.start.adoptedTexts) w.Text(text);

    w.U64(static_cast<uint64_t>(recording.steps));
    // Steps count from 1, and StepBegin and StepEnd bound the check values of that step in
    // checkValues.
    for (int64_t step = 1; step <= recording.steps; ++step) {
        const uint16_t* begin = recording.StepBegin(step);
        const uint16_t* end = recording.StepEnd(step);
        // This counts records, not values: each record is k_checkFields values wide.
        w.U32(static_cast<uint32_t>((end - begin) / k_checkFields));
        for (const uint16_t* v = begin; v != end; ++v) w.U16(*v);
    }

    // The CRC covers every byte written so far, then is appended in little-endian form.
    std::string& out = w.Out();
    const uLong crc =
        crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()), out.size());
    w.U32(static_cast<uint32_t>(crc));
    // Moving out of the writer avoids copying the whole image.
    return std::move(out);
}

namespace {

// What the reader would refuse is not written: a recording must replay.
std::string Unwritable(const RecordingFile& recording) {
    // With steps negative, || stops before size_t(steps) + 1 is formed, and back() is reached only
    // when stepStarts holds steps + 1 entries, so it is never empty there.
    if (recording.steps < 0 || recording.stepStarts.size() != size_t(recording.steps) + 1 ||
        recording.stepStarts.back() != recording.checkValues.size())
        return "its check values do not match its count of steps";
    if (recording.start.sceneText.size() > worldsnap::kMaxSceneFileBytes)
        return "its scene text is larger than a scene file may be";
    for (const std::string& text : recording.start.adoptedTexts)
        if (text.size() > worldsnap::kMaxSceneFileBytes)
            return "a text it adopted is larger than a scene file may be";
    if (recording.start.scenePath.size() > k_maxPathBytes) return "its scene path is too long";
    if (recording.start.commands.size() > k_maxCount ||
        recording.start.adoptedTexts.size() > k_maxCount)
        return "its log is too long";
    return {};
}

}  // namespace

// The caller may pass a null error and still get the true or false result.
bool WriteRecording(const std::string& path, const RecordingFile& recording, std::string* error) {
    const std::string unwritable = Unwritable(recording);
    if (!unwritable.empty()) {
        if (error) *error = "cannot write the recording " + path + ": " + unwritable;
        return false;
    }
    std::string bytes = RecordingBytes(recording);
    // The size limit is checked on the encoded bytes, since only they show the final length.
    if (bytes.size() > k_maxRecordingBytes) {
        if (error)
            *error = "cannot write the recording " + path + ": it would be larger than " +
                     "a recording may be";
        return false;
    }
    return ReplaceFileContents(path, bytes, error);
}
