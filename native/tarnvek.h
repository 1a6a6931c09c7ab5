#pragma once

/// The whole surface of libtarnvek: navigation, package reads, deflate, rectangle packing and the word filter.
///
/// Entry points have C linkage and answer with status codes. Texts are UTF-8 and end with a zero byte unless a size
/// travels beside them. A handle is a pointer-sized integer; 0 never names anything.

#include <cstdint>
#include <string>

#define TARNVEK_API extern "C" __attribute__((visibility("default")))

/// Receives a log line, on the thread that produced it. Levels: 0 INFO, 1 WARN, 2 ERROR.
using CppLogCallback = void (*)(const char* message, int32_t level);

// ---------------------------------------------------------------------------------------------------------------------
// Navigation
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// Files and deflate
// ---------------------------------------------------------------------------------------------------------------------

// Every `cpp_` entry point may be called from any thread. A null text counts as empty; `result` must not be null.
//
// In a path a backslash counts as '/'. A path that holds "!/" with text on both sides names an entry of a ZIP archive,
// as in "jar:file:///data/app/base.apk!/assets/a.bytes" ("jar:" and "file://" are optional); any other names a plain
// file. An archive is opened once and stays open; one that failed to open stays failed.
//
// Three things leave as C++ exceptions rather than statuses: whatever the log callback throws, an I/O error in the
// middle of a page of a plain file, and a lack of memory other than for a whole file, an entry or inflated bytes.

/// The statuses of the reads, the copy, `cpp_zip` and `cpp_unzip`.
namespace CppStatus {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kBadLevel = 1;        ///< A compression level outside -1..9.
inline constexpr int32_t kOutOfRange = -503;   ///< A negative offset or size, or a page that ends past the end.
inline constexpr int32_t kEndedEarly = -504;   ///< The file ended before the page did.
inline constexpr int32_t kUnreadable = -511;   ///< The file, archive or entry is missing, damaged or 2 GiB or more.
inline constexpr int32_t kCannotWrite = -512;  ///< The destination of a copy was refused or could not be written.
inline constexpr int32_t kNoSource = -513;     ///< The source of a copy is missing, or is a damaged entry.
inline constexpr int32_t kBadStream = -520;    ///< No valid zlib stream, or one that inflates to 2 GiB or more.
}  // namespace CppStatus

/// Bytes handed out by a call that returned 0. The caller releases `ptr` once with `cpp_free_memory`. A call that
/// fails leaves the record untouched.
struct CppBuffer {
    uint8_t* ptr;  ///< Null when `size` is 0.
    int32_t size;
};
static_assert(sizeof(CppBuffer) == 16);

/// Flags that say what is done with the bytes read, in this order. With neither they are handed out as they are.
enum class CppFileReadMode : int32_t {
    Decompress = 1,  ///< They are one zlib stream: inflate it.
    Exor = 2,        ///< Unscramble them with the page's mask.
};

