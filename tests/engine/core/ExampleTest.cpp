// The example in docs/examples, the scene and component a newcomer copies, builds and runs.
#include <fstream>
#include <sstream>

#include "RuntimeFixture.h"
#include "Spinner.h"
#include "platform/SceneNode.h"

TEST_F(RuntimeTest, TheDocumentedExampleSceneTurnsItsBoxAtItsRate) {
    registerComponent<Spinner>();  // a game folder's table does this in the game
    std::ifstream file(OFFROAD_EXAMPLES_DIR "/spinner_scene.json");
    std::stringstream text;
    text << file.rdbuf();
    Scene& scene = load(text.str());
    SceneNode* box = scene.find("Box");
    ASSERT_NE(box, nullptr);
    frames(60);  // a second at 45 °/s
    EXPECT_NEAR(box->localEulerAngles().y, 45.0f, 1.0f);
}
