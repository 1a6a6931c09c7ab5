#pragma once

/// Between registered records and JSON objects: one key per stored member, in the order of registration. Any thread.
///
/// Booleans, numbers, texts, enums, records and lists of these are mapped. References to engine objects are not,
/// except by the strict reading, which belongs to the thread of its resolver.

#include <optional>
#include <string_view>

#include "platform/json/json.h"
#include "platform/reflect/conversion.h"

namespace platform {

/// An absent text is written as "" and an absent list as []. Throws for a record that leads back to itself.
Json RecordToJson(const Value& record);

/// For JSON from a server or a file. Unknown keys are ignored, and a member keeps its value when its key is missing or
/// null. A value of another kind than its member's (a number for a text, a text for a number, a number out of the
/// member's range, a text for a list), here or in a nested record or list, makes the whole record unreadable: a
/// `FormatError` that names the member. So does `json` that is not an object; the record may be partly filled by then.
void FillRecord(const Value& record, const Json& json);

/// Gives the object of that type which the text of a reference names, or throws.
using ReferenceResolver = Delegate<Ref<Object>(std::string_view reference, const Type& type)>;

/// For JSON that our own authors write, where a slip must not pass unseen. An unknown key, a value of the wrong kind
/// and whatever a setter or the resolver throws become a `FormatError` that names the member ("stops[2].color: ...");
/// the record may be partly filled by then. It also reads the short forms that docs/formats.md lists.
void FillRecordStrictly(const Value& record, const Json& json, const ReferenceResolver& resolve);
/// The value under one key of `object`, read in the same way.
Value ReadStrictly(const Json& object, std::string_view key, const Type& type, const ReferenceResolver& resolve);

template <class Record>
Json ToJson(const Record& record) {
    return RecordToJson(BorrowedValue(record));
}

/// An empty text is no record. Throws `FormatError` for any other that is not a JSON object of the record's kinds.
template <class Record>
std::optional<Record> ParseRecord(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<Record> record(std::in_place);
    FillRecord(BorrowedValue(*record), Json::Parse(text));
    return record;
}

}  // namespace platform
