/*
 * Builds characters with CharacterRig and checks their part tree, size, colours, clothes and
 * triangle count. Each test makes its own rig, calls Build, and then looks parts up by name
 * through FindPart to compare transforms, meshes and materials. Outfit changes go in through
 * ApplyOutfit and come back out through ReadOutfit, so the two are tested against each other as
 * well as against the scene. The helpers WorldBox and Triangles skip disabled renderers, which
 * lets a test tell a hidden part from a visible one. The last tests cover an object that is not a
 * rig, a character with a controller, and a height the rig rejects.
 */
#include "ProceduralFixture.h"

#include <map>
#include <string>

namespace verdant::test {
namespace {

using RigTest = ProceduralTest;

/// The box around every enabled renderer at or below t, in world space.
Bounds WorldBox(const Transform& t) {
    // This zero-size box at the pivot is the answer only when no enabled renderer with a mesh is
    // found.
    Bounds box{t.position(), Vec3::zero};
    bool any = false;
    for (MeshRenderer* r : t.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh) continue;
        // The first renderer replaces the starting box instead of growing it. Otherwise the pivot
        // would count as part of the shape and could stretch the box beyond what is drawn.
        if (!any) box = r->bounds();
        box.Encapsulate(r->bounds());
        any = true;
    }
    return box;
}

/// The triangles of every enabled renderer at or below root, with a line per part for the log.
size_t Triangles(const GameObject& root, std::string* parts = nullptr) {
    size_t total = 0;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled() || !r->mesh) continue;
        // Three indices make one triangle, so a mesh with 360 indices counts as 120 and is logged
        // as "Name=120 ".
        const size_t n = r->mesh->indices.size() / 3;
        total += n;
        if (parts) *parts += r->gameObject().name() + "=" + std::to_string(n) + " ";
    }
    return total;
}

TEST_F(RigTest, EveryLookStaysWithinTheCrowdsTriangleBudget) {
    // Eight bots and the player are drawn in the camera and shadow passes each frame: a rig past
    // its budget shows up straight away as frame time with the bots on.
    CharacterRig rig;
    std::string parts;
    // The part list is appended to while counting, so a failure message shows which part holds the
    // triangles.
    const size_t plain = Triangles(rig.Build("Plain", Outfit{}), &parts);
    EXPECT_LE(plain, 1400u) << parts;
    size_t most = 0;
    std::string worst;
    // The loops cast plain integers to the enums and stop at Bob, Horns and Grin. An enumerator
    // added after one of these is not tried until the bound here moves with it.
    for (int hair = 0; hair <= static_cast<int>(HairStyle::Bob); ++hair) {
        for (int hat = 0; hat <= static_cast<int>(Headwear::Horns); ++hat) {
            for (int detail = 0; detail <= static_cast<int>(OutfitDetail::Grin); ++detail) {
                Outfit o;
                o.hairStyle = static_cast<HairStyle>(hair);
                o.headwear = static_cast<Headwear>(hat);
                o.detail = static_cast<OutfitDetail>(detail);
                // Legwear stays at Robe for every combination, so the 1900 limit is measured with
                // the robe's triangles included.
                o.legwear = Legwear::Robe;
                // Triangles appends to the string, so without clearing it the list would carry the
                // parts of every earlier look.
                parts.clear();
                const size_t n = Triangles(rig.Build("Dressed", o), &parts);
                if (n > most) {
                    // Only the heaviest look is kept, with its part list, so the single check
                    // after the loops can name the culprit.
                    most = n;
                    worst = parts;
                }
            }
        }
    }
    EXPECT_LE(most, 1900u) << worst;
}

