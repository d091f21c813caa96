#pragma once
#include <d3d/raster/Texture.h>

namespace standin::d3d::raster {

enum class FillMode { Point, Wireframe, Solid };
// Which screen winding is not drawn (y down): clockwise or counter-clockwise triangles, or none.
enum class CullMode { None, Clockwise, CounterClockwise };
enum class ShadeMode { Flat, Gouraud };
enum class CompareFunc { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
// Blend factors: result = source x source factor + destination x destination factor.
enum class Blend {
    Zero,
    One,
    SourceColour,
    InvSourceColour,
    SourceAlpha,
    InvSourceAlpha,
    DestColour,
    InvDestColour
};

// The texture stage: colour and alpha each from one or two arguments.
enum class TextureOp { Disable, SelectArg1, SelectArg2, Modulate, Add };
enum class TextureArg { Diffuse, Texture };

struct TextureStage {
    TextureOp colourOp = TextureOp::Modulate;
    TextureArg colourArg1 = TextureArg::Texture, colourArg2 = TextureArg::Diffuse;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture, alphaArg2 = TextureArg::Diffuse;
    TextureFilter filter = TextureFilter::Point;
    TextureAddress address = TextureAddress::Wrap;
};

struct RenderState {
    FillMode fill = FillMode::Solid;
    CullMode cull = CullMode::CounterClockwise;
    ShadeMode shade = ShadeMode::Gouraud;
    bool zEnable = true; // test and write depths, when there is a depth buffer
    bool zWrite = true;
    CompareFunc zFunc = CompareFunc::LessEqual;
    bool alphaBlend = false;
    Blend sourceBlend = Blend::One, destBlend = Blend::Zero;
    bool specular = false;  // add the specular colour
    bool colourKey = false; // texels matching the texture's colour key are not drawn
    TextureStage stage;
};

} // namespace standin::d3d::raster
