#pragma once

#include <optional>
#include <string>

// Why a shared object cannot be loaded without risk, or nothing. The loader
// maps every segment the file declares; a file cut short (a full disk
// during an upgrade) ends before them, and touching such a page kills the
// program with SIGBUS. This reads the file's own headers and holds it to
// them before it is loaded, its dynamic section included: the loader reads
// that first, and a spoilt one (bit rot, a bad copy) points it anywhere.
std::optional<std::string> moduleFileProblem(const std::string& path);
