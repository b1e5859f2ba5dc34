// Replacing the whole contents of a file, the one way every writer in the project saves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The step at which a replacement failed: kOpen when nothing could be opened for writing (no
// byte was written anywhere), kWrite for any later step.
enum class FileReplaceStep { kOpen, kWrite };

// Makes bytes the whole contents of path. Returns false with *error (when given) saying which
// step failed, on which path, and why; prints nothing.
//
// - A new file, or an existing regular file with a single link, is replaced atomically: the
//   bytes go to a temporary file in the same folder (".tmp" and six characters, so a name at the
//   length limit still works), which is flushed to disk and renamed over the target; then the
//   folder is flushed. An existing file keeps its permission bits (and, where allowed, its
//   owner); a new one gets 0666 less the umask. On failure the temporary file is removed and
//   the target is untouched.
// - A symbolic link stays a link: the chain is followed and its last file is written, created
//   when the link dangles.
// - Anything that is not a regular file (a device, a FIFO, a socket) is opened and written in
//   place, never replaced by a regular file; a FIFO blocks until it has a reader.
// - A regular file with several hard links, and a writable file in a folder where no temporary
//   file can be made, are overwritten in place and cut to the new length, so the links and the
//   file stay; such a write cannot be atomic, and a failure part-way leaves a damaged file.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error,
                         FileReplaceStep* failedStep = nullptr);

// Creates the first file, of candidates(1), candidates(2), ... candidates(maxTries), that does not
// exist yet (exclusively, so that no existing file or link is ever opened and two savers never
// share a name), empty, and puts its path in *path. False with *error when a candidate cannot be
// created for another reason than existing ("cannot create PATH: reason"), or when all are taken
// ("every name up to PATH is taken").
bool CreateFirstFreeFile(const std::function<std::string(int)>& candidates, int maxTries,
                         std::string* path, std::string* error);
