/*
 * Cuts the pixels of glyph quads out of an atlas, so that tests can compare what is drawn wherever
 * the glyphs lie in it.
 */
#pragma once

#include <span>
#include <vector>

#include "platform/core/numeric.h"
#include "platform/graphics/texture.h"

namespace platform {

/// For each quad, the pixels that its texture coordinates lead to.
template <class Vertices>
std::vector<Bytes> GlyphPictures(const Vertices& vertices, const PixelTexture& texture) {
    std::vector<Bytes> pictures;
    for (size_t first = 0; first < vertices.size(); first += 4) {
        // A quad is four vertices in a row; its first and third are opposite corners, with the
        // least and the greatest texture coordinates.
        const Vector2 min = Scale(vertices[first].uv, texture.size());
        const Vector2 max = Scale(vertices[first + 2].uv, texture.size());
        Bytes& picture = pictures.emplace_back();
        for (int32_t y = RoundToInt(min.y); y < max.y; ++y) {
            const ByteSpan row = texture.bytes().subspan(y * texture.width() + RoundToInt(min.x), max.x - min.x);
            picture.insert(picture.end(), row.begin(), row.end());
        }
    }
    return pictures;
}

}  // namespace platform
