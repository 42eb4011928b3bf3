#pragma once
// What the rest of the game sees of a screen that opens over it: it can be shown and
// closed, reports whether its show or close animation runs, and takes the two close
// callbacks of the panel manager.
#include "engine/core/SceneObject.h"

#include <functional>

namespace tessel::game
{
class IPanel
{
public:
    using CloseStartCallback = std::function<void(IPanel&)>;
    // The panel and its IsDeleteOnClose.
    using CloseFinishCallback = std::function<void(IPanel&, bool)>;

    virtual ~IPanel() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual SceneObject& GetSceneObject() const = 0;
    // True while the show animation runs.
    virtual bool IsShown() const = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsCanCloseByBack() const = 0;
    // Stores both callbacks, replacing any stored before.
    virtual void InitCloseCallbacksInUIManager(CloseStartCallback start, CloseFinishCallback finish) = 0;
};
} // namespace tessel::game
