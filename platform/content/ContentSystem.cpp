// Content catalogs, bundle downloads with their cache and hash check, and content scenes.
#include "platform/content/ContentSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/content/ContentBundle.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {

// Steps the content system from the frame loop; kept across scene loads.
class ContentCallbacks final : public MonoBehaviour {
public:
    void Update() override { ContentSystem::Tick(); }
};

using BundleDone = std::function<void(std::shared_ptr<ContentBundle>, std::string error)>;

// One transfer shared by the requests for the same bundle key. The waiters are called in the order
// they asked, with either a bundle or an error text.
struct Download {
    std::vector<BundleDone> waiters;
    std::unique_ptr<WebRequest> request;
};

// The frame is the one in which the action was queued; Tick runs it once the current frame is
// greater.
struct Later {
    int32_t frame;
    std::function<void()> action;
};

struct State {
    std::vector<std::shared_ptr<ResourceLocator>> locators;
    std::map<std::string, std::string, std::less<>> properties;
    // Values already read by EvaluateString. They win over properties, so a property set again
    // shows its new value after ClearCachedPropertyValues.
    std::map<std::string, std::string, std::less<>> cachedProperties;
    std::vector<Later> later;
    // Weak, so this map doesn't keep bundle bytes in memory: an entry is reused while a scene load
    // still holds the bundle, and afterwards the bytes come from disk or the network again.
    std::map<std::string, std::weak_ptr<ContentBundle>> bundles; // by name and hash
    std::map<std::string, Download> downloads;
    std::vector<std::unique_ptr<WebRequest>> retired; // finished requests, freed outside their callbacks
    // Loads started without activateOnLoad. Tick completes them once their scene is held ready.
    std::vector<std::shared_ptr<SceneLoadOperation>> awaitingActivation;
    Ref<GameObject> callbacks;
    int downloadCount = 0;
};

State& S() {
    static State state;
    return state;
}
// Downloads, deferred completions and caches belong to one run of the runtime.
const ResetWithRuntime stateReset{&ContentSystem::ResetForTests};

// The load and unload calls go through here first, because without this object nothing in the
// frame loop would call Tick and the deferred completions would stay queued.
void EnsureCallbacks() {
    if (S().callbacks) return;
    GameObject* go = GameObject::Create(std::string(ContentSystem::CallbackObjectName));
    go->AddComponent<ContentCallbacks>();
    Object::DontDestroyOnLoad(go);
    S().callbacks = go;
}

// Runs in the content step of a later frame.
void RunLater(std::function<void()> action) { S().later.push_back({Time::frameCount(), std::move(action)}); }

// Logs at once but fails the operation from a later Tick, so the caller gets the handle back and
// can attach to it before it completes. The captured pointer keeps the operation alive until then.
template <class Op> void FailLater(const std::shared_ptr<Op>& op, std::string error) {
    Debug::LogError(error);
    RunLater([op, error = std::move(error)] { op->Fail(error); });
}

// Just the text is folded, so the prefix has to be passed in lower case.
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsRemote(std::string_view address) {
    return StartsWithIgnoreCase(address, "http://") || StartsWithIgnoreCase(address, "https://");
}

