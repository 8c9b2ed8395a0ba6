// Scrolling a 100,000-record recycling list by one cell step per frame for 10,000 frames, against a
// plain loop in the same run that computes the same visible range and binds the same records into
// a fixed array of cells. `ratio` is list time over plain time; `allocations` and `cells_made` count
// what the list's scrolling made after the pool had grown (both should read 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lessons/CellPool.h"
#include "lessons/RecyclingListDemo.h"
#include "lessons/RecyclingScrollRect.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace {
std::atomic<long> allocations{0}; // outlives resets: a counter of this benchmark process
} // namespace

// Counts every allocation of the process; the matching deletes free what malloc gave.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace lh;
using engine::GameObject;
using engine::RectTransform;
using Clock = std::chrono::steady_clock;

constexpr int Records = 100000;
constexpr int Frames = 10000;
constexpr float Viewport = 400.f;
constexpr float CellHeight = 40.f;
constexpr float Spacing = 10.f;
constexpr float Step = CellHeight + Spacing;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::shared_ptr<engine::Prefab> CellPrefab() {
    return std::make_shared<engine::Prefab>("Cell", [](GameObject& root) {
        root.AddComponent<RectTransform>()->setSizeDelta({300, CellHeight});
        auto* cell = root.AddComponent<DemoCell>();
        cell->Label = GameObject::CreateUI("Label", root.transform())->AddComponent<engine::TextLabel>();
    });
}

void BM_ScrollRecyclingList(benchmark::State& state) {
    engine::Runtime::Reset();
    std::vector<CellRecordPtr> records;
    records.reserve(Records);
    for (int i = 0; i < Records; ++i) records.push_back(std::make_shared<const DemoRecord>(std::to_string(i)));
    ArrayRecordSource source(records);

    GameObject* view = GameObject::CreateUI("List");
    static_cast<RectTransform*>(view->transform())->setSizeDelta({300, Viewport});
    auto* content = static_cast<RectTransform*>(GameObject::CreateUI("Content", view->transform())->transform());
    auto* list = view->AddComponent<RecyclingScrollRect>();
    list->content = content;
    list->movementType = engine::ScrollRect::MovementType::Unrestricted;
    list->Initialize(RecyclingScrollRect::VerticalList, CellPrefab(), {300, CellHeight}, Spacing);
    list->CellBinder.Add([&source](IRecyclingCell& cell, int index) { cell.Bind(source.RecordAt(index)); });
    list->ReloadData(Records);

    // The plain loop's cells: as many as the list may hold, made up front.
    constexpr int Slots = static_cast<int>(Viewport / Step) + 2;
    std::vector<DemoCell*> plainCells;
    for (int i = 0; i < Slots; ++i)
        plainCells.push_back(engine::Instantiate(CellPrefab().get())->GetComponent<DemoCell>());

    auto scrollList = [&] {
        for (int f = 0; f < Frames; ++f) {
            content->setAnchoredPosition({0, static_cast<float>(f) * Step});
            list->LateUpdate(); // the view's frame step: clamping, then onValueChanged to the range
        }
    };
    auto plainLoop = [&] {
        int shownFirst = 0, shownEnd = 0;
        for (int f = 0; f < Frames; ++f) {
            const float position = static_cast<float>(f) * Step;
            const float end = std::min(Records * Step, position + Viewport);
            const int first = std::min(Records, static_cast<int>(std::floor(std::max(0.f, position) / Step)));
            const int last = std::min(Records, static_cast<int>(std::ceil(end / Step)));
            for (int i = first; i < last; ++i)
                if (i < shownFirst || i >= shownEnd)
                    plainCells[static_cast<size_t>(i % Slots)]->Bind(source.RecordAt(i));
            shownFirst = first;
            shownEnd = last;
        }
        benchmark::DoNotOptimize(shownFirst);
    };

    scrollList(); // the pool grows here
    content->setAnchoredPosition({0, 0});
    list->LateUpdate();
    const int madeBefore = list->Controller->Pool().MadeCount();
    double listTime = 0, plainTime = 0;
    long listAllocations = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        auto t0 = Clock::now();
        scrollList();
        auto t1 = Clock::now();
        listAllocations += allocations.load() - before;
        content->setAnchoredPosition({0, 0});
        list->LateUpdate();
        auto t2 = Clock::now();
        plainLoop();
        auto t3 = Clock::now();
        listTime += Seconds(t1 - t0);
        plainTime += Seconds(t3 - t2);
    }
    state.counters["ratio"] = plainTime > 0 ? listTime / plainTime : 0;
    state.counters["ns_per_frame"] = 1e9 * listTime / (static_cast<double>(state.iterations()) * Frames);
    state.counters["plain_ns_per_frame"] = 1e9 * plainTime / (static_cast<double>(state.iterations()) * Frames);
    state.counters["allocations"] = static_cast<double>(listAllocations);
    state.counters["cells_made"] = list->Controller->Pool().MadeCount() - madeBefore;
    state.counters["cells"] = list->Controller->Pool().MadeCount();
    engine::Runtime::Reset();
}
BENCHMARK(BM_ScrollRecyclingList)->Unit(benchmark::kMillisecond);

} // namespace
