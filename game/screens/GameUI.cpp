#include "game/screens/GameUI.h"

namespace tessel::game
{
void GameUI::InitAll(const AllSaveInfo& saveInfo) { (void)saveInfo; }
void GameUI::SetScore(int score, int bestScore) { (void)score, (void)bestScore; }
void GameUI::Restart() {}
void GameUI::UpdateTexts(int Doublers, int Bombs) { (void)Doublers, (void)Bombs; }
void GameUI::AnimateAdding(bool bIsBomb, tessel::Transform* FromPoint, int Doublers, int Bombs)
{
    (void)bIsBomb, (void)FromPoint, (void)Doublers, (void)Bombs;
}
bool GameUI::ShowWowPanel(int pow, int MaxPow) { return (void)pow, (void)MaxPow, false; }
void GameUI::ShowBuyPanel(bool bIsBomb) { (void)bIsBomb; }
} // namespace tessel::game
