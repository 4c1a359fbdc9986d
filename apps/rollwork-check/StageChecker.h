// The stage checker's command line, shared by rollwork-check and rollwork (see StageChecker.cpp).
#pragma once

// Parses the checker's command line, checks, prints the problems; the exit status.
int RunStageChecker(int argc, char** argv);
