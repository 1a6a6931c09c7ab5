/*
 * Publishes the readers, the writer, the codecs and the field annotations to a reflection module
 * under their script names. `RegisterSerializeTypes` runs four steps, one for each group, and base
 * classes are entered ahead of the classes that name them as base. Members go in as plain pointers
 * where the C++ signature serves as it is. Small lambdas stand in where a default argument, an
 * overload, a missing value or a shared handle has to be handled.
 */
#include "framework/foundation/register_types.h"

#include "framework/foundation/serialize/annotations.h"
#include "framework/foundation/serialize/byte_array_tools.h"
#include "framework/foundation/serialize/string_convert.h"
#include "framework/foundation/serialize/unsafe_byte_reader.h"
#include "platform/reflect/registration.h"

// The unsafe writer and the reader struct work on native pointers, which scripts cannot hold, and stay unregistered.

namespace keln {
namespace {

using StringPool = ValuePool<std::string>;

// The common reads are entered once, on the interface. The two concrete readers name it as their
// base and add only what it lacks.
void RegisterReaders(Module& module) {
    RegisterClass<IByteReader>(module, "keln.IByteReader")
        .Method("ReadByte", &IByteReader::ReadByte)
        .Method("ReadBool", &IByteReader::ReadBool)
        .Method("ReadChars", &IByteReader::ReadChars)
        .Method("ReadShort", &IByteReader::ReadShort)
        .Method("ReadInt", &IByteReader::ReadInt)
        .Method("ReadUint", &IByteReader::ReadUint)
        .Method("ReadFloat", &IByteReader::ReadFloat)
        .Method("ReadLong", &IByteReader::ReadLong)
        .Method("ReadDouble", &IByteReader::ReadDouble)
        .Method("ReadString", &IByteReader::ReadString)
        .Method("ReadHash", &IByteReader::ReadHash)
        .Method("ReadChild", &IByteReader::ReadChild)
        .Method("Reset", &IByteReader::Reset)
        .Method("ToBuffer", &IByteReader::ToBuffer)
        .Method("ReadBytes", &IByteReader::ReadBytes)
        .Property("byteAvailable", &IByteReader::byteAvailable)
        .Method("Dispose", &IByteReader::Dispose);
    // Scripts hand over bytes and not a shared array, so both constructors move them into one that
    // the reader and its children then share.
    RegisterClass<ByteReader, IByteReader>(module, "keln.ByteReader")
        .Constructor([](Bytes data) { return std::make_shared<ByteReader>(std::move(data)); })
        .Constructor([](Bytes data, int32_t offset, int32_t size) {
            // This form can throw `OutOfRangeError`, when offset and size do not lie inside the
            // bytes.
            return std::make_shared<ByteReader>(std::make_shared<const Bytes>(std::move(data)), offset, size);
        })
        .Property("position", &ByteReader::position)
        .Property("length", &ByteReader::length)
        .Method("Decompress", &ByteReader::Decompress);
    // No constructor is entered, so a script can use such a reader when it is given one but cannot
    // make one through this registration.
    RegisterClass<UnsafeByteReader, IByteReader>(module, "keln.UnsafeByteReader")
        .Property("position", &UnsafeByteReader::position);
}

// A member pointer carries no default arguments, so `WriteBytes` has a separate one-argument form
// beside the full one with offset and count. The two `ToBuffer` overloads are told apart by
// lambdas, since a bare pointer to the name would be ambiguous.
void RegisterWriter(Module& module) {
    RegisterClass<ByteWriter>(module, "keln.ByteWriter")
        .Constructor<>()
        .Property("position", &ByteWriter::position)
        .Method("Reserve", &ByteWriter::Reserve)
        .Method("WriteBytes", [](ByteWriter& writer, ByteSpan bytes) { return writer.WriteBytes(bytes); })
        .Method("WriteBytes", &ByteWriter::WriteBytes)
        .Method("WriteBool", &ByteWriter::WriteBool)
        .Method("WriteByte", &ByteWriter::WriteByte)
        .Method("WriteShort", &ByteWriter::WriteShort)
        .Method("WriteInt", &ByteWriter::WriteInt)
        .Method("WriteUint", &ByteWriter::WriteUint)
        .Method("WriteLong", &ByteWriter::WriteLong)
        .Method("WriteFloat", &ByteWriter::WriteFloat)
        .Method("WriteString", [](ByteWriter& writer, const std::string& value) { return writer.WriteString(value); })
        .Method("WriteHash", &ByteWriter::WriteHash)
        .Method("WriteChild", &ByteWriter::WriteChild)
        .Method("ToBuffer", [](ByteWriter& writer) { return writer.ToBuffer(); })
        .Method("ToBuffer", [](ByteWriter& writer, int32_t len) { return writer.ToBuffer(len); })
        .Method("Compress",
                [](std::shared_ptr<ByteWriter> writer, std::optional<int32_t> level) {
                    // A level left out becomes -1, the default of the C++ method.
                    writer->Compress(level.value_or(-1));
                    // Returns the handle that came in, so the script can chain calls on the same
                    // writer; the C++ method returns a plain reference, which carries no
                    // ownership.
                    return writer;
                })
        .Method("Clear", &ByteWriter::Clear)
        .Method("Dispose", &ByteWriter::Dispose);
    RegisterStatic(module, "keln.StringConvert")
        .StaticMethod("GetByte", [](const std::string& text) { return StringConvert::GetByte(text); })
        .StaticMethod("GetString", [](ByteSpan bytes) { return StringConvert::GetString(bytes); });
}

// Enters the string pool and the reader interface, and then the static functions, whose signatures
// use both.
void RegisterCodecs(Module& module) {
    // Only the pool of strings is published, under the general name and without its type argument.
    RegisterClass<StringPool>(module, "keln.ValuePool")
        .Constructor<>()
        .Method("Add",
                [](StringPool& pool, const Value& item) {
                    // A script value may hold something other than a string, and then there is no
                    // string to dereference below. The message is the one that the registered
                    // string writer gives.
                    if (!item.ifString()) throw ArgumentError("a pooled string cannot be null");
                    return pool.Add(*item.ifString());
                })
        .Property("Count", &StringPool::Count)
        .Method("Item", &StringPool::Item)
        .Method("Dispose", &StringPool::Dispose);
    // Abstract, hence no constructor; scripts get instances from `Get` further down.
    RegisterClass<IBinFieldReader>(module, "keln.IBinFieldReader")
        .Method("ReadObject",
                [](const IBinFieldReader& reader, IByteReader& ba, const std::vector<std::string>& stringPool) {
                    // The vector converts to a `StringTable`, which only views it. That is enough
                    // here, because the vector outlives the call.
                    return reader.ReadObject(ba, stringPool);
                });
    using Table = const std::vector<std::string>&;
    namespace Tools = ByteArrayTools;
    // The vector, rect and color codecs have one signature each and go in directly. `WriteArray`
    // needs a lambda to pick the overload that takes the element type at run time, and `Zip` needs
    // one to supply its default level.
    RegisterStatic(module, "keln.ByteArrayTools")
        .StaticMethod("WriteVec2", &Tools::WriteVec2)
        .StaticMethod("WriteVec3", &Tools::WriteVec3)
        .StaticMethod("WriteVec4", &Tools::WriteVec4)
        .StaticMethod("WriteRect", &Tools::WriteRect)
        .StaticMethod("WriteColor", &Tools::WriteColor)
        .StaticMethod("ReadVec2", &Tools::ReadVec2)
        .StaticMethod("ReadVec3", &Tools::ReadVec3)
        .StaticMethod("ReadVec4", &Tools::ReadVec4)
        .StaticMethod("ReadRect", &Tools::ReadRect)
        .StaticMethod("ReadColor", &Tools::ReadColor)
        .StaticMethod("WriteString",
                      [](ByteWriter& ba, const Value& v, StringPool& stringPool) {
                          // Uses the registered string writer and not `Tools::WriteString`,
                          // because `v` may be no string and that writer makes the check. The
                          // pointer is not tested: the registry enters std::string in its
                          // constructor and never removes a writer.
                          const Tools::Writer* writer = Tools::GetWriter(TypeOf<std::string>());
                          (*writer)(v, ba, stringPool);
                      })
        .StaticMethod("ReadString", [](IByteReader& ba, Table stringPool) { return Tools::ReadString(ba, stringPool); })
        .StaticMethod("Get",
                      [](const Type& type) {
                          // A type without a reader gives an empty value to the script instead of
                          // an error, unlike `Read` below.
                          const IBinFieldReader* reader = Tools::Get(type);
                          // The registry keeps its readers for the life of the process.
                          return reader ? BorrowedValue(*reader) : Value();
                      })
        .StaticMethod("Read",
                      [](const Type& type, IByteReader& ba, Table stringPool) {
                          // The counterpart of the template `Read<T>` for a type known only at run
                          // time. It throws the same message, and does so before consuming any
                          // bytes.
                          const IBinFieldReader* reader = Tools::Get(type);
                          if (!reader) Tools::detail::ThrowNoReader("no serialize function found at {}", type);
                          return reader->ReadObject(ba, stringPool);
                      })
        .StaticMethod("WriteArray", [](ByteWriter& ba, const Value::List& arr, StringPool& stringPool,
                                       const Type& element) { Tools::WriteArray(ba, arr, stringPool, element); })
        .StaticMethod("Zip",
                      [](ByteSpan src, std::optional<int32_t> level) { return Tools::Zip(src, level.value_or(-1)); })
        .StaticMethod("UnZip", [](ByteSpan src) { return Tools::UnZip(src); });
}

// Enters an annotation with `FieldAnnotation` as its base and returns the builder, so that the
// caller can add constructors and members. The name gets its prefix here: "ExcelAttribute" becomes
// "keln.refactor.ExcelAttribute".
template <class A>
ClassBuilder<A> RegisterAnnotation(Module& module, const std::string& name) {
    return RegisterClass<A, FieldAnnotation>(module, "keln.refactor." + name);
}

/// An annotation of one label, made with it or without.
template <class A>
void RegisterLabelled(Module& module, const std::string& name) {
    // The builder's type depends on A, so `template` is required before each explicit argument
    // list. A must be constructible from nothing and from a string, and `label()` must be callable
    // on a const A.
    RegisterAnnotation<A>(module, name)
        .template Constructor<>()
        .template Constructor<std::string>()
        .Property("label", [](const A& annotation) { return annotation.label(); });
}

// An annotation added here needs its base entered above it. Use `RegisterLabelled` when a label is
// all it has, and `RegisterAnnotation` when it has other constructors or members.
void RegisterAnnotations(Module& module) {
    // The two bases get no constructor, so scripts know them as types but cannot create them
    // through this registration.
    RegisterClass<Annotation>(module, "keln.refactor.Annotation");
    RegisterClass<FieldAnnotation, Annotation>(module, "keln.refactor.FieldAnnotation");
    // This one and the next derive from `Annotation` directly, so they cannot go through
    // `RegisterAnnotation`, which fixes `FieldAnnotation` as the base.
    RegisterClass<DontExportServerAttribute, Annotation>(module, "keln.refactor.DontExportServerAttribute")
        .Constructor<>();
    RegisterClass<SerializeStructAttribute, Annotation>(module, "keln.refactor.SerializeStructAttribute")
        .Constructor<>();
    RegisterAnnotation<LangImageAttribute>(module, "LangImageAttribute").Constructor<>();
    RegisterLabelled<EnumFlagAttribute>(module, "EnumFlagAttribute");
    RegisterLabelled<EnumDescriptorAttribute>(module, "EnumDescriptorAttribute");
    // Has a label but also tips, and cannot be made without arguments, so `RegisterLabelled` does
    // not fit.
    RegisterAnnotation<PropertyDescriptorAttribute>(module, "PropertyDescriptorAttribute")
        .Constructor<std::string>()
        .Constructor<std::string, std::string>()
        .Property("label", &PropertyDescriptorAttribute::label)
        .Property("tips", &PropertyDescriptorAttribute::tips);
    RegisterLabelled<LayerTypeAttribute>(module, "LayerTypeAttribute");
    RegisterAnnotation<ExcelAttribute>(module, "ExcelAttribute")
        .Constructor<std::string>()
        .Constructor<std::string, std::string>()
        .Property("sheet", &ExcelAttribute::sheet)
        .Field("label", &ExcelAttribute::label);
    // Entered ahead of the annotation that takes it in a constructor and returns it from `mode`.
    // The names are written out by hand, so a new enumerator needs its own pair here.
    RegisterEnum<ComponentGUIDAttribute::Mode>(
        module, "keln.refactor.ComponentGUIDAttribute.Mode",
        {{"Long", ComponentGUIDAttribute::Mode::Long}, {"String", ComponentGUIDAttribute::Mode::String}});
    RegisterAnnotation<ComponentGUIDAttribute>(module, "ComponentGUIDAttribute")
        .Constructor<>()
        .Constructor<ComponentGUIDAttribute::Mode>()
        .Field("canReset", &ComponentGUIDAttribute::canReset)
        .Property("mode", &ComponentGUIDAttribute::mode);
    // The two forms with two arguments differ only in the first, a type or a string, so the kind
    // of that argument decides which constructor a script call means.
    RegisterAnnotation<AssetAttribute>(module, "AssetAttribute")
        .Constructor<std::string>()
        .Constructor<const Type*, std::string>()
        .Constructor<std::string, std::string>()
        .Constructor<const Type*, std::string, std::string>()
        .Property("ext", &AssetAttribute::ext)
        .Property("label", &AssetAttribute::label)
        .Property("type", &AssetAttribute::type);
    // The one annotation here whose members all go in as fields next to a constructor without
    // arguments, so a script can start from an empty one and name the members one by one.
    RegisterAnnotation<AssetPtrAttribute>(module, "AssetPtrAttribute")
        .Constructor<>()
        .Constructor<const Type*>()
        .Constructor<const Type*, std::string>()
        .Field("extensions", &AssetPtrAttribute::extensions)
        .Field("folders", &AssetPtrAttribute::folders)
        .Field("label", &AssetPtrAttribute::label)
        .Field("type", &AssetPtrAttribute::type)
        .Field("ignorable", &AssetPtrAttribute::ignorable);
    // Each constructor extends the one before it: the base type, then a list of types, then a
    // string.
    RegisterAnnotation<TypeLimiteAttribute>(module, "TypeLimiteAttribute")
        .Constructor<const Type*>()
        .Constructor<const Type*, std::vector<const Type*>>()
        .Constructor<const Type*, std::vector<const Type*>, std::string>()
        .Property("baseType", &TypeLimiteAttribute::baseType)
        .Property("limites", &TypeLimiteAttribute::limites)
        .Property("label", &TypeLimiteAttribute::label);
    RegisterAnnotation<LabelAttribute>(module, "LabelAttribute")
        .Constructor<std::string>()
        .Constructor<std::string, std::string>()
        .Field("content", &LabelAttribute::content)
        .Field("tips", &LabelAttribute::tips);
}

}  // namespace

// The codecs follow the readers and the writer because their signatures mention those types. The
// annotations share no type with the other three steps.
void RegisterSerializeTypes(Module& module) {
    RegisterReaders(module);
    RegisterWriter(module);
    RegisterCodecs(module);
    RegisterAnnotations(module);
}

}  // namespace keln
