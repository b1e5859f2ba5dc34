/*
 * Caches one decode per file key, so paths that map to the same key are loaded once. Failures are
 * cached with their reason, and Find gives null only for a key never decoded.
 */
#include "DecodedPictures.h"

void DecodedPictures::Decode(const std::string& path) {
    const std::string key = PictureFileKey(path);
    if (m_byFile.count(key) != 0) return;
    DecodedPicture& decoded = m_byFile[key];
    decoded.usable = LoadPictureFile(path, &decoded.picture, &decoded.reason);
}

const DecodedPicture* DecodedPictures::Find(const std::string& path) const {
    const auto found = m_byFile.find(PictureFileKey(path));
    return found == m_byFile.end() ? nullptr : &found->second;
}
