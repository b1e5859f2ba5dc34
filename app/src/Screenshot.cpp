// F12: the frame just drawn saved as a PNG picture in the current folder.
#include <unistd.h>

#include "FileReplace.h"
#include "PngWriter.h"
#include "Shell.h"

namespace skyrig {

namespace {

// Enough for a burst of presses within one second, and a bound on the search in a folder full
// of old screenshots.
constexpr int k_maxAttempts = 1000;

}  // namespace

std::string ScreenshotName(const std::tm& local, int attempt) {
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = std::string("skyrig-") + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

bool ClaimScreenshotFile(const std::string& folder, const std::tm& local, std::string* path,
                         std::string* error) {
    const auto candidate = [&](int attempt) {
        return folder + "/" + ScreenshotName(local, attempt);
    };
    return CreateFirstFreeFile(candidate, k_maxAttempts, path, error);
}

void SaveScreenshot(int) {
    const ShellState& s = Shell();
    // Read first: nothing the saving does may reach the picture.
    const std::vector<uint8_t> pixels = ReadWindowPixels();

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string path, error;
    if (!ClaimScreenshotFile(".", local, &path, &error)) {
        ShellNotice("No screenshot: " + error);
        return;
    }
    if (!WritePng(path, s.width, s.height, pixels, &error)) {
        // Only the empty file this call created goes; nothing else was touched.
        unlink(path.c_str());
        ShellNotice("No screenshot: " + error);
        return;
    }
    // The notice names the folder too, so the picture can be found from anywhere.
    char cwd[4096];
    const std::string name = path.substr(2);
    ShellNotice("Screenshot saved as " +
                (getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + name : name));
}

}  // namespace skyrig
