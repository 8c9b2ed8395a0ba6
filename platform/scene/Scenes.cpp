// Scenes: the build list, loading (single and additive, immediate and async) and unloading.
#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/text/StringUtil.h"

namespace engine {

namespace detail {

// A queued load or unload; only the oldest one advances, one step per frame.
class SceneOperation : public AsyncOperation {
public:
    enum class Kind { Load, Unload };
    Kind kind = Kind::Load;
    std::string name;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    // A handle rather than a pointer, because the scene may be gone by the time this operation
    // reaches the front; UnloadSceneNow then does nothing and the operation still completes.
    int unloadHandle = 0;
    int steps = 0;
    SceneBuilder builder; // set: a scene that is not in the build list

    // Returns true when finished.
    bool Advance() {
        if (kind == Kind::Unload) {
            UnloadSceneNow(unloadHandle);
            Complete();
            return true;
        }
        // A load needs at least two calls. The first sets progress to 0.5 and returns false; the
        // second sets 0.9 and, if allowSceneActivation is true, goes straight on to build the
        // scene.
        if (steps < 2) {
            ++steps;
            SetProgress(steps == 1 ? 0.5f : 0.9f);
        }
        // While activation is held back, progress stays at 0.9 and this operation keeps its place
        // at the front, so everything queued behind it in sceneOps waits too.
        if (steps < 2 || !allowSceneActivation) return false;
        // LoadSceneNow looks the scene up again by name, so a registered scene is built with the
        // builder found at activation, not the one present when the load was queued.
        if (builder) BuildSceneNow(name, -1, builder, mode);
        else LoadSceneNow(name, buildIndex, mode);
        Complete();
        return true;
    }
};

} // namespace detail

namespace {

using detail::SceneData;
using detail::W;

// Created on first use, so Register can be called during static initialisation whatever order the
// files are initialised in.
std::vector<SceneRegistry::Entry>& Registry() {
    static std::vector<SceneRegistry::Entry> entries; // reset by Runtime::Reset (SceneRegistry::Clear)
    return entries;
}

const std::string& EmptyString() {
    static const std::string s;
    return s;
}

// Event handlers run through here so that an exception from one is logged and the scene
// bookkeeping after the call still happens.
void FireSafely(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) { Debug::LogException(std::current_exception()); }
}

} // namespace

// ---- Registry ----------------------------------------------------------------------------------

void SceneRegistry::Register(std::string name, SceneBuilder builder, int buildIndex) {
    auto& r = Registry();
    for (auto& e : r) {
        if (e.name == name) {
            e.builder = std::move(builder);
            return;
        }
    }
    if (buildIndex < 0) buildIndex = static_cast<int>(r.size());
    r.push_back({std::move(name), buildIndex, std::move(builder)});
}

