#include "assets/art.h"
#include "assets/palette_design.h"
#include "assets/pictures.h"
namespace kestova::assets {
Block SummerValley() { return MakeBlock(320, 200, std::vector<std::uint8_t>(64000, 130)); }
}
