// The content scene browser overlay: the catalog's scenes in groups (a header button per group, an
// item button per scene, cloned from a template), the picked scene loaded additively over the
// current one, and back to unload it. Kept across scene loads; X hides the headers, then goes back.
#pragma once

#include "core/ContentIndex.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

#include <string>
#include <vector>

namespace lh {

class PersistentOverlay : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> TemplateButton;
    engine::Ref<engine::Transform> GroupTemplate;
    // Its active state also switches the overlay's own camera.
    engine::Ref<engine::Transform> GroupParent;
    engine::Ref<engine::Transform> HeaderParent;
    engine::Ref<engine::Button> BackButton;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Built once, from the content service's groups, in their order.
    void BuildList(const ContentIndex& groups);
    void Back();
    void ShowGroup(size_t group);
    void HideGroup(size_t group);
    void LoadScene(const std::string& key, size_t group);

    size_t GroupCount() const { return groups_.size(); }

private:
    // Clones the template button under `parent`, labelled and active.
    engine::Button* CloneButton(engine::Transform* parent, const std::string& label);

    std::vector<engine::Ref<engine::GameObject>> groups_;
};

} // namespace lh
