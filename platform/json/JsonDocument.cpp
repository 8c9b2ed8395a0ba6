/*
 * Parses JSON with simdjson and, when that refuses the text, walks it again by hand to say where
 * it goes wrong or to rescue integers beyond 64 bits. JsonDocument::Parse runs the fast parser
 * first; only on failure does Checker read the text, giving either an error with its byte offset
 * or the places where big integers end, and then the text, widened if need be, is parsed a second
 * time. The parser and its buffer live in a Slot, borrowed from a per-thread list by the
 * constructor and handed back or deleted by the destructor. Elements refer into that parser, so
 * they last until the next Parse or the end of the document.
 */
#include "platform/json/JsonDocument.h"

#include "platform/json/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

const char* JsonElement::TypeName() const {
    switch (GetType()) {
    case Type::NULL_VALUE: return "null";
    case Type::BOOL: return "boolean";
    case Type::STRING: return "string";
    case Type::ARRAY: return "array";
    case Type::OBJECT: return "object";
    default: return "number";
    }
}

// Goes on after a match so that the last of several equal keys wins: {"a":1,"a":2} gives 2 for
// "a". When the result is false, out is left as it was.
bool JsonElement::Find(std::string_view key, JsonElement& out) const {
    if (!IsObject()) return false;
    bool found = false;
    for (auto member : Object()) {
        if (member.key != key) continue;
        out = JsonElement(member.value);
        found = true;
    }
    return found;
}

namespace {

// The same limit as the fast parser's, which also bounds the recursion of Value and Container.
constexpr size_t MaxDepth = simdjson::DEFAULT_MAX_DEPTH;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks text the fast parser refused, to name where it stops being JSON, and finds the integers
// beyond 64 bits, which that parser cannot hold but which are numbers all the same.
class Checker {
public:
    explicit Checker(std::string_view text) : t_(text) {}

    bool Document() {
        if (!Value(0)) return false;
        Space();
        if (i_ < t_.size()) return Fail(i_, "unexpected text after the top-level value");
        return true;
    }

    // A byte offset into the text given to Checker, so a byte order mark cut off before it is not
    // counted.
    size_t errorAt = 0;
    std::string what;
    // Offsets just past the last digit of each such integer. They ascend because the walk goes
    // left to right, and Parse relies on that when it splices.
    std::vector<size_t> bigIntegerEnds;

private:
    // Returns false so that callers can report and leave in one statement. They all stop at once,
    // so the first error is the one kept.
    bool Fail(size_t at, std::string message) {
        errorAt = at;
        what = std::move(message);
        return false;
    }
    bool AtEnd() const { return i_ >= t_.size(); }
    void Space() {
        while (!AtEnd() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
    }

    bool Value(size_t depth) {
        Space();
        if (AtEnd()) return Fail(i_, "unexpected end of text");
        char c = t_[i_];
        switch (c) {
        case '{':
        case '[': return Container(depth, c == '{');
        case '"': return String();
        case 't': return Literal("true");
        case 'f': return Literal("false");
        case 'n': return Literal("null");
        default:
            if (c == '-' || IsDigit(c)) return Number();
            return Fail(i_, "unexpected character");
        }
    }

    bool Container(size_t depth, bool object) {
        // depth is the number of containers already open, 0 for the outermost, so 1024 levels pass
        // and the next one is refused.
        if (depth >= MaxDepth) return Fail(i_, "nesting deeper than 1024 arrays and objects");
        const char close = object ? '}' : ']';
        ++i_;
        Space();
        // The empty container is settled here, before the loop, so that inside it a comma must be
        // followed by another item: "[1,]" fails at the bracket.
        if (!AtEnd() && t_[i_] == close) {
            ++i_;
            return true;
        }
        while (true) {
            if (object) {
                Space();
                if (AtEnd()) return Fail(i_, "unexpected end of text");
                if (t_[i_] != '"') return Fail(i_, "expected a key in double quotes");
                if (!String()) return false;
                Space();
                if (AtEnd()) return Fail(i_, "unexpected end of text");
                if (t_[i_] != ':') return Fail(i_, "expected ':'");
                ++i_;
            }
            if (!Value(depth + 1)) return false;
            Space();
            if (AtEnd()) return Fail(i_, "unexpected end of text");
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (t_[i_] == close) {
                ++i_;
                return true;
            }
            return Fail(i_, object ? "expected ',' or '}'" : "expected ',' or ']'");
        }
    }

    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "tru" compares unequal without reading
        // past it. What follows the word is left to the caller: "truex" passes here and fails at
        // the x.
        if (t_.substr(i_, word.size()) != word) return Fail(i_, "invalid literal");
        i_ += word.size();
        return true;
    }

