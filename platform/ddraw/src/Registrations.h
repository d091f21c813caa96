#pragma once
// What the files of ddraw register; its start-up calls each.

namespace standin::ddraw {

void registerDirectDrawModule();
void registerSurfaceAccess();

} // namespace standin::ddraw
