// The entries of the companion shop: one entry (name, icon, cost, id) and its two kinds, a
// companion the learner owns and chooses, and one the learner receives as a reward.
#pragma once

#include "hub/avatar/CatalogItem.h"

#include <string>

namespace lh {

class CompanionCatalogItem : public CatalogItem {
public:
    using CatalogItem::CatalogItem;

    // A key and value the entry carries for whoever pairs it; the catalog itself never reads them.
    std::string PairKey;
    std::string PairValue;
};

// Choosing it makes it the current companion.
class CompanionChoice : public CompanionCatalogItem {
public:
    using CompanionCatalogItem::CompanionCatalogItem;
};

// Choosing it unlocks it, with a popup.
class CompanionReward : public CompanionCatalogItem {
public:
    using CompanionCatalogItem::CompanionCatalogItem;
};

} // namespace lh
