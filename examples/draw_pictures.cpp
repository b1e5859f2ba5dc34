// Draws a scene's pictures with the worldsnap OpenGL image renderer and saves what it drew as a
// PNG file: the scene's bodies framed in a window (any X display will do; under Xvfb nothing
// shows), the pictures on their bodies in render order.
//
//   draw_pictures SCENE.json OUT.png [WIDTH HEIGHT]
//
// A picture the renderer cannot use is reported on standard error and left out; a scene that
// cannot be read, or a PNG that cannot be written, ends the program with status 1.
#include <GL/freeglut.h>
#include <png.h>
#include <worldsnap/Worldsnap.h>
#include <worldsnap/WorldsnapImage_OpenGL.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The box around every fixture of the world, a quarter larger on each side, widened to the
// window's shape; a world without fixtures gives the box from -10 to 10.
b2AABB FramedView(b2World& world, int width, int height) {
    b2AABB box;
    box.lowerBound.Set(-10, -10);
    box.upperBound.Set(10, 10);
    bool first = true;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                const b2AABB& part = fixture->GetAABB(child);
                if (first)
                    box = part;
                else
                    box.Combine(part);
                first = false;
            }
    b2Vec2 half = 1.25f * box.GetExtents();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    if (half.x < half.y * aspect)
        half.x = half.y * aspect;
    else
        half.y = half.x / aspect;
    const b2Vec2 centre = box.GetCenter();
    box.lowerBound = centre - half;
    box.upperBound = centre + half;
    return box;
}

// Saves the window's back buffer, the frame just drawn, as an RGB PNG file.
bool SaveFrame(const char* path, int width, int height, std::string* error) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // GL gives the bottom row first: a negative stride writes the rows the other way up.
    if (png_image_write_to_file(&image, path, 0, rgb.data(), -width * 3, nullptr)) return true;
    *error = image.message;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const int width = argc == 5 ? std::atoi(argv[3]) : 640;
    const int height = argc == 5 ? std::atoi(argv[4]) : 480;
    if ((argc != 3 && argc != 5) || width < 16 || width > 4096 || height < 16 || height > 4096) {
        std::cerr << "usage: draw_pictures SCENE.json OUT.png [WIDTH HEIGHT]  (16 to 4096 "
                     "pixels)\n";
        return 2;
    }

    Worldsnap scene;
    std::string error;
    std::unique_ptr<b2World> world(scene.readFromFile(argv[1], error));
    if (!world) {
        std::cerr << "draw_pictures: " << error << "\n";
        return 1;
    }

    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(width, height);
    glutCreateWindow("draw_pictures");
    glutDisplayFunc([] {});
    for (int i = 0; i < 20; ++i) glutMainLoopEvent();  // let the window map

    // The drawable copies load their pictures (relative paths from the scene's folder) into
    // textures, so they are made once the window's GL context is current, and go before it.
    const std::string folder = std::filesystem::path(argv[1]).parent_path().string();
    std::vector<WorldsnapImage*> records;
    scene.getAllImages(records);  // in render order
    std::vector<std::unique_ptr<WorldsnapImage_OpenGL>> pictures;
    for (const WorldsnapImage* record : records)
        pictures.push_back(std::make_unique<WorldsnapImage_OpenGL>(record, folder));

    const b2AABB view = FramedView(*world, width, height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(view.lowerBound.x, view.upperBound.x, view.lowerBound.y, view.upperBound.y, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    for (const auto& picture : pictures) picture->render();
    glFinish();

    const bool saved = SaveFrame(argv[2], width, height, &error);
    pictures.clear();
    if (!saved) {
        std::cerr << "draw_pictures: cannot write " << argv[2] << ": " << error << "\n";
        return 1;
    }
    std::cout << "drew " << records.size() << " pictures into " << argv[2] << "\n";
    return 0;
}
