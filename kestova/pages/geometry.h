// The picture geometry that pages share with the screen: 320 x 200 pixels, a byte each, Page.
// It is the display's own format, kept with the display (platform/geometry.h).
#pragma once

#include "kestova/platform/geometry.h"
