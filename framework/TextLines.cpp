/*
 * Breaks text into overlay lines no wider than a column count and at most a set number of lines.
 * The read-failure and warning lines of the overlay are built on it.
 */
#include "TextLines.h"

#include <algorithm>

std::vector<std::string> WrapLines(const std::string& text, size_t columns, size_t maxLines) {
    if (columns == 0) columns = 1;
    std::vector<std::string> lines;
    // Positions only: each character is looked at a bounded number of times, however long the
    // text, and nothing past the last kept line is looked at.
    size_t at = 0;
    while (at < text.size() && lines.size() < maxLines) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        size_t stop = end;
        if (stop > at && text[stop - 1] == '\r') --stop;
        size_t from = at;
        // A line is cut at its last space within the limit. If that space falls in the first half,
        // the cut is hard at the limit. For example, with 10 columns, "aaaa bbbbbbbbbb" has its
        // space at 4, below 5, so it yields "aaaa bbbbb" and "bbbbb".
        while (stop - from > columns && lines.size() < maxLines) {
            size_t cut = text.rfind(' ', from + columns);
            if (cut == std::string::npos || cut < from + columns / 2) cut = from + columns;
            lines.push_back(text.substr(from, cut - from));
            from = cut;
            while (from < stop && text[from] == ' ') ++from;
        }
        if (lines.size() < maxLines) {
            const std::string rest = text.substr(from, stop - from);
            // Lines that are empty or all spaces are dropped.
            if (rest.find_first_not_of(' ') != std::string::npos) lines.push_back(rest);
        }
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadFailureLines(const std::string& headline, const std::string& error) {
    std::vector<std::string> lines = {headline};
    // One extra line is asked for only to learn whether the message runs over.
    std::vector<std::string> message = WrapLines(error, k_overlayColumns, k_messageLines + 1);
    if (message.size() > k_messageLines) {
        message.resize(k_messageLines);
        std::string& last = message.back();
        // Shortened to leave room for the four characters of " ...".
        last.resize(std::min(last.size(), k_overlayColumns - 4));
        last += " ...";
    }
    lines.insert(lines.end(), message.begin(), message.end());
    return lines;
}

std::string ReadWarningsLine(size_t count, const std::string& fileName) {
    // For example, 1 gives "1 warning" and 3 gives "3 warnings".
    return std::to_string(count) + (count == 1 ? " warning" : " warnings") + " while reading " +
           fileName + " (listed on stderr)";
}
