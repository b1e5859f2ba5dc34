// jsoncpp_parse FILE: the reference for reading a scene: JsonCpp's CharReader parsing the file's
// text and nothing more. Exit status 0 when it parses, 1 when it does not or cannot be read.
#include <json/json.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: jsoncpp_parse FILE\n";
        return 2;
    }
    // The text is read in one piece, so that the time is the parse's.
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    if (!in) return 1;
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(&text[0], static_cast<std::streamsize>(text.size()))) return 1;
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
        std::cerr << errors;
        return 1;
    }
    return 0;
}
