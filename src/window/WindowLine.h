#pragma once

class FrequencyLine;
class FrequencySweep;
class GeneratorLine;
class LinePort;
class SetFrequencyAction;
class SynthesizerLine;

// What the window borrows of the line it runs on, the synthesizer's or a
// generator's: the port, the action its fields' dial is read and checked
// by, the line every dial goes to, and the sweep.
struct WindowLine
{
    // Implicit: the window on the synthesizer's line, as it always was.
    WindowLine(SynthesizerLine& line); // NOLINT(google-explicit-constructor)
    explicit WindowLine(GeneratorLine& line);

    LinePort& port;
    SetFrequencyAction& action;
    FrequencyLine& frequencyLine;
    FrequencySweep& sweep;
};
