// A runtime reset returns registered statics to their start-up values, after the objects are gone.
#include "platform/runtime/ResetWithRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Runtime.h"

namespace {

struct Statics {
    static inline int Count = 7;
    static inline engine::ResetWithRuntime countReset_{Count};
    static inline std::string Name = "start";
    static inline engine::ResetWithRuntime nameReset_{Name};
    static inline std::vector<int> Seen;
    static inline engine::ResetWithRuntime seenReset_{[] { Seen.clear(); }};
};

// Writes to the statics while the reset destroys it.
class Scribbler : public engine::MonoBehaviour {
public:
    void OnDestroy() override {
        Statics::Count = -1;
        Statics::Name = "written while destroyed";
        Statics::Seen.push_back(99);
    }
};

TEST(ResetWithRuntime, AResetRestoresStartUpValuesEvenWhenDestroyedObjectsWroteThem) {
    engine::Runtime::Reset();
    Statics::Count = 3;
    Statics::Name = "changed";
    Statics::Seen = {1, 2};
    engine::GameObject::Create("Scribbler")->AddComponent<Scribbler>();
    engine::Runtime::Step(1.f / 60.f);

    engine::Runtime::Reset();
    EXPECT_EQ(Statics::Count, 7);
    EXPECT_EQ(Statics::Name, "start");
    EXPECT_TRUE(Statics::Seen.empty());

    // Registrations stay across resets.
    Statics::Count = 4;
    engine::Runtime::Reset();
    EXPECT_EQ(Statics::Count, 7);
}

} // namespace
