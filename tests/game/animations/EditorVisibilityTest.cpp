/*
 * Checks that the editor view starts hidden, that FeatureContext reports its visibility, and that
 * showing it asks the client for the focus once. One editor and one client serve all steps, so the
 * client is dropped last, after the focus checks that read it.
 */
#include "animations/EditorAnimation.h"

#include "dungeons/FeatureContext.h"
#include "support/game/GameTest.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class EditorVisibilityTest : public test::GameTest {};

TEST_F(EditorVisibilityTest, TheEditorIsBuiltHiddenAndAsksForTheFocusWhenShown) {
    EXPECT_FALSE(FeatureContext::isEditorViewVisible()) << "no editor registered";
    // Creating the editor also registers it in Singletons, so the query with no editor has to come
    // first.
    const auto editor = EditorAnimation::create();
    EXPECT_EQ(Singletons::editorAnimation, editor);
    EXPECT_EQ(editor->getName(), "EditorAnimation");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(FeatureContext::isEditorViewVisible());

    editor->setVisible(true);
    EXPECT_TRUE(FeatureContext::isEditorViewVisible());
    ASSERT_EQ(client->focusRequests.size(), 1U);
    EXPECT_EQ(client->focusRequests[0], editor);

    editor->setVisible(false);
    EXPECT_FALSE(FeatureContext::isEditorViewVisible());
    EXPECT_EQ(client->focusRequests.size(), 1U) << "hiding asks for nothing";

    // Without an application to ask, showing still works.
    Singletons::client.reset();
    editor->setVisible(false);
    editor->setVisible(true);
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
} // namespace quarn
