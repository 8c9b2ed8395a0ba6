/*
 * Turns a list of point transforms into a path of positions and switches the points' objects on or
 * off. Begin leads to Restart once, which rebuilds the path, then takes its centre and resets the
 * progress. The positions are copies, so points that move later count only after another rebuild.
 */
#include "exercises/ChildPageSwitcher.h"

#include <algorithm>
#include <string>

#include "exercises/MascotController.h"
#include "minigames/GameHelpers.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"

namespace lh {

MascotController* ChildPageSwitcher::Mascot() { return MascotController::Instance.get(); }

void ChildPageSwitcher::NameAfterIndex() {
    std::string type(TypeName);
    // The search resumes at the cut, since the rest of the text has moved there.
    // "ChildPageSwitcher" becomes "ChildPage", so sibling index 2 gives "Page 2 - ChildPage".
    for (size_t at = type.find(PathNameCut); at != std::string::npos; at = type.find(PathNameCut, at))
        type.erase(at, PathNameCut.size());
    gameObject()->setName(std::string(PathNamePrefix) + std::to_string(transform()->GetSiblingIndex()) +
                          std::string(PathNameInfix) + type);
}

void ChildPageSwitcher::HideAll() {
    for (const engine::Ref<engine::Transform>& point : Points)
        if (engine::Transform* t = point.get()) t->gameObject()->SetActive(false);
}

void ChildPageSwitcher::ShowFirstOnly() {
    if (!engine::Application::isPlaying()) return;
    for (size_t i = 0; i < Points.size(); ++i)
        if (engine::Transform* t = Points[i].get()) t->gameObject()->SetActive(i == 0);
}

void ChildPageSwitcher::SetPointActive(bool active, int index) {
    if (index < 0 || index >= static_cast<int>(Points.size())) return;
    if (engine::Transform* t = Points[index].get()) t->gameObject()->SetActive(active);
}

void ChildPageSwitcher::Begin() {
    if (!Begun) Restart();
}

void ChildPageSwitcher::Restart() {
    Begun = true;
    Rebuild();
    // An empty path has no mean; its centre stays at the origin.
    Center = GameHelpers::GetCentroid(PathPoints);
    Progress = 0.f;
}

void ChildPageSwitcher::Rebuild() {
    PathPoints.clear();
    // Dead references must go first because the next loop dereferences every point. This shifts
    // later points down, and with them the indices SetPointActive takes.
    std::erase_if(Points, [](const engine::Ref<engine::Transform>& point) { return !point; });
    for (const engine::Ref<engine::Transform>& point : Points) PathPoints.push_back(point->position());
    // Up to two points are kept as they are.
    if (PathPoints.size() > 2) {
        Smoother.Interpolate(PathPoints, Smoothing);
        // Fetched at once because the smoother is shared and holds the result of its latest use.
        PathPoints = Smoother.GetDrawingPoints();
    }
}

} // namespace lh
