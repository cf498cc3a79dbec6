#pragma once

#include "FramePacer.h"
#include "FrequencySweep.h"
#include "SerialPort.h"
#include "SetFrequencyAction.h"

#include <memory>

// The road to the synthesizer's line for one run of the program: the port,
// the Set action that checks, encodes and writes each frame, the pacer
// every caller's frame goes through, and the sweep the window or --sweep
// runs on it. Each mode makes one; the window, the commands and the
// servers borrow it, and are ended before it. Its parts end in the reverse
// of their order here: the sweep before the pacer it feeds, the port last.
struct LineRoad
{
    explicit LineRoad(std::unique_ptr<SerialPort> machinePort) : port(std::move(machinePort)) {}
    LineRoad(const LineRoad&) = delete;
    LineRoad& operator=(const LineRoad&) = delete;

    std::unique_ptr<SerialPort> port;
    SetFrequencyAction action{*port};
    FramePacer pacer{action, FramePacer::synthesizerFrameTime()};
    FrequencySweep sweep{pacer};
};
