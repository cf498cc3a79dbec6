/*
 * Shows the memories in a list and edits a copy of its own, taken at construction. Renaming,
 * removing and importing change that copy and then go through changed(), which rebuilds the list
 * and emits the whole set for the caller to keep. Recalling emits just the name and leaves the set
 * alone; exporting writes it to a file. The actions on one memory find it by the name stored with
 * the selected row.
 */
#include "MemoryDialog.h"

#include "MemoryFile.h"
#include "MemoryText.h"
#include "SetOutcomeText.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Past this many, the box says how many more rows were not read.
constexpr std::size_t kProblemsShown = 20;

} // namespace

// Works without a dialog instance. Cancelling, a blank name and a name isMemoryName() refuses all
// give nothing; the last also brings a warning, and the question is not asked again.
std::optional<QString> MemoryDialog::askName(QWidget* parent, std::int32_t frequencyHz)
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(
            parent, tr("今の周波数を記憶"),
            tr("%1 を記憶する名前（同じ名前は置き換えます）:")
                .arg(QString::fromStdString(SetOutcomeText::groupedHertz(frequencyHz))),
            QLineEdit::Normal, QString(), &ok)
            .trimmed();
    // The name is already trimmed, so one of spaces alone counts as empty.
    if (!ok || name.isEmpty()) {
        return std::nullopt;
    }
    if (!isMemoryName(name.toStdString())) {
        QMessageBox::warning(parent, tr("今の周波数を記憶"),
                             QString::fromStdString(MemoryText::badName()));
        return std::nullopt;
    }
    return name;
}

MemoryDialog::MemoryDialog(const FrequencyMemories& memories, QWidget* parent)
    : QDialog(parent), m_memories(memories)
{
    setWindowTitle(tr("メモリー"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("memoryList"));
    m_list->setMinimumWidth(360);

    // One row per button: its object name, its caption and the method it runs. QT_TR_NOOP just
    // marks the caption for translation; tr() looks it up when the button is made.
    const struct
    {
        const char* name;
        const char* caption;
        void (MemoryDialog::*handler)();
    } buttons[] = {
        {"recall", QT_TR_NOOP("呼び出す(&C)"), &MemoryDialog::recall},
        {"rename", QT_TR_NOOP("名前を変える(&N)…"), &MemoryDialog::rename},
        {"remove", QT_TR_NOOP("削除(&D)"), &MemoryDialog::remove},
        {"importCsv", QT_TR_NOOP("CSVから読み込む(&I)…"), &MemoryDialog::importCsv},
        {"exportCsv", QT_TR_NOOP("CSVへ書き出す(&E)…"), &MemoryDialog::exportCsv},
    };
    auto* side = new QVBoxLayout;
    for (const auto& button : buttons) {
        auto* push = new QPushButton(tr(button.caption), this);
        push->setObjectName(QString::fromLatin1(button.name));
        // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter
        // pressed elsewhere in the dialog from setting off one of these, deletion included.
        push->setAutoDefault(false);
        connect(push, &QPushButton::clicked, this, button.handler);
        side->addWidget(push);
    }
    side->addStretch();
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, by double click or Enter for instance, does what the recall button does;
    // recall() reads the current row, not the item the signal carries.
    connect(m_list, &QListWidget::itemActivated, this, &MemoryDialog::recall);

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_list);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(close);
    refill();
}

// Rebuilds every row from m_memories and keeps the selection by row number, not by name.
void MemoryDialog::refill()
{
    // Read before clear(), which leaves no current row.
    const int row = m_list->currentRow();
    m_list->clear();
    for (const FrequencyMemory& memory : m_memories) {
        auto* item = new QListWidgetItem(QString::fromStdString(MemoryText::listLine(memory)));
        // The row's text is worded for reading; the bare name kept beside it is what the memories
        // are looked up by.
        item->setData(Qt::UserRole, QString::fromStdString(memory.name));
        m_list->addItem(item);
    }
    // Removing the last of five rows leaves row 4 with a count of 4, so row 3 is selected. An
    // empty list gives min(0, -1) = -1, which selects nothing.
    m_list->setCurrentRow(std::min(std::max(row, 0), m_list->count() - 1));
}

