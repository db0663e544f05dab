// src/platform/procedural/CharacterRig.h
// The player and the bots are built from code: a hierarchy of joint objects, each drawing one
// rounded body part, which the clips of CharacterAnimations.h move and the wardrobe recolours.
//
//   CharacterRig rig;                                           // keep one: its meshes are shared
//   GameObject& bot = rig.Build("Bot", outfit, CharacterAnimations::MakeController(clips));
//   rig.ApplyOutfit(bot, newOutfit);                            // the wardrobe's "try on"
//   held.transform().SetParent(CharacterRig::FindHoldPoint(bot), false);
//
// The hierarchy, every joint named exactly so (L is the character's left, on -x; it faces +z):
//
//   <root>                  feet at its y = 0, head top at the rig's height (1.8 m by default)
//     Hips                  trousers; pivot at the pelvis
//       Torso               shirt; pivot at the waist
//         Head              skin face with eyes; pivot at the neck
//           Hair            hair or cap (a part, not a joint: no clip moves it)
//         ShoulderR, ShoulderL          shirt
//           UpperArmR, UpperArmL        shirt (short sleeves)
//             LowerArmR, LowerArmL      skin; pivot at the elbow
//               HandR, HandL            skin; pivot at the wrist
//                 HoldPoint             no renderer: held items attach here (grip at its origin)
//       UpperLegR, UpperLegL            trousers; pivot at the hip joint
//         LowerLegR, LowerLegL          trousers; pivot at the knee
//           FootR, FootL                shoes; pivot at the ankle
//
// Right comes before left among siblings, so a search for the plain name "HoldPoint" finds the
// right (main) hand's. Every joint rests unrotated with its limb hanging down -y, so a clip's
// angles read directly: RotationX negative swings a limb forward, RotationZ turns a right limb out
// to the side when positive and a left limb when negative.
//
// An outfit with a hat, a skirt or robe, or a detail gets the extra parts Hat (under Head), Legwear
// (under Hips) and Detail (under Head, Torso or Hips) when it is applied; a character that never
// wears them has none. The cut of the hair swaps the Hair part's mesh; sleeves and legwear move
// forearms, upper arms and legs between the shirt, trousers and skin materials.
//
// Each character gets its own five materials (skin, shirt, trousers, shoes, hair), shared by its
// parts, so that recolouring one never touches another character; the meshes are white and shared
// by every character the same CharacterRig builds.
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

#include <array>
#include <memory>
#include <string_view>