constexpr CppFileReadMode operator|(CppFileReadMode a, CppFileReadMode b) {
    return static_cast<CppFileReadMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

/// One page of a file or of an archive entry. `offset` and `size` count bytes before `mode` is applied.
struct PageInfo {
    int32_t offset;
    int32_t size;
    CppFileReadMode mode;
    /// For `Exor`. Bits 0-7: the value XORed in (0 for none); 8-15: the first position; 16-23: the first step, which
    /// grows by one with each position.
    int32_t mask;

    std::string ToString() const { return "fpage o:" + std::to_string(offset) + ", s:" + std::to_string(size); }
};
static_assert(sizeof(PageInfo) == 16);

/// Reads a whole file, and inflates it when `mode` has `Decompress`. Returns 0, -511 or -520; failures are logged.
TARNVEK_API int32_t cpp_read_file(const char* path, int32_t mode, CppBuffer* result);

/// Reads one page and applies its mode and mask. Returns 0, -503, -504, -511 or -520.
TARNVEK_API int32_t cpp_read_file_block(const char* path, PageInfo page, CppBuffer* result);

/// `cpp_read_file` of `root` and `name` joined with '/', except that a bad stream is not logged.
TARNVEK_API int32_t cpp_read_asset(const char* root, const char* name, int32_t mode, CppBuffer* result);

/// `cpp_read_file_block` of `root` and `name` joined with '/'.
TARNVEK_API int32_t cpp_read_asset_block(const char* root, const char* name, PageInfo page, CppBuffer* result);

/// Copies `name` from below `root` to below the plain folder `persist`, creating folders as needed. A file that is
/// there is replaced in one step, or not at all. A name with a ".." segment is refused. Returns 0, -512 or -513;
/// failures are logged.
TARNVEK_API int32_t cpp_copy_stream_persistent(const char* root, const char* persist, const char* name);

/// Stores the application's package name, which the reads do not consult. Returns 1.
TARNVEK_API int32_t cpp_set_package_name(const char* name);

/// Compresses `size` bytes (none when 0 or less) into a zlib stream. Level 0 stores, 1-5 favour speed, 6-9 and -1
/// favour size. Returns 0, or 1 for any other level.
TARNVEK_API int32_t cpp_zip(const uint8_t* data, int32_t size, int32_t level, CppBuffer* result);

/// Inflates a zlib stream, which other bytes may follow. Returns 0 or -520.
TARNVEK_API int32_t cpp_unzip(const uint8_t* data, int32_t size, CppBuffer* result);

/// Releases the `ptr` of a `CppBuffer`. Null is ignored.
TARNVEK_API void cpp_free_memory(void* pointer);

/// Sets the logger of the `cpp_`, `rectpack_` and `sensitive_` families; null turns logging off. It receives the lines
/// of `level` and above, as in "[GlobalLog][ERROR]read file a fail". Logs "game cpp started" and returns 50.
TARNVEK_API int32_t cpp_set_logger(CppLogCallback callback, int32_t level);

/// The UTC time in units of 100 microseconds since 1970.
TARNVEK_API int64_t cpp_get_cpu_tick();

/// Has no effect.
TARNVEK_API void cpp_send_message_to_native(const char* message, int32_t sync);

// ---------------------------------------------------------------------------------------------------------------------
// Rectangle packer
// ---------------------------------------------------------------------------------------------------------------------

// A packer places areas in an atlas of whole pixels, origin at the top left, y downwards. It belongs to one thread at
// a time. Handle 0 gives -1 (0 from `rectpack_getcount`) and leaves outputs untouched; a deleted handle must not be
// passed.

/// An area to place. The packer writes `status`, `x` and `y`.
struct TextureArea {
    enum Status : int32_t { Nothing = 0, Done = 1 };

    int32_t id;  ///< The caller's own.
    Status status;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
static_assert(sizeof(TextureArea) == 24);

struct IntRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;

    bool operator==(const IntRect&) const = default;
};
static_assert(sizeof(IntRect) == 16);

/// The values of `rectpack_setmethod`.
enum class RectPackMethod : int32_t {
    Pack = 0,    ///< Tightest: free rectangles may overlap. Blocks given back are not merged.
    XFisrt = 1,  ///< Guillotine: the room to the right of an area keeps its full height.
    YFirst = 2,  ///< Guillotine: the room below an area keeps its full width.
    /// The first position that fits, row by row. Every call starts from an empty atlas, places `Done` areas again and
    /// ends at the first area that does not fit; it ignores padding and leaves the packer's own atlas as it is.
    InputOrder = 3,
};

/// An empty packer with the method `Pack`. `padding` is the gap kept to the right of and below each area.
TARNVEK_API intptr_t rectpack_create(int32_t width, int32_t height, int32_t padding);

/// Releases the packer. Returns 1.
TARNVEK_API int32_t rectpack_delete(intptr_t packer);

/// Starts an empty atlas of another size; the method stays. Returns 1.
TARNVEK_API int32_t rectpack_reset(intptr_t packer, int32_t width, int32_t height, int32_t padding);

/// Starts an empty atlas of the same size and padding. Returns 1.
TARNVEK_API int32_t rectpack_clear(intptr_t packer);

/// Writes the right and bottom edge of everything placed since the atlas was started, without padding. Returns 1.
TARNVEK_API int32_t rectpack_getpacksize(intptr_t packer, int32_t* width, int32_t* height);

/// Places, in order, those of the `*count` items that are not yet `Done`. One that finds no room is left untouched.
/// Returns 1 when all are placed, else 0.
TARNVEK_API int32_t rectpack_pack(intptr_t packer, TextureArea* items, const int32_t* count);

/// Gives a block back, merges it with free neighbours that share a whole side, and writes the outcome into `block`.
/// Returns 1 when it merged, else 0. Under `Pack` the block is freed unmerged and an error is logged.
TARNVEK_API int32_t rectpack_removeblock(intptr_t packer, IntRect* block);

/// Chooses a `RectPackMethod`; the atlas is kept. Once `Pack` has placed an area, the guillotine methods cut as it does
/// until the atlas is started afresh. Any other value is stored too: packing then logs an error and reserves no room.
/// Returns 1.
TARNVEK_API int32_t rectpack_setmethod(intptr_t packer, int32_t method);

/// The number of areas placed and not given back.
TARNVEK_API int32_t rectpack_getcount(intptr_t packer);

// ---------------------------------------------------------------------------------------------------------------------
// Word filter
// ---------------------------------------------------------------------------------------------------------------------

// A word list is UTF-8, optionally after a byte-order mark, with ';' between words; every other byte belongs to a word.
// A text contains a word when the word's characters occur in it in order, with anything between them. Case matters.
//
// Any number of threads may find and censor with one filter; `sensitive_exclude` and `sensitive_setmode` need it to
// themselves. With handle 0 or a disposed one, a null text, or a size of 0 or less, nothing happens.

/// Builds a filter from the word list at `path` (see `cpp_read_file`), a zlib stream when `compressed` is not 0.
/// Logs the reason and returns 0 when the list cannot be read or inflated, or is longer than 16 MiB.
TARNVEK_API intptr_t sensitive_read_file(const char* path, int32_t compressed);

/// The same from `root` and `name` joined with '/'.
TARNVEK_API intptr_t sensitive_read_asset(const char* root, const char* name, int32_t compressed);

/// The same from memory, which stays the caller's and is not needed afterwards.
TARNVEK_API intptr_t sensitive_read_mem(CppBuffer buffer, int32_t compressed);

/// Records the characters of the text. Finding and censoring do not consult them.
TARNVEK_API void sensitive_exclude(intptr_t filter, const char* text, int32_t size);

/// Returns 1 when the `size` bytes of `text` contain a listed word, else 0.
TARNVEK_API int32_t sensitive_find(intptr_t filter, const char* text, int32_t size);

/// Replaces every character that takes part in any occurrence of a listed word with one '*', in place. `*size` is the
/// length in bytes, in and out; a text that shrinks gets a zero byte at its new end.
TARNVEK_API void sensitive_censor(intptr_t filter, char* text, int32_t* size);

/// Stores a mode, 2 at first. Finding and censoring do not consult it.
TARNVEK_API void sensitive_setmode(intptr_t filter, int32_t value);

/// Releases the filter.
TARNVEK_API void sensitive_dispose(intptr_t filter);
