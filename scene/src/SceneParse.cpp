#include "SceneParse.h"

#include <cstdint>
#include <new>

#include "JsonNumber.h"
#include "JsonTextScan.h"
#include "SceneLimits.h"

namespace worldsnap {

namespace {

// JsonCpp's reader stops at a nesting of 1000; deeper text is left to it, so that it gives the
// same answer. Scenes nest six deep.
constexpr size_t kFastDepth = 500;

// Comments as JsonCpp allows them; numbers come as their text, made values as JsonCpp makes
// them. The parser recurses once a level, which the bound on depth above keeps small.
constexpr unsigned kFastParseFlags =
    rapidjson::kParseCommentsFlag | rapidjson::kParseNumbersAsStringsFlag;

// Builds the document from the parser's events, making each number's text the value JsonCpp
// makes of it (see JsonNumber.h). A number JsonCpp refuses (past the double range) stops the
// parse, and the text goes to JsonCpp.
class JsonCppNumbers {
public:
    explicit JsonCppNumbers(FastJsonDocument& document) : m_document(document) {}
    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool /*copy*/) {
        JsonNumber number;
        if (!decodeJsonNumber(str, length, number)) return false;
        switch (number.kind) {
            case JsonNumber::Kind::Signed:
                return m_document.Int64(number.i);
            case JsonNumber::Kind::Unsigned:
                return m_document.Uint64(number.u);
            case JsonNumber::Kind::Real:
                return m_document.Double(number.d);
        }
        return false;
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return m_document.String(str, length, copy);
    }
    bool StartObject() { return m_document.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return m_document.Key(str, length, copy);
    }
    bool EndObject(rapidjson::SizeType members) { return m_document.EndObject(members); }
    bool StartArray() { return m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return m_document.EndArray(elements); }

private:
    FastJsonDocument& m_document;
};

// Parses a NUL-terminated text into the document Populate hands it; ok tells how it went.
struct TextParse {
    const char* text;
    bool ok = false;
    bool operator()(FastJsonDocument& document) {
        rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, ThrowingAllocator> reader;
        rapidjson::GenericStringStream<rapidjson::UTF8<>> stream(text);
        JsonCppNumbers handler(document);
        ok = !reader.Parse<kFastParseFlags>(stream, handler).IsError();
        return ok;
    }
};

}  // namespace

ParsedScene::ParsedScene() = default;

bool ParsedScene::parse(const std::string& text, std::string& errors) {
    const JsonTextScan scan = scanJsonText(text.data(), text.size());
    if (scan.values > kMaxSceneValues) {
        errors = "* it holds more than " + std::to_string(kMaxSceneValues) +
                 " values, the most a scene file may hold\n";
        return false;
    }
    if (scan.readAlike && scan.depth <= kFastDepth) {
        try {
            // The text has no NUL byte (else it would not read alike), so its terminating NUL
            // ends it for RapidJSON's fastest input.
            TextParse parse{text.c_str()};
            m_document.Populate(parse);
            if (parse.ok) {
                m_fast = true;
                return true;
            }
        } catch (const std::bad_alloc&) {
            errors = "* out of memory\n";
            return false;
        }
        // Free the partial tree before JsonCpp builds its own.
        FastJsonDocument().Swap(m_document);
    }
    return parseWithJsonCpp(text, errors);
}

bool ParsedScene::parseWithJsonCpp(const std::string& text, std::string& errors) {
    // The parser throws on absurd nesting; that counts as a parse failure like any other.
    try {
        Json::Reader reader;
        if (reader.parse(text.data(), text.data() + text.size(), m_tree, true)) return true;
        errors = reader.getFormattedErrorMessages();
    } catch (const Json::Exception& e) {
        errors = std::string("* ") + e.what() + "\n";
    } catch (const std::bad_alloc&) {
        errors = "* out of memory\n";
    }
    return false;
}

SceneValue ParsedScene::root() const {
    return m_fast ? SceneValue(static_cast<const FastJsonValue&>(m_document)) : SceneValue(m_tree);
}

}  // namespace worldsnap