std::string LocalPath(std::string_view address) {
    if (StartsWithIgnoreCase(address, "file://")) address.remove_prefix(7);
    return std::string(address);
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// With the hash in the key, a bundle that keeps its name but changes its content gets its own
// entry. Lowering the hash makes "AB12" and "ab12" spellings of the same hash share one entry.
std::string BundleKey(const ResourceLocation& loc) { return loc.PrimaryKey() + "#" + Lower(loc.BundleHash()); }

// The bundle, once its bytes match the catalog's hash.
std::shared_ptr<ContentBundle> Accept(const ResourceLocation& loc, std::vector<uint8_t> bytes) {
    // Nothing is checked here; callers must have compared the bytes with ContentHash::Matches
    // first.
    auto b = std::make_shared<ContentBundle>();
    b->name = loc.PrimaryKey();
    b->fileName = loc.BundleFileName();
    b->hash = Lower(loc.BundleHash());
    // The last argument turns parse exceptions off, so bytes that are not JSON give a discarded
    // value instead of failing the bundle. This has to come before the bytes are moved away on the
    // next line.
    b->json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    b->bytes = std::move(bytes);
    S().bundles[BundleKey(loc)] = b;
    return b;
}

std::string HashMismatch(const ResourceLocation& loc, const std::vector<uint8_t>& bytes, std::string_view from) {
    return "Content bundle '" + loc.PrimaryKey() + "' from " + std::string(from) +
           " does not match its hash (catalog " + loc.BundleHash() + ", file " + ContentHash::Of(bytes) +
           "); nothing of it is loaded";
}

void OnDownloaded(const std::string& key, std::shared_ptr<const ResourceLocation> loc, const std::string& address,
                  const std::string& cachePath) {
    // The entry leaves the map before any waiter runs, so a waiter that asks for the same bundle
    // again does not join a finished transfer. The node keeps the Download alive until this
    // function returns.
    auto node = S().downloads.extract(key);
    // No entry means the download was forgotten in the meantime, as a reset does.
    if (node.empty()) return;
    Download& d = node.mapped();
    WebRequest* req = d.request.get();
    std::shared_ptr<ContentBundle> bundle;
    std::string error;
    if (req->result() != WebRequestResult::Success) {
        error = "Content bundle '" + loc->PrimaryKey() + "' could not be downloaded from " + address + ": " +
                req->error() + " (" + std::to_string(req->responseCode()) + ")";
    } else {
        std::vector<uint8_t> bytes = req->downloadHandler()->data();
        if (!ContentHash::Matches(loc->BundleHash(), bytes)) {
            error = HashMismatch(*loc, bytes, address);
        } else {
            // A failed write costs no more than a later download; the bundle is still accepted
            // from memory.
            if (!File::WriteAllBytes(cachePath, bytes))
                Debug::LogWarning("Content bundle '" + loc->PrimaryKey() + "' could not be kept in the cache");
            bundle = Accept(*loc, std::move(bytes));
        }
    }
    // This runs inside the request's own completion. Leaving the request in the node would free it
    // on return, so its ownership moves to the retired list for Tick to clear.
    S().retired.push_back(std::move(d.request));
    // Waiters tell failure by the null bundle; the error text is empty on success.
    for (auto& done : d.waiters) done(bundle, error);
}

// Tries a bundle still in memory, then a local file, then the disk cache, and last a download. In
// the first three cases, and on early errors, done is called before this function returns, so
// callers must cope with both an immediate and a later answer.
void FetchBundle(const std::shared_ptr<const ResourceLocation>& loc, BundleDone done) {
    const std::string key = BundleKey(*loc);
    if (auto it = S().bundles.find(key); it != S().bundles.end())
        if (auto b = it->second.lock()) return done(b, {});

    // The transformed address decides between file and download, so a transform can redirect a
    // remote bundle to a local file. Local bundles are read in place and not copied to the cache.
    const std::string address = ContentSystem::TransformInternalId(*loc);
    if (!IsRemote(address)) {
        std::string path = LocalPath(address);
        auto bytes = File::Exists(path) ? File::ReadAllBytes(path) : std::nullopt;
        if (!bytes)
            return done(nullptr, "Content bundle '" + loc->PrimaryKey() + "' could not be read from " + address);
        if (!ContentHash::Matches(loc->BundleHash(), *bytes)) return done(nullptr, HashMismatch(*loc, *bytes, address));
        return done(Accept(*loc, std::move(*bytes)), {});
    }

    auto cachePath = Path::SafeCombine(ContentSystem::CacheFolder(), loc->BundleFileName());
    // A file name that SafeCombine turns down ends here, before anything is read, written or
    // deleted under that path.
    if (!cachePath) return done(nullptr, "Content bundle '" + loc->PrimaryKey() + "' has an unusable file name");
    if (File::Exists(*cachePath)) {
        auto bytes = File::ReadAllBytes(*cachePath);
        // The cached file is hashed again on each read from disk. Files are stored by file name
        // and not by hash, so a new catalog hash for the same file name also fails this test, and
        // the old file is deleted and replaced.
        if (bytes && ContentHash::Matches(loc->BundleHash(), *bytes)) return done(Accept(*loc, std::move(*bytes)), {});
        Debug::LogWarning("Cached content bundle '" + loc->BundleFileName() + "' is damaged; downloading it again");
        File::Delete(*cachePath);
    }

    // The first request creates the entry and starts the transfer; later ones find it and just add
    // their waiter. Two loads of one bundle in the same frame therefore send one request.
    Download& d = S().downloads[key];
    d.waiters.push_back(std::move(done));
    if (d.waiters.size() > 1) return; // already on its way
    d.request = WebRequest::Get(address);
    // Counts started transfers, so joined requests and cache hits leave it unchanged.
    ++S().downloadCount;
    auto op = d.request->SendWebRequest();
    // Everything OnDownloaded needs is captured by value, because the locals and the caller's
    // reference to the location are gone by the time the transfer ends.
    op->OnCompleted([key, loc, address, path = *cachePath](AsyncOperation&) { OnDownloaded(key, loc, address, path); });
}

void FinishCatalog(const std::shared_ptr<CatalogLoadOperation>& op, const std::string& text,
                   const std::string& address);

} // namespace

