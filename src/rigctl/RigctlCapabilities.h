#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the synthesizer tells Hamlib of itself, in rigctld's own forms.

// \dump_state: what the NET rigctl client learns, with the dials the
// setup allows as the one receive range.
std::string rigctlDumpState(std::int64_t lowest, std::int64_t highest);

// \dump_caps, as rigctl prints a model's capabilities.
extern const std::string_view kRigctlDumpCaps;
