/*
 * Rebuilds the course buttons from the configured entries on each Show and then reveals the
 * picker. The offered keys only decide how an entry looks and which callback its button gets; the
 * order, and which courses appear, come from Entries.
 */
#include "core/CoursePicker.h"

#include "core/CourseEntryView.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

#include <algorithm>

namespace lh {

void CoursePicker::Show(const std::vector<std::string>& offeredKeys, engine::Action<const std::string&> onChosen,
                        engine::Action<> onOther) {
    if (EntryParent) {
        // Walked from the last child down, so the remaining indexes hold even if a child leaves
        // the list at once.
        for (int i = EntryParent->childCount() - 1; i >= 0; --i)
            engine::Object::Destroy(EntryParent->GetChild(i)->gameObject());
    }
    for (const CourseEntry& entry : Entries) {
        engine::GameObject* go = EntryPrefab ? engine::Instantiate(EntryPrefab, EntryParent.get()) : nullptr;
        auto* view = go ? go->GetComponent<CourseEntryView>() : nullptr;
        if (!view) {
            engine::Debug::LogError("The course entry prefab has no course entry view.");
            continue;
        }
        // An offered key with no configured entry matches nothing here and so gets no button.
        const bool offered = std::find(offeredKeys.begin(), offeredKeys.end(), entry.Key) != offeredKeys.end();
        if (view->NameText) view->NameText->setText(entry.DisplayName);
        if (view->Picture) view->Picture->sprite = offered ? entry.OfferedImage : entry.LockedImage;
        if (view->StateText) view->StateText->setText(std::string(offered ? OpenActionText : CourseLockedText));
        if (!view->Button) continue;
        if (auto* image = view->Button->gameObject()->GetComponent<engine::Image>())
            image->sprite = offered ? view->OfferedButtonSprite : view->LockedButtonSprite;
        if (offered) {
            // The click comes long after Show has returned, so the listener holds its own copies
            // of the key and the callback, not references into Entries or the arguments.
            const std::string key = entry.Key;
            view->Button->onClick.AddListener([onChosen, key] {
                if (onChosen) onChosen(key);
            });
        } else {
            view->Button->onClick.AddListener([onOther] {
                if (onOther) onOther();
            });
        }
    }
    gameObject()->SetActive(true);
}

} // namespace lh
