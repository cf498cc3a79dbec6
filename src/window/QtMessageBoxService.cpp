#include "QtMessageBoxService.h"

#include <QMessageBox>

namespace {
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QtMessageBoxService::QtMessageBoxService(QWidget* owner) : m_owner(owner) {}

void QtMessageBoxService::showCritical(std::string_view text, std::string_view title)
{
    QMessageBox box(QMessageBox::Critical, fromUtf8(title.empty() ? kApplicationTitle : title),
                    fromUtf8(text), QMessageBox::Ok, m_owner);
    // The text may quote what the user typed; it is never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
