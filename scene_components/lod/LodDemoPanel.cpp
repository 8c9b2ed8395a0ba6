/*
 * Turns one group's state into a button, a status label and an Animator bool. Start subscribes to
 * the group's two events, ToggleLevels hides the button and starts the work, and the handlers
 * bring the button back labelled with the opposite action. awaitingGeneration_ ties these
 * together: it goes up before a generation and comes down with either event, or in Update once a
 * run has ended with no entries.
 */
#include "scene_components/lod/LodDemoPanel.h"

#include <string>

#include "platform/events/Action.h"
#include "scene_components/lod/RuntimeLodGroup.h"

namespace lh {

void LodDemoPanel::Start() {
    RuntimeLodGroup* g = group;
    if (!g) return;
    g->onGenerated.AddListener(engine::Action<>(this, &LodDemoPanel::OnGenerated));
    g->onRemoved.AddListener(engine::Action<>(this, &LodDemoPanel::OnRemoved));
}

void LodDemoPanel::Update() {
    RuntimeLodGroup* g = group;
    if (!g) return;
    if (engine::Text* t = statusText) t->setText(std::string(g->HasEntries() ? HasLevelsText : NoLevelsText));
    if (awaitingGeneration_ && !g->Generating() && !g->HasEntries()) {
        awaitingGeneration_ = false;
        ShowButton(GenerateLevelsText);
    }
}

void LodDemoPanel::ShowButton(std::string_view label) {
    if (engine::Text* t = buttonText) t->setText(std::string(label));
    if (engine::GameObject* b = buttonObject) b->SetActive(true);
}

void LodDemoPanel::ToggleLevels() {
    RuntimeLodGroup* g = group;
    if (!g) return;
    const bool generate = !g->HasEntries();
    if (engine::Text* t = buttonText) t->setText(std::string(generate ? GeneratingText : RemovingText));
    if (engine::GameObject* b = buttonObject) b->SetActive(false);
    if (generate) {
        // Raised before the call: with a level count of 0 the routine has no wait ahead of
        // onGenerated, and raising it later could undo what OnGenerated cleared.
        awaitingGeneration_ = true;
        g->GenerateLods();
    } else {
        // In play mode removal raises onRemoved before it returns, so the button is already back
        // by then.
        g->RemoveLods(true, true);
    }
}

void LodDemoPanel::OnGenerated() {
    awaitingGeneration_ = false;
    if (engine::Animator* a = animator) a->SetBool(generatedParameter, true);
    ShowButton(RemoveLevelsText);
}

void LodDemoPanel::OnRemoved() {
    awaitingGeneration_ = false;
    if (engine::Animator* a = animator) a->SetBool(generatedParameter, false);
    ShowButton(GenerateLevelsText);
}

} // namespace lh
