/*
 * Turns a click on a label's link into a browser address: the inherited handler matches the index,
 * then OnLinkClicked finds the link and ResolveUrl builds the address.
 */
#include "lessons/LinkOpener.h"

#include "core/AppSettings.h"
#include "core/UrlOpener.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

namespace lh {

void LinkOpener::OnLinkClicked() {
    const engine::TextLabel* text = Text.get();
    // In a text with two links, indexes 0 and 1 pass; 2 or -1 logs a warning and opens nothing.
    if (!text || LinkIndex < 0 || static_cast<size_t>(LinkIndex) >= text->linkInfo.size()) {
        engine::Debug::LogWarning(engine::StringUtil::Format(MissingLinkLog, LinkIndex));
        return;
    }
    const engine::TextLinkInfo& link = text->linkInfo[static_cast<size_t>(LinkIndex)];
    engine::Debug::Log(engine::StringUtil::Format(LinkLogFormat, link.linkId));
    UrlOpener::Open(ResolveUrl(link));
}

std::string LinkOpener::ResolveUrl(const engine::TextLinkInfo& link) {
    const std::string& id = link.linkId;
    if (id.starts_with(AbsoluteUrlPrefixA) || id.starts_with(AbsoluteUrlPrefixB)) return id;
    return AppSettings::WebBaseUrl + std::string(AppSettings::CatalogPathJoiner) + id;
}

} // namespace lh
