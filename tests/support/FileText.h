// A file's whole contents as bytes, and a file made to hold exactly the text given: for tests
// that copy a scene, change it while it plays, or compare what a save wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

// "" when the file cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// False when the file cannot be written whole.
inline bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return bool(out);
}
