// The lesson list menu, as the hub menu opens and closes it; the lesson tree comes with the rest
// of it.
#pragma once

#include "core/RootPanel.h"

namespace lh {

class LessonListMenu : public RootPanel<LessonListMenu> {
public:
    void Open() override;
    void Close() override;
};

} // namespace lh