// The pointer refers into the registry's vector and may dangle after the next Register or Clear,
// so callers copy what they need before running code that could register scenes.
const SceneRegistry::Entry* SceneRegistry::Find(std::string_view name) {
    for (auto& e : Registry())
        if (StringUtil::EqualsIgnoreCaseAscii(e.name, name)) return &e;
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::FindByIndex(int buildIndex) {
    for (auto& e : Registry())
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

int SceneRegistry::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }
void SceneRegistry::Clear() { Registry().clear(); }

// ---- Scene -------------------------------------------------------------------------------------

bool Scene::IsValid() const { return detail::FindScene(handle_) != nullptr; }
// A Scene looks its data up by handle on each call. The returned reference points into SceneData,
// so copy the string if it must outlive the scene.
const std::string& Scene::name() const {
    auto* s = detail::FindScene(handle_);
    return s ? s->name : EmptyString();
}
const std::string& Scene::path() const {
    auto* s = detail::FindScene(handle_);
    return s ? s->path : EmptyString();
}
int Scene::buildIndex() const {
    auto* s = detail::FindScene(handle_);
    return s ? s->buildIndex : -1;
}
bool Scene::isLoaded() const {
    auto* s = detail::FindScene(handle_);
    return s && s->isLoaded;
}
int Scene::rootCount() const {
    auto* s = detail::FindScene(handle_);
    return s ? static_cast<int>(s->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* s = detail::FindScene(handle_);
    if (!s) return {};
    std::vector<GameObject*> out;
    for (GameObject* g : s->roots)
        if (g->IsAlive()) out.push_back(g);
    return out;
}

// ---- Internal scene state ----------------------------------------------------------------------

namespace detail {

SceneData* FindScene(int handle) {
    for (auto& s : W().scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

namespace {
SceneData& NewScene(std::string name, int buildIndex, bool persistent) {
    World& w = W();
    auto s = std::make_unique<SceneData>();
    // Handles come from a rising counter, so a Scene kept after its data is gone finds nothing
    // instead of matching a newer scene.
    s->handle = w.nextSceneHandle++;
    s->name = std::move(name);
    s->path = "Assets/Scenes/" + s->name + ".unity";
    s->buildIndex = buildIndex;
    s->persistent = persistent;
    SceneData& ref = *s;
    // The persistent scene stays last in the list so hierarchy walks see it after the others.
    auto pos = std::find_if(w.scenes.begin(), w.scenes.end(), [](auto& x) { return x->persistent; });
    w.scenes.insert(pos, std::move(s));
    return ref;
}
} // namespace

SceneData& ActiveSceneData() {
    World& w = W();
    if (SceneData* s = FindScene(w.activeScene)) return *s;
    // There is always a scene to put new objects in.
    for (auto& s : w.scenes)
        if (!s->persistent) {
            w.activeScene = s->handle;
            return *s;
        }
    SceneData& s = NewScene("Untitled", -1, false);
    w.activeScene = s.handle;
    return s;
}

SceneData& PersistentScene() {
    for (auto& s : W().scenes)
        if (s->persistent) return *s;
    return NewScene("DontDestroyOnLoad", -1, true);
}

// The scene under construction takes precedence, so the builder of an additive load fills its own
// scene while another one stays active.
SceneData* TargetSceneForNewObjects() {
    if (SceneData* s = FindScene(W().buildingScene)) return s;
    return &ActiveSceneData();
}

void DestroySceneObjects(SceneData& s) {
    // The loop runs over a copy, since destroying a root may change s.roots. IsAlive is checked
    // because destroying one object may already have taken a later one with it.
    auto roots = s.roots;
    for (GameObject* r : roots)
        if (r->IsAlive()) RuntimeAccess::DestroyGameObjectNow(r);
    s.roots.clear();
}

void UnloadSceneNow(int handle) {
    World& w = W();
    SceneData* s = FindScene(handle);
    if (!s || s->persistent) return;
    DestroySceneObjects(*s);
    // The scene is marked as not loaded but stays in the list while handlers run, so they can
    // still read its name through the handle. The erase below frees the SceneData, after which s
    // must not be used.
    s->isLoaded = false;
    Scene gone(s->handle);
    bool wasActive = w.activeScene == handle;
    FireSafely([&] { w.sceneUnloaded.Raise(gone); });
    std::erase_if(w.scenes, [handle](auto& x) { return x->handle == handle; });
    if (wasActive) {
        // The first remaining non-persistent scene becomes active. If there is none, activeScene
        // stays 0, no event is raised, and ActiveSceneData picks or creates a scene on its next
        // call.
        w.activeScene = 0;
        for (auto& x : w.scenes)
            if (!x->persistent) {
                w.activeScene = x->handle;
                break;
            }
        if (w.activeScene) FireSafely([&] { w.activeSceneChanged.Raise(gone, Scene(w.activeScene)); });
    }
}

void LoadSceneNow(const std::string& name, int buildIndex, LoadSceneMode mode) {
    // An empty name means look up by index; that is how LoadScene(int) queues its request.
    const SceneRegistry::Entry* entry =
        name.empty() ? SceneRegistry::FindByIndex(buildIndex) : SceneRegistry::Find(name);
    if (!entry) {
        Debug::LogError("Scene '" + (name.empty() ? std::to_string(buildIndex) : name) +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // Copies: a builder may register scenes and move the list.
    SceneBuilder builder = entry->builder;
    std::string sceneName = entry->name;
    BuildSceneNow(sceneName, entry->buildIndex, builder, mode);
}

void BuildSceneNow(const std::string& name, int buildIndex, const SceneBuilder& builder, LoadSceneMode mode) {
    World& w = W();
    Scene previous(w.activeScene);
    if (mode == LoadSceneMode::Single) {
        // Handles are collected first because sceneUnloaded handlers run inside the loop and may
        // change w.scenes; each handle is then looked up again and skipped if its scene has gone.
        std::vector<int> handles;
        for (auto& s : w.scenes)
            if (!s->persistent) handles.push_back(s->handle);
        for (int h : handles) {
            SceneData* s = FindScene(h);
            if (!s) continue;
            DestroySceneObjects(*s);
            s->isLoaded = false;
            Scene gone(h);
            FireSafely([&] { w.sceneUnloaded.Raise(gone); });
            std::erase_if(w.scenes, [h](auto& x) { return x->handle == h; });
        }
        w.activeScene = 0;
    }
    SceneData& scene = NewScene(name, buildIndex, false);
    Scene loaded(scene.handle);
    // An additive load leaves the current active scene alone and takes over just when there is
    // none.
    if (mode == LoadSceneMode::Single || w.activeScene == 0) w.activeScene = scene.handle;

    // The outer value is saved so that a build started from inside another builder hands new
    // objects back to the outer scene when it ends.
    int outer = w.buildingScene;
    w.buildingScene = scene.handle;
    BeginBatch();
    try {
        Scene s(scene.handle);
        builder(s);
    } catch (...) { Debug::LogException(std::current_exception()); }
    // Reached even if the builder threw, because the catch above swallows the exception. Without
    // that, buildingScene would keep pointing at this scene and the batch would stay open.
    w.buildingScene = outer;
    EndBatch();

    // The previous scene has been removed by now, so handlers can compare its handle but cannot
    // read its name. This event comes before sceneLoaded.
    if (mode == LoadSceneMode::Single) FireSafely([&] { w.activeSceneChanged.Raise(previous, loaded); });
    FireSafely([&] { w.sceneLoaded.Raise(loaded, mode); });
}

void RunSceneStep() {
    World& w = W();
    // Takes the whole list before running it, so a LoadScene call made by a builder or handler
    // during these loads waits for the next step.
    auto sync = std::move(w.syncLoads);
    w.syncLoads.clear();
    for (auto& l : sync) LoadSceneNow(l.name, l.buildIndex, l.mode);
    if (!w.sceneOps.empty()) {
        // The shared_ptr copy keeps the operation alive during Advance. Operations queued by its
        // handlers go to the back, so begin() is still this one when it is erased.
        auto op = w.sceneOps.front();
        if (op->Advance()) w.sceneOps.erase(w.sceneOps.begin());
    }
}

} // namespace detail

// ---- SceneManager ------------------------------------------------------------------------------

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!SceneRegistry::Find(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // Nothing loads here; RunSceneStep does it later and looks the name up a second time, because
    // the registry may have changed meanwhile.
    W().syncLoads.push_back({std::string(name), -1, mode});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (!SceneRegistry::FindByIndex(buildIndex)) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    W().syncLoads.push_back({std::string(), buildIndex, mode});
}

namespace {
// Copies the name and index out of the entry rather than keeping the pointer, which a later
// Register could invalidate. The builder stays empty, which sends Advance to LoadSceneNow.
std::shared_ptr<AsyncOperation> QueueLoad(const SceneRegistry::Entry* e, LoadSceneMode mode) {
    auto op = std::make_shared<detail::SceneOperation>();
    op->name = e->name;
    op->buildIndex = e->buildIndex;
    op->mode = mode;
    W().sceneOps.push_back(op);
    return op;
}
} // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const auto* e = SceneRegistry::Find(name);
    if (!e) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return QueueLoad(e, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const auto* e = SceneRegistry::FindByIndex(buildIndex);
    if (!e) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return nullptr;
    }
    return QueueLoad(e, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneFromBuilder(std::string name, SceneBuilder builder,
                                                                   LoadSceneMode mode) {
    if (!builder || name.empty()) {
        Debug::LogError("A scene built from code needs a name and a builder");
        return nullptr;
    }
    auto op = std::make_shared<detail::SceneOperation>();
    op->name = std::move(name);
    op->mode = mode;
    // A set builder makes Advance call BuildSceneNow directly, so the registry is not consulted
    // and the scene gets build index -1.
    op->builder = std::move(builder);
    W().sceneOps.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    detail::SceneData* s = detail::FindScene(scene.handle());
    if (!s || s->persistent || !s->isLoaded) {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    int others = 0;
    // Each comparison adds 0 or 1. With A and B loaded, unloading A counts B and goes ahead; with
    // A alone the count is 0 and the call returns nullptr. The persistent scene does not count.
    for (auto& x : W().scenes) others += !x->persistent && x->isLoaded && x->handle != s->handle;
    if (others == 0) {
        Debug::LogError("Unloading the last loaded scene " + s->name + " is not supported");
        return nullptr;
    }
    auto op = std::make_shared<detail::SceneOperation>();
    op->kind = detail::SceneOperation::Kind::Unload;
    op->unloadHandle = s->handle;
    op->name = s->name;
    W().sceneOps.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene s = GetSceneByName(name);
    if (!s.IsValid()) {
        Debug::LogError("Scene to unload is invalid: " + std::string(name));
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

Scene SceneManager::GetActiveScene() { return Scene(detail::ActiveSceneData().handle); }

bool SceneManager::SetActiveScene(const Scene& scene) {
    detail::SceneData* s = detail::FindScene(scene.handle());
    if (!s || s->persistent || !s->isLoaded) return false;
    detail::World& w = W();
    if (w.activeScene == s->handle) return true;
    Scene previous(w.activeScene);
    w.activeScene = s->handle;
    FireSafely([&] { w.activeSceneChanged.Raise(previous, scene); });
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : W().scenes)
        if (!s->persistent && StringUtil::EqualsIgnoreCaseAscii(s->name, name)) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : W().scenes)
        if (!s->persistent && s->buildIndex == buildIndex) return Scene(s->handle);
    return Scene();
}

Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (auto& s : W().scenes) {
        if (s->persistent) continue;
        // The index counts non-persistent scenes in list order, so valid values run from 0 to
        // sceneCount() - 1; other values fall through to a default Scene.
        if (i++ == index) return Scene(s->handle);
    }
    return Scene();
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : W().scenes) n += !s->persistent;
    return n;
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return W().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return W().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return W().activeSceneChanged; }

} // namespace engine
