#include "RigctlCapabilities.h"

#include "Version.h"

namespace {

// The synthesizer as the NET rigctl client learns it: protocol 1, one
// receive range (the dials it can output), no transmit
// range, nothing to get or set beyond the frequency and the mode, no VFO to
// switch and no PTT, so that clients ask for nothing it lacks.
constexpr std::string_view kDumpStateBeforeRange = "1\n"  // protocol version
                                                   "2\n"  // rig model: NET rigctl
                                                   "0\n"; // ITU region
// Then the receive range, the dials the synthesizer's setup allows, in all
// modes on VFO A.
constexpr std::string_view kDumpStateAfterRange =
    "0 0 0 0 0 0 0\n" // end of receive ranges
    "0 0 0 0 0 0 0\n" // no transmit ranges
    "0x1ff 1\n"       // tuning step: 1 Hz
    "0 0\n"
    "0x1ff 0\n" // filter: the default passband
    "0 0\n"
    "0\n"   // max RIT
    "0\n"   // max XIT
    "0\n"   // max IF shift
    "0\n"   // announces
    "\n"    // preamps
    "\n"    // attenuators
    "0x0\n" // functions and levels, got and set; parameters, got and set
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "0x0\n"
    "vfo_ops=0x0\n"
    "ptt_type=0x0\n"
    "targetable_vfo=0x0\n"
    "has_set_vfo=0\n"
    "has_get_vfo=1\n"
    "has_set_freq=1\n"
    "has_get_freq=1\n"
    "has_set_conf=0\n"
    "has_get_conf=0\n"
    "has_power2mW=0\n"
    "has_mW2power=0\n"
    "has_get_func=0\n"
    "has_set_func=0\n"
    "has_get_level=0\n"
    "has_set_level=0\n"
    "has_get_parm=0\n"
    "has_set_parm=0\n"
    "timeout=0\n"
    "rig_model=2\n"
    "done\n";

} // namespace

const std::string_view kRigctlDumpCaps = "Caps dump for model: 2\n"
                                         "Model name:\torlend DDS\n"
                                         "Mfg name:\torlend\n"
                                         "Backend version:\t" ORLEND_VERSION "\n"
                                         "Backend copyright:\tGPL-3.0-or-later\n"
                                         "Backend status:\tStable\n"
                                         "Rig type:\tOther \n"
                                         "PTT type:\tNone\n"
                                         "DCD type:\tNone\n"
                                         "Port type:\tNetwork link\n"
                                         "Has targetable VFO: N\n"
                                         "Has async data support: N\n"
                                         "Announce: 0x0\n"
                                         "Max RIT: -0.0kHz/+0.0kHz\n"
                                         "Max XIT: -0.0kHz/+0.0kHz\n"
                                         "Max IF-SHIFT: -0.0kHz/+0.0kHz\n"
                                         "Preamp: None\n"
                                         "Attenuator: None\n"
                                         "Mode list: AM CW USB LSB RTTY FM WFM CWR RTTYR \n"
                                         "VFO list: VFOA \n"
                                         "RX ranges #1:\n"
                                         "\t0 Hz - 16777215 Hz\n"
                                         "TX ranges #1:\n"
                                         "Tuning steps:\n"
                                         "\t1 Hz:   \tANY\n"
                                         "Can set Frequency:\tY\n"
                                         "Can get Frequency:\tY\n"
                                         "Can set Mode:\tY\n"
                                         "Can get Mode:\tY\n"
                                         "Can set VFO:\tN\n"
                                         "Can get VFO:\tY\n"
                                         "Can set PTT:\tN\n"
                                         "Can get PTT:\tY\n"
                                         "Can set Split VFO:\tY\n"
                                         "Can get Split VFO:\tY\n"
                                         "Can get Power Stat:\tY\n"
                                         "\n"
                                         "Overall backend warnings: 0\n";

std::string rigctlDumpState(std::int64_t lowest, std::int64_t highest)
{
    std::string state(kDumpStateBeforeRange);
    state += std::to_string(lowest) + ".000000 " + std::to_string(highest) +
             ".000000 0x1ff -1 -1 0x1 0x0\n";
    state += kDumpStateAfterRange;
    return state;
}
