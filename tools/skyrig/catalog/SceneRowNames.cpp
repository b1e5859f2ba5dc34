#include "SceneRowNames.h"

#include <filesystem>

namespace {

// The last `depth` parts of the path ("b/scene.json" for depth 2), or the whole path.
std::string Tail(const std::filesystem::path& path, size_t depth, bool* whole) {
    std::vector<std::string> parts;
    for (const auto& part : path.lexically_normal()) {
        if (!part.empty() && part != "/") parts.push_back(part.string());
    }
    *whole = depth >= parts.size();
    std::string tail;
    for (size_t i = *whole ? 0 : parts.size() - depth; i < parts.size(); ++i)
        tail += (tail.empty() ? "" : "/") + parts[i];
    return tail;
}

}  // namespace

std::vector<std::string> SceneRowNames(const std::vector<std::string>& files) {
    const size_t n = files.size();
    std::vector<size_t> depth(n, 1);
    std::vector<std::string> tails(n);
    std::vector<bool> whole(n);
    // Lengthen every title that another one equals, until none do or the paths run out.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            bool all = false;
            tails[i] = Tail(files[i], depth[i], &all);
            whole[i] = all;
        }
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) {
                if (i == j || tails[i] != tails[j] || whole[i]) continue;
                ++depth[i];
                changed = true;
                break;
            }
        }
    }
    std::vector<std::string> names;
    for (const std::string& tail : tails) names.push_back("Scene: " + tail);
    return names;
}
