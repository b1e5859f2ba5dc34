// Reads a recording as untrusted bytes: every count is checked against the bytes left before
// anything is allocated, and every value a command gives the physics library is checked as the
// scene reader checks a scene's.

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "RecordingFile.h"
#include "RecordingFormat.h"
#include "SceneLimits.h"
#include "SettingsFields.h"

using namespace recording_format;

namespace {

// Reads fields from the bytes in order; once one is missing every later read fails too.
class ByteReader {
public:
    // The reader never reads at or past `end`, which the parser sets to the start of the CRC
    // trailer.
    ByteReader(const std::string& bytes, size_t end) : m_bytes(bytes), m_end(end) {}

    // Skip is clamped to the bytes left, so m_at never passes m_end and Left() cannot wrap.
    void Skip(size_t bytes) { m_at += bytes < Left() ? bytes : Left(); }
    size_t Left() const { return m_end - m_at; }
    size_t At() const { return m_at; }
    // Little-endian: byte i fills bits 8i to 8i+7. When too few bytes are left it returns false
    // without moving m_at or writing *v.
    bool Unsigned(int bytes, uint64_t* v) {
        if (Left() < size_t(bytes)) return false;
        *v = 0;
        for (int i = 0; i < bytes; ++i)
            *v |= uint64_t(static_cast<unsigned char>(m_bytes[m_at + size_t(i)])) << (8 * i);
        m_at += size_t(bytes);
        return true;
    }
    bool U8(uint8_t* v) { return Narrow(1, v); }
    bool U16(uint16_t* v) { return Narrow(2, v); }
    bool U32(uint32_t* v) { return Narrow(4, v); }
    bool U64(uint64_t* v) { return Unsigned(8, v); }
    // The unsigned value is cast to signed, so the bytes FF FF FF FF read as -1.
    bool I32(int32_t* v) {
        uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    // The bits are copied, not converted, so NaNs and infinities arrive exactly as written;
    // CommandProblem refuses them later.
    bool F32(float* v) {
        uint32_t bits;
        if (!U32(&bits)) return false;
        std::memcpy(v, &bits, sizeof bits);
        return true;
    }
    // A text of at most `limit` bytes.
    bool Text(size_t limit, std::string* s) {
        uint32_t size;
        // The declared size is checked against both the limit and the bytes left before assign, so
        // a huge length field allocates nothing.
        if (!U32(&size) || size > limit || size > Left()) return false;
        s->assign(m_bytes, m_at, size);
        m_at += size;
        return true;
    }

private:
    template <typename T>
    bool Narrow(int bytes, T* v) {
        uint64_t wide;
        if (!Unsigned(bytes, &wide)) return false;
        *v = static_cast<T>(wide);
        return true;
    }

    const std::string& m_bytes;
    size_t m_end;
    size_t m_at = 0;
};

// Each component's magnitude is compared on its own, so the allowed region is a square centred on
// the origin.
bool Within(const b2Vec2& v, float limit) {
    return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit;
}

// Empty when the command's values are ones the physics library takes; the checked edits of the
// Body window check their own values again when the command is applied.
std::string CommandProblem(const Command& c) {
    // ReadCommand casts the kind byte without checking it; any value above TargetMode's is refused
    // here, before the switch relies on it.
    if (static_cast<int>(c.kind) > static_cast<int>(CommandKind::TargetMode))
        return "an unknown kind of command";
    // Finiteness is checked first, so the range checks below only ever see finite numbers.
    const float values[] = {c.point.x, c.point.y, c.vector.x, c.vector.y, c.value};
    for (float v : values)
        if (!std::isfinite(v)) return "a value that is not a finite number";
    // Each kind checks the fields it uses against the matching bound. Points are held to the
    // coordinate limit and velocities to the speed limit; any other kind has both point and vector
    // held to the length limit.
    switch (c.kind) {
        case CommandKind::Grab:
        case CommandKind::MoveGrab:
        case CommandKind::ShiftOrigin:
        case CommandKind::BodyPosition:
            if (!Within(c.point, worldsnap::kMaxCoordinate))
                return "a point beyond the region a scene may use";
            break;
        case CommandKind::LaunchBomb:
            if (!Within(c.point, worldsnap::kMaxCoordinate))
                return "a point beyond the region a scene may use";
            if (!Within(c.vector, worldsnap::kMaxSpeed)) return "a velocity beyond the limit";
            break;
        case CommandKind::BodyLinearVelocity:
        case CommandKind::Gravity:
            if (!Within(c.point, worldsnap::kMaxSpeed)) return "a velocity beyond the limit";
            break;
        default:
            if (!Within(c.point, worldsnap::kMaxLength) || !Within(c.vector, worldsnap::kMaxLength))
                return "a value beyond the limit";
            break;
    }
    // The value field is checked for every kind, whichever branch ran.
    if (std::fabs(c.value) > worldsnap::kMaxLength) return "a value beyond the limit";
    return {};
}

// Fields are read in the file's fixed order, k_commandBytes in all. The group is read unsigned and
// cast to int16 afterwards, so a negative group comes back with its sign.
bool ReadCommand(ByteReader& r, LoggedCommand* entry) {
    uint64_t step;
    uint8_t kind;
    uint16_t group;
    Command& c = entry->command;
    if (!r.U64(&step) || !r.U8(&kind) || !r.I32(&c.body) || !r.I32(&c.item) || !r.F32(&c.point.x) ||
        !r.F32(&c.point.y) || !r.F32(&c.vector.x) || !r.F32(&c.vector.y) || !r.F32(&c.value) ||
        !r.I32(&c.number) || !r.U16(&c.filter.categoryBits) || !r.U16(&c.filter.maskBits) ||
        !r.U16(&group))
        return false;
    // A step past any run's length reads as one out of order.
    entry->step = step > (uint64_t{1} << 62) ? -1 : static_cast<int64_t>(step);
    c.kind = static_cast<CommandKind>(kind);
    c.filter.groupIndex = static_cast<int16>(group);
    return true;
}

class Parser {
public:
    // The reader stops at the CRC trailer. ReadRecordingBytes has already checked that the file
    // holds at least a header and a trailer, so the subtraction cannot wrap.
    Parser(const std::string& bytes, RecordingFile* out)
        : m_reader(bytes, bytes.size() - k_trailerBytes), m_out(out) {}

