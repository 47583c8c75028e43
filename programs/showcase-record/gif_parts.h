// The parts of the GIF writer (images/gif/) that the recorder builds its outputs from, by the
// names the recorder's code uses.
#pragma once

#include "kestova/images/byte_sink.h"
#include "kestova/images/gif/color_order.h"
#include "kestova/images/gif/gif_encoder.h"
#include "kestova/images/gif/gif_timeline.h"
#include "kestova/images/gif/lzw_encoder.h"
#include "kestova/images/gif/output_shape.h"
#include "kestova/images/gif/picture.h"
#include "kestova/images/gif/run_time.h"

namespace kestova::recorder {

using gif::ColorOrder;
using gif::ColorTableRgb8;
using gif::ColorUsage;
using gif::ComputeVisibleColors;
using gif::FrameDuration;
using gif::GifEncoder;
using gif::GifTimeline;
using gif::IdentityOrder;
using gif::kMinDelayCs;
using gif::kTicksPerCs;
using gif::kTicksPerSecond;
using gif::kTicksPerStep;
using gif::kTicksPerUs;
using gif::LzwEncoder;
using gif::OutputShape;
using gif::Picture;
using gif::RoundToCs;
using gif::SecondsToTicks;
using gif::Ticks;
using gif::TicksToSeconds;
using gif::VisibleColors;
using gif::WidenColorTable;

}
