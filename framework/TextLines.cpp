#include "TextLines.h"

#include <sstream>

std::vector<std::string> WrapLines(const std::string& text, size_t columns) {
    if (columns == 0) columns = 1;
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (line.size() > columns) {
            size_t cut = line.rfind(' ', columns);
            if (cut == std::string::npos || cut < columns / 2) cut = columns;
            lines.push_back(line.substr(0, cut));
            const size_t next = line.find_first_not_of(' ', cut);
            line = next == std::string::npos ? std::string() : line.substr(next);
        }
        if (line.find_first_not_of(' ') != std::string::npos) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ReadFailureLines(const std::string& headline, const std::string& error) {
    std::vector<std::string> lines = {headline};
    for (const std::string& line : WrapLines(error, k_overlayColumns)) lines.push_back(line);
    return lines;
}

std::string ReadWarningsLine(size_t count, const std::string& fileName) {
    return std::to_string(count) + (count == 1 ? " warning" : " warnings") + " while reading " +
           fileName + " (listed on stderr)";
}
