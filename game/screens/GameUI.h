#pragma once
// The in-game header (score, best score, perk counters) and the opener of the game's
// panels. (Placeholder declaration; the header screen replaces it.)
#include "engine/core/Component.h"
#include "game/session/AllSaveInfo.h"

namespace tessel::game
{
class GameUI : public tessel::Component
{
public:
    void InitAll(const AllSaveInfo& saveInfo);
    void SetScore(int score, int bestScore);
    void Restart();
    void UpdateTexts(int Doublers, int Bombs);
    void AnimateAdding(bool bIsBomb, tessel::Transform* FromPoint, int Doublers, int Bombs);
    bool ShowWowPanel(int pow, int MaxPow);
    void ShowBuyPanel(bool bIsBomb);
};
} // namespace tessel::game
