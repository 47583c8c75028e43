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

using images::gif::ColorOrder;
using images::gif::ColorTableRgb8;
using images::gif::ColorUsage;
using images::gif::ComputeVisibleColors;
using images::gif::FrameDuration;
using images::gif::GifEncoder;
using images::gif::GifTimeline;
using images::gif::IdentityOrder;
using images::gif::kMinDelayCs;
using images::gif::kTicksPerCs;
using images::gif::kTicksPerSecond;
using images::gif::kTicksPerStep;
using images::gif::kTicksPerUs;
using images::gif::LzwEncoder;
using images::gif::OutputShape;
using images::gif::Picture;
using images::gif::RoundToCs;
using images::gif::SecondsToTicks;
using images::gif::Ticks;
using images::gif::TicksToSeconds;
using images::gif::VisibleColors;
using images::gif::WidenColorTable;

}
