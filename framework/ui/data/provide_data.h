#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/graphics/sprite.h"

namespace keln {

/// One option of a list or a drop-down: a text, a picture, or both. A plain value that script code fills in.
class ProvideData {
public:
    ProvideData() = default;
    explicit ProvideData(std::string text) : _text(std::move(text)) {}
    explicit ProvideData(Ref<Sprite> image) : _image(image) {}
    ProvideData(std::string text, Ref<Sprite> image) : _text(std::move(text)), _image(image) {}

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    Ref<Sprite> image() const { return _image; }
    void setImage(Ref<Sprite> image) { _image = image; }

private:
    std::string _text;
    Ref<Sprite> _image;
};

/// The options of one list, in order; empty when made. Shared with script code, which may keep the options.
class ProvideDataList {
public:
    const std::vector<std::shared_ptr<ProvideData>>& options() const { return _options; }
    void setOptions(std::vector<std::shared_ptr<ProvideData>> options) { _options = std::move(options); }

private:
    std::vector<std::shared_ptr<ProvideData>> _options;
};

}  // namespace keln
