#pragma once
// The "Build kD tree" command.
#include <windef.h>

// Builds the kD tree of the model's distinct vertex positions, writes its records as the ".kd"
// file named after the document into the current directory, keeps the search tree in root and
// starts the reveal of the split planes. 1 when the file was written and the reveal started;
// 0 after the boxes of a failure, or at once while a reveal is pending or running.
LRESULT BuildKdTree();
