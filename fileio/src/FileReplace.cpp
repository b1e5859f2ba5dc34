/*
 * This file decides how a path gets its new contents. It resolves links first, refuses a folder,
 * and writes non-regular files and files with several links in place. Every other target is
 * written to a temporary file beside it and finished by CompleteReplacement. If the folder refuses
 * the temporary file but the target exists, it falls back to writing in place.
 */
#include "FileReplace.h"

#include <sys/stat.h>

#include <cerrno>

#include "FileTarget.h"
#include "ReplaceSteps.h"

namespace {

// Folders that refuse a new name may still hold a file that can be written.
bool FolderRefusesNewFiles(int errnum) {
    return errnum == EACCES || errnum == EPERM || errnum == EROFS;
}

// *step stays kOpen for every failure before the temporary file exists; WriteInPlace sets the step
// itself.
bool Replace(const std::string& path, std::string_view bytes, std::string* error,
             FileReplaceStep* step) {
    *step = FileReplaceStep::kOpen;
    if (path.empty()) {
        *error = Failure("cannot write", "a file with an empty name", ENOENT);
        return false;
    }
    FileTarget target;
    if (!ResolveFileTarget(path, &target, error)) return false;
    if (target.exists) {
        if (S_ISDIR(target.info.st_mode)) {
            *error = Failure("cannot replace", target.path, EISDIR);
            return false;
        }
        // Replacing these with a new regular file would lose what they are.
        if (!S_ISREG(target.info.st_mode) || target.info.st_nlink > 1)
            return WriteInPlace(target, bytes, error, step);
    }

    std::string temporaryPath;
    UniqueFd temporary = CreateTemporaryBeside(target.path, &temporaryPath);
    if (!temporary.valid()) {
        const int why = errno;
        const std::string refusal =
            Failure("cannot create a temporary file beside", target.path, why);
        // Only an existing target can be overwritten, so a refusal for a new file ends the
        // replacement. If the fallback also fails, both reasons are joined, the refusal first.
        if (target.exists && FolderRefusesNewFiles(why)) {
            if (WriteInPlace(target, bytes, error, step)) return true;
            *error = refusal + "; " + *error;
        } else {
            *error = refusal;
        }
        return false;
    }
    *step = FileReplaceStep::kWrite;
    return CompleteReplacement(std::move(temporary), temporaryPath, target, bytes, error);
}

}  // namespace

// Callers may pass null for either output; both are written only on failure.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error,
                         FileReplaceStep* failedStep) {
    std::string why;
    FileReplaceStep step = FileReplaceStep::kOpen;
    if (Replace(path, bytes, &why, &step)) return true;
    if (error) *error = why;
    if (failedStep) *failedStep = step;
    return false;
}
