#include "platform/modules/module_note.h"

#include <link.h>

#include <bit>
#include <cstring>
#include <optional>

#include "platform/core/error.h"

namespace platform {
namespace {

using FileHeader = ElfW(Ehdr);
using Segment = ElfW(Phdr);
using NoteHeader = ElfW(Nhdr);

ByteSpan Slice(ByteSpan bytes, uint64_t offset, uint64_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) throw FormatError("The code module is cut short");
    return bytes.subspan(offset, size);
}

template <class T>
T ReadAt(ByteSpan bytes, uint64_t offset) {
    T item;
    std::memcpy(&item, Slice(bytes, offset, sizeof item).data(), sizeof item);
    return item;
}

bool IsNativeLibrary(ByteSpan image) {
    if (image.size() < sizeof(FileHeader) || !AsText(image).starts_with(ELFMAG)) return false;
    const auto header = ReadAt<FileHeader>(image, 0);
    return header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
           header.e_ident[EI_DATA] == (std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB) &&
           header.e_type == ET_DYN && header.e_phentsize == sizeof(Segment);
}

ModuleIdentity ParseIdentity(ByteSpan content) {
    const auto version = ReadAt<uint32_t>(content, 0);
    const std::string_view name = AsText(content.subspan(sizeof version));
    if (name.size() < 2 || name.find('\0') != name.size() - 1) throw FormatError("The code module has no valid name");
    return {name.data(), version};
}

std::optional<ModuleIdentity> FindIdentity(ByteSpan notes, uint64_t alignment) {
    const auto aligned = [&](uint64_t offset) { return (offset + alignment - 1) / alignment * alignment; };
    constexpr std::string_view kOwner(detail::kModuleNoteOwner, sizeof detail::kModuleNoteOwner);
    for (uint64_t at = 0; at + sizeof(NoteHeader) <= notes.size();) {
        const auto note = ReadAt<NoteHeader>(notes, at);
        const uint64_t contentAt = aligned(at + sizeof note + note.n_namesz);
        if (note.n_type == detail::kModuleNoteType && AsText(Slice(notes, at + sizeof note, note.n_namesz)) == kOwner)
            return ParseIdentity(Slice(notes, contentAt, note.n_descsz));
        at = aligned(contentAt + note.n_descsz);
    }
    return std::nullopt;
}

}  // namespace

ModuleIdentity ReadModuleIdentity(ByteSpan image) {
    if (!IsNativeLibrary(image)) throw FormatError("The bytes are not a code module");
    const auto header = ReadAt<FileHeader>(image, 0);
    const ByteSpan segments = Slice(image, header.e_phoff, header.e_phnum * sizeof(Segment));

    std::optional<ModuleIdentity> identity;
    for (size_t at = 0; at < segments.size(); at += sizeof(Segment)) {
        // Every segment is checked: the system would map one past the end, and kill the process on first touch.
        const auto segment = ReadAt<Segment>(segments, at);
        const ByteSpan content = Slice(image, segment.p_offset, segment.p_filesz);
        if (segment.p_type == PT_NOTE && !identity) identity = FindIdentity(content, segment.p_align == 8 ? 8 : 4);
    }
    if (!identity) throw FormatError("The library is not a code module");
    return *identity;
}

}  // namespace platform
