/*
 * Formats ports as tab-separated text, a line per port, from the port's own fields and the setup
 * that setupOf returns for it. A missing value becomes "-", so the columns after it keep their
 * places.
 */
#include "PortList.h"

#include <QStringList>

namespace {

QString orDash(const std::string& text)
{
    return text.empty() ? QStringLiteral("-") : QString::fromStdString(text);
}

QString usbId(const PortInfo& port)
{
    if (!port.vendorId || !port.productId) {
        return QStringLiteral("-");
    }
    // Four hex digits each, padded with zeros: 0x403 and 0x6001 give 0403:6001.
    return QStringLiteral("%1:%2")
        .arg(*port.vendorId, 4, 16, QLatin1Char('0'))
        .arg(*port.productId, 4, 16, QLatin1Char('0'));
}

QString setupText(const SynthesizerSetup& setup)
{
    if (setup.isIdentity()) {
        return QStringLiteral("-");
    }
    // A negative number brings its own minus, so only zero and above get a sign here: +9000000,
    // but -50.
    return QStringLiteral("ppm=%1 offset=%2%3 multiplier=%4")
        .arg(QString::fromStdString(ppmText(setup.ppmThousandths)),
             setup.offsetHz < 0 ? QString() : QStringLiteral("+"))
        .arg(setup.offsetHz)
        .arg(setup.multiplier);
}

} // namespace

QString formatPortList(const std::vector<PortInfo>& ports, const SetupOfPort& setupOf)
{
    QString lines;
    for (const PortInfo& port : ports) {
        const QStringList fields = {orDash(port.device),
                                    orDash(port.description),
                                    orDash(port.manufacturer),
                                    orDash(port.serialNumber),
                                    usbId(port),
                                    orDash(port.stableName),
                                    setupText(setupOf(port))};
        lines += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return lines;
}
