#pragma once
// Where the game finds the store's review flow. Until one is installed, the desktop
// stand-in is used (it completes every request without error and shows no dialog).
#include "sdk/review/IReviewManager.h"

namespace tessel::sdk
{
class Review
{
public:
    static IReviewManager& Get();
    // Not owned; nullptr goes back to the desktop stand-in.
    static void Install(IReviewManager* service);
};
} // namespace tessel::sdk
