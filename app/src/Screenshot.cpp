// F12: the frame just drawn saved as a PNG picture in the current folder.
#include "Screenshot.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "PngWriter.h"
#include "Shell.h"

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
    for (int attempt = 1; attempt <= k_maxAttempts; ++attempt) {
        const std::string candidate = folder + "/" + ScreenshotName(local, attempt);
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            *path = candidate;
            return true;
        }
        if (errno != EEXIST) {
            *error = "cannot create " + candidate + ": " + strerror(errno);
            return false;
        }
    }
    *error = "every name up to " + ScreenshotName(local, k_maxAttempts) + " is taken in " + folder;
    return false;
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
