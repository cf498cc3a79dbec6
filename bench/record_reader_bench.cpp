// What the RPC record reader costs a byte: a record of the core program's
// bound as one fragment beside the same bound in one-byte fragments (each
// mark and its byte), fed as a connection feeds it, 16 KiB at a time. A
// reader that walked the marks from the record's start on every piece
// would cost the one-byte fragments' record many times the other's.
//
//   record_reader_bench
#include "RecordMarking.h"
#include "Vxi11RecordBounds.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string mark(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16 & 0xff),
            static_cast<char>(value >> 8 & 0xff), static_cast<char>(value & 0xff)};
}

// Nanoseconds a record of the stream takes, the best of some rounds.
double nanosecondsARecord(const std::string& stream)
{
    constexpr int kRecords = 200;
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        RecordReader reader(Vxi11::RecordBound::kCore);
        std::string record;
        const auto started = Clock::now();
        for (int i = 0; i < kRecords; ++i) {
            for (std::size_t at = 0; at < stream.size();) {
                std::string_view piece = std::string_view(stream).substr(at, 16 * 1024);
                at += piece.size();
                while (!piece.empty()) {
                    piece.remove_prefix(reader.take(piece));
                    reader.next(record);
                }
            }
        }
        const std::chrono::duration<double, std::nano> took = Clock::now() - started;
        best = std::min(best, took.count() / kRecords);
    }
    return best;
}

} // namespace

int main()
{
    constexpr std::size_t bound = Vxi11::RecordBound::kCore;
    const std::string whole =
        mark(static_cast<std::uint32_t>(bound - 4) | 0x8000'0000) + std::string(bound - 4, 'x');
    std::string bytes;
    const std::size_t fragments = bound / 5;
    for (std::size_t i = 0; i + 1 < fragments; ++i) {
        bytes += mark(1) + 'x';
    }
    bytes += mark(0x8000'0001) + 'x';
    const double one = nanosecondsARecord(whole);
    const double many = nanosecondsARecord(bytes);
    std::printf("a record of %zu bytes, the core program's bound:\n", bound);
    std::printf("  one fragment: %.1f us (%.2f ns a byte)\n", one / 1000, one / whole.size());
    std::printf("  %zu one-byte fragments: %.1f us (%.2f ns a byte)\n", fragments, many / 1000,
                many / bytes.size());
}
