// The texts the creatures share with their scenes and assets: tags, Animator parameters, resource,
// child-object and method names, and the texts of their log lines.
#pragma once

#include <array>
#include <string_view>

namespace lh::creatures {

struct CreatureTexts {
    // Tags. The player's tag is also the tag the periodic scan shows health bars for and follows.
    static constexpr std::string_view CreatureTag = "Creature";
    static constexpr std::string_view PlayerTag = "Player";
    static constexpr std::string_view HealthBarDisplayTag = PlayerTag;
    static constexpr std::string_view FollowTag = PlayerTag;
    static constexpr std::string_view OtherTargetTag = "Target";
    // Scenery: ragdoll limbs take it by default, and the demo's weapons and motor treat it as ground.
    static constexpr std::string_view SurfaceTagA = "Ground";
    static constexpr std::string_view NeutralTag = SurfaceTagA;
    static constexpr std::string_view RagdollTag = NeutralTag;
    static constexpr std::string_view SurfaceTagB = "Wall";
    static constexpr std::string_view CameraTag = "MainCamera";
    // The demo's filters aim at creatures.
    static constexpr std::string_view CreatureTagFilter = CreatureTag;
    static constexpr std::string_view AimTag = CreatureTag;

    // A new creature's name and title on its health bar.
    static constexpr std::string_view DefaultCreatureName = "Creature";
    static constexpr std::string_view DefaultCreatureTitle = "the Wild";

    // Animator parameters of the creature controllers.
    static constexpr std::string_view WanderParam = "Wander";
    static constexpr std::string_view IdleIndexParam = "IdleIndex";
    static constexpr std::string_view AttackParam = "Attack";
    static constexpr std::string_view HitParam = "Hit";
    static constexpr std::string_view HitIndexParam = "HitIndex";
    static constexpr std::string_view BlockParam = "Block";
    static constexpr std::string_view TurnParamA = "TurnLeft";
    static constexpr std::string_view TurnParamB = "TurnRight";
    static constexpr std::string_view RetreatParam = "Retreat";
    static constexpr std::string_view CombatParam = "Combat";
    static constexpr std::string_view SpeedParam = "Speed";
    static constexpr std::string_view DirectionParam = "Direction";
    static constexpr std::string_view AttackTypeParam = "AttackType";
    static constexpr std::string_view SwitchSpeedParam = "SwitchSpeed";
    static constexpr std::string_view BlockEndParam = "BlockEnd";
    static constexpr std::string_view WarningParam = "Warning";
    static constexpr std::string_view DeathParam = "Death";
    static constexpr std::string_view DeathNumberParam = "DeathNumber";
    static constexpr std::string_view AttackNumberParam = "AttackNumber";
    static constexpr std::string_view SecondaryAttackParam = "SecondaryAttack";
    static constexpr std::string_view SecondaryAttackNumberParam = "SecondaryAttackNumber";
    static constexpr std::string_view EmoteIndexParam = "EmoteIndex";
    static constexpr std::string_view EmoteLoopParam = "EmoteLoop";
    static constexpr std::string_view EmoteParam = "Emote";
    static constexpr std::string_view ResumeDelayParam = "ResumeDelay";
    static constexpr std::string_view HitReactionParam = "HitReaction";
    // The demo player's animator shares the creatures' attack and hit triggers.
    static constexpr std::string_view AttackTrigger = AttackParam;
    static constexpr std::string_view HitTrigger = HitParam;

    // Built-in resources.
    static constexpr std::string_view FactionListResourceName = "Creatures/FactionNameList";
    static constexpr std::string_view CombatTextSettingsResource = "Creatures/CombatTextSettings";
    static constexpr std::string_view CombatTextPrefabResource = "Creatures/CombatText";
    static constexpr std::string_view CombatTextCanvasResource = "Creatures/CombatTextCanvas";
    static constexpr std::string_view CombatTextRootResource = "Creatures/CombatTextRoot";
    static constexpr std::string_view HealthBarResource = "Creatures/HealthBar";
    static constexpr std::string_view SoundSourcePrefabName = "Creatures/SoundSource";
    static constexpr std::string_view DamageOverTimePrefabName = "Creatures/DamageOverTime";
    static constexpr std::string_view TargetPanelResource = "Creatures/TargetPanel";
    static constexpr std::string_view TargetMarkerResource = "Creatures/TargetMarker";
    static constexpr std::string_view DemoUiResource = "Creatures/DemoUi";
    static constexpr std::string_view CameraShakeResource = "Creatures/CameraShake";

