#include "framework/entity/register_types.h"

#include <gtest/gtest.h>

#include "platform/reflect/module.h"

namespace keln {
namespace {

TEST(EntityModule, RegistersOnceAfterTheAssetLayer) {
    RegisterEntityTypes();
    Module* entity = Module::Find("entity");
    ASSERT_NE(entity, nullptr);
    EXPECT_NE(Module::Find("assets"), nullptr);
    RegisterEntityTypes();
    EXPECT_EQ(Module::Find("entity"), entity);
}

}  // namespace
}  // namespace keln