TEST_F(RigTest, BuildsTheDocumentedHierarchy) {
    CharacterRig rig;
    GameObject& root = rig.Build("Player", Outfit{});
    // name -> parent name, as documented in CharacterRig.h
    const std::map<std::string, std::string> parents = {
        {"Hips", "Player"},           {"Torso", "Hips"},           {"Head", "Torso"},
        {"Hair", "Head"},             {"ShoulderR", "Torso"},      {"ShoulderL", "Torso"},
        {"UpperArmR", "ShoulderR"},   {"UpperArmL", "ShoulderL"},  {"LowerArmR", "UpperArmR"},
        {"LowerArmL", "UpperArmL"},   {"HandR", "LowerArmR"},      {"HandL", "LowerArmL"},
        {"UpperLegR", "Hips"},        {"UpperLegL", "Hips"},       {"LowerLegR", "UpperLegR"},
        {"LowerLegL", "UpperLegL"},   {"FootR", "LowerLegR"},      {"FootL", "LowerLegL"},
    };
    std::map<std::string, int> seen;
    // Depth-first walk with an explicit stack. It visits every object below the root, so an extra
    // part is caught as well as a missing one.
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        const std::string& name = t->gameObject().name();
        ++seen[name];
        if (t != &root.transform()) {
            // HoldPoint exists once per hand, so it cannot have a single entry in the
            // name-to-parent table and is checked separately. It is a bare transform with nothing
            // to draw.
            if (name == "HoldPoint") {
                std::string hand = t->parent()->gameObject().name();
                EXPECT_TRUE(hand == "HandR" || hand == "HandL") << hand;
                EXPECT_EQ(t->gameObject().GetComponent<MeshRenderer>(), nullptr);
            } else {
                // This has to be an ASSERT: parents.at(name) on the next line throws for a name
                // that is not in the table.
                ASSERT_TRUE(parents.count(name)) << "unexpected object " << name;
                EXPECT_EQ(t->parent()->gameObject().name(), parents.at(name)) << name;
                MeshRenderer* r = t->gameObject().GetComponent<MeshRenderer>();
                ASSERT_NE(r, nullptr) << name;
                EXPECT_TRUE(r->mesh && r->mesh->Validate()) << name;
                EXPECT_NE(r->sharedMaterial(), nullptr) << name;
            }
        }
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    // Indexing seen with a name the walk did not meet yields 0, so a missing part fails here as 0
    // and a duplicate as 2.
    for (const auto& [name, parent] : parents) EXPECT_EQ(seen[name], 1) << name;
    EXPECT_EQ(seen["HoldPoint"], 2);
    for (const char* joint : CharacterRig::kJointNames) EXPECT_EQ(seen[joint], 1) << joint;

    // The plain name finds the main (right) hand's point, as content code will look it up.
    Transform* right = CharacterRig::FindHoldPoint(root, Hand::Right);
    Transform* left = CharacterRig::FindHoldPoint(root, Hand::Left);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(right->parent()->gameObject().name(), "HandR");
    EXPECT_EQ(left->parent()->gameObject().name(), "HandL");
    EXPECT_EQ(CharacterRig::FindPart(root, "HoldPoint"), right);
    EXPECT_EQ(root.GetComponent<Animator>(), nullptr);  // no controller asked for
}

TEST_F(RigTest, StandsOnTheGroundWithACartoonHeadAtItsHeight) {
    // Limits that depend on size are scaled by the height: the top of the head may be off by 0.036
    // at 1.8 but only 0.024 at 1.2.
    for (float height : {1.8f, 1.2f}) {
        SCOPED_TRACE(height);
        CharacterRig rig(height);
        GameObject& root = rig.Build("Kid", Outfit{});
        // Moving the root sideways shows that the boxes follow the character. Y stays 0 so that
        // the ground checks below still compare against zero.
        root.transform().SetPosition(Vec3(3.0f, 0.0f, -2.0f));
        Bounds all = WorldBox(root.transform());
        EXPECT_NEAR(all.min().y, 0.0f, 0.002f);
        EXPECT_NEAR(all.max().y, height, 0.02f * height);
        for (const char* foot : {RigJoints::kFootL, RigJoints::kFootR}) {
            EXPECT_NEAR(WorldBox(*CharacterRig::FindPart(root, foot)).min().y, 0.0f, 0.002f) << foot;
        }
        Bounds head = WorldBox(*CharacterRig::FindPart(root, RigJoints::kHead));
        // The head's box includes its children, so hair counts towards the top of the character.
        EXPECT_NEAR(head.max().y, all.max().y, 1e-5f);
        EXPECT_GT(head.size().y, 0.25f * height);  // a real person's head is about an eighth
        // Left and right mirror each other about the root.
        for (auto [r, l] : {std::pair{"HandR", "HandL"}, std::pair{"FootR", "FootL"}, std::pair{"ShoulderR", "ShoulderL"}}) {
            // Positions are taken into root space because the root stands at x = 3. There the
            // mirror plane is x = 0, and left and right differ only in the sign of x.
            Vec3 pr = root.transform().InverseTransformPoint(CharacterRig::FindPart(root, r)->position());
            Vec3 pl = root.transform().InverseTransformPoint(CharacterRig::FindPart(root, l)->position());
            EXPECT_GT(pr.x, 0.05f * height) << r;
            EXPECT_NEAR(pr.x, -pl.x, 1e-5f);
            EXPECT_NEAR(pr.y, pl.y, 1e-5f);
        }
        // Hands hang beside the hips, below the shoulders.
        float hand = CharacterRig::FindPart(root, "HandR")->position().y;
        // For a height of 1.8 the hand must lie between 0.54 and 0.9 above the ground.
        EXPECT_GT(hand, 0.3f * height);
        EXPECT_LT(hand, 0.5f * height);
    }
}

