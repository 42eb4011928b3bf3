/*
 * Checks that setting a colour twice keeps the later value, and that an unset name reads as zeros
 * while HasColor still tells the two cases apart.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

using tessel::Material;

TEST(Material, NamedColoursAreSetReplacedAndMissingOnesReadTransparentBlack)
{
    Material material("Cube_2");
    EXPECT_FALSE(material.HasColor("_MainColor"));
    EXPECT_EQ(material.GetColor("_MainColor"), glm::vec4(0.0f));
    material.SetColor("_MainColor", {1, 0, 0, 1});
    material.SetColor("_MainColor", {0, 1, 0, 1});
    EXPECT_TRUE(material.HasColor("_MainColor"));
    EXPECT_EQ(material.GetColor("_MainColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(material.GetName(), "Cube_2");
}
