#pragma once

#include <string>
#include <string_view>

#include "framework/assets/catalogue/data_asset.h"

// The file-backed kinds of the catalogue. What each does with its content is built beside the code that uses it;
// here each keeps its record and its raw or parsed bytes.

namespace keln {

/// A Lua page index or pack.
class Asset_Lua final : public DataAsset {
public:
    AssetType type() const override { return AssetType::Lua; }
    Bytes content;

protected:
    void ParseBytes(Bytes bytes) override { content = std::move(bytes); }
    void OnDestroy() override { content.clear(); }
};

/// A language table. `lang` is set by scripts before the file is parsed.
class Asset_Lang final : public DataAsset {
public:
    static constexpr std::string_view ROOT = "Assets/Res/Lang/";
    std::string lang;
    Bytes content;
    AssetType type() const override { return AssetType::Lang; }

protected:
    void ParseBytes(Bytes bytes) override {
        content = std::move(bytes);
        error = false;
    }
    void OnDestroy() override { content.clear(); }
};

/// A tree package index or its pack.
class Asset_Tree final : public DataAsset {
public:
    static constexpr std::string_view ROOT = "Assets/Res/Data/Output/Tree/";
    /// Whether the lower-cased path holds "packed"; set once the record is read.
    bool isPackedFile = false;
    Bytes content;
    AssetType type() const override { return AssetType::Tree; }

protected:
    void OnRead() override;
    void ParseBytes(Bytes bytes) override { content = std::move(bytes); }
    void OnDestroy() override { content.clear(); }
};

enum class BufferType : int32_t { ProtoVer = 0 };

/// Raw bytes; its record carries one extra field, the buffer's type.
class Asset_Buffer final : public DataAsset {
public:
    std::optional<Bytes> buffer;
    BufferType bufferType = BufferType::ProtoVer;
    AssetType type() const override { return AssetType::Buffer; }

protected:
    void ParseBytes(Bytes bytes) override { buffer = std::move(bytes); }
    void ReadExtra(AssetReadContext& context) override;
    void WriteExtra(ByteWriter& writer, ValuePool<std::string>& stringPool) override;
    void OnDestroy() override { buffer.reset(); }
};

/// A hot-update code module or its metadata file; start-up reads the file itself.
class Asset_Hotfix final : public DataAsset {
public:
    AssetType type() const override { return AssetType::Hotfix; }

protected:
    void ParseBytes(Bytes) override {}
    void OnDestroy() override {}
};

/// A diagram file, catalogued but never parsed.
class Asset_Diagram final : public DataAsset {
public:
    AssetType type() const override { return AssetType::Diagram; }

protected:
    void ParseBytes(Bytes) override {}
    void OnDestroy() override {}
};

/// The record of a state-machine file until the entity layer's own class takes the kind: it keeps the bytes, so
/// its records are read and written back unchanged.
class MachineFileAsset : public DataAsset {
public:
    Bytes content;
    AssetType type() const override { return AssetType::Machine; }

protected:
    void ParseBytes(Bytes bytes) override { content = std::move(bytes); }
    void OnDestroy() override { content.clear(); }
};

/// A video file, played from a local path.
class Asset_Video final : public Asset, public FileRecord {
public:
    AssetType type() const override { return AssetType::Video; }
    std::string id() const override { return file; }
    std::string filePath() const override { return file; }
    bool available() const override { return true; }
    void Destory() override {}
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;
};

enum class IconType : uint8_t { Image = 0, Movie = 1 };

/// An icon, keyed by a short key, that points at the record of a picture or a movie.
class Asset_Icon : public Asset {
public:
    std::string key;
    IconType iconType = IconType::Image;
    float width = 0;
    float height = 0;

    AssetType type() const override { return AssetType::Icon; }
    std::string id() const override { return key; }
    bool available() const override { return true; }
    void Destory() override {}
    void ReadBytes(AssetReadContext& context) override;
    void WriteBytes(AssetWriteContext& context) override;
};

}  // namespace keln
