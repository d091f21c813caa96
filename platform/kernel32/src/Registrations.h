#pragma once
// What the files of kernel32 register; its start-up calls each.

namespace standin::kernel32 {

void registerModuleSteps();
void registerPathSteps();

} // namespace standin::kernel32
