#include "tests/game/stage/StageTestDriver.inl"