    // Empty on success, else what is wrong.
    std::string Parse() {
        ByteReader& r = m_reader;
        // The magic and the version were checked before the checksum.
        r.Skip(sizeof k_magic + 4);
        uint8_t kind, whole;
        if (!r.U8(&kind) || !r.U8(&whole)) return Truncated();
        if (kind != k_kindScene && kind != k_kindDemo) return At("an unknown kind of test");
        if (whole > 1) return At("a bad whole-log flag");
        m_out->testKind = kind == k_kindDemo ? "demo" : "scene";
        RunStart& start = m_out->start;
        // Only a flag of 1 marks the log as whole; 0 leaves canReplay false.
        start.canReplay = whole == 1;
        if (!r.Text(k_maxPathBytes, &start.scenePath)) return TextProblem("the scene path");
        if (start.scenePath.empty()) return At("an empty scene path");
        if (!r.Text(worldsnap::kMaxSceneFileBytes, &start.sceneText))
            return TextProblem("the scene text");

        uint32_t count;
        if (!r.U32(&count)) return Truncated();
        if (count > k_maxSettings) return At("too many settings");
        // Settings start from their defaults and only the listed assignments change them; the
        // first assignment refused ends the read with its reason.
        start.settings = Settings();
        for (uint32_t i = 0; i < count; ++i) {
            std::string assignment, error;
            if (!r.Text(256, &assignment)) return TextProblem("a setting");
            if (!SetSettingFromAssignment(&start.settings, assignment, &error)) return At(error);
        }

        if (!r.U32(&count)) return Truncated();
        // Each command takes k_commandBytes (47) bytes, so the count is bounded before resize
        // allocates: with 940 bytes left, at most 20 commands pass.
        if (count > r.Left() / k_commandBytes) return At("more commands than the file holds");
        start.commands.resize(count);
        // previous starts at 0, so any command whose step ReadCommand mapped to -1 fails the order
        // check.
        int64_t previous = 0;
        for (uint32_t i = 0; i < count; ++i) {
            LoggedCommand& entry = start.commands[i];
            if (!ReadCommand(r, &entry)) return Truncated();
            if (entry.step < previous) return At("command " + std::to_string(i) + " out of order");
            previous = entry.step;
            const std::string problem = CommandProblem(entry.command);
            if (!problem.empty()) return At("command " + std::to_string(i) + " has " + problem);
        }

        if (!r.U32(&count)) return Truncated();
        // Each text takes at least its four-byte length, which bounds the count before the resize.
        if (count > r.Left() / 4) return At("more adopted texts than the file holds");
        start.adoptedTexts.resize(count);
        for (std::string& text : start.adoptedTexts)
            if (!r.Text(worldsnap::kMaxSceneFileBytes, &text))
                return TextProblem("an adopted text");

        uint64_t steps;
        if (!r.U64(&steps)) return Truncated();
        // Each step takes at least its four-byte body count, which bounds steps before reserve
        // allocates.
        if (steps > r.Left() / 4) return At("more steps than the file holds");
        // The order check above keeps steps nondecreasing and nonnegative, so only the last
        // command needs comparing with the step count.
        if (!start.commands.empty() && uint64_t(start.commands.back().step) > steps)
            return At("a command after the last recorded step");
        m_out->steps = static_cast<int64_t>(steps);
        // The same layout AddStep builds: a leading 0, then one end offset per step.
        m_out->stepStarts.assign(1, 0);
        m_out->stepStarts.reserve(steps + 1);
        m_out->checkValues.clear();
        for (uint64_t s = 0; s < steps; ++s) {
            uint32_t bodies;
            if (!r.U32(&bodies)) return Truncated();
            // Each body holds six 16-bit values (12 bytes), so this bound guarantees the U16 reads
            // below all succeed. For example, 120 bytes left allow at most 10 bodies.
            if (bodies > r.Left() / (2 * k_checkFields)) return Truncated();
            const size_t values = size_t(bodies) * k_checkFields;
            m_out->checkValues.reserve(m_out->checkValues.size() + values);
            for (size_t v = 0; v < values; ++v) {
                uint16_t value;
                r.U16(&value);
                m_out->checkValues.push_back(value);
            }
            m_out->stepStarts.push_back(m_out->checkValues.size());
        }
        // The reader ends at the trailer, so any byte left here lies between the last step and the
        // checksum.
        if (r.Left() != 0) return At("bytes after the last step");
        return {};
    }

private:
    // Messages give the reader's offset at the failure, counted from the file's first byte.
    std::string At(const std::string& what) const {
        return "byte " + std::to_string(m_reader.At()) + ": " + what;
    }
    std::string Truncated() const { return At("the file ends too soon (truncated)"); }
    std::string TextProblem(const std::string& what) const {
        return At(what + " is longer than the file or the limit");
    }

