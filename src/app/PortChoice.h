#pragma once

#include "CommandLine.h"
#include "IdentifiedGenerator.h"
#include "LineChoice.h"
#include "SynthesizerSetup.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class Preferences;

// The device for this run: --port, else the remembered one, else port 1's
// (""), as the line is made on it.
std::string chosenDevice(const Invocation& invocation, const Preferences& preferences);

// The synthesizer's setup on a device: the one saved for it, with what the
// command line sets for this run over it.
SynthesizerSetup setupFor(const QString& device, const Invocation& invocation,
                          const Preferences& preferences);

// What is on the device's line for this run: --generator, else the one
// remembered for the device, else the DDS.
LineChoice lineChoiceFor(const QString& device, const Invocation& invocation,
                         const Preferences& preferences);

// The generator's model found on a device, for the next run's user.
void rememberGeneratorModel(Preferences& preferences, const QString& device,
                            const IdentifiedGenerator& unit);

// What the port's line was left at, for remote clients of the next run.
void rememberLastFrequency(Preferences& preferences, const QString& device,
                           std::optional<std::int32_t> lastSentHz);

// A problem told on standard error, under the program's name.
void printError(const std::string& text);