// ---- Ids and properties ------------------------------------------------------------------------

std::string ContentSystem::TransformInternalId(const ResourceLocation& location) {
    if (!InternalIdTransformFunc) return location.InternalId();
    try {
        // The function is supplied from outside, so a throw is contained here and does not break
        // off the load that asked for the address.
        return InternalIdTransformFunc(location);
    } catch (...) {
        Debug::LogException(std::current_exception());
        return location.InternalId();
    }
}

void ContentSystem::SetRuntimeProperty(std::string name, std::string value) {
    S().properties[std::move(name)] = std::move(value);
}

void ContentSystem::ClearCachedPropertyValues() { S().cachedProperties.clear(); }

// Copies the text piece by piece and swaps each "{Name}" for a cached value, a property or a
// default, in that order. With Host set to "cdn" and V unknown, "{Host}/c_{V}.json" becomes
// "cdn/c_{V}.json". Inserted values are not scanned again, so braces inside them stay as they are.
std::string ContentSystem::EvaluateString(std::string_view text, const PropertyDefaults& defaults) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        // A brace that is not closed, or no brace at all, ends the loop; the rest of the text is
        // then copied as it stands after it.
        if (close == std::string_view::npos) break;
        out.append(text.substr(i, open - i));
        std::string_view name = text.substr(open + 1, close - open - 1);
        auto& st = S();
        if (auto c = st.cachedProperties.find(name); c != st.cachedProperties.end()) {
            out += c->second;
        } else if (auto p = st.properties.find(name); p != st.properties.end()) {
            // Properties are cached on first use but defaults are not, so a property set after a
            // default was used still takes effect.
            st.cachedProperties.emplace(std::string(name), p->second);
            out += p->second;
        } else if (auto d = defaults.find(name); d != defaults.end()) {
            out += d->second;
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        i = close + 1;
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

// ---- Catalogs and locators ---------------------------------------------------------------------

namespace {
void FinishCatalog(const std::shared_ptr<CatalogLoadOperation>& op, const std::string& text,
                   const std::string& address) {
    std::string error;
    // A text that cannot be read gives a null locator and fills in the reason.
    auto locator = ResourceLocator::FromJson(text, address, error);
    if (!locator) {
        std::string message = "Content catalog from " + address + " could not be read: " + error;
        Debug::LogError(message);
        op->Fail(message);
        return;
    }
    // The locator is registered and stored in the operation before Succeed, so code woken by the
    // completion can already look up keys and read Result().
    ContentSystem::AddResourceLocator(locator);
    op->locator_ = locator;
    op->Succeed();
}
} // namespace

std::shared_ptr<CatalogLoadOperation> ContentSystem::LoadContentCatalogAsync(std::string pathOrUrl) {
    auto op = std::make_shared<CatalogLoadOperation>();
    EnsureCallbacks();
    // The given path serves as both key and internal id, wrapped in a Catalog location so that the
    // transform function can treat it like any other location and tell it apart by type.
    ResourceLocation location(pathOrUrl, pathOrUrl, ResourceType::Catalog);
    std::string address = TransformInternalId(location);
    if (!IsRemote(address)) {
        std::string path = LocalPath(address);
        auto text = File::Exists(path) ? File::ReadAllText(path) : std::nullopt;
        if (!text) {
            FailLater(op, "Content catalog could not be read from " + address);
            return op;
        }
        // The file is read now but parsed in a later Tick, which keeps the operation from
        // completing inside this call.
        RunLater([op, text = std::move(*text), address] { FinishCatalog(op, text, address); });
        return op;
    }
    std::shared_ptr<WebRequest> req = WebRequest::Get(address);
    auto web = req->SendWebRequest();
    // The callback holds the request, since this function's own pointer goes away on return and
    // the result is still to be read from it.
    web->OnCompleted([op, req, address](AsyncOperation&) {
        if (req->result() != WebRequestResult::Success) {
            std::string message = "Content catalog could not be downloaded from " + address + ": " + req->error() +
                                  " (" + std::to_string(req->responseCode()) + ")";
            Debug::LogError(message);
            op->Fail(message);
        } else {
            FinishCatalog(op, req->downloadHandler()->text(), address);
        }
        // The request is freed from the frame loop, not inside its own completion.
        RunLater([req] {});
    });
    return op;
}

const std::vector<std::shared_ptr<ResourceLocator>>& ContentSystem::ResourceLocators() { return S().locators; }

void ContentSystem::AddResourceLocator(std::shared_ptr<ResourceLocator> locator) {
    if (locator) S().locators.push_back(std::move(locator));
}

void ContentSystem::RemoveResourceLocator(const std::shared_ptr<ResourceLocator>& locator) {
    // Removes each entry equal to the pointer, so a locator that was added twice is gone after one
    // call.
    std::erase(S().locators, locator);
}

void ContentSystem::ClearResourceLocators() { S().locators.clear(); }

bool ContentSystem::Locate(std::string_view key, ResourceType type, ResourceLocator::Locations& out) {
    out.clear();
    ResourceLocator::Locations found;
    // Results keep the order of the locators, so the catalog added first comes first in the list,
    // and that is the scene LoadSceneAsync picks with front().
    for (auto& locator : S().locators)
        if (locator->Locate(key, type, found)) out.insert(out.end(), found.begin(), found.end());
    return !out.empty();
}

// ---- Scenes ------------------------------------------------------------------------------------

std::shared_ptr<SceneLoadOperation> ContentSystem::LoadSceneAsync(std::string_view key, LoadSceneMode mode,
                                                                  bool activateOnLoad, int priority) {
    ResourceLocator::Locations locations;
    if (!Locate(key, ResourceType::Scene, locations)) {
        auto op = std::make_shared<SceneLoadOperation>();
        // The failed operation carries the priority as well, so the handle reads the same
        // whichever way the load goes.
        op->priority = priority;
        EnsureCallbacks();
        FailLater(op, "No content scene has the key '" + std::string(key) + "'");
        return op;
    }
    return LoadSceneAsync(locations.front(), mode, activateOnLoad, priority);
}

namespace {
void BuildContentScene(const std::shared_ptr<SceneLoadOperation>& op, ContentSceneBuilder builder,
                       std::shared_ptr<ContentBundle> bundle, LoadSceneMode mode, bool activateOnLoad);
}

std::shared_ptr<SceneLoadOperation> ContentSystem::LoadSceneAsync(std::shared_ptr<const ResourceLocation> location,
                                                                  LoadSceneMode mode, bool activateOnLoad,
                                                                  int priority) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->priority = priority;
    EnsureCallbacks();
    if (!location || location->ResourceType() != ResourceType::Scene) {
        FailLater(op, "A content scene load needs a scene location");
        return op;
    }
    op->sceneName_ = Path::GetFileNameWithoutExtension(location->InternalId());
    // The builder is looked up before the bundle is fetched, so a scene that cannot be built costs
    // no download.
    ContentSceneBuilder builder = ContentSceneRegistry::Find(op->sceneName_);
    if (!builder) {
        FailLater(op, "No content scene builder is registered for '" + op->sceneName_ + "'");
        return op;
    }
    std::shared_ptr<const ResourceLocation> bundle;
    for (auto& dep : location->Dependencies())
        if (dep->ResourceType() == ResourceType::Bundle) bundle = dep;
    if (!bundle) {
        FailLater(op, "Content scene '" + op->sceneName_ + "' names no bundle");
        return op;
    }
    // This callback may run before LoadSceneAsync returns, for instance with a cached bundle. The
    // failure therefore goes through FailLater and does not complete the operation directly.
    FetchBundle(bundle, [op, builder, mode, activateOnLoad](std::shared_ptr<ContentBundle> b, std::string error) {
        if (!b) FailLater(op, std::move(error));
        else BuildContentScene(op, builder, std::move(b), mode, activateOnLoad);
    });
    return op;
}

