/*
 * Turns a world built in code, with the names and image overlays attached to it, into a scene
 * file: names go to a Worldsnap writer, each placement becomes an image record, and the serialised
 * value is reordered, indented three spaces and written over the file at path.
 */
#include "SceneFileWriter.h"

#include <sstream>

#include "FileReplace.h"
#include "NewestFirst.h"
#include "Worldsnap.h"
#include "WorldsnapImage.h"

bool WriteSceneFile(b2World* world, const std::vector<NamedBody>& bodyNames,
                    const std::vector<NamedJoint>& jointNames,
                    const std::vector<ImagePlacement>& images, const std::string& path,
                    std::string* error) {
    Worldsnap writer(false);
    for (const NamedBody& named : bodyNames) writer.setBodyName(named.body, named.name.c_str());
    for (const NamedJoint& named : jointNames) writer.setJointName(named.joint, named.name.c_str());

    // The writer lists images in ascending address order: one contiguous array keeps them in
    // the scene's drawing order.
    std::vector<WorldsnapImage> records(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const ImagePlacement& placement = images[i];
        WorldsnapImage& record = records[i];
        record.name = placement.name;
        record.file = placement.file;
        record.body = placement.body;
        record.center = placement.center;
        record.angle = placement.angle;
        // The scale is the picture's height and the aspect is width over height: a ground tile 11
        // wide and 6 high gives scale 6 and aspect about 1.83, from which the corners and UVs are
        // computed.
        record.scale = placement.height;
        record.opacity = 1.0f;
        record.filter = 1;
        record.renderOrder = placement.renderOrder;
        const float aspect = placement.width / placement.height;
        record.updateCorners(aspect);
        record.updateUVs(aspect);
        writer.addImage(&record);
    }
    // Written as Worldsnap::writeToFile writes, in the committed files' order.
    Json::Value scene = writer.writeToValue(world);
    ReverseToNewestFirst(scene);
    std::ostringstream out;
    Json::StyledStreamWriter(std::string("   ")).write(out, scene);
    return ReplaceFileContents(path, out.str(), error);
}
