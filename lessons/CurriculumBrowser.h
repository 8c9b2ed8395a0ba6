// The hub's catalogue of the learner's course. Here so far: the live instance and opening and
// closing it; the tabs, units and item views come with the browser itself.
#pragma once

#include "core/RootPanel.h"

namespace lh {

class CurriculumBrowser : public RootPanel<CurriculumBrowser> {
public:
    // Blocks the avatar and plays the browser's sound; Close frees the avatar.
    void Open() override;
    void Close() override;
};

} // namespace lh
