// Named values of five types that live across scene loads.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class VariableStore : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ObjectName = "VariableStore";
    static constexpr std::string_view MissingStringPrefix = "No string value stored under ";
    static constexpr std::string_view MissingBoolPrefix = "No bool value stored under ";
    static constexpr std::string_view MissingIntPrefix = "No int value stored under ";
    static constexpr std::string_view MissingFloatPrefix = "No float value stored under ";
    static constexpr std::string_view MissingVector2Prefix = "No Vector2 value stored under ";

    static VariableStore* Instance();

    // Never cleared; one map per type, so a key set as an int is not a float.
    std::map<std::string, std::string, std::less<>> strings;
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, int32_t, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, engine::Vector2, std::less<>> vectors;

    void Awake() override;

    // A missing key throws engine::UnityException: the type's prefix, then the key.
    static std::string GetString(std::string_view key);
    static bool GetBool(std::string_view key);
    static int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static engine::Vector2 GetVector2(std::string_view key);

    static void SetString(std::string_view key, std::string value);
    static void SetBool(std::string_view key, bool value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetVector2(std::string_view key, engine::Vector2 value);

private:
    static inline engine::Ref<VariableStore> instance_;
    static inline engine::ResetWithRuntime instanceReset_{instance_};
};

} // namespace lh
