// Records through JsonUtility: whatever a record type reads, it writes, and what it wrote reads
// back to the same record; a refused text leaves an overwritten target as it was.
#include "fuzz/entries/FuzzEntries.h"

#include "core/ServiceRecords.h"
#include "lessons/UserData.h"
#include "platform/json/JsonUtility.h"

namespace lh::fuzz {

namespace {

// Parses the text twice, into a fresh record and over a default one, then writes the result and
// parses it again. Records are compared by their ToJson text, so T needs no equality operator.
template <class T> void RoundTrip(std::string_view text) {
    using engine::JsonUtility;
    auto first = JsonUtility::FromJson<T>(text);

    T target{};
    // Taken before the overwrite, so a refusal that had already filled some fields shows up as a
    // difference.
    const std::string before = JsonUtility::ToJson(target);
    auto status = JsonUtility::FromJsonOverwrite(text, target);
    Check(status.ok() == first.ok(), "record", "FromJson and FromJsonOverwrite disagree on a text");
    if (!first) {
        Check(JsonUtility::ToJson(target) == before, "record", "a refused text changed the overwritten record");
        return;
    }
    Check(JsonUtility::ToJson(target) == JsonUtility::ToJson(*first), "record",
          "FromJsonOverwrite onto defaults differs from FromJson");

    // This compact text is the reference for both read-backs below.
    const std::string written = JsonUtility::ToJson(*first);
    auto again = JsonUtility::FromJson<T>(written);
    if (!again) Broken("record", "a record's own text is refused: " + again.error() + "\n" + written);
    Check(JsonUtility::ToJson(*again) == written, "record", "a record read back from its own text differs");

    // The indented text is parsed but compared in compact form, so only the values count, not the
    // whitespace.
    auto pretty = JsonUtility::FromJson<T>(JsonUtility::ToJson(*first, true));
    if (!pretty) Broken("record", "a record's indented text is refused: " + pretty.error());
    Check(JsonUtility::ToJson(*pretty) == written, "record", "a record read back from its indented text differs");
}

} // namespace

// Each type gets the same bytes, so one input may be refused by some types and make the round trip
// in others.
void Record(Input input) {
    const std::string_view text = AsText(input);
    RoundTrip<AccountResponse>(text);
    RoundTrip<UserData>(text);
    RoundTrip<ErrorResponse>(text);
    RoundTrip<StatusReport>(text);
    RoundTrip<LoginRequest>(text);
}

} // namespace lh::fuzz
