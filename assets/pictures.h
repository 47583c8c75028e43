// The six pictures of the archive, as image blocks (header and pixels).
#pragma once

#include <cstdint>
#include <vector>

namespace kestova::assets {

using Block = std::vector<std::uint8_t>;

// Image1: a lake at sunset, 320 x 200. Its sky and the sky's reflection use only the band 32-47,
// its sun only entry 95; its other colours lie outside everything the transition tour recolours.
Block SunsetLake();

// Image6: the fly-by's backdrop, 320 x 200: a summer valley with a rock spire whose top carries
// the landed figure (Image2 put at (115, 40)).
Block SummerValley();

// Images 5, 3 and 4: a red dragon flying to the left, wings up, level and down, on colour 0.
// The three frames share their size and the place of the body.
enum class WingPose { Up, Level, Down };
Block FlyingDragon(WingPose pose);

// Image2: the same dragon come to rest, wings folded, on colour 0.
Block RestingDragon();

// The height of Image2. Its last row holds the resting dragon's feet, so the row this far below
// the row Image2 is put at is the ground they stand on.
int RestingDragonFeetRow();

}
