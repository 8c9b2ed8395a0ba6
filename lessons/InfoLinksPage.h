// A catalogue page of three CSV tables, one per tab: headers, web links and content entries in a
// recycling list. A link opens in the browser; a content entry hides the page and loads its scene
// additively through the slot; back unloads it and shows the page again.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/AdditiveSceneSlot.h"
#include "lessons/ExerciseKind.h"
#include "lessons/InfoLinkRecord.h"
#include "lessons/RecyclingScrollRect.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Resources.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Button.h"

namespace lh {

class InfoLinksPage : public engine::MonoBehaviour {
public:
    // Column 1 of a link row holding this shows the plain link icon (kind 0); any other the second.
    static constexpr std::string_view PlainLinkMarker = "link";
    static constexpr std::string_view BadKindMessage = "Unknown entry kind in an info table: ";
    static constexpr float ReloadPause = 0.5f;

    static inline engine::Ref<InfoLinksPage> Instance;
    static inline engine::ResetWithRuntime instanceReset_{[] { Instance = nullptr; }};

    engine::Ref<AdditiveSceneSlot> SceneSlot;
    engine::Ref<engine::GameObject> PageRoot;
    engine::Ref<engine::GameObject> ContentOverlay;
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Behaviour> PageInput;
    std::vector<ExerciseIconSprite> IconTable;
    std::shared_ptr<engine::TextAsset> TableAsset1;
    std::shared_ptr<engine::TextAsset> TableAsset2;
    std::shared_ptr<engine::TextAsset> TableAsset3;
    engine::Ref<RecyclingScrollRect> RecordList;
    engine::Ref<engine::Button> TabButton1;
    engine::Ref<engine::Button> TabButton2;
    engine::Ref<engine::Button> TabButton3;
    const InfoLinkRecordList* CurrentRecords = nullptr;
    InfoLinkRecordList Records1;
    InfoLinkRecordList Records2;
    InfoLinkRecordList Records3;
    std::string LoadedKey;

    // 24 icon entries, kinds 0 to 23, without sprites (the scene assigns them).
    InfoLinksPage();

    // Wires the buttons, parses the three tables (a bad kind ends only its own table), wires the
    // list and shows tab 1 from the top.
    void Start() override;

    // Column 0 empty: no record. Not an integer: a header. An integer with column 2 empty: a link
    // (title 3, address 4). Otherwise a content entry (title 1, key 2, kind named in 3; a name
    // of no kind throws std::invalid_argument with BadKindMessage and the text). Missing columns
    // read empty.
    static std::optional<InfoLinkRecord> TryParseRow(const std::vector<std::string>& fields);

    void ShowTable(int table);
    void BindCell(IRecyclingCell& cell, int index);
    void OnRowClicked(IRecyclingCell& cell, const CellRecordPtr& record);
    // The first icon entry of the kind, else entry 0's.
    std::shared_ptr<engine::Sprite> GetIcon(ExerciseKind kind) const;

    void OpenContent(std::string key);
    void CloseContent();
    // Closes, waits ReloadPause and opens LoadedKey again.
    void ReloadContent();
    void EnableBackButton();

private:
    InfoLinkRecordList& Records(int table);
    void ParseTable(int table, const std::shared_ptr<engine::TextAsset>& asset);
    engine::Coroutine LoadContentRoutine(std::string key);
    engine::Coroutine CloseContentRoutine();
    engine::Coroutine ReloadContentRoutine();
    void ShowTable1() { ShowTable(1); }
    void ShowTable2() { ShowTable(2); }
    void ShowTable3() { ShowTable(3); }
};

} // namespace lh