// An empty string stands for no selection.
std::string MemoryDialog::selectedName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

void MemoryDialog::recall()
{
    if (const std::string name = selectedName(); !name.empty()) {
        emit recallAsked(QString::fromStdString(name));
    }
}

void MemoryDialog::rename()
{
    const std::string from = selectedName();
    if (from.empty()) {
        return;
    }
    bool ok = false;
    const QString to = QInputDialog::getText(this, tr("名前を変える"), tr("新しい名前:"),
                                             QLineEdit::Normal, QString::fromStdString(from), &ok)
                           .trimmed();
    if (!ok || to.isEmpty()) {
        return;
    }
    if (!isMemoryName(to.toStdString())) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(MemoryText::badName()));
        return;
    }
    // Changes m_memories in place; on false the user is told that the name is taken, and nothing
    // is announced.
    if (!renameMemory(m_memories, from, to.toStdString())) {
        QMessageBox::warning(this, windowTitle(),
                             tr("「%1」という名前はもう使われています。").arg(to));
        return;
    }
    changed();
}

void MemoryDialog::remove()
{
    // Without a selection the name passed is empty; changed() follows only when removeMemory()
    // answers true.
    if (removeMemory(m_memories, selectedName())) {
        changed();
    }
}

// Merges a file into the memories as a whole or not at all: m_memories stays as it was until the
// file has been read and the merged set accepted. Single rows that could not be read do not stop
// the import; they are reported after it.
void MemoryDialog::importCsv()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("CSVから読み込む"), QString(),
                                                      tr("CSV (*.csv);;すべて (*)"));
    if (path.isEmpty()) {
        return;
    }
    // Holds either the reason the file could not be read or the rows and problems found in it.
    const auto file = readMemoryFile(path);
    if (const auto* reason = std::get_if<QString>(&file)) {
        QMessageBox::critical(this, windowTitle(),
                              QString::fromStdString(MemoryText::cannotRead(
                                  path.toStdString(), reason->toStdString())));
        return;
    }
    const MemoryCsvRead& read = std::get<MemoryCsvRead>(file);
    // TooMany is looked for as the last problem alone.
    const bool tooMany =
        !read.problems.empty() && read.problems.back().kind == MemoryCsvProblem::Kind::TooMany;
    // No value means too many, whether the reader or the merge found it, so both end in the same
    // box.
    std::optional<FrequencyMemories> all =
        tooMany ? std::nullopt : withMemories(m_memories, read.memories);
    if (!all) {
        QMessageBox::critical(this, windowTitle(),
                              QString::fromStdString(MemoryText::tooManyToImport()));
        return;
    }
    m_memories = std::move(*all);
    // Comes before the report, so the list behind the modal box already shows the import and
    // listeners have it.
    changed();
    if (!read.problems.empty()) {
        QStringList lines;
        // With 23 problems, 20 are listed and the line after them counts the other 3.
        for (std::size_t i = 0; i < std::min(read.problems.size(), kProblemsShown); ++i) {
            lines << QString::fromStdString(MemoryText::problem(read.problems[i]));
        }
        if (read.problems.size() > kProblemsShown) {
            lines << tr("ほかに %1 行").arg(read.problems.size() - kProblemsShown);
        }
        // The lines are filled in last, so a percent sign quoted in them is not taken for a
        // marker.
        QMessageBox::warning(this, windowTitle(),
                             tr("%1 件を読み込みました。読めなかった行:\n%2")
                                 .arg(read.memories.size())
                                 .arg(lines.join(QLatin1Char('\n'))));
    }
}

void MemoryDialog::exportCsv()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("CSVへ書き出す"),
                                                      QStringLiteral("orlend-memories.csv"),
                                                      QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    // A value is the reason for failure; success shows no box.
    if (const auto reason = writeMemoryFile(path, m_memories)) {
        QMessageBox::critical(this, windowTitle(),
                              QString::fromStdString(MemoryText::cannotWrite(
                                  path.toStdString(), reason->toStdString())));
    }
}

// The common end of every edit: the list is rebuilt first, so a directly connected slot finds it
// up to date.
void MemoryDialog::changed()
{
    refill();
    emit memoriesChanged(m_memories);
}
