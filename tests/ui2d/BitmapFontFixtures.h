#pragma once
// A small bitmap font for the label tests: A and B 8 pixels wide, a space of no width that
// advances 4, a wide W, line height 10, and a kerning pair A-B of -2.  C and D are the two
// glyphs drawn away from their pen position: C by (2, 3), D by (-1, 1).
#include <string>

namespace ui2dtest {

inline const char* kTestFont =
    "info face=\"t\" size=10 bold=0 padding=1,2,3,4 spacing=0,0\n"
    "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"page.png\"\n"
    "chars count=6\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=66 x=8 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
    "char id=32 x=16 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "char id=87 x=24 y=0 width=40 height=10 xoffset=0 yoffset=0 xadvance=40 page=0 chnl=15\n"
    "char id=67 x=0 y=10 width=6 height=4 xoffset=2 yoffset=3 xadvance=8 page=0 chnl=15\n"
    "char id=68 x=8 y=10 width=4 height=6 xoffset=-1 yoffset=1 xadvance=6 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

}  // namespace ui2dtest