    ByteReader m_reader;
    RecordingFile* m_out;
};

// Reads four bytes little-endian with no bounds check; callers check the size first.
uint32_t LittleEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

}  // namespace

bool ReadRecordingBytes(const std::string& bytes, const std::string& name, RecordingFile* recording,
                        std::string* error) {
    // Every message is prefixed with `name`; with a null error the call only returns false.
    auto fail = [&](const std::string& what) {
        if (error) *error = name + ": " + what;
        return false;
    };
    // The magic is checked first, so any other file is reported as not a recording rather than as
    // truncated or damaged.
    if (bytes.size() < sizeof k_magic || std::memcmp(bytes.data(), k_magic, sizeof k_magic) != 0)
        return fail("not a Skyrig recording");
    if (bytes.size() < k_headerBytes + k_trailerBytes)
        return fail("the file ends too soon (truncated)");
    const uint32_t version = LittleEndian32(bytes, sizeof k_magic);
    // The version is checked before the checksum, so a file of another version is named as such
    // even when its layout differs.
    if (version != k_version)
        return fail("a recording of version " + std::to_string(version) +
                    "; this program reads version " + std::to_string(k_version));
    const size_t body = bytes.size() - k_trailerBytes;
    // crc32_z(0, Z_NULL, 0) gives zlib's initial value. The CRC covers every byte before the
    // trailer, header included, and is compared with the trailer read little-endian.
    const uLong crc =
        crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), body);
    if (static_cast<uint32_t>(crc) != LittleEndian32(bytes, body))
        return fail("damaged or truncated (its checksum does not match its contents)");
    // Parsing fills a local RecordingFile that is moved out only on success, so any failure leaves
    // *recording untouched.
    RecordingFile read;
    Parser parser(bytes, &read);
    const std::string problem = parser.Parse();
    if (!problem.empty()) return fail(problem);
    *recording = std::move(read);
    return true;
}

bool StartsAsRecording(const std::string& path) {
    // A file shorter than eight bytes, or one that cannot be opened, makes the read fail and gives
    // false.
    std::ifstream in(path, std::ios::binary);
    char head[sizeof k_magic];
    return in.read(head, sizeof head) && std::memcmp(head, k_magic, sizeof k_magic) == 0;
}

std::unique_ptr<RecordingFile> TakeRecordingFirst(std::vector<std::string>* files,
                                                  std::string* error) {
    if (files->empty()) return nullptr;
    auto recording = std::make_unique<RecordingFile>();
    std::string why;
    // A readable recording replaces its own entry: a demo run's entry is removed, and a scene
    // run's entry becomes the recorded scene path.
    if (ReadRecording(files->front(), recording.get(), &why)) {
        if (recording->testKind == "demo")
            files->erase(files->begin());
        else
            files->front() = recording->start.scenePath;
        return recording;
    }
    // Only a file beginning with the magic is taken off the list with its reason. Any other
    // unreadable first file stays for the scene reader, and *error is not written.
    if (StartsAsRecording(files->front())) {
        files->erase(files->begin());
        *error = why;
    }
    return nullptr;
}

bool ReadRecording(const std::string& path, RecordingFile* recording, std::string* error) {
    std::error_code ec;
    // The error_code form does not throw; a path that does not exist gives false, and the open
    // below reports it.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = path + ": a folder, not a recording";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    // Read in pieces up to the limit: a file that grows, or a device, costs no more.
    std::string bytes;
    // Reading stops as soon as the total passes the limit, so at most k_maxRecordingBytes plus one
    // 64 KiB buffer is held.
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, size_t(in.gcount()));
        if (bytes.size() > k_maxRecordingBytes) {
            if (error) *error = path + ": larger than a recording may be (1 GiB)";
            return false;
        }
    }
    // bad() marks a read error; the eof and fail bits set by the last short read end the loop
    // normally.
    if (in.bad()) {
        if (error) *error = path + ": cannot read";
        return false;
    }
    return ReadRecordingBytes(bytes, path, recording, error);
}
