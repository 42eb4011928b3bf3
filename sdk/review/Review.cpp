/*
 * Get checks the installed pointer on each call and otherwise shares one desktop manager, built on
 * first need, tokens included.
 */
#include "sdk/review/Review.h"

#include "sdk/review/DesktopReviewManager.h"

namespace tessel::sdk
{
namespace
{
IReviewManager* Installed = nullptr;
} // namespace

IReviewManager& Review::Get()
{
    if (Installed)
    {
        return *Installed;
    }
    static DesktopReviewManager desktop;
    return desktop;
}

void Review::Install(IReviewManager* service) { Installed = service; }
} // namespace tessel::sdk