namespace {
// Queues the scene and links its operation to the caller's. The builder runs later, so the scene
// handle and the failure text live in shared objects that the builder fills and the completion
// callback reads. The builder's closure also owns the bundle, which keeps the bytes alive until
// they are used.
void BuildContentScene(const std::shared_ptr<SceneLoadOperation>& op, ContentSceneBuilder builder,
                       std::shared_ptr<ContentBundle> bundle, LoadSceneMode mode, bool activateOnLoad) {
    auto handle = std::make_shared<int>(0);
    auto failure = std::make_shared<std::string>();
    std::string name = op->sceneName();
    auto sceneOp = SceneManager::LoadSceneFromBuilder(
        name,
        [handle, failure, builder, bundle, name](Scene& scene) {
            *handle = scene.handle();
            // An exception stops here and becomes a failure text, so it does not escape into the
            // scene step.
            try {
                builder(scene, *bundle);
            } catch (...) {
                Debug::LogException(std::current_exception());
                *failure = "The builder of content scene '" + name + "' failed";
                // Gone before anything of it wakes: no half-built scene is left.
                for (GameObject* root : scene.GetRootGameObjects()) Object::DestroyImmediate(root);
            }
        },
        mode);
    if (!sceneOp) {
        FailLater(op, "Content scene '" + name + "' could not be queued");
        return;
    }
    sceneOp->priority = op->priority;
    // When false, the scene is held back until SceneInstance::ActivateAsync sets the flag.
    sceneOp->allowSceneActivation = activateOnLoad;
    SceneInstance& instance = op->instance_;
    // The same shared integer the builder writes to, so SceneInstance::scene() starts out as scene
    // 0 and turns into the real one without another update.
    instance.handle_ = handle;
    instance.sceneOperation_ = sceneOp;
    // The operation owns the scene operation through its instance. A strong pointer in the
    // callback would close a cycle and could keep both alive, so it is weak, and a caller may drop
    // the operation while the scene goes on loading.
    std::weak_ptr<SceneLoadOperation> weak = op;
    sceneOp->OnCompleted([weak, handle, failure](AsyncOperation&) {
        auto self = weak.lock();
        if (!failure->empty()) {
            // The handle is non-zero once the builder has been entered, so there is an emptied
            // scene to unload. Zeroing it afterwards keeps SceneInstance::scene() from naming the
            // unloaded scene.
            if (*handle) detail::UnloadSceneNow(*handle);
            *handle = 0;
            Debug::LogError(*failure);
            if (self) self->Fail(*failure);
            return;
        }
        // For a load held at 0.9, Tick has already completed the operation, and Succeed does
        // nothing the second time.
        if (self) self->Succeed();
    });
    // The list holds a strong pointer, so the operation lives until Tick has completed it even if
    // the caller lets go.
    if (!activateOnLoad) S().awaitingActivation.push_back(op);
}
} // namespace

