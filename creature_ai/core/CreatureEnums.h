// The creature enumerations, stored as 32-bit integers: a field may hold any value, and the
// routines treat the values they do not name as their Parts say.
#pragma once

#include <cstdint>

namespace lh::creatures {

enum class BehaviourKind : int32_t { Passive = 0, Cautious = 1, Companion = 2, Aggressive = 3, Follower = 4 };
enum class Confidence : int32_t { Timid = 0, Steady = 1, Fearless = 2 };
enum class AttackType : int32_t { Melee = 0, Ranged = 1 };
enum class WanderType : int32_t { Dynamic = 0, Waypoints = 1, Stationary = 2, Destination = 3 };
enum class WaypointMode : int32_t { Loop = 0, Reverse = 1, Random = 2 };
enum class TargetType : int32_t { Player = 0, Creature = 1, TargetObject = 2 };
enum class Relation : int32_t { Enemy = 0, Neutral = 1, Friendly = 2 };
enum class VariantPickMode : int32_t { Weighted = 0, Sequential = 1, Random = 2 };
enum class AbilityKind : int32_t { Projectile = 0, Heal = 1, Summon = 2 };
enum class ProjectileFlightMode : int32_t { Direct = 0, Homing = 1 };
enum class CombatTextStyle : int32_t { Arc = 0, Rise = 1, Toss = 2, Pop = 3, Static = 4 };

} // namespace lh::creatures
