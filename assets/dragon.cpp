#include "assets/art.h"
#include "assets/palette_design.h"
#include "assets/pictures.h"
namespace kestova::assets {
Block FlyingDragon(WingPose) { return MakeBlock(72, 56, std::vector<std::uint8_t>(72*56, 5)); }
Block RestingDragon() { return MakeBlock(52, 48, std::vector<std::uint8_t>(52*48, 5)); }
int RestingDragonFeetRow() { return 47; }
}
