// The run's hidden stand-alone content helper: lets a content scene start without the sign-in flow
// (it makes and starts the settings object and a course record of its own), leaves a content scene
// on Escape, adds tester points on V and fills one default choice in the record.
#pragma once

#include "lessons/UserData.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string_view>

namespace lh {

class ContentDevBootstrap : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DevObjectName = "ContentDevBootstrap";
    static constexpr std::string_view DevCourseKey = "dev-course";
    static constexpr std::string_view DevChoiceKey = "companion";
    static constexpr std::string_view DefaultCompanionId = CompanionRecord::DefaultCompanionId;
    static constexpr int32_t TesterPoints = 10;
    static constexpr std::string_view NoRecordLog =
        "The stand-alone start has no user record; no course record was made.";

    // Set by the control panel's toggle; acts only while the account has full access.
    static inline bool EscapeExitsContent = false;
    static inline engine::ResetWithRuntime escapeExitsContentReset_{EscapeExitsContent};
    static inline engine::Ref<ContentDevBootstrap> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    bool ChoiceApplied = false;

    // Makes the hidden persistent helper once per run; a later call hands back the same one.
    static ContentDevBootstrap* Create();
    // The index in UserData.Courses of the DevCourseKey record, made when there is none; -1 with
    // no record at all.
    static int EnsureCourse();

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    void OnSettingsReady();
    void ApplyDefaultChoice();
};

} // namespace lh
