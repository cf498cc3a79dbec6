#pragma once

#include <QString>

#include <optional>

class QWidget;

// Asks for the path of a device the port menu does not list; nothing when
// the user cancels or gives none.
std::optional<QString> askForDevice(QWidget* parent, const QString& current);
