// JSON forms of the engine's vector and rotation, as the engine's serialiser writes them:
// Vector3 as {"x","y","z"} and Quaternion as {"x","y","z","w"}; missing components keep their value.
#pragma once

#include "platform/json/JsonUtility.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

namespace json_detail {
// Entries of names and v (or out) are paired by position, so each specialisation below must list
// its keys and its member addresses in the same order.
template <size_t N> struct FloatComponents {
    static void Write(JsonWriter& w, const std::array<std::string_view, N>& names,
                      const std::array<const float*, N>& v) {
        w.BeginObject();
        for (size_t i = 0; i < N; ++i) {
            w.Key(names[i]);
            JsonTraits<float>::Write(w, *v[i]);
        }
        w.EndObject();
    }
    static bool Read(const JsonElement& j, const std::array<std::string_view, N>& names,
                     const std::array<float*, N>& out, JsonReadContext& ctx) {
        // A null succeeds and leaves each component as it was, as for a plain nested record.
        if (j.IsNull()) return true;
        if (!j.IsObject()) return ctx.FailType("an object", j);
        std::array<simdjson::dom::element, N> values;
        // Marks which entries of values were filled; the others are default elements that must not
        // be read.
        std::array<bool, N> seen{};
        for (auto member : j.Object())
            for (size_t i = 0; i < N; ++i)
                if (member.key == names[i]) {
                    values[i] = member.value; // a repeated key's last value wins
                    seen[i] = true;
                }
        // Values are read only after the whole object has been walked, so a bad value that a later
        // duplicate replaces is no error: {"x":true,"x":2} gives x = 2. Errors therefore follow
        // the order of names: {"y":true,"x":true} reports x. Components read before a failure stay
        // changed in out.
        for (size_t i = 0; i < N; ++i) {
            if (!seen[i]) continue;
            if (!JsonTraits<float>::Read(JsonElement(values[i]), *out[i], ctx)) {
                // Only this component's key is added here; an enclosing record adds its own key as
                // the failure returns through it, so a bad x inside a field Pos is described as
                // "Pos.x".
                ctx.PushKey(names[i]);
                return false;
            }
        }
        return true;
    }
};
} // namespace json_detail

template <> struct JsonTraits<Vector3> {
    static constexpr std::array<std::string_view, 3> Names{"x", "y", "z"};
    static void Write(JsonWriter& w, const Vector3& v) {
        json_detail::FloatComponents<3>::Write(w, Names, {&v.x, &v.y, &v.z});
    }
    static bool Read(const JsonElement& j, Vector3& out, JsonReadContext& ctx) {
        return json_detail::FloatComponents<3>::Read(j, Names, {&out.x, &out.y, &out.z}, ctx);
    }
};

template <> struct JsonTraits<Quaternion> {
    static constexpr std::array<std::string_view, 4> Names{"x", "y", "z", "w"};
    static void Write(JsonWriter& w, const Quaternion& q) {
        json_detail::FloatComponents<4>::Write(w, Names, {&q.x, &q.y, &q.z, &q.w});
    }
    static bool Read(const JsonElement& j, Quaternion& out, JsonReadContext& ctx) {
        return json_detail::FloatComponents<4>::Read(j, Names, {&out.x, &out.y, &out.z, &out.w}, ctx);
    }
};

} // namespace engine
