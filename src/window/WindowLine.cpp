/*
 * Copies four references out of either kind of line and owns nothing, so the line must outlive it.
 */
#include "WindowLine.h"

#include "GeneratorLine.h"
#include "SynthesizerLine.h"

WindowLine::WindowLine(SynthesizerLine& line)
    : port(line.port()), action(line.action()), frequencyLine(line.frequencyLine()),
      sweep(line.sweep())
{
}

WindowLine::WindowLine(GeneratorLine& line)
    : port(line.port()), action(line.action()), frequencyLine(line.frequencyLine()),
      sweep(line.sweep())
{
}
