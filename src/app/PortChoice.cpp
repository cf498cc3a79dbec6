/*
 * Settles what a run uses, with the command line taking precedence over the saved preferences, and
 * writes back what the next run should remember. The device text returned by chosenDevice is the
 * key under which setup, generator, model and last frequency are looked up or stored, so it has to
 * be settled first. A failed save is printed to standard error and the run goes on.
 */
#include "PortChoice.h"

#include "Preferences.h"

#include <cstdio>

std::string chosenDevice(const Invocation& invocation, const Preferences& preferences)
{
    // A port given as empty text still counts as given, so the remembered one is not consulted.
    return (invocation.port ? invocation.port : preferences.port())
        .value_or(QString())
        .toStdString();
}

SynthesizerSetup setupFor(const QString& device, const Invocation& invocation,
                          const Preferences& preferences)
{
    SynthesizerSetup setup = preferences.setup(device);
    setup.ppmThousandths = invocation.ppmThousandths.value_or(setup.ppmThousandths);
    setup.offsetHz = invocation.offsetHz.value_or(setup.offsetHz);
    setup.multiplier = invocation.multiplier.value_or(setup.multiplier);
    return setup;
}

LineChoice lineChoiceFor(const QString& device, const Invocation& invocation,
                         const Preferences& preferences)
{
    return invocation.generator.value_or(preferences.generator(device));
}

void rememberGeneratorModel(Preferences& preferences, const QString& device,
                            const IdentifiedGenerator& unit)
{
    // unit.model is dereferenced only when modelName is empty, so it must be set then.
    const std::string model =
        unit.modelName.empty() ? std::string(unit.model->shownName) : unit.modelName;
    if (const auto problem = preferences.setGeneratorModel(device, QString::fromStdString(model))) {
        printError(problem->toStdString());
    }
}

void rememberLastFrequency(Preferences& preferences, const QString& device,
                           std::optional<std::int32_t> lastSentHz)
{
    // With nothing sent, the frequency remembered earlier stays.
    if (lastSentHz) {
        if (const auto problem = preferences.setLastFrequency(device, *lastSentHz)) {
            printError(problem->toStdString());
        }
    }
}

void printError(const std::string& text)
{
    std::fprintf(stderr, "orlend: %s\n", text.c_str());
}