std::shared_ptr<ContentOperation> ContentSystem::UnloadSceneAsync(const std::shared_ptr<SceneLoadOperation>& handle,
                                                                  bool autoReleaseHandle) {
    auto op = std::make_shared<ContentOperation>();
    EnsureCallbacks();
    if (!handle || !handle->IsValid()) {
        FailLater(op, "Unloading a content scene through an invalid handle");
        return op;
    }
    Scene scene = handle->Result().scene();
    // The status alone is not enough: a load held at 0.9 has already succeeded although its scene
    // is not built, and a scene may have been unloaded by other means since. So the scene itself
    // is asked too.
    if (handle->status() != AsyncOperationStatus::Succeeded || !scene.isLoaded()) {
        FailLater(op, "Content scene '" + handle->sceneName() + "' is not loaded; nothing to unload");
        return op;
    }
    auto sceneOp = SceneManager::UnloadSceneAsync(scene);
    if (!sceneOp) {
        FailLater(op, "Content scene '" + handle->sceneName() + "' could not be unloaded");
        return op;
    }
    sceneOp->OnCompleted([op, handle, autoReleaseHandle](AsyncOperation&) {
        // The release comes before Succeed, so code woken by the completion already sees the load
        // handle as invalid. If the handle was released in the meantime, Release logs an error and
        // the unload still succeeds.
        if (autoReleaseHandle) Release(handle);
        op->Succeed();
    });
    return op;
}

