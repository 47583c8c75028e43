/*
 * Prints an archive's images as a table, one row for each record in directory order.
 */
#include <cstdio>

#include "tools/kvx/archive_view.h"
#include "tools/kvx/commands.h"
#include "tools/kvx/file_bytes.h"
#include "tools/kvx/label_text.h"

namespace kvx {

void ListArchive(std::string const& archive, std::ostream& out)
{
    // Both reads come before the first output, so a Failure leaves `out` untouched.
    auto const bytes = ReadFileBytes(archive);
    auto const records = ReadArchive(bytes, archive);
    out << archive << ": " << records.size() << (records.size() == 1 ? " image" : " images") << ", " << bytes.size() << " bytes\n";
    if (records.empty())
        return;
    out << "   #    entry   record  storage  record-B  block-B  picture    label\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto const& r = records[i];
        char line[160];
        std::string const picture = std::to_string(r.width) + "x" + std::to_string(r.height);
        // The record-B column adds the two bytes of the length field to stored_length: 10 is shown
        // as 12.
        std::snprintf(line, sizeof line, "%4zu %8u %8u  %-7s  %8u  %7zu  %-9s  ", i + 1, unsigned { r.entry_offset },
            unsigned { r.record_offset }, r.coded() ? "coded" : "plain", unsigned { r.stored_length } + 2u,
            r.block_bytes(), picture.c_str());
        // The label bypasses the fixed buffer, so a long one is not cut off at its size.
        out << line << QuotedLabel(r.label) << '\n';
    }
}

}
