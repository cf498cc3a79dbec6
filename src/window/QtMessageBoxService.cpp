/*
 * Shows both kinds of box by one path, show(), to which they pass their icon. UTF-8 text becomes
 * QString there, and an empty title becomes the application's.
 */
#include "QtMessageBoxService.h"

#include <QMessageBox>

namespace {
QString fromUtf8(std::string_view text)
{
    // The length goes along because a string_view need not end in a null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QtMessageBoxService::QtMessageBoxService(QWidget* owner) : m_owner(owner) {}

void QtMessageBoxService::showCritical(std::string_view text, std::string_view title)
{
    show(QMessageBox::Critical, text, title);
}

void QtMessageBoxService::showWarning(std::string_view text, std::string_view title)
{
    show(QMessageBox::Warning, text, title);
}

void QtMessageBoxService::show(QMessageBox::Icon icon, std::string_view text,
                               std::string_view title)
{
    QMessageBox box(icon, fromUtf8(title.empty() ? kApplicationTitle : title), fromUtf8(text),
                    QMessageBox::Ok, m_owner);
    // The text may quote what the user typed; it is never markup.
    box.setTextFormat(Qt::PlainText);
    // Runs a nested event loop, so other events are handled before this returns.
    box.exec();
}
