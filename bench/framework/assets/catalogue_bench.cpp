#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/allocation_report.h"
#include "framework/assets/catalogue/asset_bundle.h"
#include "framework/assets/catalogue/asset_db_file.h"
#include "framework/assets/catalogue/data_asset_kinds.h"
#include "framework/assets/catalogue/engine_assets.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/temp_folder.h"

namespace keln {
namespace {

/// A catalogue as games ship it: mostly textures, sprites and templates in bundles of about fifty, a tenth of data
/// files. Returns the inflated body.
Bytes CatalogueBody(int64_t records) {
    auto db = std::make_shared<AssetDB>();
    for (int64_t i = 0; i < records; ++i) {
        const std::string bundle = "bundles/ui_" + std::to_string(i / 50);
        if (i % 10 == 9) {
            auto lua = std::make_shared<Asset_Lua>();
            lua->file = "Assets/Res/Lua/module_" + std::to_string(i) + ".lua";
            lua->setHashCode({static_cast<uint32_t>(i), 1, 2, 3});
            db->Add(AssetType::Lua, lua);
        } else if (i % 50 == 0) {
            auto record = std::make_shared<Asset_Bundle>();
            record->file = bundle;
            record->dependencies = {"bundles/shared", "bundles/fonts"};
            record->setHashCode({static_cast<uint32_t>(i), 9, 9, 9});
            db->Add(AssetType::Bundle, record);
        } else {
            auto texture = std::make_shared<Asset_Texture>();
            texture->file = "Assets/Res/UI/Atlas/icon_" + std::to_string(i) + ".png";
            texture->bundleName = bundle;
            texture->guid = {static_cast<uint32_t>(i), 7, 7, 7};
            db->Add(AssetType::Texture, texture);
        }
    }
    support::TempFolder folder;
    const std::string path = folder.PathOf("bundle.ver");
    db->Write(path);
    Bytes file;
    FileTools::ReadFile(path, file);
    return ByteArrayTools::UnZip(file);
}

/// Decoding an inflated body in place, as the readers do from the native buffer. "bytes" is what the heap was asked
/// for per decode, freed or not: an upper bound of the catalogue's memory.
void DecodeCatalogue(benchmark::State& state) {
    const Bytes body = CatalogueBody(state.range(0));
    // As start-up installs it.
    AssetSheet::reserveCB() = [](auto& map, auto& guids, int32_t capacity) {
        map.reserve(static_cast<size_t>(capacity));
        guids.reserve(static_cast<size_t>(capacity));
    };
    size_t bytes = 0;
    {
        const support::AllocationReport report(state);
        for (auto _ : state) {
            const support::AllocationCounter counter;
            auto db = std::make_shared<AssetDB>();
            UnsafeByteReader reader(body.data(), 0, static_cast<int32_t>(body.size()));
            AssetDBDecoder(*db).Decode(reader);
            bytes = counter.bytes();
            benchmark::DoNotOptimize(db);
            // Freeing the catalogue is not part of reading it.
            state.PauseTiming();
            db.reset();
            state.ResumeTiming();
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DecodeCatalogue)->Arg(50'000)->Arg(500'000)->Unit(benchmark::kMillisecond);

/// The baseline: walking the same body's blocks and fields with no records made.
void WalkCatalogueBody(benchmark::State& state) {
    const Bytes body = CatalogueBody(state.range(0));
    for (auto _ : state) {
        UnSafeByteReaderStruct reader(body.data(), 0, static_cast<int32_t>(body.size()));
        reader.ReadUint();
        reader.ReadInt();
        reader.ReadLong();
        UnSafeByteReaderStruct strings = reader.ReadStruct();
        int64_t sum = strings.ReadInt();
        UnSafeByteReaderStruct data = reader.ReadStruct();
        while (data.byteAvailable() > 0) {
            UnSafeByteReaderStruct sheet = data.ReadStruct();
            sum += sheet.ReadInt() + sheet.ReadInt();
            while (sheet.byteAvailable() > 0) sum += sheet.ReadStruct().ReadInt();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(WalkCatalogueBody)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keln
