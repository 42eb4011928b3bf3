#pragma once
// The UI framework's manager: the stack of panels shown through it (last on top), their
// close notifications passed on as events, every stacked panel closed when a scene loads,
// and the two scene objects the UI needs: the main canvas and the popups container.
// It replaces the singleton base's creation step, so it is never kept across loads and
// lives in the scene in which it was first reached.
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "game/framework/AManager.h"
#include "game/ui/IPanel.h"

#include <vector>

namespace tessel::game
{
class UIManager : public AManager<UIManager>
{
public:
    // The stack, bottom first. Entries whose panel was destroyed read as absent.
    struct PanelEntry
    {
        IPanel* Panel = nullptr;
        ObjectId Liveness;
        IPanel* Get() const;
    };

    std::vector<PanelEntry> Panels;
    Handle<Canvas> MCanvas;
    Handle<Transform> PopupsContainer;
    Event<IPanel&> PanelStartCloseEvent;
    Event<IPanel&> PanelFinishCloseEvent;
    Event<IPanel&> PanelStartShowEvent;

    // The canvas of the object tagged "MainCanvas", looked up again while none is found.
    Canvas* MainCanvas();
    void ShowPanel(IPanel& panel);
    void CloseTopPanel(bool IsByBackButton);
    void OnPanelClosingStart(IPanel& panel);
    void OnPanelClosingFinish(IPanel& panel, bool IsDeleteOnClose);
    void FindPopups();
    // Closes every stacked panel, bottom first, walking over a copy of the stack.
    void CloseAll();
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    void Awake() override;
    void OnDestroy() override;

protected:
    bool DontDOnLoad() const override { return true; }
};
} // namespace tessel::game
