/*
 * Finds a function's linker name from an address by reading the ELF symbol table of the image that
 * holds it. `FunctionSymbolAt` asks the dynamic loader for the image, `TableOf` loads that file's
 * `SymbolTable` on first use and keeps it, and `NameAt` searches it. When the table has no answer,
 * the loader's own exported name is the fallback.
 */
#include "platform/core/symbol_table.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using FileHeader = ElfW(Ehdr);
using Section = ElfW(Shdr);
using Symbol = ElfW(Sym);

/// Empty unless the file holds the whole range.
template <class T>
std::vector<T> ReadArray(std::ifstream& file, uint64_t offset, uint64_t byteCount) {
    const auto fileSize = static_cast<uint64_t>(file.seekg(0, std::ios::end).tellg());
    // Subtracting keeps a corrupt offset and size from wrapping round: with 100 bytes, offset 90
    // and count 20, 20 > 10 is refused.
    if (!file || offset > fileSize || byteCount > fileSize - offset) return {};
    std::vector<T> items(byteCount / sizeof(T));
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(items.data()), static_cast<std::streamsize>(items.size() * sizeof(T)));
    return file ? items : std::vector<T>();
}

/// The functions of one ELF file. A stripped or unreadable file has none.
class SymbolTable {
public:
    explicit SymbolTable(const char* path) {
        std::ifstream file(path, std::ios::binary);
        const auto header = ReadArray<FileHeader>(file, 0, sizeof(FileHeader));
        if (header.empty()) return;
        const auto sections = ReadArray<Section>(file, header[0].e_shoff, header[0].e_shnum * sizeof(Section));
        for (const Section& section : sections) {
            // In a symbol table section, `sh_link` is the index of the section that holds its
            // names.
            if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size()) continue;
            functions_ = ReadArray<Symbol>(file, section.sh_offset, section.sh_size);
            names_ = ReadArray<char>(file, sections[section.sh_link].sh_offset, sections[section.sh_link].sh_size);
        }
        // Ends the last name even if the file does not, so any index below `names_.size()` starts
        // a terminated string.
        names_.push_back('\0');
        std::erase_if(functions_, [this](const Symbol& symbol) {
            return ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_size == 0 || symbol.st_name >= names_.size();
        });
        std::ranges::stable_sort(functions_, {}, &Symbol::st_value);
    }

    const char* NameAt(uintptr_t offset) const {
        // The candidate is the last function that starts at or before `offset`. With one at 0x100
        // of size 0x20, offset 0x110 finds it, while 0x130 lies in the gap behind it and gives
        // null.
        const auto next = std::ranges::upper_bound(functions_, offset, {}, &Symbol::st_value);
        if (next == functions_.begin()) return nullptr;
        const Symbol& function = *std::prev(next);
        return offset - function.st_value < function.st_size ? &names_[function.st_name] : nullptr;
    }

private:
    std::vector<Symbol> functions_;
    std::vector<char> names_;
};

const SymbolTable& TableOf(const link_map& image) {
    // Never freed: errors are still logged while the process ends.
    static auto& mutex = *new std::mutex;
    static auto& tables = *new std::map<std::string, SymbolTable>;

    const char* path = image.l_name[0] != '\0' ? image.l_name : "/proc/self/exe";
    const std::lock_guard lock(mutex);
    // The reference is used after the lock is released. That holds because map entries never move,
    // none is erased, and a table does not change once built.
    return tables.try_emplace(path, path).first->second;
}

}  // namespace

std::string FunctionSymbolAt(const void* address) {
    Dl_info exported{};
    link_map* image = nullptr;
    if (!dladdr1(address, &exported, reinterpret_cast<void**>(&image), RTLD_DL_LINKMAP) || !image) return {};
    // Symbol values in the file do not include the load address, so it is taken off first.
    if (const char* name = TableOf(*image).NameAt(reinterpret_cast<uintptr_t>(address) - image->l_addr)) return name;
    return exported.dli_sname ? exported.dli_sname : "";
}

}  // namespace platform
