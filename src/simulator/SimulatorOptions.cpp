/*
 * Builds the simulator's command-line options with their help texts and hands them to a parser.
 * The constructor translates each text as it makes the option, so a later change of language does
 * not reach them. addTo registers exactly the list that shown returns, so what is parsed and what
 * is listed stay the same.
 */
#include "SimulatorOptions.h"

#include "Translations.h"

#include <QCommandLineParser>

// An option given a value name, such as PATH or N, takes a value; the others are plain flags. Only
// generator has a default in the option itself. The default models stand in the help text alone,
// so an absent --model reads as an empty string.
SimulatorOptions::SimulatorOptions()
    : link(QStringLiteral("link"),
           translate("Simulator", "装置へのシンボリックリンクも PATH に作ります。"),
           QStringLiteral("PATH")),
      json(QStringLiteral("json"),
           translate("Simulator",
                     "1 行に 1 つの JSON オブジェクト（time、hertz、bytes）で表示します。")),
      noise(QStringLiteral("noise"),
            translate("Simulator", "ランダムなバイトを orlend に送り返します。")),
      hangupAfter(QStringLiteral("hangup-after"),
                  translate("Simulator", "N フレームで回線を切ります。"), QStringLiteral("N")),
      generator(QStringLiteral("generator"),
                translate("Simulator",
                          "dds（既定）、feeltech、jds6600 のどれとして振る舞うかを選びます。"
                          "発振器は公開されているプロトコルの記述から作ったもので、"
                          "実機で確かめたものではありません。"),
                QStringLiteral("NAME"), QStringLiteral("dds")),
      model(QStringLiteral("model"),
            translate("Simulator", "発振器の機種です。feeltech: fy6900（既定）、fy6900-100m、"
                                   "fy6900-old-firmware、fy6800、fy6600、fy2300、fy6300、fy8300。"
                                   "jds6600: jds6600（既定）、koolertron80、psg9080。"),
            QStringLiteral("NAME")),
      replyDelay(QStringLiteral("reply-delay"),
                 translate("Simulator", "発振器の応答をすべて MS ミリ秒遅らせます。"),
                 QStringLiteral("MS")),
      noReplyAfter(
          QStringLiteral("no-reply-after"),
          translate("Simulator", "発振器は N 個のコマンドに応答した後、応答しなくなります。"),
          QStringLiteral("N")),
      garbleAfter(QStringLiteral("garble-after"),
                  translate("Simulator", "発振器は N 個のコマンドの後、化けた応答を返します。"),
                  QStringLiteral("N")),
      help({QStringLiteral("h"), QStringLiteral("help")},
           translate("CommandLine", "このヘルプを表示します。")),
      version({QStringLiteral("v"), QStringLiteral("version")},
              translate("CommandLine", "バージョンを表示します。"))
{
}

void SimulatorOptions::addTo(QCommandLineParser& parser) const
{
    parser.setApplicationDescription(
        translate("Simulator", "疑似端末の上の仮想 DDS です。その装置を orlend --port に渡すと、"
                               "orlend が設定する周波数をすべて表示します。"));
    // Help and version are registered as ordinary options, so the parser does not act on them by
    // itself; the caller has to test for them.
    parser.addOptions(shown());
}

QList<QCommandLineOption> SimulatorOptions::shown() const
{
    return {link,       json,         noise,       hangupAfter, generator, model,
            replyDelay, noReplyAfter, garbleAfter, help,        version};
}