    // Child and scene objects.
    static constexpr std::string_view PoolParentName = "Pooled Creature Effects";
    static constexpr std::string_view HitPointName = "Hit Point";
    static constexpr std::string_view HeadPointName = "Head Point";
    static constexpr std::string_view HealthBarHolderName = "Health Bar Holder";
    static constexpr std::string_view HealthBarFrameChild = "Frame";
    static constexpr std::string_view HealthBarFillChild = "Fill";
    static constexpr std::string_view NameTextChild = "Name";
    static constexpr std::string_view TitleTextChild = "Title";
    static constexpr std::string_view TitlePrefix = "Level ";
    static constexpr std::string_view TitleMarker = "#";
    static constexpr std::string_view TitleSeparator = " ";
    static constexpr std::string_view TargetNameObjectName = "Target Name";
    static constexpr std::string_view TargetHealthObjectName = "Target Health";
    static constexpr std::string_view PlayerHealthObjectName = "Player Health";
    static constexpr std::string_view PlayerSliderObjectName = "Player Health Slider";
    static constexpr std::string_view SelectionMarkerName = "Selection Marker";
    static constexpr std::string_view DestinationMarkerName = "Destination Marker";
    static constexpr std::string_view CrosshairObjectName = "Crosshair";

    // Animation event functions the set-up checks look for on clips.
    static constexpr std::string_view MeleeHitEvent = "MeleeHit";
    static constexpr std::string_view RangedHitEvent = "RangedHit";
    static constexpr std::string_view GenericHitEvent = "Hit";
    static constexpr std::string_view MovementClipEventA = "ResumeMovement";
    static constexpr std::string_view MovementClipEventB = "ResumeMovementEnd";

    // Relation names of the faction commands.
    static constexpr std::string_view EnemyRelationName = "Enemy";
    static constexpr std::string_view NeutralRelationName = "Neutral";
    static constexpr std::string_view FriendlyRelationName = "Friendly";

    // Log texts: the faction commands.
    static constexpr std::string_view UnknownFactionLogStart = "Faction '";
    static constexpr std::string_view UnknownFactionLogEnd = "' is not in the faction list; no relation added.";
    static constexpr std::string_view ExistingFactionLogStart = "Faction '";
    static constexpr std::string_view ExistingFactionLogEnd =
        "' already has a relation; SetFactionRelation changes it.";
    // The prefab pool: instance names "<prefab> (<n>)", and a despawn of an object no pool made.
    static constexpr std::string_view PoolNameSeparator = " (";
    static constexpr std::string_view PoolNameClosing = ")";
    static constexpr std::string_view UnpooledDespawnLogStart = "Despawned '";
    static constexpr std::string_view UnpooledDespawnLogEnd = "', which no pool made: destroyed.";

    // The path check: start + creature name + middle [+ waypoint number] + end.
    static constexpr std::string_view PathLogStart = "Creature '";
    static constexpr std::string_view WaypointPathLogMiddle = "' cannot walk to waypoint ";
    static constexpr std::string_view DestinationPathLogMiddle = "' cannot walk to its destination";
    static constexpr std::string_view PathLogEnd = "; it stands where it is.";
    static constexpr std::string_view OtherPathStatusLog = "': its path has an unknown status.";
    // A target change: prefix + creature + separator + target + middle + kind name + suffix.
    // Log texts: a hit that makes its attacker the target.
    static constexpr std::string_view RetargetLogStart = "Creature '";
    static constexpr std::string_view RetargetLogMiddle = "' was hit and now targets '";
    static constexpr std::string_view RetargetLogEnd = "'";
    static constexpr std::string_view TargetLogPrefix = "Creature '";
    static constexpr std::string_view TargetLogSeparator = "' targets '";
    static constexpr std::string_view TargetLogMiddle = "' (";
    static constexpr std::string_view TargetLogSuffix = ").";
    static constexpr std::array<std::string_view, 3> TargetTypeNames{"Player", "Creature", "TargetObject"};
    // A blocked line of attack: prefix + creature + separator + obstruction + suffix.
    static constexpr std::string_view ObstructionLogPrefix = "Creature '";
    static constexpr std::string_view ObstructionLogSeparator = "': the line of attack is blocked by '";
    static constexpr std::string_view ObstructionLogSuffix = "'.";
    // The set-up: a health-bar resource that is missing or no prefab.
    static constexpr std::string_view MissingHealthBarLogStart = "Creature '";
    static constexpr std::string_view MissingHealthBarLogEnd = "': the health bar resource is missing; no bar.";
    // A combat-text resource that is missing or not a prefab.
    static constexpr std::string_view MissingCombatTextLog = "Combat text: a resource is missing or not a prefab: ";
    static constexpr std::string_view NoTextCanvasLog = "Combat text: the manager has no text canvas.";

