#pragma once

#include <unordered_map>
#include <vector>

#include "platform/desktop/gl/gl_name.h"
#include "platform/graphics/geometry.h"

namespace platform {

/// The vertex shader's inputs, at the locations that `GlGeometries` feeds.
extern const char kGlVertexInputs[];

/// The context's copies of geometry, by revision. Main thread only.
class GlGeometries {
public:
    GlGeometries();

    /// Binds a vertex array with these contents, which are uploaded unless they are there already.
    void Bind(const Geometry& geometry);
    /// Lets go of what is no longer drawn.
    void EndFrame();

private:
    struct Buffers {
        GlVertexArray array;
        GlBuffer vertices;
        GlBuffer extras;
        GlBuffer indices;
        int64_t firstFrame = 0;
        int64_t lastFrame = 0;
    };
    using Table = std::unordered_map<uint64_t, Buffers>;

    Buffers& Add(uint64_t revision);
    void Upload(const Geometry& geometry, const Buffers& buffers);

    Table table_;
    /// Entries that have been let go of, so that geometry that changes every frame goes round a few of them.
    std::vector<Table::node_type> spare_;
    std::vector<VertexExtra> paddedExtras_;
    int64_t frame_ = 0;
};

}  // namespace platform
