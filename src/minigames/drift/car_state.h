#pragma once
// The drift's phase and the turning side of the current corner, shared by the whole scene
// through the drift race's input manager.

enum class CarState { Null = 0, Rotate = 1, Reset = 2 };

// No side yet is `Null`: the word NULL is taken by the C library's macro.
enum class CarMoveDir { Null = 0, Left = 1, Right = 2 };