void ContentSystem::Release(const std::shared_ptr<ContentOperation>& handle) {
    if (!handle || !handle->IsValid()) {
        Debug::LogError("Attempting to release a content operation handle that is not valid");
        return;
    }
    // IsValid needs a count of zero, so this goes from 0 to 1 and no further. It marks the handle
    // and does not unload the scene; that is the work of UnloadSceneAsync.
    ++handle->releaseCount_;
}

// ---- Frame step --------------------------------------------------------------------------------

std::string ContentSystem::CacheFolder() {
    std::string folder = Path::Combine(Application::persistentDataPath(), CacheFolderName);
    Directory::CreateDirectory(folder);
    return folder;
}

int ContentSystem::DownloadCount() { return S().downloadCount; }

void ContentSystem::Tick() {
    auto& st = S();
    // Requests retired by OnDownloaded since the last step are freed here, outside the completion
    // that retired them.
    st.retired.clear();
    const int32_t frame = Time::frameCount();
    std::vector<Later> due;
    std::vector<Later> keep;
    // Splits the queue by age and keeps its order. An action queued in frame 10 is kept by a Tick
    // in frame 10 and runs in frame 11.
    for (auto& l : st.later) (l.frame < frame ? due : keep).push_back(std::move(l));
    // The queue is put back before the actions run, because they may call RunLater themselves.
    // Such new entries carry the current frame and wait for a later one.
    st.later = std::move(keep);
    for (auto& l : due) {
        // Each action has its own try block, so one that throws does not cost the others their
        // turn.
        try {
            l.action();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
    std::erase_if(st.awaitingActivation, [](const std::shared_ptr<SceneLoadOperation>& op) {
        // Drops loads that were completed some other way, such as by the scene finishing or
        // failing.
        if (op->isDone()) return true;
        auto sceneOp = op->Result().sceneOperation_;
        // 0.9 is the progress at which a scene waits for its activation: at 0.5 the load stays in
        // the list, at 0.9 its operation succeeds while the scene is still held back.
        if (!sceneOp || sceneOp->progress() < 0.9f) return false;
        op->Succeed();
        return true;
    });
}

void ContentSystem::ResetForTests() {
    // The object is destroyed before the state is replaced, since the state holds the reference
    // used to find it; otherwise it would survive and go on calling Tick beside a new one.
    if (GameObject* go = S().callbacks.get()) Object::DestroyImmediate(go);
    S() = State{};
    // The transform function and the scene builders live outside State, so each needs its own
    // reset.
    InternalIdTransformFunc = nullptr;
    ContentSceneRegistry::Clear();
}

} // namespace engine
