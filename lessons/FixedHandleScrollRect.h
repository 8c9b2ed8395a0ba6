// A scroll view whose scroll bar handles keep one size (0.2) whatever the content's length.
#pragma once

#include "platform/ui/ScrollRect.h"

namespace lh {

class FixedHandleScrollRect : public engine::ScrollRect {
public:
    static constexpr float HandleSize = 0.2f;

    void LateUpdate() override {
        engine::ScrollRect::LateUpdate();
        FixHandles();
    }
    void Rebuild() override {
        engine::ScrollRect::Rebuild();
        FixHandles();
    }

private:
    void FixHandles() {
        if (engine::Scrollbar* bar = verticalScrollbar().get()) bar->setSize(HandleSize);
        if (engine::Scrollbar* bar = horizontalScrollbar().get()) bar->setSize(HandleSize);
    }
};

} // namespace lh
