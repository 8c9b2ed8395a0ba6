// The learner's progress panel, as the hub menu opens and closes it; the course overview comes with
// the rest of it.
#pragma once

#include "core/RootPanel.h"

namespace lh {

class ProgressPanel : public RootPanel<ProgressPanel> {
public:
    void Open() override;
    void Close() override;
};

} // namespace lh
