// The few conversions between records, JSON text and UTF-8 bytes that the web callers share.
#pragma once

#include "platform/json/JsonUtility.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class JsonBody {
public:
    template <class T> static std::string ToJson(const T& record) { return engine::JsonUtility::ToJson(record, false); }
    template <class T> static std::vector<uint8_t> ToUtf8Json(const T& record) { return ToUtf8Bytes(ToJson(record)); }
    // Strings are UTF-8 throughout, so the bytes are the text's own.
    static std::vector<uint8_t> ToUtf8Bytes(std::string_view text) { return {text.begin(), text.end()}; }
    static std::string FromUtf8Bytes(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
    template <class T> static engine::JsonResult<T> FromJsonBytes(const std::vector<uint8_t>& bytes) {
        return engine::JsonUtility::FromJson<T>(FromUtf8Bytes(bytes));
    }
};

} // namespace lh