    // The set-up checks: prefix + creature name + text [+ row number + row suffix].
    static constexpr std::string_view ValidationPrefix = "Creature set-up of ";
    static constexpr std::string_view ValidationRowSuffix = " has no clip.";
    static constexpr std::string_view EventCheckRowSuffix = " has no hit event.";
    static constexpr std::string_view EventCheckE1 = ": attack clip row ";
    static constexpr std::string_view EventCheckE2 = ": secondary attack clip row ";
    static constexpr std::string_view EventCheckE3 = ": the first resume clip has no resume event.";
    static constexpr std::string_view EventCheckE4 = ": the second resume clip has no resume-end event.";
    // One text per check of ValidateSetup, by check number - 1; the pairs the checks share repeat.
    static constexpr std::string_view MeleeMoveClipText = ": a melee movement clip is missing.";
    static constexpr std::string_view MeleeTurnClipText = ": a melee turn clip is missing.";
    static constexpr std::string_view RangedMoveClipText = ": a ranged movement clip is missing.";
    static constexpr std::string_view RangedTurnClipText = ": a ranged turn clip is missing.";
    static constexpr std::string_view IdleClipText = ": an idle clip is missing.";
    static constexpr std::string_view WalkClipText = ": a walk clip is missing.";
    static constexpr std::array<std::string_view, 43> ValidationTexts{
        ": basic clip row ",                         // 1
        ": hit reaction clip row ",                  // 2
        ": melee hit reaction clip row ",            // 3
        ": ranged hit reaction clip row ",           // 4
        ": ranged attack clip row ",                 // 5
        ": ranged clip row ",                        // 6
        ": melee death clip row ",                   // 7
        ": ranged death clip row ",                  // 8
        ": the melee combat idle clip is missing.",  // 9
        ": the ranged combat idle clip is missing.", // 10
        ": melee attack clip row ",                  // 11
        MeleeMoveClipText,                           // 12
        ": the melee combat walk clip is missing.",  // 13
        MeleeMoveClipText,                           // 14
        MeleeTurnClipText,                           // 15
        ": the melee combat run clip is missing.",   // 16
        MeleeTurnClipText,                           // 17
        ": the melee draw clip is missing.",         // 18
        ": the melee holster clip is missing.",      // 19
        RangedMoveClipText,                          // 20
        ": the ranged combat walk clip is missing.", // 21
        RangedMoveClipText,                          // 22
        RangedTurnClipText,                          // 23
        ": the ranged combat run clip is missing.",  // 24
        RangedTurnClipText,                          // 25
        ": the ranged draw clip is missing.",        // 26
        ": the ranged holster clip is missing.",     // 27
        ": secondary attack clip row ",              // 28
        ": the melee resume clip is missing.",       // 29
        ": the melee resume-end clip is missing.",   // 30
        ": the ranged resume clip is missing.",      // 31
        ": the ranged resume-end clip is missing.",  // 32
        ": the death pose clip is missing.",         // 33
        ": the melee warning clip is missing.",      // 34
        ": the ranged warning clip is missing.",     // 35
        IdleClipText,                                // 36
        ": the walk start clip is missing.",         // 37
        IdleClipText,                                // 38
        WalkClipText,                                // 39
        ": the run clip is missing.",                // 40
        WalkClipText,                                // 41
        ": the turn left clip is missing.",          // 42
        ": the turn right clip is missing.",         // 43
    };

    // Enters every tag above in the tag table (an undefined tag throws when an object takes it).
    static void DefineTags();
};

} // namespace lh::creatures
