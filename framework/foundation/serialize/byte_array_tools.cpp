/*
 * Encodes and decodes the field values of a record, and finds the codec of a type at run time. Two
 * tables in one registry, built on first use, map a `Type` to its writer or reader; the
 * constructor enters the built-in types and `AddReaders` adds further readers later. Array codecs
 * look up their element's codec here and apply it to each item. Strings travel as indexes, so
 * their codecs need the record's pool or table besides the bytes. `Zip` and `UnZip` stand apart
 * and wrap the native compressor.
 */
#include "framework/foundation/serialize/byte_array_tools.h"

#include <fmt/core.h>

#include <algorithm>
#include <unordered_map>

#include "native/tarnvek.h"
#include "platform/core/log.h"
#include "platform/core/numeric.h"
#include "platform/core/scope_exit.h"

namespace keln::ByteArrayTools {
namespace {

constexpr float kInverse255 = 0.003921569f;

/// The two tables, keyed by the one `Type` of each C++ type.
struct Registry {
    // Filled by the constructor alone. `AddReaders` does not touch it, so a type added later can
    // be read, but `WriteArray` throws for it.
    std::unordered_map<const Type*, Writer> writers;
    std::unordered_map<const Type*, std::unique_ptr<IBinFieldReader>> readers;

    Registry();
};

// Enters a type together with the vector of it. A type that is already present, which includes the
// vector of an entered type, is logged and both new readers are dropped.
void Enter(Registry& registry, const Type& type, std::unique_ptr<IBinFieldReader> reader, const Type& arrayType,
           std::unique_ptr<IBinFieldReader> arrayReader) {
    if (registry.readers.contains(&type)) {
        Log::Error(fmt::format("{} already registed", type.fullName()));
        return;
    }
    registry.readers.emplace(&type, std::move(reader));
    // Fails when the vector was entered as a type of its own before its element was.
    if (!registry.readers.try_emplace(&arrayType, std::move(arrayReader)).second) {
        throw ArgumentError(fmt::format("{} already has a reader", arrayType.fullName()));
    }
}

// Only the address of `ReadArray<T>` is taken here. It looks T up through `Tables()` when it runs,
// which must not happen while the registry is still being constructed.
template <class T>
void EnterReader(Registry& registry, T (*read)(IByteReader&, StringTable)) {
    Enter(registry, TypeOf<T>(), std::make_unique<BinFieldReader<T>>(read), TypeOf<std::vector<T>>(),
          std::make_unique<BinFieldReader<std::vector<T>>>(&ReadArray<T>));
}

// Wraps a typed function so that it accepts a `Value`. The pool is ignored, so a type that needs
// it cannot be entered this way.
template <class T>
void EnterWriter(Registry& registry, void (*write)(ByteWriter&, T)) {
    registry.writers.emplace(
        &TypeOf<T>(), [write](const Value& o, ByteWriter& ba, ValuePool<std::string>&) { write(ba, FromValue<T>(o)); });
}

// The reading method is a template argument, so each use is a plain function with the signature
// that `EnterReader` takes.
template <class T, T (IByteReader::*read)()>
T Primitive(IByteReader& ba, StringTable) {
    return (ba.*read)();
}

template <class T, T (*read)(IByteReader&)>
T Record(IByteReader& ba, StringTable) {
    return read(ba);
}

// Copies the string, since a registered reader returns its T by value while `ReadString` returns a
// reference into the table.
std::string PooledString(IByteReader& ba, StringTable stringPool) { return ReadString(ba, stringPool); }

// Hands `*this` to the helpers instead of calling `Tables()`, whose static is still being
// initialized at this point.
Registry::Registry() {
    writers.emplace(&TypeOf<std::string>(), [](const Value& o, ByteWriter& ba, ValuePool<std::string>& pool) {
        // Only a string can be pooled: anything else stands for a missing one, which has no encoding.
        if (!o.ifString()) throw ArgumentError("a pooled string cannot be null");
        WriteString(ba, *o.ifString(), pool);
    });
    EnterWriter<Vector2>(*this, &WriteVec2);
    EnterWriter<Vector3>(*this, &WriteVec3);
    EnterWriter<Vector4>(*this, &WriteVec4);
    // Wrapped because `WriteRect` takes a reference where `EnterWriter` wants a function of a
    // value. The wrappers below drop the position that the `ByteWriter` methods return.
    EnterWriter<Rect>(*this, [](ByteWriter& ba, Rect v) { WriteRect(ba, v); });
    EnterWriter<Color>(*this, &WriteColor);
    EnterWriter<int32_t>(*this, [](ByteWriter& ba, int32_t v) { ba.WriteInt(v); });
    EnterWriter<float>(*this, [](ByteWriter& ba, float v) { ba.WriteFloat(v); });
    EnterWriter<bool>(*this, [](ByteWriter& ba, bool v) { ba.WriteBool(v); });
    EnterWriter<int16_t>(*this, [](ByteWriter& ba, int16_t v) { ba.WriteShort(v); });
    EnterWriter<uint8_t>(*this, [](ByteWriter& ba, uint8_t v) { ba.WriteByte(v); });
    EnterWriter<uint32_t>(*this, [](ByteWriter& ba, uint32_t v) { ba.WriteUint(v); });

    EnterReader<std::string>(*this, &PooledString);
    EnterReader<Vector2>(*this, &Record<Vector2, &ReadVec2>);
    EnterReader<Vector3>(*this, &Record<Vector3, &ReadVec3>);
    EnterReader<Vector4>(*this, &Record<Vector4, &ReadVec4>);
    EnterReader<Rect>(*this, &Record<Rect, &ReadRect>);
    EnterReader<Color>(*this, &Record<Color, &ReadColor>);
    EnterReader<int32_t>(*this, &Primitive<int32_t, &IByteReader::ReadInt>);
    EnterReader<float>(*this, &Primitive<float, &IByteReader::ReadFloat>);
    EnterReader<bool>(*this, &Primitive<bool, &IByteReader::ReadBool>);
    EnterReader<int16_t>(*this, &Primitive<int16_t, &IByteReader::ReadShort>);
    EnterReader<uint8_t>(*this, &Primitive<uint8_t, &IByteReader::ReadByte>);
    EnterReader<uint32_t>(*this, &Primitive<uint32_t, &IByteReader::ReadUint>);
    // These two types have no entry in `writers`, so `WriteArray` throws for them.
    EnterReader<double>(*this, &Primitive<double, &IByteReader::ReadDouble>);
    EnterReader<int64_t>(*this, &Primitive<int64_t, &IByteReader::ReadLong>);
}

Registry& Tables() {
    static Registry registry;
    return registry;
}

/// Truncated, so 0.5 gives 127 and 0.999 gives 254.
int32_t ChannelByte(float channel) { return std::clamp(SaturatingCast<int32_t>(channel * 255.0f), 0, 255); }

int32_t SizeOf(ByteSpan src) {
    if (src.size() > INT32_MAX) throw ArgumentError(fmt::format("{} bytes are too many to compress", src.size()));
    return static_cast<int32_t>(src.size());
}

/// Copies the service's bytes out and releases them.
template <class Call>
Bytes Zipper(Call call) {
    CppBuffer result{nullptr, 0};
    const int32_t status = call(&result);
    if (status != 0) throw Error(fmt::format("zip fail err: {}", status));
    // Set up before the copy, so the native memory is released even if allocating the result
    // throws. The result is complete before the guard runs.
    const ScopeExit release([&] { cpp_free_memory(result.ptr); });
    return result.size > 0 ? Bytes(result.ptr, result.ptr + result.size) : Bytes();
}

}  // namespace

void WriteVec2(ByteWriter& ba, Vector2 v) {
    ba.WriteFloat(v.x);
    ba.WriteFloat(v.y);
}

void WriteVec3(ByteWriter& ba, Vector3 v) {
    WriteVec2(ba, {v.x, v.y});
    ba.WriteFloat(v.z);
}

void WriteVec4(ByteWriter& ba, Vector4 v) {
    WriteVec3(ba, {v.x, v.y, v.z});
    ba.WriteFloat(v.w);
}

void WriteRect(ByteWriter& ba, const Rect& v) { WriteVec4(ba, {v.x, v.y, v.width, v.height}); }

void WriteColor(ByteWriter& ba, Color v) {
    // With a 1, r 1, g 0.5 and b 0 the bytes are 255, 255, 127 and 0, which gives 0xFFFF7F00. Each
    // byte is made unsigned before its shift, since 255 << 24 does not fit an int32.
    const auto bits = static_cast<uint32_t>(ChannelByte(v.a)) << 24 | static_cast<uint32_t>(ChannelByte(v.r)) << 16 |
                      static_cast<uint32_t>(ChannelByte(v.g)) << 8 | static_cast<uint32_t>(ChannelByte(v.b));
    ba.WriteInt(static_cast<int32_t>(bits));
}

Vector2 ReadVec2(IByteReader& ba) {
    // x has its own statement, so it is certain to be read before y.
    const float x = ba.ReadFloat();
    return {x, ba.ReadFloat()};
}

Vector3 ReadVec3(IByteReader& ba) {
    const Vector2 xy = ReadVec2(ba);
    return {xy.x, xy.y, ba.ReadFloat()};
}

Vector4 ReadVec4(IByteReader& ba) {
    const Vector3 xyz = ReadVec3(ba);
    return {xyz.x, xyz.y, xyz.z, ba.ReadFloat()};
}

Rect ReadRect(IByteReader& ba) {
    const Vector4 v = ReadVec4(ba);
    return {v.x, v.y, v.z, v.w};
}

Color ReadColor(IByteReader& ba) {
    const uint32_t v = ba.ReadUint();
    const auto channel = [v](int shift) { return static_cast<float>((v >> shift) & 255) * kInverse255; };
    // The color takes r, g, b, a while the integer holds a on top, hence the order of the shifts.
    // 0xFFFF7F00 gives g = 127 / 255, about 0.498, so a written 0.5 does not come back exactly.
    return {channel(16), channel(8), channel(0), channel(24)};
}

void WriteString(ByteWriter& ba, const std::string& v, ValuePool<std::string>& stringPool) {
    ba.WriteInt(stringPool.Add(v));
}

const std::string& ReadString(IByteReader& ba, StringTable stringPool) {
    const int32_t index = ba.ReadInt();
    // In a table of 3 the indexes 0 to 2 pass; an empty table refuses every index. The index has
    // been consumed by the time this throws.
    if (index < 0 || static_cast<size_t>(index) >= stringPool.size()) {
        throw OutOfRangeError(fmt::format("string {} is not in a table of {}", index, stringPool.size()));
    }
    return stringPool[static_cast<size_t>(index)];
}

// The pointer stays valid while the registry lives: entries are neither replaced nor removed, and
// each reader has its own allocation.
const IBinFieldReader* Get(const Type& type) {
    const auto& readers = Tables().readers;
    const auto found = readers.find(&type);
    return found == readers.end() ? nullptr : found->second.get();
}

const Writer* GetWriter(const Type& type) {
    const auto& writers = Tables().writers;
    const auto found = writers.find(&type);
    return found == writers.end() ? nullptr : &found->second;
}

void WriteArray(ByteWriter& ba, const Value::List& arr, ValuePool<std::string>& stringPool, const Type& element) {
    const Writer* writer = GetWriter(element);
    // Looked up before the count is written. An item that the writer refuses later throws with the
    // count and the earlier items already in the stream.
    if (!writer) detail::ThrowNoWriter(element);
    ba.WriteInt(static_cast<int32_t>(arr.size()));
    for (const Value& item : arr) (*writer)(item, ba, stringPool);
}

Bytes Zip(ByteSpan src, int32_t compressLevel) {
    const int32_t size = SizeOf(src);
    return Zipper([&](CppBuffer* result) { return cpp_zip(src.data(), size, compressLevel, result); });
}

Bytes UnZip(ByteSpan src) {
    const int32_t size = SizeOf(src);
    return Zipper([&](CppBuffer* result) { return cpp_unzip(src.data(), size, result); });
}

namespace detail {

void ThrowNoReader(std::string_view format, const Type& type) {
    // `fmt::runtime` is needed because the format arrives as an argument and cannot be checked at
    // compile time. It must have one placeholder, for the type's name.
    throw Error(fmt::format(fmt::runtime(format), type.fullName()));
}

void ThrowNoWriter(const Type& type) { throw Error(fmt::format("{} has no ByteWriter", type.fullName())); }

int32_t ReadCount(IByteReader& ba) {
    const int32_t count = ba.ReadInt();
    // Only the sign is tested. A count of 1000 with 8 bytes left passes; `ReadArray<int32_t>` then
    // reserves 8 places, reads two elements and throws at the third.
    if (count < 0) throw OutOfRangeError(fmt::format("an array cannot have {} elements", count));
    return count;
}

void AddReaders(const Type& type, std::unique_ptr<IBinFieldReader> reader, const Type& arrayType,
                std::unique_ptr<IBinFieldReader> arrayReader) {
    // `Tables()` enters the built-in types before it returns, so registering one of them again
    // always counts as a duplicate.
    Enter(Tables(), type, std::move(reader), arrayType, std::move(arrayReader));
}

}  // namespace detail
}  // namespace keln::ByteArrayTools
