// Replays files through the scene fuzz target without libFuzzer, so the normal (sanitized) test
// build checks the committed corpus. Usage: replay_scene_corpus FILE_OR_DIR...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The scene fuzzer's target, linked in and called once per file as libFuzzer would call it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        // A folder adds only its regular files, in the order the directory iterator yields them;
        // subfolders are not entered.
        if (fs::is_directory(p)) {
            for (const auto& entry : fs::directory_iterator(p))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(p);
        }
    }
    // A run that replays nothing fails, so a wrong path cannot pass as a clean replay.
    if (files.empty()) {
        std::fprintf(stderr, "replay: no input files\n");
        return 1;
    }
    for (const fs::path& file : files) {
        // A file that cannot be opened reads as an empty string, which is still given to the
        // target as a zero-length input.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The return value is ignored; a fault or an abort in the target ends the whole replay.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
