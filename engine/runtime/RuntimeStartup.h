#pragma once

// The game runtime's start-up: pictures know ".pcx" files, the packed file picker edits the file
// sources' names, and every game screen registers the pictures made before it.
void StartGameRuntime();
