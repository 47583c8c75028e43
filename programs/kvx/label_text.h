// Archive labels as text for a terminal: labels are bytes that the format never interprets.
#pragma once

#include <string>
#include <string_view>

namespace kestova::kvx {

// The label in double quotes; bytes outside printable ASCII become \xHH, and " and \ are
// escaped, so no label can move the cursor or fake another line.
std::string QuotedLabel(std::string_view label);

}
