#include "shell/startup/aot_using.h"

#include "framework/foundation/runtime/global_logger.h"
#include "framework/runtime/net/oss.h"
#include "framework/ui/data/provide_data.h"
#include "native/tarnvek.h"
#include "platform/reflect/conversion.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/text/text_style.h"

namespace shell {

std::span<const platform::Type* const> AOTUsing::usingTypes() {
    using platform::TypeOf;
    static const platform::Type* const types[] = {
        &TypeOf<PlantInstance>(),        &TypeOf<platform::FontStyle>(),   &TypeOf<platform::Font>(),
        &TypeOf<platform::TextAnchor>(), &TypeOf<platform::Text>(),        &TypeOf<platform::TextAlignment>(),
        &TypeOf<keln::ProvideData>(),    &TypeOf<keln::ProvideDataList>(), &TypeOf<keln::Oss_Service>(),
    };
    return types;
}

void AOTUsing::OnStart() {
    for (const platform::Type* type : usingTypes()) keln::GlobalLogger::Log("start " + type->name());
}

}  // namespace shell
