/*
 * Asks for a device path in a modal input box that starts with the current one.
 */
#include "DeviceDialog.h"

#include <QCoreApplication>
#include <QInputDialog>

std::optional<QString> askForDevice(QWidget* parent, const QString& current)
{
    bool ok = false;
    const QString device =
        QInputDialog::getText(parent, QCoreApplication::translate("DeviceDialog", "シリアルポート"),
                              QCoreApplication::translate(
                                  "DeviceDialog", "DDSをつないだ装置のパス（例: /dev/ttyUSB0）:"),
                              QLineEdit::Normal, current, &ok)
            .trimmed();
    // The text is already trimmed, so OK on spaces alone counts as no answer.
    if (!ok || device.isEmpty()) {
        return std::nullopt;
    }
    return device;
}
