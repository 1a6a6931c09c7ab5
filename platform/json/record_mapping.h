#pragma once

/// Between registered records and JSON objects: one key per stored member, in the order of registration. Any thread.
///
/// Booleans, numbers, texts, enums, records and lists of these are mapped; references to engine objects are not.

#include <optional>
#include <string_view>

#include "platform/json/json.h"
#include "platform/reflect/conversion.h"

namespace platform {

/// An absent text is written as "" and an absent list as []. Throws for a record that leads back to itself.
Json RecordToJson(const Value& record);

/// Unknown keys are ignored. A member keeps its value when its key is missing or holds nothing that it could take;
/// numbers, booleans and texts stand in for each other. Throws `FormatError` when `json` is not an object.
void FillRecord(const Value& record, const Json& json);

template <class Record>
Json ToJson(const Record& record) {
    return RecordToJson(BorrowedValue(record));
}

/// An empty text is no record. Throws `FormatError` for any other that is not a JSON object.
template <class Record>
std::optional<Record> ParseRecord(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<Record> record(std::in_place);
    FillRecord(BorrowedValue(*record), Json::Parse(text));
    return record;
}

}  // namespace platform
