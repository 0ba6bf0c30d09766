#pragma once
// Kinds of road objects: standing or sliding obstacles, and the direction a sliding one moves in
// (MoveUp marks a ramp, which never slides).

enum class ObstacleType { StaticCollider = 0, DynamicCollider = 1 };

enum class ObstacleFoward { MoveLeft = 0, MoveRight = 1, MoveUp = 2 };
