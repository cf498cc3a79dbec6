#include "DeviceDialog.h"

#include <QInputDialog>

std::optional<QString> askForDevice(QWidget* parent, const QString& current)
{
    bool ok = false;
    const QString device =
        QInputDialog::getText(parent, QStringLiteral("シリアルポート"),
                              QStringLiteral("DDSをつないだ装置のパス（例: /dev/ttyUSB0）:"),
                              QLineEdit::Normal, current, &ok)
            .trimmed();
    if (!ok || device.isEmpty()) {
        return std::nullopt;
    }
    return device;
}
