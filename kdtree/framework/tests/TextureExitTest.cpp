// In a process of its own: textures still alive when the program ends are deleted after main,
// and the platform objects they release are still there then.
#include "TextureFixture.h"

TEST_F(TextureTest, TexturesLeftAtTheEndAreDeletedAfterMain) {
    invalidateAtEnd = false;
    StartOn(IID_IDirect3DRGBDevice);
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int i = 0; i < 2; ++i) createQuadrantTexture("left", 8, 8, colours, 8, TEXFLAG_BLACKKEY);
    ASSERT_EQ(Texture_RestoreAll(framework.device), S_OK);
    ASSERT_NE(g_TextureList->next->surface, nullptr);
}