    // Looks ahead without moving i_; the caller steps over the digits once it accepts them.
    bool Hex4(size_t at, uint32_t& out) {
        if (at + 4 > t_.size()) return false;
        out = 0;
        for (size_t k = at; k < at + 4; ++k) {
            char c = t_[k];
            uint32_t d;
            if (IsDigit(c)) d = static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else return false;
            out = out * 16 + d;
        }
        return true;
    }

    bool String() {
        ++i_; // the opening quote
        while (true) {
            if (AtEnd()) return Fail(i_, "unterminated string");
            auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c < 0x20) return Fail(i_, "a control character in a string must be escaped");
            if (c >= 0x80) {
                size_t n = Utf8::SequenceLength(t_, i_);
                if (n == 0) return Fail(i_, "invalid UTF-8");
                i_ += n;
                continue;
            }
            if (c != '\\') {
                ++i_;
                continue;
            }
            // Keeps the position of the backslash, so that a bad escape is reported where it
            // starts.
            size_t escape = i_++;
            if (AtEnd()) return Fail(i_, "unterminated string");
            char e = t_[i_];
            // strchr also matches the terminating zero of its list, hence the separate test for a
            // NUL character.
            if (std::strchr("\"\\/bfnrt", e) != nullptr && e != '\0') {
                ++i_;
                continue;
            }
            if (e != 'u') return Fail(escape, "invalid escape");
            uint32_t unit;
            if (!Hex4(i_ + 1, unit)) return Fail(escape, "\\u must be followed by four hex digits");
            // i_ is on the 'u', so 5 covers it and its four digits.
            i_ += 5;
            if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail(escape, "a low surrogate without a high one");
            // Characters above FFFF are written as two escapes, such as D83D then DE00. The second
            // one is checked in place and its six characters are skipped together; on its own it
            // would be refused as a low surrogate.
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                uint32_t low;
                if (t_.substr(i_, 2) != "\\u" || !Hex4(i_ + 2, low) || low < 0xDC00 || low > 0xDFFF)
                    return Fail(escape, "a high surrogate without a low one");
                i_ += 6;
            }
        }
    }

    bool Number() {
        size_t start = i_;
        bool negative = t_[i_] == '-';
        if (negative) ++i_;
        auto digits = [&] {
            if (AtEnd() || !IsDigit(t_[i_])) return false;
            while (!AtEnd() && IsDigit(t_[i_])) ++i_;
            return true;
        };
        if (AtEnd() || !IsDigit(t_[i_])) return Fail(i_, "expected a digit");
        // A leading zero stands alone: for "012" the number ends after the 0, and the caller fails
        // at the 1.
        if (t_[i_] == '0') ++i_;
        else digits();
        size_t intEnd = i_;
        bool integral = true;
        if (!AtEnd() && t_[i_] == '.') {
            integral = false;
            ++i_;
            if (!digits()) return Fail(i_, "expected a digit after '.'");
        }
        long exponent = 0;
        if (!AtEnd() && (t_[i_] == 'e' || t_[i_] == 'E')) {
            integral = false;
            ++i_;
            bool minus = !AtEnd() && t_[i_] == '-';
            if (!AtEnd() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
            size_t expStart = i_;
            if (!digits()) return Fail(i_, "expected a digit in the exponent");
            // Only its size matters below; a huge exponent saturates.
            for (size_t k = expStart; k < i_ && exponent < 100000; ++k) exponent = exponent * 10 + (t_[k] - '0');
            if (minus) exponent = -exponent;
        }
        std::string_view token = t_.substr(start, i_ - start);
        if (integral) {
            bool fits;
            if (negative) {
                int64_t v;
                // The token is already known to be well formed, so the only possible failure is a
                // value outside the 64-bit range: signed for negatives, unsigned for the rest.
                fits = std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc{};
            } else {
                uint64_t v;
                fits = std::from_chars(token.data(), token.data() + token.size(), v).ec == std::errc{};
            }
            if (fits) return true;
            // Does not return yet: the integer must still fit a double, which the check below
            // decides.
            bigIntegerEnds.push_back(i_);
        }
        double value;
        auto res = std::from_chars(token.data(), token.data() + token.size(), value);
        if (res.ec == std::errc::result_out_of_range) {
            // Out of range is either too small (it reads as 0, as JSON readers do) or too large.
            std::string_view whole = t_.substr(start + (negative ? 1 : 0), intEnd - start - (negative ? 1 : 0));
            size_t lead = whole.find_first_not_of('0');
            // Counts the digits before the point without leading zeros, as a rough power of ten.
            // For "1e400" it is 1, and 1 + 400 is above 0, so the number is too large; for
            // "1e-400" the sum is -399 and the number passes as too small.
            long magnitude = lead == std::string_view::npos ? 0 : static_cast<long>(whole.size() - lead);
            if (magnitude + exponent > 0) return Fail(start, "the number is too large");
        }
        return true;
    }

    std::string_view t_;
    size_t i_ = 0;
};

} // namespace

