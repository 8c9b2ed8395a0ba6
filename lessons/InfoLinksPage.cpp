// The info and links page: its tables, rows, list and content scenes.
#include "lessons/InfoLinksPage.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/UrlOpener.h"
#include "lessons/CsvParser.h"
#include "lessons/RecordItemView.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"

namespace lh {

namespace {

// The view points into the row's own strings, so it must not outlive `fields`; whatever a record
// keeps is copied into its std::string members.
std::string_view Column(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? std::string_view(fields[i]) : std::string_view();
}

// The engine language's integer parse: surrounding white space, an optional sign, decimal digits
// that fit 32 bits.
bool IsInteger(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars reads a leading minus but rejects a plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" parses as 12 but stops before the end, and "3000000000" is used
    // up but does not fit 32 bits. Either one therefore makes its row a header.
    return error == std::errc() && end == text.data() + text.size();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

InfoLinksPage::InfoLinksPage() {
    IconTable.reserve(ExerciseKindCount);
    for (int kind = 0; kind < ExerciseKindCount; ++kind)
        IconTable.push_back({static_cast<ExerciseKind>(kind), nullptr});
}

void InfoLinksPage::Start() {
    if (BackButton) BackButton->onClick.AddListener(engine::Action<>(this, &InfoLinksPage::CloseContent));
    if (QuitButton) QuitButton->onClick.AddListener([] { engine::Application::Quit(); });
    Instance = this;

    // The tables have to be filled before ShowTable(1) at the end, which hands the list the first
    // table's row count.
    ParseTable(1, TableAsset1);
    ParseTable(2, TableAsset2);
    ParseTable(3, TableAsset3);

    if (RecordList) {
        RecordList->SetUpIfNeeded(); // its anchors first, so "the top" below is the list's top
        // Set before the first ReloadData, because the list has its cells filled through BindCell.
        RecordList->CellBinder.Set(engine::Action<IRecyclingCell&, int>(this, &InfoLinksPage::BindCell));
        RecordList->CellClicked.Set(
            engine::Action<IRecyclingCell&, const CellRecordPtr&>(this, &InfoLinksPage::OnRowClicked));
    }
    if (TabButton1) TabButton1->onClick.AddListener(engine::Action<>(this, &InfoLinksPage::ShowTable1));
    if (TabButton2) TabButton2->onClick.AddListener(engine::Action<>(this, &InfoLinksPage::ShowTable2));
    if (TabButton3) TabButton3->onClick.AddListener(engine::Action<>(this, &InfoLinksPage::ShowTable3));
    ShowTable(1);
}

// A number other than 2 or 3 falls back to the first table.
InfoLinkRecordList& InfoLinksPage::Records(int table) {
    if (table == 2) return Records2;
    if (table == 3) return Records3;
    return Records1;
}

void InfoLinksPage::ParseTable(int table, const std::shared_ptr<engine::TextAsset>& asset) {
    InfoLinkRecordList& records = Records(table);
    // Starting from an empty list makes a second parse replace the rows instead of adding to them,
    // and leaves a table without an asset empty.
    records = InfoLinkRecordList();
    if (!asset) {
        engine::Debug::LogWarning("The info page has no table " + std::to_string(table));
        return;
    }
    // Each accepted row is stored at once, so the rows before a bad one stay in the table when
    // TryParseRow throws.
    auto addRow = [&records](int, const std::vector<std::string>& fields) {
        if (auto record = TryParseRow(fields)) records.Add(std::make_shared<const InfoLinkRecord>(std::move(*record)));
    };
    try {
        CsvParser::Parse(asset->text(), CsvRowHandler(addRow));
    } catch (const std::invalid_argument& e) {
        // The rest of this table is lost; the other tables and the page still work.
        engine::Debug::LogError(e.what());
    }
}

std::optional<InfoLinkRecord> InfoLinksPage::TryParseRow(const std::vector<std::string>& fields) {
    const std::string_view first = Column(fields, 0);
    if (first.empty()) return std::nullopt;
    InfoLinkRecord record;
    // The order of the tests decides the kind of row. "Animals" in column 0 gives a header; "5",
    // "link", "", "Atlas" gives a web link titled Atlas; "7", "Pairs", "pairs_a", "Match" gives a
    // content entry titled Pairs that opens pairs_a.
    if (!IsInteger(first)) {
        record.Title = first;
        record.IsHeader = true;
        return record;
    }
    if (Column(fields, 2).empty()) {
        record.Title = Column(fields, 3);
        record.IsLink = true;
        record.Url = Column(fields, 4);
        // The comparison is exact, so "Link" or an empty column gives the MediaLink icon.
        record.Kind = Column(fields, 1) == PlainLinkMarker ? ExerciseKind::WebLink : ExerciseKind::MediaLink;
        return record;
    }
    const std::string_view kindName = Column(fields, 3);
    std::optional<ExerciseKind> kind = ParseExerciseKind(kindName);
    if (!kind) throw std::invalid_argument(std::string(BadKindMessage) + std::string(kindName));
    record.Title = Column(fields, 1);
    record.Text = Column(fields, 2);
    record.Kind = *kind;
    return record;
}

void InfoLinksPage::ShowTable(int table) {
    // Points at one of the page's own lists and is set even without a list view, so BindCell reads
    // from the tab chosen last. It must change before ReloadData, which may bind cells from it.
    CurrentRecords = &Records(table);
    if (!RecordList) return;
    RecordList->setVerticalNormalizedPosition(1.f);
    RecordList->ReloadData(CurrentRecords->Count());
}

void InfoLinksPage::BindCell(IRecyclingCell& cell, int index) {
    // Without a chosen table, or with an index beyond its rows, the cell is left as it is.
    if (!CurrentRecords || index < 0 || index >= CurrentRecords->Count()) return;
    const std::shared_ptr<const InfoLinkRecord>& record = CurrentRecords->Item(index);
    cell.Bind(record);
    // The icon is set apart from Bind because the icon table belongs to the page, not to the
    // record; other cell types get only the record.
    if (auto* view = dynamic_cast<RecordItemView*>(&cell)) view->SetIcon(GetIcon(record->Kind));
}

std::shared_ptr<engine::Sprite> InfoLinksPage::GetIcon(ExerciseKind kind) const {
    for (const ExerciseIconSprite& entry : IconTable)
        if (entry.kind == kind) return entry.sprite;
    // Reached when no entry has this kind; an empty table has no entry 0 to fall back on, so the
    // result is null.
    return IconTable.empty() ? nullptr : IconTable.front().sprite;
}

void InfoLinksPage::OnRowClicked(IRecyclingCell&, const CellRecordPtr& record) {
    const auto* info = dynamic_cast<const InfoLinkRecord*>(record.get());
    if (!info) return;
    if (info->IsLink) {
        UrlOpener::Open(info->Url);
        return;
    }
    // A header is no link and has no key, so clicking it does nothing.
    if (!info->Text.empty()) OpenContent(info->Text);
}

void InfoLinksPage::OpenContent(std::string key) {
    StartCoroutine(LoadContentRoutine(std::move(key)));
    if (PageInput) PageInput->setEnabled(false);
}

// The key is taken by value so that the coroutine holds its own copy across the await, whatever
// happens to the caller's string. ReloadContentRoutine passes LoadedKey, which this routine itself
// assigns.
engine::Coroutine InfoLinksPage::LoadContentRoutine(std::string key) {
    SetShown(PageRoot, false);
    if (SceneSlot) co_await SceneSlot->LoadRoutine(key);
    // Success is judged by whether the slot holds a scene after the wait, which also covers a page
    // without a slot.
    if (!SceneSlot || !SceneSlot->HasScene()) {
        // Nothing was loaded (the slot has said why): the page comes back instead of an empty overlay.
        SetShown(PageRoot, true);
        if (PageInput) PageInput->setEnabled(true);
        co_return;
    }
    // Stored only after a successful load, so a failed one leaves the previous key for
    // ReloadContent.
    LoadedKey = key;
    SetShown(ContentOverlay, true);
}

void InfoLinksPage::CloseContent() { StartCoroutine(CloseContentRoutine()); }

// The overlay goes before the unload and the page returns only after it, so the page never shows
// while the content scene is still being unloaded.
engine::Coroutine InfoLinksPage::CloseContentRoutine() {
    SetShown(ContentOverlay, false);
    if (SceneSlot) co_await SceneSlot->UnloadRoutine();
    SetShown(PageRoot, true);
    if (PageInput) PageInput->setEnabled(true);
}

void InfoLinksPage::ReloadContent() { StartCoroutine(ReloadContentRoutine()); }

engine::Coroutine InfoLinksPage::ReloadContentRoutine() {
    // Awaited rather than started on its own, so the old scene is unloaded before the pause and
    // the new load begin. The page is visible during the pause, until LoadContentRoutine hides it
    // again.
    co_await CloseContentRoutine();
    co_await engine::WaitForSeconds{ReloadPause};
    co_await LoadContentRoutine(LoadedKey);
}

void InfoLinksPage::EnableBackButton() {
    if (!BackButton) return;
    BackButton->setInteractable(true);
    BackButton->setEnabled(true);
}

} // namespace lh
