#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/vocabulary.h"
#include "platform/core/bytes.h"

namespace keln::pack {

/// An application package: a ZIP archive whose entries are stored, not deflated, so that the client reads pages of
/// them straight from the file. Entries keep the order in which they were added and carry a fixed date, so that the
/// same entries give the same bytes. No ZIP64: an archive that would need it is refused.
class PackageArchive {
public:
    /// Throws `PackError` for a name that is taken, or for an archive that grows past what ZIP without ZIP64 holds.
    void Add(std::string name, Bytes content);
    size_t size() const { return entries_.size(); }
    Bytes ToBytes() const;

private:
    std::vector<std::pair<std::string, Bytes>> entries_;
};

}  // namespace keln::pack
