/*
 * Gathers the runtime's global registrations into one call for program start.
 */
#include "RuntimeStartup.h"

#include "GamePicture.h"
#include "PCX.h"
#include "PackedFilePicker.h"

void StartGameRuntime() {
    RegisterPCXFormat();
    RegisterPackedFilePicker();
    TGameScreen::SetPictureRegistration(&RegisterGamePictures);
}
