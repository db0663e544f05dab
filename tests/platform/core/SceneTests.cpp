/*
 * Tests how one scene gives way to another: which objects go, which stay, and when the change
 * takes place. The fixture registers two small scenes as functions that build their objects, and
 * the tests load them by name or index and look at what the world holds afterwards. A load asked
 * between frames is done at once, one asked during a frame waits for its end, and a background
 * load can be held back until it is allowed.
 */
#include "WorldFixture.h"

namespace verdant::test {
namespace {

/// A scene-wide service in the way the game writes them: Instance, and a second copy removes itself.
class Service : public Component {
public:
    static inline Ref<Service> Instance;
    void Awake() override {
        // A reference to a removed service reads empty, so the next copy can take its place. Only
        // a living other instance makes this one step back.
        if (Instance && Instance.Get() != this) {
            Destroy(gameObject());
            // Leaves before Instance is overwritten, and the surplus copy is not marked as
            // persistent.
            return;
        }
        Instance = this;
        DontDestroyOnLoad(gameObject());
    }
};

class SceneTest : public WorldTest {
protected:
    SceneTest() {
        // The registry and Instance are static and outlive a single test, so each test starts by
        // emptying both.
        SceneManager::ClearRegistry();
        Service::Instance = nullptr;
        SceneManager::Register("Start", [] { GameObject::Create("Loading"); });
        // Registered second and therefore index 1, which is what LoadScene(1) relies on below.
        SceneManager::Register("Game", [] {
            GameObject::Create("Services").AddComponent<Service>();
            GameObject::Create("Garden");
        });
    }
    ~SceneTest() override { SceneManager::ClearRegistry(); }

    std::vector<std::string> RootNames() const {
        std::vector<std::string> names;
        for (Transform* t : world.Roots()) names.push_back(t->gameObject().name());
        return names;
    }
};

TEST_F(SceneTest, LoadingReplacesSceneObjectsAndKeepsPersistentOnes) {
    ASSERT_TRUE(SceneManager::LoadScene("Game"));  // between frames: at once
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Services", "Garden"}));
    Service* first = Service::Instance;
    ASSERT_NE(first, nullptr);

    ASSERT_TRUE(SceneManager::LoadScene(1));  // the same scene again: its second service removes itself
    // The surviving service stands ahead of the new scene's objects. The second copy has removed
    // itself during the load and is already missing from the roots.
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Services", "Garden"}));
    EXPECT_EQ(Service::Instance.Get(), first);
    EXPECT_EQ(FindObjectsOfType<Service>().size(), 1u);

    SceneManager::LoadScene("Start");
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Services", "Loading"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start");
}

TEST_F(SceneTest, LoadAskedDuringAFrameHappensAtItsEnd) {
    class Loader : public Component {
    public:
        bool sawOldScene = false;
        void Update() override {
            SceneManager::LoadScene("Game");
            sawOldScene = world().Find("Loading") != nullptr;
        }
    };
    SceneManager::LoadScene("Start");
    GameObject& host = GameObject::Create("host");
    auto& loader = host.AddComponent<Loader>();
    // The loader is released together with its scene at the end of the frame, so only a Ref can be
    // asked about it afterwards.
    Ref<Loader> ref(loader);
    world.RunFrame(0.01);
    EXPECT_FALSE(ref);  // the host belonged to the old scene
    EXPECT_EQ(world.Find("Loading"), nullptr);
    EXPECT_NE(world.Find("Garden"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsActivationAndReportsProgress) {
    SceneManager::LoadScene("Start");
    auto op = SceneManager::LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    // Asked between frames: ready at once, held back.
    op->allowSceneActivation = false;
    Frames(3);
    // While activation is held back, progress stops at 0.9 however many frames go by, so waiting
    // for 1.0 before allowing activation would never end.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(world.Find("Loading"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world.Find("Loading"), nullptr);
    EXPECT_NE(world.Find("Garden"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithAnError) {
    LogCapture log(true);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // One error for each refusal: an unknown name, an index beyond the two registered scenes, and
    // the background load, which returns null.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

}  // namespace
}  // namespace verdant::test
