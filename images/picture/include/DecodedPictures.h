// Pictures decoded ahead of their upload: the scene player decodes a scene's pictures on the
// thread that reads the scene, and the frame only uploads them (see WorldsnapImage_OpenGL).
// No OpenGL here; one object is used by one thread at a time.
#pragma once

#include <map>
#include <string>

#include "PictureFile.h"

struct DecodedPicture {
    bool usable = false;
    PictureData picture;  // when usable
    std::string reason;   // why not, otherwise
};

class DecodedPictures {
public:
    // Decodes the picture at `path`, unless its real file has been decoded here already.
    void Decode(const std::string& path);
    // The decode of the real file `path` leads to; null when it was not decoded here.
    const DecodedPicture* Find(const std::string& path) const;

private:
    std::map<std::string, DecodedPicture> m_byFile;  // by PictureFileKey
};
