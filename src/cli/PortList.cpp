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
    return QStringLiteral("%1:%2")
        .arg(*port.vendorId, 4, 16, QLatin1Char('0'))
        .arg(*port.productId, 4, 16, QLatin1Char('0'));
}

} // namespace

QString formatPortList(const std::vector<PortInfo>& ports)
{
    QString lines;
    for (const PortInfo& port : ports) {
        const QStringList fields = {orDash(port.device),
                                    orDash(port.description),
                                    orDash(port.manufacturer),
                                    orDash(port.serialNumber),
                                    usbId(port),
                                    orDash(port.stableName)};
        lines += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return lines;
}
