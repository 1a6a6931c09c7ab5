/*
 * Keeps geometry in OpenGL buffers between frames, with a vertex array for each revision, and
 * uploads what is not there yet. Bind finds or makes the entry, stamps it with the current frame
 * and fills it if needed. EndFrame takes out entries that have gone undrawn for long enough and
 * puts them on a spare list, from which Add serves new revisions.
 */
#include "platform/desktop/gl/gl_geometries.h"

#include <cstddef>

namespace platform {

const char kGlVertexInputs[] = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv0xy;
layout(location = 3) in vec2 a_uv0zw;
layout(location = 4) in vec4 a_uv1;
layout(location = 5) in vec4 a_uv2;
layout(location = 6) in vec4 a_uv3;
layout(location = 7) in vec3 a_normal;
layout(location = 8) in vec4 a_tangent;
)";

namespace {

/// How long geometry that has lasted more than a frame is kept out of sight, in case it comes back.
constexpr int64_t kFramesKept = 120;
// When the list is full, further entries are destroyed along with their OpenGL objects.
constexpr size_t kMaxSpare = 64;

struct Attribute {
    GLuint location;
    GLint components;
    size_t offset;
    GLenum type = GL_FLOAT;
};

constexpr Attribute kBasicAttributes[] = {{0, 3, offsetof(Vertex, position)},
                                          {1, 4, offsetof(Vertex, color), GL_UNSIGNED_BYTE},
                                          {2, 2, offsetof(Vertex, uv)}};
constexpr Attribute kExtraAttributes[] = {
    {3, 2, offsetof(VertexExtra, uv0zw)},  {4, 4, offsetof(VertexExtra, uv1)},
    {5, 4, offsetof(VertexExtra, uv2)},    {6, 4, offsetof(VertexExtra, uv3)},
    {7, 3, offsetof(VertexExtra, normal)}, {8, 4, offsetof(VertexExtra, tangent)}};

template <class T>
void Fill(GLenum target, GLuint buffer, std::span<const T> items) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(items.size_bytes()), items.data(), GL_STATIC_DRAW);
}

template <class T>
void Feed(std::span<const Attribute> attributes, GLuint buffer, std::span<const T> items) {
    Fill(GL_ARRAY_BUFFER, buffer, items);
    // Without items the arrays are switched off, and the shader reads the constant values set in
    // the constructor.
    for (const auto& [location, components, offset, type] : attributes) {
        (items.empty() ? glDisableVertexAttribArray : glEnableVertexAttribArray)(location);
        // Types other than float are normalised, so a colour byte of 255 reaches the shader as
        // 1.0.
        glVertexAttribPointer(location, components, type, type != GL_FLOAT, sizeof(T), reinterpret_cast<void*>(offset));
    }
}

}  // namespace

GlGeometries::GlGeometries() {
    // What a shader reads where there are no extras. OpenGL's own default has a w of 1.
    for (const Attribute& attribute : kExtraAttributes) glVertexAttrib4f(attribute.location, 0, 0, 0, 0);
    spare_.reserve(kMaxSpare);
}

void GlGeometries::Bind(const Geometry& geometry) {
    const auto known = table_.find(geometry.revision);
    // Revision 0 never counts as up to date: its contents are uploaded at each Bind.
    const bool upToDate = known != table_.end() && geometry.revision != 0;
    Buffers& buffers = known != table_.end() ? known->second : Add(geometry.revision);
    buffers.lastFrame = frame_;
    // Bound before Upload, because the attribute pointers and the index buffer are recorded in the
    // bound vertex array.
    glBindVertexArray(buffers.array);
    if (!upToDate) Upload(geometry, buffers);
}

GlGeometries::Buffers& GlGeometries::Add(uint64_t revision) {
    if (!spare_.empty()) {
        // An extracted node can take a new key and go back into the map, keeping its OpenGL
        // objects.
        spare_.back().key() = revision;
        table_.insert(std::move(spare_.back()));
        spare_.pop_back();
    }
    Buffers& buffers = table_[revision];
    buffers.firstFrame = frame_;
    return buffers;
}

void GlGeometries::Upload(const Geometry& geometry, const Buffers& buffers) {
    std::span<const VertexExtra> extras = geometry.extras;
    // Each vertex needs an extra, or drawing would read past the buffer. With 4 vertices and 3
    // extras, a fourth default one is added.
    if (!extras.empty() && extras.size() < geometry.vertices.size()) {
        paddedExtras_.assign(extras.begin(), extras.end());
        paddedExtras_.resize(geometry.vertices.size());
        extras = paddedExtras_;
    }
    Feed(kBasicAttributes, buffers.vertices, geometry.vertices);
    Feed(kExtraAttributes, buffers.extras, extras);
    Fill(GL_ELEMENT_ARRAY_BUFFER, buffers.indices, geometry.indices);
}

void GlGeometries::EndFrame() {
    for (auto entry = table_.begin(); entry != table_.end();) {
        // Stepped past first, since extract invalidates the iterator of the entry it removes.
        const auto current = entry++;
        const Buffers& buffers = current->second;
        // An entry drawn in a single frame goes at the end of the next. A longer-lived one last
        // drawn in frame 10 is kept through frame 130 and goes at the end of 131.
        if (frame_ - buffers.lastFrame <= (buffers.firstFrame == buffers.lastFrame ? 0 : kFramesKept)) continue;
        Table::node_type unused = table_.extract(current);
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(unused));
    }
    ++frame_;
}

}  // namespace platform
