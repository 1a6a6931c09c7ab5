#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/foundation/serialize/byte_reader.h"
#include "framework/foundation/serialize/byte_writer.h"
#include "framework/foundation/serialize/value_pool.h"
#include "framework/foundation/serialize/zero_buffer.h"
#include "platform/core/delegate.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"
#include "platform/reflect/conversion.h"

// Field-coded records: the fields of a record one after another in the order that the record defines, with no names
// or tags. Strings are int32 indexes into the record's string table, which the format writes from a `ValuePool` and
// reads back before the fields; an array is an int32 count and its elements.

namespace keln {

/// The strings of a record being read, in index order.
using StringTable = std::span<const std::string>;

/// Reads one field of a registered type, as a `Value` for callers that walk fields by their types.
class IBinFieldReader {
public:
    virtual ~IBinFieldReader() = default;
    virtual Value ReadObject(IByteReader& ba, StringTable stringPool) const = 0;
};

/// The registered reader of one type.
template <class T>
class BinFieldReader final : public IBinFieldReader {
public:
    using ReadCallBack = Delegate<T(IByteReader& ba, StringTable stringPool)>;

    explicit BinFieldReader(ReadCallBack call) : _call(std::move(call)) {}

    T Read(IByteReader& ba, StringTable stringPool) const { return _call(ba, stringPool); }
    Value ReadObject(IByteReader& ba, StringTable stringPool) const override { return ToValue(Read(ba, stringPool)); }

private:
    ReadCallBack _call;
};

/// The codecs of field types, and their registry. The registry is filled on first use with the built-in types;
/// `Register` adds readers from one thread at a time, while nobody reads it.
namespace ByteArrayTools {

/// Writes one value of its type given as a `Value`; throws `ConversionError` for another type.
using Writer = Delegate<void(const Value& o, ByteWriter& ba, ValuePool<std::string>& stringPool)>;

void WriteVec2(ByteWriter& ba, Vector2 v);
void WriteVec3(ByteWriter& ba, Vector3 v);
void WriteVec4(ByteWriter& ba, Vector4 v);
/// x, y, width, height.
void WriteRect(ByteWriter& ba, const Rect& v);
/// One int32 of A, R, G and B from the top down, each channel times 255 truncated; outside 0 to 1 it is clamped.
void WriteColor(ByteWriter& ba, Color v);
Vector2 ReadVec2(IByteReader& ba);
Vector3 ReadVec3(IByteReader& ba);
Vector4 ReadVec4(IByteReader& ba);
Rect ReadRect(IByteReader& ba);
/// Each channel is its byte times the float nearest 1/255.
Color ReadColor(IByteReader& ba);

/// The index of `v` in the pool.
void WriteString(ByteWriter& ba, const std::string& v, ValuePool<std::string>& stringPool);
/// Throws `OutOfRangeError` for an index outside the table.
const std::string& ReadString(IByteReader& ba, StringTable stringPool);

/// Null when the type has no reader.
const IBinFieldReader* Get(const Type& type);
/// Null when the type has no writer.
const Writer* GetWriter(const Type& type);

template <class T>
const BinFieldReader<T>* Get() {
    // Only `Register<T>` enters `T`, always with a `BinFieldReader<T>`.
    return static_cast<const BinFieldReader<T>*>(Get(TypeOf<T>()));
}

namespace detail {

[[noreturn]] void ThrowNoReader(std::string_view format, const Type& type);
[[noreturn]] void ThrowNoWriter(const Type& type);
/// The count of an array, checked against the bytes left.
int32_t ReadCount(IByteReader& ba);
void AddReaders(const Type& type, std::unique_ptr<IBinFieldReader> reader, const Type& arrayType,
                std::unique_ptr<IBinFieldReader> arrayReader);

}  // namespace detail

/// One T with its registered reader. Throws "no serialize function found at {type}" when there is none.
template <class T>
T Read(IByteReader& ba, StringTable stringPool) {
    const BinFieldReader<T>* reader = Get<T>();
    if (!reader) detail::ThrowNoReader("no serialize function found at {}", TypeOf<T>());
    return reader->Read(ba, stringPool);
}

/// A count, then the elements. Throws "{type} has no Reader" before reading anything when T has no reader.
template <class T>
std::vector<T> ReadArray(IByteReader& ba, StringTable stringPool) {
    const BinFieldReader<T>* reader = Get<T>();
    if (!reader) detail::ThrowNoReader("{} has no Reader", TypeOf<T>());
    const int32_t count = detail::ReadCount(ba);
    std::vector<T> items;
    // Every element takes at least a byte, so what is left bounds what a damaged count can reserve.
    items.reserve(static_cast<size_t>(std::min(count, ba.byteAvailable())));
    for (int32_t i = 0; i < count; ++i) items.push_back(reader->Read(ba, stringPool));
    return items;
}

/// The elements' type's writer, then the count and the elements. Throws "{type} has no ByteWriter" and writes
/// nothing when there is none.
void WriteArray(ByteWriter& ba, const Value::List& arr, ValuePool<std::string>& stringPool, const Type& element);

template <class T>
void WriteArray(ByteWriter& ba, const std::vector<T>& arr, ValuePool<std::string>& stringPool) {
    const Writer* writer = GetWriter(TypeOf<T>());
    if (!writer) detail::ThrowNoWriter(TypeOf<T>());
    ba.WriteInt(static_cast<int32_t>(arr.size()));
    for (const T& item : arr) (*writer)(ToValue(item), ba, stringPool);
}

/// Adds a reader of T and one of arrays of T. A type that has one keeps it, and the attempt is logged as an error.
template <class T>
void Register(typename BinFieldReader<T>::ReadCallBack reader) {
    detail::AddReaders(TypeOf<T>(), std::make_unique<BinFieldReader<T>>(std::move(reader)), TypeOf<std::vector<T>>(),
                       std::make_unique<BinFieldReader<std::vector<T>>>(&ReadArray<T>));
}

/// A zlib stream at a level from -1 (the default) to 9, and its inflation. Throw "zip fail err: {status}".
Bytes Zip(ByteSpan src, int32_t compressLevel = -1);
Bytes UnZip(ByteSpan src);

}  // namespace ByteArrayTools
}  // namespace keln
