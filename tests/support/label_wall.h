#pragma once

#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/text/text.h"

namespace support {

/// An overlay canvas of labels in the built-in font.
struct LabelWall {
    platform::Ref<platform::Canvas> canvas =
        platform::RectTransform::Create("Wall")->sceneObject()->AddComponent<platform::Canvas>();
    std::vector<platform::Ref<platform::Text>> labels;

    platform::Ref<platform::Text> Add(std::string text, int32_t fontSize = 16) {
        const auto rect = platform::RectTransform::Create("Label", canvas->transform());
        rect->setSizeDelta({300, 40});
        const auto label = rect->sceneObject()->AddComponent<platform::Text>();
        label->setFont(platform::Font::BuiltIn());
        label->setFontSize(fontSize);
        label->setText(std::move(text));
        return labels.emplace_back(label);
    }

    /// How many labels get a new mesh while `action` runs.
    template <class Function>
    size_t MeshesBuiltBy(Function action) const {
        std::vector<uint64_t> before;
        for (const auto label : labels) before.push_back(label->canvasRenderer()->meshRevision());
        action();
        size_t count = 0;
        for (size_t index = 0; index < labels.size(); ++index) {
            count += labels[index]->canvasRenderer()->meshRevision() != before[index];
        }
        return count;
    }
};

}  // namespace support
