// Two passes over the original: first every object and component of the copy is made, so that the
// map is whole, then the fields are copied through it. All of it inside one build batch, so nothing
// wakes before its fields are in place and a failed copy can go without a message having run.
#include "platform/object/Clone.h"

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

struct PendingFields {
    const Component* original;
    Component* copy;
};

// Makes the copy of `original` under `parent`; false names the type that cannot be copied.
bool CopyTree(const GameObject& original, Transform* parent, const std::string& name, CloneMap& map,
              std::vector<PendingFields>& fields, std::string& failedType, GameObject*& made) {
    const bool rect = dynamic_cast<const RectTransform*>(original.transform()) != nullptr;
    if (!rect && typeid(*original.transform()) != typeid(Transform)) {
        failedType = typeid(*original.transform()).name();
        return false;
    }
    // Taken before the copy is parented: a copy made under its own original must not copy itself.
    const std::vector<Transform*> children(original.transform()->children().begin(),
                                           original.transform()->children().end());
    GameObject* copy = rect ? GameObject::CreateUI(name) : GameObject::Create(name);
    made = copy;
    copy->SetActive(original.activeSelf());
    if (parent) copy->transform()->SetParent(parent, false);
    copy->setLayer(original.layer());
    if (original.tag() != copy->tag()) copy->setTag(original.tag());
    copy->isStatic = original.isStatic;
    copy->hideFlags = original.hideFlags;
    map.Add(&original, copy);
    map.Add(original.transform(), copy->transform());

    for (const auto& owned : original.components()) {
        const Component* component = owned.get();
        if (!component->IsAlive() || component == original.transform()) continue;
        Component* added = component->AddCloneTo(*copy);
        if (!added || typeid(*added) != typeid(*component)) {
            failedType = typeid(*component).name();
            return false;
        }
        map.Add(component, added);
        fields.push_back({component, added});
    }
    for (Transform* child : children) {
        GameObject* childCopy = nullptr;
        if (!CopyTree(*child->gameObject(), copy->transform(), child->gameObject()->name(), map, fields, failedType,
                      childCopy))
            return false;
    }
    return true;
}

void CopyPose(const Transform& original, Transform& copy, bool local) {
    auto* rectOriginal = dynamic_cast<const RectTransform*>(&original);
    auto* rectCopy = dynamic_cast<RectTransform*>(&copy);
    if (rectOriginal && rectCopy && local) {
        rectCopy->setAnchorMin(rectOriginal->anchorMin());
        rectCopy->setAnchorMax(rectOriginal->anchorMax());
        rectCopy->setPivot(rectOriginal->pivot());
        rectCopy->setSizeDelta(rectOriginal->sizeDelta());
        rectCopy->setAnchoredPosition3D(rectOriginal->anchoredPosition3D());
    } else if (rectOriginal && rectCopy) {
        rectCopy->setAnchorMin(rectOriginal->anchorMin());
        rectCopy->setAnchorMax(rectOriginal->anchorMax());
        rectCopy->setPivot(rectOriginal->pivot());
        rectCopy->setSizeDelta(rectOriginal->sizeDelta());
    }
    if (local) {
        if (!rectOriginal) copy.setLocalPosition(original.localPosition());
        copy.setLocalRotation(original.localRotation());
        copy.setLocalScale(original.localScale());
    } else {
        copy.SetPositionAndRotation(original.position(), original.rotation());
        copy.setLocalScale(original.lossyScale());
    }
}

void CopyPoses(const Transform& original, Transform& copy, bool local) {
    CopyPose(original, copy, local);
    for (int i = 0; i < original.childCount() && i < copy.childCount(); ++i)
        CopyPoses(*original.GetChild(i), *copy.GetChild(i), true);
}

} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!engine::IsAlive(original)) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    detail::BeginBatch();
    CloneMap map;
    std::vector<PendingFields> fields;
    std::string failedType;
    GameObject* root = nullptr;
    if (!CopyTree(*original, parent, original->name() + "(Clone)", map, fields, failedType, root)) {
        // Nothing of the copy woke (the batch holds every Awake), so it goes without a message.
        if (root) Object::DestroyImmediate(root);
        detail::EndBatch();
        Debug::LogError(std::string(CloneLog::NotCopyableLog) + failedType);
        return nullptr;
    }
    CopyPoses(*original->transform(), *root->transform(), parent != nullptr);
    for (const PendingFields& f : fields) {
        if (auto* behaviour = dynamic_cast<const Behaviour*>(f.original))
            static_cast<Behaviour*>(f.copy)->setEnabled(behaviour->enabled());
        try {
            f.original->CopyFieldsTo(*f.copy, map);
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
    detail::EndBatch();
    return root->IsAlive() ? root : nullptr;
}

} // namespace engine
