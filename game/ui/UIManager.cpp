/*
 * Keeps a stack of the panels it has shown and learns of their closing through two callbacks
 * handed to each panel. ShowPanel pushes an entry and starts the opening; the entry normally stays
 * until the panel reports that its close has finished. An entry pairs a raw pointer with an object
 * id, which Get checks before handing the pointer out. A scene load closes what is stacked and
 * empties the stack.
 */
#include "game/ui/UIManager.h"

#include "game/ui/UISafeArea.h"

#include <algorithm>

namespace tessel::game
{
namespace
{
ObjectId LivenessOf(IPanel& panel)
{
    // Panels are components; one that is not an engine object cannot be checked.
    const auto* object = dynamic_cast<const Object*>(&panel);
    return object ? object->GetId() : ObjectId{};
}
} // namespace

IPanel* UIManager::PanelEntry::Get() const
{
    // An empty id means the panel could not be checked; its pointer is then returned as it is, so
    // such a panel must outlive its entry.
    if (Liveness && !detail::ObjectTable::Resolve(Liveness))
    {
        return nullptr;
    }
    return Panel;
}

void UIManager::Awake()
{
    // Replaces the base's step: no registration, no Init, no completion event.
    GetSceneObject().GetEngine().GetScenes().SceneLoaded.Subscribe(this, &UIManager::OnSceneLoaded);
    Panels.clear();
}

void UIManager::OnDestroy()
{
    Engine& engine = GetSceneObject().GetEngine();
    engine.GetScenes().SceneLoaded.Unsubscribe(this, &UIManager::OnSceneLoaded);
}

Canvas* UIManager::MainCanvas()
{
    if (!MCanvas)
    {
        SceneObject* tagged = GetSceneObject().GetEngine().FindWithTag("MainCanvas");
        MCanvas = tagged ? tagged->GetComponent<Canvas>() : nullptr;
    }
    return MCanvas.Get();
}

void UIManager::ShowPanel(IPanel& panel)
{
    Panels.push_back(PanelEntry{&panel, LivenessOf(panel)});
    // The callbacks hold the manager weakly: a panel may close after the manager is gone.
    const Handle<UIManager> self(this);
    panel.InitCloseCallbacksInUIManager(
        [self](IPanel& p) {
            if (UIManager* manager = self.Get())
            {
                manager->OnPanelClosingStart(p);
            }
        },
        [self](IPanel& p, bool bDelete) {
            if (UIManager* manager = self.Get())
            {
                manager->OnPanelClosingFinish(p, bDelete);
            }
        });
    panel.Show();
    PanelStartShowEvent.Raise(panel);
}

void UIManager::CloseTopPanel(bool IsByBackButton)
{
    (void)IsByBackButton; // the flag does not change the outcome
    while (!Panels.empty() && !Panels.back().Get())
    {
        Panels.pop_back();
    }
    if (!Panels.empty())
    {
        // The entry is left in place until the close has finished, so a second call during the
        // closing animation reaches the same panel and not the one below.
        Panels.back().Get()->Close();
    }
}

void UIManager::OnPanelClosingStart(IPanel& panel) { PanelStartCloseEvent.Raise(panel); }

void UIManager::OnPanelClosingFinish(IPanel& panel, bool IsDeleteOnClose)
{
    auto it = std::find_if(Panels.begin(), Panels.end(), [&](const PanelEntry& e) { return e.Panel == &panel; });
    if (it != Panels.end())
    {
        Panels.erase(it);
    }
    if (IsDeleteOnClose)
    {
        SceneObject& object = panel.GetSceneObject();
        object.GetEngine().Destroy(object);
    }
    PanelFinishCloseEvent.Raise(panel);
}

void UIManager::FindPopups()
{
    if (PopupsContainer)
    {
        return;
    }
    Engine& engine = GetSceneObject().GetEngine();
    if (SceneObject* tagged = engine.FindWithTag("PopupsContainer"))
    {
        PopupsContainer = &tagged->GetTransform();
    }
    else if (Canvas* canvas = MainCanvas())
    {
        PopupsContainer = &canvas->GetTransform();
    }
    else if (UISafeArea* safeArea = engine.FindObjectOfType<UISafeArea>())
    {
        PopupsContainer = &safeArea->GetTransform();
    }
    else
    {
        PopupsContainer = nullptr;
    }
}

void UIManager::CloseAll()
{
    // A close that finishes at once erases its entry from Panels, which would invalidate a loop
    // over that vector; the copy keeps the walk intact.
    const std::vector<PanelEntry> stack = Panels;
    for (const PanelEntry& entry : stack)
    {
        if (IPanel* panel = entry.Get())
        {
            panel->Close();
        }
    }
}

void UIManager::OnSceneLoaded(Scene&, LoadSceneMode)
{
    if (!Panels.empty())
    {
        CloseAll();
    }
    // A close still animating finds no entry when it finishes; OnPanelClosingFinish then skips the
    // erase but still destroys the panel if asked and raises the event.
    Panels = {};
    FindPopups();
}
} // namespace tessel::game
