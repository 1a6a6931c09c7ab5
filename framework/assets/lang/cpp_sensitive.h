#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln {

/// The script-facing word filter: one filter, built from a language's word list in the catalogue or from bytes, is
/// current at a time. Texts cross as UTF-8; text that is not valid UTF-8 is repaired first, since the filter trusts
/// lead bytes. Main thread only; a filter that is dropped releases its handle once.
class CppSensitive {
public:
    static constexpr int32_t MAX = 1;
    static constexpr int32_t MIN = 2;

    CppSensitive(intptr_t ptr, std::string file, bool uncompress);
    ~CppSensitive();
    CppSensitive(const CppSensitive&) = delete;
    CppSensitive& operator=(const CppSensitive&) = delete;

    /// Makes the filter of a catalogue word-list file current, unless it is already. A file that the catalogue lacks
    /// is logged and leaves a filter that answers nothing.
    static void Load(const std::string& file, bool uncompress);
    static void Load(const std::shared_ptr<const Bytes>& buffer, bool unzip);
    static bool Find(std::string_view str);
    static std::string Censor(std::string_view str);
    static void Exclude(std::string_view str);
    static void SetMode(int32_t mode);
    static void Reset();
    /// The current filter, or null.
    static std::shared_ptr<CppSensitive> instance();

    void Dispose();

    intptr_t ptr() const { return _ptr; }
    const std::string& file() const { return _file; }
    bool uncompress() const { return _uncompress; }
    bool disposed() const { return _disposed; }

private:
    intptr_t _ptr = 0;
    std::string _file;
    bool _uncompress = false;
    bool _disposed = false;
};

}  // namespace keln
