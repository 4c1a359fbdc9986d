// rollwork-check: the stage checker (see StageChecker.cpp).
#include "apps/rollwork-check/StageChecker.h"

int main(int argc, char** argv) {
    return RunStageChecker(argc, argv);
}
