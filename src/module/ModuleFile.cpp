#include "ModuleFile.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// This machine's own class of ELF file (ElfW: 64 or 32 bits).
using FileHeader = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);
constexpr unsigned char kOurClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

class OpenFile
{
public:
    explicit OpenFile(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
    }
    ~OpenFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return m_fd; }

    // Exactly size bytes from offset, or false.
    bool readAt(void* into, std::size_t size, off_t offset) const
    {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t length = ::pread(m_fd, bytes, size, offset);
            if (length < 0 && errno == EINTR) {
                continue;
            }
            if (length <= 0) {
                return false;
            }
            bytes += length;
            size -= static_cast<std::size_t>(length);
            offset += length;
        }
        return true;
    }

private:
    int m_fd;
};

// Whether [offset, offset + size) lies within a file of fileSize bytes,
// without overflow.
bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

std::optional<std::string> moduleFileProblem(const std::string& path)
{
    const OpenFile file(path);
    struct stat status
    {
    };
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0) {
        return path + ": " + std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return path + ": not a regular file";
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    FileHeader header{};
    if (!file.readAt(&header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return path + ": not a shared object (no ELF header)";
    }
    if (header.e_ident[EI_CLASS] != kOurClass || header.e_phentsize != sizeof(SegmentHeader)) {
        return path + ": a shared object for another kind of machine";
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(SegmentHeader);
    if (header.e_phnum == 0 || !within(header.e_phoff, tableSize, fileSize)) {
        return path + ": cut short (its segment table lies past its end)";
    }
    // The section table is not loaded, but a linker writes it last: a file
    // without all of it lost its end.
    const std::uint64_t sectionTableSize = std::uint64_t{header.e_shnum} * header.e_shentsize;
    if (!within(header.e_shoff, sectionTableSize, fileSize)) {
        return path + ": cut short (its section table lies past its end)";
    }
    std::vector<SegmentHeader> segments(header.e_phnum);
    if (!file.readAt(segments.data(), tableSize, static_cast<off_t>(header.e_phoff))) {
        return path + ": " + std::strerror(errno);
    }
    for (const SegmentHeader& segment : segments) {
        if (!within(segment.p_offset, segment.p_filesz, fileSize)) {
            return path + ": cut short (" + std::to_string(fileSize) +
                   " bytes; a segment ends at " +
                   std::to_string(segment.p_offset + segment.p_filesz) + ")";
        }
    }
    return std::nullopt;
}
