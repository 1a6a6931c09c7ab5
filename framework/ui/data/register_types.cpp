// The option records of lists, as scripts see them.

#include "framework/ui/register_types.h"

#include "framework/ui/data/data_provider.h"
#include "framework/ui/data/provide_data.h"
#include "platform/reflect/registration.h"

namespace keln {

// Makes the option records and the item index available to scripts. The constructors written as
// lambdas return shared pointers, the form in which `ProvideDataList` holds its options.
void RegisterUiDataTypes(Module& module) {
    RegisterClass<ProvideData>(module, "keln.ui.ProvideData")
        .Constructor<>()
        .Constructor([](std::string text) { return std::make_shared<ProvideData>(std::move(text)); })
        .Constructor([](Ref<Sprite> image) { return std::make_shared<ProvideData>(image); })
        .Constructor([](std::string text, Ref<Sprite> image) { return std::make_shared<ProvideData>(text, image); })
        .Property("text", &ProvideData::text, &ProvideData::setText, kStored)
        .Property("image", &ProvideData::image, &ProvideData::setImage, kStored);
    RegisterClass<ProvideDataList>(module, "keln.ui.ProvideDataList")
        .Constructor<>()
        .Property("options", &ProvideDataList::options, &ProvideDataList::setOptions, kStored);
    // Scripts can meet this type as a result of `Item`, where an entry was empty.
    RegisterClass<ReferenceNull>(module, "keln.ui.ReferenceNull").Constructor<>();
    // The constructor from values goes through `SetData`, so placeholders and repeated items
    // follow the same rules there. `Count` has no setter, as it follows from the list. After
    // `Dispose` a script can load the same provider again with `SetData`.
    RegisterClass<DataProvider>(module, "keln.ui.DataProvider")
        .Constructor<>()
        .Constructor([](std::vector<Value> values) { return std::make_shared<DataProvider>(values); })
        .Property("Count", &DataProvider::Count)
        .Method("Item", &DataProvider::Item)
        .Method("SetData", &DataProvider::SetData)
        .Method("Contains", &DataProvider::Contains)
        .Method("GetDataIndex", &DataProvider::GetDataIndex)
        .Method("Dispose", &DataProvider::Dispose);
}

}  // namespace keln
