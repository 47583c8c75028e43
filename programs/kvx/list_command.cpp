/*
 * Prints an archive's directory as a table, one row for each entry, and checks the record behind
 * it. An archive that cannot be opened, or whose directory cannot be read, ends the work with a
 * failure. Damage in a single record only marks its row and adds a line to the caller's problems,
 * so the other images are still listed.
 */
#include <cstdio>
#include <map>

#include "kestova/files/archive_view.h"
#include "kestova/files/archive_writer.h"
#include "kestova/files/shown_name.h"
#include "programs/kvx/commands.h"
#include "programs/kvx/failure.h"
#include "programs/kvx/archive_file.h"
#include "programs/kvx/label_text.h"

namespace kestova::kvx {

Status ListArchive(std::string const& archive, std::ostream& out, std::vector<std::string>& problems)
{
    auto const file = ArchiveFile::Open(archive, kMaxArchiveBytes, "an image archive");
    if (!file)
        return Failure::Passed(file.error());
    ArchiveFile const& bytes = *file;
    auto read_directory = ReadDirectory(bytes, archive);
    if (!read_directory)
        return Failure::Passed(read_directory.error());
    auto& directory = *read_directory;
    auto& records = directory.entries;
    out << ShownName(archive) << ": " << records.size() << (records.size() == 1 ? " image" : " images") << ", " << bytes.size() << " bytes";
    if (directory.filler != 0)
        out << ", " << directory.filler << " filler bytes before the first record";
    out << '\n';
    if (!records.empty())
        out << "   #    entry   record  storage  record-B  block-B  picture    label\n";

    // Entries that share a record are checked once, so a small file cannot make this slow.
    struct Checked {
        // The position in records of the entry that was read first for this offset; messages show
        // it plus 1.
        std::size_t index;
        bool damaged;
    };
    std::map<std::uint32_t, Checked> checked; // by record offset
    for (std::size_t i = 0; i < records.size(); ++i) {
        // A reference, not a copy: a later entry with the same offset takes its sizes from this
        // element of records.
        auto& r = records[i];
        bool damaged = false;
        if (auto seen = checked.find(r.record_offset); seen != checked.end()) {
            auto const& first = records[seen->second.index];
            r.stored_length = first.stored_length;
            r.expanded_words = first.expanded_words;
            r.width = first.width;
            r.height = first.height;
            damaged = seen->second.damaged;
            if (damaged)
                problems.push_back(ShownName(archive) + ": image " + std::to_string(i + 1) + ": shares the damaged record of image "
                    + std::to_string(seen->second.index + 1));
        } else {
            if (auto const read = ReadRecord(bytes, archive, i, r); !read) {
                problems.push_back(read.error());
                damaged = true;
            }
            // Damaged records are remembered too. If images 1 and 4 share a bad record, it is read
            // once, and image 4 gets a line that points to image 1.
            checked.emplace(r.record_offset, Checked { i, damaged });
        }
        char line[160];
        if (damaged) {
            std::snprintf(line, sizeof line, "%4zu %8u %8u  %-7s  %8s  %7s  %-9s  ", i + 1, unsigned { r.entry_offset },
                unsigned { r.record_offset }, "damaged", "-", "-", "-");
        } else {
            std::string const picture = std::to_string(r.width) + "x" + std::to_string(r.height);
            std::snprintf(line, sizeof line, "%4zu %8u %8u  %-7s  %8u  %7zu  %-9s  ", i + 1, unsigned { r.entry_offset },
                unsigned { r.record_offset }, r.coded() ? "coded" : "plain", unsigned { r.stored_length } + 2u,
                r.block_bytes(), picture.c_str());
        }
        // The label goes to the stream directly because it can outgrow the line buffer: 255 bytes,
        // each shown as \xHH, make 1022 characters with the quotes.
        out << line << QuotedLabel(r.label) << '\n';
    }
    if (!directory.problem.empty())
        problems.push_back(AboutFile(archive, directory.problem));
    // Success even when problems were added; main turns a list that isn't empty into the failure
    // status.
    return {};
}

}
