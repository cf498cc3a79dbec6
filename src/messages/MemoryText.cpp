#include "MemoryText.h"

#include "SetOutcomeText.h"

namespace MemoryText {

std::string problem(const MemoryCsvProblem& problem)
{
    using Kind = MemoryCsvProblem::Kind;
    const char* what = "";
    switch (problem.kind) {
    case Kind::NoHeader:
        what = "1行目が見出し行 name,hertz ではありません（周波数として読めれば読みました）";
        break;
    case Kind::WrongFieldCount:
        what = "欄が2つ（name,hertz）ではありません";
        break;
    case Kind::EmptyName:
        what = "名前が空です";
        break;
    case Kind::BadHertz:
        what = "hertz が 0 以上の整数の周波数（例: 7074000、7.074M）ではありません";
        break;
    case Kind::UnclosedQuote:
        what = "引用符 \" が閉じないままファイルが終わっています";
        break;
    case Kind::TooMany:
        return std::to_string(problem.line) + "行目: " + tooManyToImport();
    }
    return std::to_string(problem.line) + "行目: " + what + "。読み飛ばしました: " + problem.text;
}

std::string tooMany()
{
    static_assert(kMostMemories == 10'000, "the text names the limit");
    return "記憶できる周波数は 10,000 件までです。";
}

std::string tooManyToImport()
{
    return tooMany() + "ファイルは読み込みませんでした。";
}

std::string cannotRead(const std::string& path, const std::string& reason)
{
    return "ファイル " + path + " を読めません（" + reason + "）。";
}

std::string cannotWrite(const std::string& path, const std::string& reason)
{
    return "ファイル " + path + " に書き込めません（" + reason + "）。";
}

std::string noSuchMemory(const std::string& name)
{
    return "「" + name +
           "」という名前の周波数は記憶していません。"
           "「orlend --list-memories」で一覧を表示します。";
}

std::string listLine(const FrequencyMemory& memory)
{
    std::string hertz = SetOutcomeText::groupedHertz(memory.hertz);
    if (hertz.size() < 16) {
        hertz.insert(0, 16 - hertz.size(), ' ');
    }
    return hertz + "  " + memory.name;
}

} // namespace MemoryText
