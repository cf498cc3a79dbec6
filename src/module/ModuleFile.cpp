#include "ModuleFile.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// This machine's own class of ELF file (ElfW: 64 or 32 bits).
using FileHeader = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);
using DynamicEntry = ElfW(Dyn);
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

// Where the loader finds what a dynamic entry points to: an address inside
// the file's part of a loaded segment, or nothing.
std::optional<std::uint64_t> fileOffsetOf(const std::vector<SegmentHeader>& segments,
                                          std::uint64_t address, std::uint64_t size)
{
    for (const SegmentHeader& segment : segments) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
            within(address - segment.p_vaddr, size, segment.p_filesz)) {
            return segment.p_offset + (address - segment.p_vaddr);
        }
    }
    return std::nullopt;
}

// The dynamic entries whose value is an address the loader reads from, and
// the entry that gives the size of what lies there (0: a table whose size
// another entry gives, or one the loader reads by its own rules).
struct AddressEntry
{
    ElfW(Sxword) tag;
    ElfW(Sxword) sizeTag;
};
constexpr AddressEntry kAddressEntries[] = {
    {DT_STRTAB, DT_STRSZ},
    {DT_SYMTAB, 0},
    {DT_HASH, 0},
    {DT_GNU_HASH, 0},
    {DT_RELA, DT_RELASZ},
    {DT_REL, DT_RELSZ},
    {DT_JMPREL, DT_PLTRELSZ},
    {DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
    {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
    {DT_VERSYM, 0},
    {DT_VERDEF, 0},
    {DT_VERNEED, 0},
};

// The dynamic entries whose value is an offset into the string table.
constexpr ElfW(Sxword) kStringEntries[] = {DT_NEEDED, DT_SONAME, DT_RPATH, DT_RUNPATH};

// The loader reads the dynamic section before anything of the module runs:
// a spoilt one (bit rot, a bad copy) points it anywhere, and it crashes.
std::optional<std::string> dynamicSectionProblem(const OpenFile& file,
                                                 const std::vector<SegmentHeader>& segments,
                                                 std::uint64_t fileSize)
{
    const SegmentHeader* dynamic = nullptr;
    for (const SegmentHeader& segment : segments) {
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = &segment;
        }
    }
    if (!dynamic) {
        return "no dynamic section";
    }
    const auto mapped = fileOffsetOf(segments, dynamic->p_vaddr, dynamic->p_filesz);
    if (!mapped || *mapped != dynamic->p_offset ||
        !within(dynamic->p_offset, dynamic->p_filesz, fileSize)) {
        return "its dynamic section lies outside what is loaded";
    }
    std::vector<DynamicEntry> entries(dynamic->p_filesz / sizeof(DynamicEntry));
    if (entries.empty() || !file.readAt(entries.data(), entries.size() * sizeof(DynamicEntry),
                                        static_cast<off_t>(dynamic->p_offset))) {
        return "its dynamic section cannot be read";
    }
    std::vector<std::pair<ElfW(Sxword), std::uint64_t>> found;
    bool ended = false;
    for (const DynamicEntry& entry : entries) {
        if (entry.d_tag == DT_NULL) {
            ended = true;
            break;
        }
        found.emplace_back(entry.d_tag, entry.d_un.d_val);
    }
    const auto valueOf = [&](ElfW(Sxword) tag) -> std::optional<std::uint64_t> {
        for (const auto& [foundTag, value] : found) {
            if (foundTag == tag) {
                return value;
            }
        }
        return std::nullopt;
    };
    if (!ended || !valueOf(DT_STRTAB) || !valueOf(DT_SYMTAB) || !valueOf(DT_STRSZ) ||
        (!valueOf(DT_HASH) && !valueOf(DT_GNU_HASH))) {
        return "its dynamic section is spoilt";
    }
    for (const AddressEntry& table : kAddressEntries) {
        const auto address = valueOf(table.tag);
        const std::uint64_t size = table.sizeTag != 0 ? valueOf(table.sizeTag).value_or(0) : 1;
        if (address && !fileOffsetOf(segments, *address, size)) {
            return "its dynamic section is spoilt (an entry points outside the module)";
        }
    }
    const std::uint64_t stringsSize = *valueOf(DT_STRSZ);
    for (const auto& [tag, value] : found) {
        for (const ElfW(Sxword) stringTag : kStringEntries) {
            if (tag == stringTag && value >= stringsSize) {
                return "its dynamic section is spoilt (a name lies outside its string table)";
            }
        }
    }
    return std::nullopt;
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
    if (auto problem = dynamicSectionProblem(file, segments, fileSize)) {
        return path + ": " + *problem;
    }
    return std::nullopt;
}
