/*
 * Words what the user is told about stored memories: rows of a CSV file that were not read, limits
 * on names and numbers, files that cannot be read or written, and lines of the list. problem turns
 * each kind of CSV problem into one message that starts with its line number, and borrows badName
 * and tooManyToImport so that a limit reads the same wherever it is met.
 */
#include "MemoryText.h"

#include "SetOutcomeText.h"
#include "Translations.h"

namespace MemoryText {

std::string problem(const MemoryCsvProblem& problem)
{
    using Kind = MemoryCsvProblem::Kind;
    // Cases that only break set this to a marked, still untranslated reason, which the shared
    // ending translates and follows with the row's text. Cases with another ending return by
    // themselves.
    const char* what = "";
    switch (problem.kind) {
    case Kind::NoHeader:
        what = QT_TRANSLATE_NOOP(
            "MemoryText",
            "1行目が見出し行 name,hertz ではありません（周波数として読めれば読みました）");
        break;
    case Kind::WrongFieldCount:
        what = QT_TRANSLATE_NOOP("MemoryText", "欄が2つ（name,hertz）ではありません");
        break;
    case Kind::EmptyName:
        what = QT_TRANSLATE_NOOP("MemoryText", "名前が空です");
        break;
    case Kind::BadName:
        // The row's text is left out here, as it may be overlong or hold control characters.
        return filled(translate("MemoryText", "%1行目: %2。読み飛ばしました"),
                      std::to_string(problem.line), badName());
    case Kind::BadHertz:
        what = QT_TRANSLATE_NOOP(
            "MemoryText", "hertz が 0 以上の整数の周波数（例: 7074000、7.074M）ではありません");
        break;
    case Kind::UnclosedQuote:
        what = QT_TRANSLATE_NOOP("MemoryText", "引用符 \" が閉じないままファイルが終わっています");
        break;
    case Kind::TooMany:
        return filled(translate("MemoryText", "%1行目: %2"), std::to_string(problem.line),
                      tooManyToImport());
    case Kind::NotUtf8:
        return filled(translate("MemoryText",
                                "%1行目から UTF-8 ではありません。何も読んでいません。"
                                "表計算ソフトで「CSV UTF-8」として保存し直してください。"),
                      std::to_string(problem.line));
    }
    return filled(translate("MemoryText", "%1行目: %2。読み飛ばしました: %3"),
                  std::to_string(problem.line), translate("MemoryText", what), problem.text);
}

std::string badName()
{
    return filled(translate("MemoryText", "名前は %1 文字までで、改行などの制御文字は使えません"),
                  std::to_string(kLongestMemoryName));
}

std::string tooMany()
{
    // The limit is spelled out in the text and its translations, so changing kMostMemories stops
    // the build here until they are changed too.
    static_assert(kMostMemories == 10'000, "the text names the limit");
    return filled(translate("MemoryText", "記憶できる周波数は 10,000 件までです。"));
}

std::string tooManyToImport()
{
    return filled(translate("MemoryText", "%1ファイルは読み込みませんでした。"), tooMany());
}

std::string cannotRead(const std::string& path, const std::string& reason)
{
    return filled(translate("MemoryText", "ファイル %1 を読めません（%2）。"), path, reason);
}

std::string cannotWrite(const std::string& path, const std::string& reason)
{
    return filled(translate("MemoryText", "ファイル %1 に書き込めません（%2）。"), path, reason);
}

std::string noSuchMemory(const std::string& name)
{
    return filled(translate("MemoryText", "「%1」という名前の周波数は記憶していません。"
                                          "「orlend --list-memories」で一覧を表示します。"),
                  name);
}

std::string listLine(const FrequencyMemory& memory)
{
    std::string hertz = SetOutcomeText::groupedHertz(memory.hertz);
    // Pads on the left so that the units line up: "7,074,000Hz" has 11 characters and gets 5
    // spaces. The test also keeps the unsigned subtraction from wrapping for a longer text, which
    // is left as it is.
    if (hertz.size() < 16) {
        hertz.insert(0, 16 - hertz.size(), ' ');
    }
    return hertz + "  " + memory.name;
}

} // namespace MemoryText
