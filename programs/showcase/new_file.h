// A file the player saves into a folder: written under a hidden name beside it, and given its own
// name only once complete, so that a failed save (a full disk, a folder gone) leaves nothing
// behind and no viewer sees half a file. The name is the one wanted, or when a file has it
// already the first free one after it (frame-002311-2.png): no file is ever replaced, not even
// one that appeared while this one was written. A stop signal removes the hidden file; one left
// by a killed run is removed by the next save of the same name in the same folder.
#pragma once

#include <cstddef>
#include <string>

#include "kestova/images/byte_sink.h"

namespace kestova::showcase {

class NewFile final : public ByteSink {
public:
    // Opens the hidden file in `folder`; error() says why when it cannot.
    NewFile(std::string folder, std::string name);
    ~NewFile() override;
    NewFile(NewFile const&) = delete;
    NewFile& operator=(NewFile const&) = delete;

    bool write(void const* data, std::size_t size) override;
    std::string const& error() const override { return m_error; }

    // Closes the file and gives it its name: the name taken, or "" and error(), the hidden file
    // then gone.
    std::string keep();

private:
    void fail(int code);
    void discard();

    std::string m_folder;
    std::string m_name;
    std::string m_hidden; // its path while written; empty once gone
    int m_fd { -1 };
    int m_lock { -1 }; // holds the hidden file's lock until its name is gone
    std::string m_error;
};

}