namespace verdant {

/// What the character wears on its head. From Beanie on, a hat in the outfit's hat colour sits
/// over the hair style (the Hat part); Cap replaces the hair and None leaves the head bare.
enum class Headwear {
    Hair,       ///< a cap of hair
    Cap,        ///< a peaked cap
    None,       ///< bald
    Beanie,     ///< a knitted hat with a bobble
    TopHat,     ///< a tall hat with a brim
    StrawHat,   ///< a wide, flat brim
    Crown,      ///< a ring of points
    WizardHat,  ///< a tall cone with a brim
    Helmet,     ///< a round shell
    Bandana,    ///< a cloth tied at the back
    ChefHat,    ///< a puffed cook's hat
    CowboyHat,  ///< a dented crown and a wide brim
    Ears,       ///< two long upright ears
    Horns,      ///< two curved horns
};

/// How the hair is cut (shown whenever the headwear is not Cap or None).
enum class HairStyle {
    Short,     ///< a cap of hair
    Long,      ///< down to the shoulders at the back
    Ponytail,  ///< tied at the back
    Bun,       ///< a knot on top
    Spiky,     ///< points all over
    Mohawk,    ///< a crest, the sides shaved
    Afro,      ///< a big round cloud
    Pigtails,  ///< a bunch over each ear
    Bob,       ///< a rounded cut to the chin
};

/// How long the shirt's sleeves are.
enum class Sleeves {
    Short,  ///< upper arms in the shirt, forearms bare
    Long,   ///< down to the wrists
    None,   ///< bare arms
};

/// What covers the legs.
enum class Legwear {
    Trousers,  ///< down to the shoes
    Shorts,    ///< thighs only, shins bare
    Skirt,     ///< a flared skirt to the knees, legs bare
    Robe,      ///< a long skirt to the ankles
};

/// One detail in the outfit's accent colour.
enum class OutfitDetail {
    None,   ///< nothing
    Belt,   ///< round the waist
    Tie,    ///< down the front of the shirt
    Scarf,  ///< round the neck
    Apron,  ///< over the front
    Beard,  ///< on the chin
    Grin,   ///< a toothy grin
};

/// The colours the wardrobe picks for a character.
struct Outfit {
    Color skin = Color(0.96f, 0.78f, 0.62f);      ///< face, forearms and hands
    Color shirt = Color(0.30f, 0.66f, 0.95f);     ///< torso, shoulders and upper arms
    Color trousers = Color(0.28f, 0.32f, 0.52f);  ///< hips and legs
    Color shoes = Color(0.45f, 0.28f, 0.18f);     ///< feet
    Color hair = Color(0.36f, 0.22f, 0.12f);      ///< hair, or the cap
    Headwear headwear = Headwear::Hair;           ///< what the Hair part shows
    HairStyle hairStyle = HairStyle::Short;       ///< the cut, under any hat
    Sleeves sleeves = Sleeves::Short;             ///< shirt sleeves
    Legwear legwear = Legwear::Trousers;          ///< what the trousers colour covers
    Color hat = Color(0.85f, 0.22f, 0.20f);       ///< the hat, from Beanie on
    Color accent = Color(0.97f, 0.95f, 0.90f);    ///< the detail
    OutfitDetail detail = OutfitDetail::None;     ///< the one detail
};

/// Exact names of the rig's objects (see the hierarchy at the top of this file).
namespace RigJoints {
inline constexpr const char* kHips = "Hips";  ///< pelvis, parent of the torso and legs
inline constexpr const char* kTorso = "Torso";  ///< chest, from the waist
inline constexpr const char* kHead = "Head";  ///< head, from the neck
inline constexpr const char* kHair = "Hair";  ///< hair or cap part under the head (not a joint)
inline constexpr const char* kShoulderL = "ShoulderL";  ///< left shoulder ball
inline constexpr const char* kShoulderR = "ShoulderR";  ///< right shoulder ball
inline constexpr const char* kUpperArmL = "UpperArmL";  ///< left upper arm
inline constexpr const char* kUpperArmR = "UpperArmR";  ///< right upper arm
inline constexpr const char* kLowerArmL = "LowerArmL";  ///< left forearm
inline constexpr const char* kLowerArmR = "LowerArmR";  ///< right forearm
inline constexpr const char* kHandL = "HandL";  ///< left hand
inline constexpr const char* kHandR = "HandR";  ///< right hand
inline constexpr const char* kHoldPoint = "HoldPoint";  ///< attach point under each hand (no renderer)
inline constexpr const char* kUpperLegL = "UpperLegL";  ///< left thigh
inline constexpr const char* kUpperLegR = "UpperLegR";  ///< right thigh
inline constexpr const char* kLowerLegL = "LowerLegL";  ///< left shin
inline constexpr const char* kLowerLegR = "LowerLegR";  ///< right shin
inline constexpr const char* kFootL = "FootL";  ///< left shoe
inline constexpr const char* kFootR = "FootR";  ///< right shoe
inline constexpr const char* kHat = "Hat";  ///< a hat over the hair, under the head (made when worn)
inline constexpr const char* kLegwear = "Legwear";  ///< a skirt or robe under the hips (made when worn)
inline constexpr const char* kDetail = "Detail";  ///< the accent detail (made when worn)
}  // namespace RigJoints

/// Which hand.
enum class Hand { Right, Left };

/// Builds procedural characters; one builder shares its part meshes among all it builds.
class CharacterRig {
public:
    /// The joints a clip may move (every named object but Hair and HoldPoint), parents before children.
    static constexpr std::array<const char*, 17> kJointNames = {
        RigJoints::kHips,      RigJoints::kTorso,     RigJoints::kHead,      RigJoints::kShoulderR,
        RigJoints::kUpperArmR, RigJoints::kLowerArmR, RigJoints::kHandR,     RigJoints::kShoulderL,
        RigJoints::kUpperArmL, RigJoints::kLowerArmL, RigJoints::kHandL,     RigJoints::kUpperLegR,
        RigJoints::kLowerLegR, RigJoints::kFootR,     RigJoints::kUpperLegL, RigJoints::kLowerLegL,
        RigJoints::kFootL,
    };

    /// A builder for characters of the given height in metres (kept within 0.3..4; the clips are
    /// made for 1.8 m, so keep close to it for bots that dance with the player).
    explicit CharacterRig(float height = 1.8f);

    /// Height from the feet to the top of the head.
    float height() const { return rigHeight; }

    /// Builds a character under parent (null: a root of the current world) wearing outfit; with a
    /// controller it also gets an Animator playing it. Its components wake once it is complete.
    GameObject& Build(std::string_view name, const Outfit& outfit, AnimatorControllerPtr controller = nullptr,
                      Transform* parent = nullptr);

    /// Recolours a character this rig built and swaps its headwear. A character missing parts (or
    /// not made by a rig) is recoloured as far as it can be, and the missing parts are logged.
    void ApplyOutfit(GameObject& root, const Outfit& outfit);
    /// The outfit a character shows now (defaults for anything missing).
    static Outfit ReadOutfit(const GameObject& root);

    /// The HoldPoint of a hand of a rig's character, or null when it has none.
    static Transform* FindHoldPoint(const GameObject& root, Hand hand = Hand::Right);
    /// The first object named name below root (depth first, parents before children), or null.
    static Transform* FindPart(const GameObject& root, std::string_view name);

private:
    struct PartMeshes;
    const PartMeshes& Parts();
    void ApplyShapes(GameObject& root, const Outfit& outfit);
    static void ReadShapes(const GameObject& root, Outfit& outfit);

    float rigHeight;
    std::shared_ptr<PartMeshes> meshes;  // made on first Build
};

}  // namespace verdant
