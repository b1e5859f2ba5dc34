#define GL_GLEXT_PROTOTYPES
#include "SolidShapeProgram.h"

#include <GL/glext.h>

#include <cstdio>

namespace {

// Positions are window pixels. gl_Color.a tells the kind: 0 a polygon, 1 a circle.
// A polygon vertex carries up to four edge equations (a, b, c): a x + b y + c is the distance
// inside that edge, measured along the pixel axis the edge's line steps on, so that "within half
// a pixel" picks one pixel a row or column, as a one-pixel line does. A circle vertex carries the
// centre and radius, and its axis.
// One source, three programs: POLYGONS and CIRCLES say which kinds a program paints. A program
// for one kind has no branch on the kind and interpolates only what that kind needs, which the
// software renderer's per-pixel cost shows.
const char* const k_vertexSource = R"(
attribute vec3 attribA;
attribute vec3 attribB;
attribute vec3 attribC;
attribute vec3 attribD;
#if POLYGONS
varying vec4 distances;
#endif
#if CIRCLES
varying vec4 disc;
varying vec2 axis;
#endif
#if POLYGONS && CIRCLES
varying vec4 colour;  // alpha: the kind
#else
varying vec3 colour;
#endif
void main() {
    vec2 p = gl_Vertex.xy;
#if POLYGONS && CIRCLES
    if (gl_Color.a < 0.5) {
#endif
#if POLYGONS
        distances = vec4(dot(attribA.xy, p) + attribA.z, dot(attribB.xy, p) + attribB.z,
                         dot(attribC.xy, p) + attribC.z, dot(attribD.xy, p) + attribD.z);
#endif
#if POLYGONS && CIRCLES
    } else {
        distances = vec4(0.0);
#endif
#if CIRCLES
        disc = vec4(p - attribA.xy, attribA.z, 0.0);
        axis = attribB.xy;
#endif
#if POLYGONS && CIRCLES
    }
#endif
#if POLYGONS && CIRCLES
    colour = gl_Color;
#else
    colour = gl_Color.rgb;
#endif
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// The circle's rim is the renderer's 16-gon with a corner at angle 0. It is symmetric about
// both axes and the diagonals, so a point folded into 0 ... 45 degrees is nearest to one of two
// edges, whose normals are at 11.25 and 33.75 degrees; no trigonometry per pixel.
const char* const k_fragmentSource = R"(
#if POLYGONS
varying vec4 distances;
#endif
#if CIRCLES
varying vec4 disc;
varying vec2 axis;
const vec2 k_normal1 = vec2(0.98078528, 0.19509032);
const vec2 k_normal2 = vec2(0.83146961, 0.55557023);
const float k_apothem = 0.98078528;
#endif
#if POLYGONS && CIRCLES
varying vec4 colour;
#else
varying vec3 colour;
#endif

void main() {
    float inside;
    bool onAxis = false;
#if POLYGONS && CIRCLES
    if (colour.a < 0.5) {
#endif
#if POLYGONS
        inside = min(min(distances.x, distances.y), min(distances.z, distances.w));
#endif
#if POLYGONS && CIRCLES
    } else {
#endif
#if CIRCLES
        vec2 q = abs(disc.xy);
        if (q.y > q.x) q = q.yx;
        float a = k_apothem * disc.z;
        inside = min((a - dot(q, k_normal1)) / k_normal1.x, (a - dot(q, k_normal2)) / k_normal2.x);
        // The axis: a one-pixel line from the centre to the rim.
        float along = dot(disc.xy, axis);
        float across = abs(axis.x * disc.y - axis.y * disc.x) / max(abs(axis.x), abs(axis.y));
        onAxis = across < 0.5 && along >= -0.5 && along < disc.z;
#endif
#if POLYGONS && CIRCLES
    }
#endif
    if (inside < -0.5) discard;
    if (inside < 0.5 || onAxis)
        gl_FragColor = vec4(colour.rgb, 1.0);
    else
        gl_FragColor = vec4(0.5 * colour.rgb, 0.5);
}
)";

// Whether a shader compiled or a program linked (`status`); when not, its log goes to stderr
// under `label`. Shaders and programs have the same pair of query calls.
bool Succeeded(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus,
               PFNGLGETSHADERINFOLOGPROC getLog, const char* label) {
    GLint ok = GL_FALSE;
    getStatus(object, status, &ok);
    if (ok == GL_TRUE) return true;
    char log[1024] = "";
    getLog(object, sizeof(log), nullptr, log);
    std::fprintf(stderr, "%s: %s\n", label, log);
    return false;
}

GLuint Compile(GLenum type, const char* header, const char* source) {
    const GLuint shader = glCreateShader(type);
    const char* parts[] = {header, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    if (Succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog,
                  "Solid shape shader"))
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint Build(SolidShapeKinds kinds) {
    // Shaders need OpenGL 2.0.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || version[0] < '2') return 0;
    const char* header = kinds == SolidShapeKinds::Polygons
                             ? "#version 120\n#define POLYGONS 1\n#define CIRCLES 0\n"
                         : kinds == SolidShapeKinds::Circles
                             ? "#version 120\n#define POLYGONS 0\n#define CIRCLES 1\n"
                             : "#version 120\n#define POLYGONS 1\n#define CIRCLES 1\n";
    const GLuint vertex = Compile(GL_VERTEX_SHADER, header, k_vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header, k_fragmentSource);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glBindAttribLocation(program, k_attribA, "attribA");
        glBindAttribLocation(program, k_attribB, "attribB");
        glBindAttribLocation(program, k_attribC, "attribC");
        glBindAttribLocation(program, k_attribD, "attribD");
        glLinkProgram(program);
        if (!Succeeded(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                       "Solid shape program")) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

}  // namespace

GLuint SolidShapeProgram(SolidShapeKinds kinds) {
    // One GL context per process (the shell's window, or a test's).
    static const GLuint programs[] = {Build(SolidShapeKinds::Both),
                                      Build(SolidShapeKinds::Polygons),
                                      Build(SolidShapeKinds::Circles)};
    return programs[static_cast<int>(kinds)];
}