// The simdjson parser of one document and its padded input copy, reused across parses.
struct JsonDocument::Slot {
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;

    simdjson::error_code Run(std::string_view text, simdjson::dom::element& out) {
        // simdjson reads in blocks and may run past the end of the text, so that much readable
        // room has to follow it.
        size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (needed > capacity) {
            // At least doubles, so that a series of slowly growing texts does not allocate each
            // time. The old contents need no copying, as each run writes its text afresh.
            capacity = std::max(needed, capacity * 2);
            buffer.reset(new char[capacity]);
        }
        std::memcpy(buffer.get(), text.data(), text.size());
        std::memset(buffer.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        // The false tells simdjson that the padding is already there, which spares it a copy of
        // its own.
        return parser.parse(buffer.get(), text.size(), false).get(out);
    }
};

namespace {
// Parsers kept for the next document on this thread; one holding a huge text's room is let go.
constexpr size_t KeptCapacity = 2u << 20; // input bytes; a parser holds several times that in memory
constexpr size_t KeptSlots = 2;
// One list per thread needs no lock. A document destroyed on another thread than it was made on
// leaves its slot to that thread.
thread_local std::vector<std::unique_ptr<JsonDocument::Slot>> freeSlots; // outlives resets: a parse buffer, no state
} // namespace

JsonDocument::JsonDocument() {
    if (freeSlots.empty()) {
        slot_ = new Slot();
    } else {
        // Ownership passes from the list to the raw pointer, and pop_back then drops just an empty
        // unique_ptr. The destructor must take it back.
        slot_ = freeSlots.back().release();
        freeSlots.pop_back();
    }
}

JsonDocument::~JsonDocument() {
    // A slot goes back only if its parser has stayed small and the list has room, so an idle
    // thread holds at most two.
    if (slot_->parser.capacity() <= KeptCapacity && freeSlots.size() < KeptSlots) freeSlots.emplace_back(slot_);
    else delete slot_;
}

// On failure error is set and root_ is not assigned; on success error is left untouched.
bool JsonDocument::Parse(std::string_view text, std::string& error) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    size_t skipped = text.starts_with(bom) ? bom.size() : 0;
    std::string_view body = text.substr(skipped);
    simdjson::dom::element root;
    if (slot_->Run(body, root) == simdjson::SUCCESS) {
        root_ = JsonElement(root);
        return true;
    }
    // Refused: find where, or read what the fast parser cannot hold. Text ends at a NUL byte.
    body = body.substr(0, body.find('\0'));
    Checker checker(body);
    if (!checker.Document()) {
        // Adds the skipped mark back, so the offset counts from the start of the caller's text: an
        // error at byte 5 of the body is reported as 8 after a three-byte mark.
        error = "JSON parse error at byte " + std::to_string(skipped + checker.errorAt) + ": " + checker.what;
        return false;
    }
    std::string widened;
    if (!checker.bigIntegerEnds.empty()) {
        // "123...9" becomes "123...9.0": the same number, read as a double.
        widened.reserve(body.size() + 2 * checker.bigIntegerEnds.size());
        size_t from = 0;
        for (size_t end : checker.bigIntegerEnds) {
            widened.append(body.substr(from, end - from));
            widened += ".0";
            from = end;
        }
        widened.append(body.substr(from));
        // body now views widened, which therefore has to live until Run has copied it.
        body = widened;
    }
    // Worth running even with no big integers, since the text may have been cut at a NUL byte
    // since the first try. An error left at this point comes from simdjson and carries no
    // position.
    auto code = slot_->Run(body, root);
    if (code == simdjson::SUCCESS) {
        root_ = JsonElement(root);
        return true;
    }
    error = std::string("JSON parse error: ") + simdjson::error_message(code);
    return false;
}

} // namespace engine