TEST_F(RigTest, OutfitColoursEachSlotAndTheWardrobeRecoloursOneCharacter) {
    Outfit first;
    first.shirt = Color(1.0f, 0.2f, 0.2f);
    first.trousers = Color(0.1f, 0.1f, 0.6f);
    Outfit second = first;
    CharacterRig rig;
    GameObject& a = rig.Build("A", first);
    GameObject& b = rig.Build("B", second);
    // Dereferences without checks, so the named part must exist and have a renderer with a
    // material.
    auto colour = [](GameObject& who, const char* part) {
        return CharacterRig::FindPart(who, part)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->color;
    };
    // Each row ties a part to the Outfit field that colours it. Through the member pointer the
    // same table serves the first outfit, the changed one and the other character's.
    const std::pair<const char*, Color Outfit::*> slots[] = {
        {"Head", &Outfit::skin},       {"HandL", &Outfit::skin},      {"LowerArmR", &Outfit::skin},
        {"Torso", &Outfit::shirt},     {"UpperArmL", &Outfit::shirt}, {"ShoulderR", &Outfit::shirt},
        {"Hips", &Outfit::trousers},   {"LowerLegL", &Outfit::trousers}, {"FootR", &Outfit::shoes},
        {"FootL", &Outfit::shoes},     {"Hair", &Outfit::hair},
    };
    for (auto [part, slot] : slots) EXPECT_EQ(colour(a, part), first.*slot) << part;

    // Starts as a copy, so skin, trousers and shoes must come through ApplyOutfit unchanged while
    // shirt and hair take new colours.
    Outfit changed = first;
    changed.shirt = Color(0.2f, 0.9f, 0.3f);
    changed.hair = Color(0.9f, 0.8f, 0.2f);
    changed.headwear = Headwear::Cap;
    rig.ApplyOutfit(a, changed);
    // The Hair row also holds with the cap on: that part is still expected in the outfit's hair
    // colour.
    for (auto [part, slot] : slots) {
        EXPECT_EQ(colour(a, part), changed.*slot) << part;
        EXPECT_EQ(colour(b, part), second.*slot) << part;  // the other character keeps its clothes
    }
    Outfit read = CharacterRig::ReadOutfit(a);
    EXPECT_EQ(read.shirt, changed.shirt);
    EXPECT_EQ(read.skin, changed.skin);
    EXPECT_EQ(read.headwear, Headwear::Cap);
    EXPECT_EQ(CharacterRig::ReadOutfit(b).headwear, Headwear::Hair);

    // Shapes are shared by everything one rig builds; the cap replaced only A's hair.
    auto mesh = [](GameObject& who, const char* part) {
        return CharacterRig::FindPart(who, part)->gameObject().GetComponent<MeshRenderer>()->mesh;
    };
    // Compares the mesh pointers, not their contents. Editing such a mesh in place would therefore
    // change both characters.
    EXPECT_EQ(mesh(a, "Torso"), mesh(b, "Torso"));
    EXPECT_NE(mesh(a, "Hair"), mesh(b, "Hair"));

    changed.headwear = Headwear::None;
    rig.ApplyOutfit(a, changed);
    // Headwear::None disables the renderer and leaves the Hair object in place, so FindPart still
    // finds it. WorldBox ignores it, which is why A ends up lower than B.
    EXPECT_FALSE(CharacterRig::FindPart(a, "Hair")->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(CharacterRig::ReadOutfit(a).headwear, Headwear::None);
    EXPECT_LT(WorldBox(a.transform()).max().y, WorldBox(b.transform()).max().y);
}

TEST_F(RigTest, ClothesShapesComeAndGoAndReadBackWhileTodaysLookGetsNoExtraParts) {
    CharacterRig rig;
    GameObject& plain = rig.Build("Plain", Outfit{});
    // A default outfit must not create these objects at all, not even hidden ones.
    for (const char* extra : {"Hat", "Legwear", "Detail"}) {
        EXPECT_EQ(CharacterRig::FindPart(plain, extra), nullptr) << extra;
    }
    auto material = [](GameObject& who, const char* part) {
        return CharacterRig::FindPart(who, part)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial();
    };
    // Sleeve length is a choice of material: short sleeves give the forearm the head's skin
    // material, long ones the torso's shirt material, as checked further down.
    EXPECT_EQ(material(plain, "LowerArmR"), material(plain, "Head")) << "short sleeves: bare forearms";
    EXPECT_EQ(material(plain, "LowerLegL"), material(plain, "Hips"));

    Outfit dressed;
    // Headwear, hair style and sleeves all differ from the defaults, so a ReadOutfit that merely
    // returned a fresh Outfit would fail.
    dressed.headwear = Headwear::WizardHat;
    dressed.hairStyle = HairStyle::Ponytail;
    dressed.sleeves = Sleeves::Long;
    dressed.legwear = Legwear::Skirt;
    dressed.hat = Color(0.3f, 0.1f, 0.6f);
    dressed.accent = Color(0.9f, 0.8f, 0.1f);
    dressed.detail = OutfitDetail::Beard;
    GameObject& a = rig.Build("Dressed", dressed);
    const Outfit read = CharacterRig::ReadOutfit(a);
    EXPECT_EQ(read.headwear, Headwear::WizardHat);
    EXPECT_EQ(read.hairStyle, HairStyle::Ponytail);
    EXPECT_EQ(read.sleeves, Sleeves::Long);
    EXPECT_EQ(read.legwear, Legwear::Skirt);
    EXPECT_EQ(read.hat, dressed.hat);
    EXPECT_EQ(read.accent, dressed.accent);
    EXPECT_EQ(read.detail, OutfitDetail::Beard);
    EXPECT_EQ(CharacterRig::FindPart(a, "Detail")->parent()->gameObject().name(), "Head") << "a beard sits on the chin";
    EXPECT_EQ(material(a, "LowerArmR"), material(a, "Torso"));
    EXPECT_EQ(material(a, "UpperLegR"), material(a, "Head")) << "bare legs under the skirt";
    EXPECT_GT(WorldBox(a.transform()).max().y, WorldBox(plain.transform()).max().y) << "the hat is tall";

    // Back to today's look: the extra parts hide, the limbs return, the detail moves to its joint.
    Outfit back;
    // The detail's parent depends on its kind: a beard hangs under Head, a belt under Hips. Going
    // from one to the other makes ApplyOutfit reparent the part as well as reshape it.
    back.detail = OutfitDetail::Belt;
    back.legwear = Legwear::Shorts;
    rig.ApplyOutfit(a, back);
    const Outfit again = CharacterRig::ReadOutfit(a);
    EXPECT_EQ(again.headwear, Headwear::Hair);
    EXPECT_EQ(again.hairStyle, HairStyle::Short);
    EXPECT_EQ(again.sleeves, Sleeves::Short);
    EXPECT_EQ(again.legwear, Legwear::Shorts);
    EXPECT_EQ(again.detail, OutfitDetail::Belt);
    // The hat must be hidden, not destroyed: FindPart would otherwise return null and be
    // dereferenced here. ReadOutfit must also not mistake the hidden hat for one being worn.
    EXPECT_FALSE(CharacterRig::FindPart(a, "Hat")->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(CharacterRig::FindPart(a, "Detail")->parent()->gameObject().name(), "Hips");
    EXPECT_EQ(CharacterRig::FindPart(a, "Hair")->gameObject().GetComponent<MeshRenderer>()->mesh,
              CharacterRig::FindPart(plain, "Hair")->gameObject().GetComponent<MeshRenderer>()->mesh);
}

TEST_F(RigTest, RecolouringSomethingThatIsNotARigIsLoggedNotFatal) {
    CharacterRig rig;
    GameObject& crate = GameObject::Create("Crate");
    // Torso is the only rig part the crate has, so one call covers both cases: missing parts are
    // reported, and the part that does exist is still coloured.
    GameObject& torso = crate.AddChild("Torso");
    torso.AddComponent<MeshRenderer>();  // no material yet
    LogCapture log(true);
    Outfit o;
    rig.ApplyOutfit(crate, o);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[CharacterRig] 'Crate' has no rig parts Hips"));
    // ApplyOutfit has to supply a material where the renderer had none. The ASSERT guards the
    // dereference on the next line.
    ASSERT_NE(torso.GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    EXPECT_EQ(torso.GetComponent<MeshRenderer>()->sharedMaterial()->color, o.shirt);
    EXPECT_EQ(CharacterRig::FindHoldPoint(crate), nullptr);
}

TEST_F(RigTest, WithAControllerTheCharacterGetsAnAnimatorUnderItsParent) {
    CharacterRig rig;
    AnimatorControllerPtr controller = CharacterAnimations::MakeController();
    GameObject& cart = GameObject::Create("Cart");
    GameObject& bot = rig.Build("Bot", Outfit{}, controller, &cart.transform());
    EXPECT_EQ(bot.transform().parent(), &cart.transform());
    Animator* animator = bot.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller(), controller);
    EXPECT_TRUE(animator->isActiveAndEnabled());
    // No frame has run since Build, so the animator must already be in its starting state when
    // Build returns.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(RigTest, HeightOutsideTheUsableRangeIsLogged) {
    // The capture has to start before the rig is made, because the constructor itself logs the
    // warning.
    LogCapture log(true);
    CharacterRig rig(-2.0f);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[CharacterRig] Height"));
    // The rejected -2 is replaced by 1.8, so the rig still has a usable height after the warning.
    EXPECT_FLOAT_EQ(rig.height(), 1.8f);
}

}  // namespace
}  // namespace verdant::test
