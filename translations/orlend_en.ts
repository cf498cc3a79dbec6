<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>CommEventReporter</name>
    <message>
        <source>

（前のメッセージを表示している間に %1 回起きました）</source>
        <translation>

(It happened %1 times while the previous message was shown.)</translation>
    </message>
</context>
<context>
    <name>CommEventText</name>
    <message>
        <source>中断信号を受信</source>
        <translation>Break signal received</translation>
    </message>
    <message>
        <source>CTSタイムアウト</source>
        <translation>CTS timeout</translation>
    </message>
    <message>
        <source>DSRタイムアウト</source>
        <translation>DSR timeout</translation>
    </message>
    <message>
        <source>フレーム エラー</source>
        <translation>Framing error</translation>
    </message>
    <message>
        <source>ポート オーバーラン</source>
        <translation>Port overrun</translation>
    </message>
    <message>
        <source>CDタイムアウト</source>
        <translation>CD timeout</translation>
    </message>
    <message>
        <source>受信バッファ オーバーフロー</source>
        <translation>Receive buffer overflow</translation>
    </message>
    <message>
        <source>パリティ エラー</source>
        <translation>Parity error</translation>
    </message>
    <message>
        <source>送信バッファがいっぱい</source>
        <translation>Transmit buffer full</translation>
    </message>
    <message>
        <source>予期しないDCBエラー</source>
        <translation>Unexpected DCB error</translation>
    </message>
    <message>
        <source>その他の通信エラー</source>
        <translation>Other communication error</translation>
    </message>
    <message>
        <source>ポートの装置が応答しなくなったため、ポートを閉じました。</source>
        <translation>The port&apos;s device stopped responding, so the port was closed.</translation>
    </message>
    <message>
        <source>装置をつなぎ直してから、もう一度「DDS設定の実行」を押してください。</source>
        <translation>Reconnect the device, then press &quot;Set DDS&quot; again.</translation>
    </message>
    <message>
        <source>装置をつなぎ直してください。クライアントが次に周波数を設定すると、ポートをもう一度開いてそれを送ります。</source>
        <translation>Reconnect the device: the next frequency a client sets opens the port again and is sent to it.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>--generator の「%1」は発振器の種類ではありません。dds、feeltech、jds6600 か、次の機種のどれかを指定してください: %2</source>
        <translation>&quot;%1&quot; given to --generator is not a kind of generator. Give dds, feeltech, jds6600 or one of these models: %2</translation>
    </message>
    <message>
        <source>この実行でポートの先にある発振器: dds（この DDS、既定）、feeltech、jds6600、または機種（例: feeltech:fy6900、jds6600:psg9080）。機種は発振器に問い合わせて決めます。</source>
        <translation>The generator behind the port for this run: dds (this DDS, the default), feeltech, jds6600, or a model (e.g. feeltech:fy6900, jds6600:psg9080). The model is asked of the generator.</translation>
    </message>
    <message>
        <source>--%1 が2回以上指定されています。</source>
        <translation>--%1 is given more than once.</translation>
    </message>
    <message>
        <source>この実行で使うシリアルポート（例: /dev/ttyUSB0、COM3）。記憶したポートは変えません。</source>
        <translation>The serial port for this run (e.g. /dev/ttyUSB0, COM3). The remembered port stays as it is.</translation>
    </message>
    <message>
        <source>システムのシリアルポートを表示して終了します。</source>
        <translation>Lists the system&apos;s serial ports and exits.</translation>
    </message>
    <message>
        <source>ウィンドウを開かずに周波数を1回設定して終了します（例: 7074000、7.074M、7074k）。</source>
        <translation>Sets the frequency once without a window and exits (e.g. 7074000, 7.074M, 7074k).</translation>
    </message>
    <message>
        <source>rigctld プロトコルのリモート制御を受け付けます（既定 127.0.0.1:4532。ADDR:PORT または PORT で変更）。</source>
        <translation>Accepts remote control over the rigctld protocol (default 127.0.0.1:4532; ADDR:PORT or PORT to change it).</translation>
    </message>
    <message>
        <source>SCPI（計測器の制御）を生のソケットで受け付けます（既定 127.0.0.1:5025。ADDR:PORT または PORT で変更）。</source>
        <translation>Accepts SCPI (instrument control) on a raw socket (default 127.0.0.1:5025; ADDR:PORT or PORT to change it).</translation>
    </message>
    <message>
        <source>この実行での基準周波数の補正（ppm、例: 20、-3.5）。</source>
        <translation>The reference correction for this run (ppm, e.g. 20, -3.5).</translation>
    </message>
    <message>
        <source>この実行でのオフセット（IF、例: 9M、-9M、-455k）。</source>
        <translation>The offset for this run (IF, e.g. 9M, -9M, -455k).</translation>
    </message>
    <message>
        <source>この実行での逓倍（1〜64、例: 4）。</source>
        <translation>The multiplier for this run (1 to 64, e.g. 4).</translation>
    </message>
    <message>
        <source>記憶した周波数を名前で選んで1回設定し、終了します。</source>
        <translation>Sets a remembered frequency, chosen by its name, once and exits.</translation>
    </message>
    <message>
        <source>記憶した周波数を表示して終了します。</source>
        <translation>Lists the remembered frequencies and exits.</translation>
    </message>
    <message>
        <source>CSV（見出し行 name,hertz）から周波数を記憶します。同じ名前は置き換えます。</source>
        <translation>Remembers the frequencies of a CSV file (header line name,hertz). A name already kept is replaced.</translation>
    </message>
    <message>
        <source>記憶した周波数を CSV に書き出します（- で標準出力）。</source>
        <translation>Writes the remembered frequencies as CSV (- for standard output).</translation>
    </message>
    <message>
        <source>START STOP STEP: 周波数を START から STOP まで STEP ずつ送って終了します（例: --sweep 1M 1.01M 1k）。STOP が START より低ければ下へ進みます。</source>
        <translation>START STOP STEP: sends the frequencies from START to STOP in steps of STEP and exits (e.g. --sweep 1M 1.01M 1k). A STOP below START sweeps downwards.</translation>
    </message>
    <message>
        <source>--sweep で各周波数にとどまる時間（既定 100ms。ms または s、例: 10ms、0.5s）。</source>
        <translation>How long --sweep stays on each frequency (default 100ms; ms or s, e.g. 10ms, 0.5s).</translation>
    </message>
    <message>
        <source>--sweep を繰り返す回数（既定 1。0 で Ctrl+C まで）。</source>
        <translation>How many times --sweep runs (default 1; 0 until Ctrl+C).</translation>
    </message>
    <message>
        <source>この実行の表示言語（ja: 日本語、en: 英語）。</source>
        <translation>The language of this run (ja: Japanese, en: English).</translation>
    </message>
    <message>
        <source>このヘルプを表示します。</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>バージョンを表示します。</source>
        <translation>Shows the version.</translation>
    </message>
    <message>
        <source>DDS（ダイレクト・デジタル・シンセサイザ）の出力周波数をシリアルポートから設定します。</source>
        <translation>Sets the output frequency of a DDS (direct digital synthesizer) through a serial port.</translation>
    </message>
    <message>
        <source>--sweep には START STOP STEP の3つの周波数が必要です（例: --sweep 1M 1.01M 1k）。</source>
        <translation>--sweep needs three frequencies, START STOP STEP (e.g. --sweep 1M 1.01M 1k).</translation>
    </message>
    <message>
        <source>--sweep の「%1」は周波数（STEP は 1Hz 以上）ではありません。</source>
        <translation>&quot;%1&quot; given to --sweep is not a frequency (STEP is 1 Hz or more).</translation>
    </message>
    <message>
        <source>--dwell の「%1」は時間（例: 10ms、0.5s、1 時間まで）ではありません。</source>
        <translation>&quot;%1&quot; given to --dwell is not a time (e.g. 10ms, 0.5s, up to an hour).</translation>
    </message>
    <message>
        <source>--repeat の「%1」は 0 以上の整数ではありません。</source>
        <translation>&quot;%1&quot; given to --repeat is not a whole number of 0 or more.</translation>
    </message>
    <message>
        <source>余分な引数があります: %1</source>
        <translation>Unexpected arguments: %1</translation>
    </message>
    <message>
        <source>--language の「%1」は ja か en ではありません。</source>
        <translation>&quot;%1&quot; given to --language is neither ja nor en.</translation>
    </message>
    <message>
        <source>--port に装置が指定されていません。</source>
        <translation>--port names no device.</translation>
    </message>
    <message>
        <source>--ppm の「%1」は、-%2 から %2 までの数値（小数点以下3桁まで）ではありません。</source>
        <translation>&quot;%1&quot; given to --ppm is not a number from -%2 to %2 (up to 3 decimal places).</translation>
    </message>
    <message>
        <source>--offset の「%1」は、-%2M から %2M までの周波数（Hz 単位の整数）ではありません。</source>
        <translation>&quot;%1&quot; given to --offset is not a frequency from -%2M to %2M (in whole hertz).</translation>
    </message>
    <message>
        <source>--multiplier の「%1」は、1 から %2 までの整数ではありません。</source>
        <translation>&quot;%1&quot; given to --multiplier is not a whole number from 1 to %2.</translation>
    </message>
    <message>
        <source>%1 は同時に使えません。</source>
        <translation>%1 cannot be used together.</translation>
    </message>
    <message>
        <source> と </source>
        <translation> and </translation>
    </message>
    <message>
        <source>--dwell と --repeat は --sweep とともに使います。</source>
        <translation>--dwell and --repeat go with --sweep.</translation>
    </message>
    <message>
        <source>不明なオプションです: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>%1 の後に値がありません。</source>
        <translation>Missing value after %1.</translation>
    </message>
    <message>
        <source>%1 は値をとりません。</source>
        <translation>%1 takes no value.</translation>
    </message>
    <message>
        <source>使い方: %1 [オプション]</source>
        <translation>Usage: %1 [options]</translation>
    </message>
    <message>
        <source>オプション:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>VXI-11（LAN の計測器、TCPIP::ADDR::INSTR）を受け付けます（既定 127.0.0.1）。計測器のソフトウェアはポート 111 で orlend を見つけます。</source>
        <translation>Accepts VXI-11 (a LAN instrument, TCPIP::ADDR::INSTR; default 127.0.0.1). Lab software finds orlend on port 111.</translation>
    </message>
    <message>
        <source>VXI-11 のコアプログラムを 2 つのポートで受け付け、リンクごとに案内するポートを替えます（古いファームウェアの Siglent のオシロスコープ向け）。</source>
        <translation>Serves the VXI-11 core program on two ports, sending clients to the other one after each link (for Siglent oscilloscopes with older firmware).</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source> や </source>
        <translation> or </translation>
    </message>
    <message>
        <source>--no-window では、%1 は %2 とともに使います。</source>
        <translation>With --no-window, %1 goes with %2.</translation>
    </message>
    <message>
        <source>--no-window は %1 とともに使います。</source>
        <translation>--no-window goes with %1.</translation>
    </message>
    <message>
        <source>%1 は、%2 とともには使えません。</source>
        <translation>%1 cannot be used with %2.</translation>
    </message>
    <message>
        <source>%1 とともに、ウィンドウなしで動きます。</source>
        <translation>With %1: runs without a window.</translation>
    </message>
</context>
<context>
    <name>DeviceDialog</name>
    <message>
        <source>シリアルポート</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>DDSをつないだ装置のパス（例: /dev/ttyUSB0）:</source>
        <translation>Path of the device the DDS is connected to (e.g. /dev/ttyUSB0):</translation>
    </message>
</context>
<context>
    <name>Form31</name>
    <message>
        <source>DDSコントロールプログラム&#x3000;Ver3.1</source>
        <translation>DDS Control Program Ver3.1</translation>
    </message>
    <message>
        <source>Hz の値</source>
        <translation>Hz value</translation>
    </message>
    <message>
        <source>kHz の値</source>
        <translation>kHz value</translation>
    </message>
    <message>
        <source>MHz の値</source>
        <translation>MHz value</translation>
    </message>
    <message>
        <source>設定周波数の Hz</source>
        <translation>Frequency, Hz</translation>
    </message>
    <message>
        <source>設定周波数の kHz</source>
        <translation>Frequency, kHz</translation>
    </message>
    <message>
        <source>DDS設定の実行</source>
        <translation>Set DDS</translation>
    </message>
    <message>
        <source>設定周波数の MHz</source>
        <translation>Frequency, MHz</translation>
    </message>
    <message>
        <source>Ｈｚ</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>ｋ</source>
        <translation>k</translation>
    </message>
    <message>
        <source>Ｍ</source>
        <translation>M</translation>
    </message>
    <message>
        <source>設定周波数</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>貼り付けようとした文字が長すぎるため、欄は変更していません。
1つの欄に入るのは %1 文字までです。</source>
        <translation>The text you tried to paste is too long; the field was not changed.
A field holds at most %1 characters.</translation>
    </message>
    <message>
        <source>ポート: %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>設定周波数をDDSへ送ります（%1）</source>
        <translation>Sends the frequency to the DDS (%1)</translation>
    </message>
</context>
<context>
    <name>GeneratorLineText</name>
    <message>
        <source>%1MHzを超える周波数は設定できません！</source>
        <translation>Frequencies above %1 MHz cannot be set!</translation>
    </message>
    <message>
        <source>%1Hzを出力中</source>
        <translation>Outputting %1 Hz</translation>
    </message>
    <message>
        <source>%1 の発振器は %2 です（最高 %3 MHz）。</source>
        <translation>The generator on %1: %2, up to %3 MHz.</translation>
    </message>
    <message>
        <source>%1 の発振器は %2 です（最高 %3 MHz は機種の値で、発振器は答えませんでした）。</source>
        <translation>The generator on %1: %2, up to %3 MHz as the model goes (the unit did not tell).</translation>
    </message>
    <message>
        <source>応答がゼロで埋められているので PSG9080 としました。80 MHz の Koolertron なら jds6600:koolertron80 を選んでください。</source>
        <translation>Taken for a PSG9080, as its replies are padded with zeros. If it is an 80 MHz Koolertron, choose jds6600:koolertron80.</translation>
    </message>
    <message>
        <source>応答がゼロで埋められていないので 80 MHz の Koolertron としました。PSG9080 なら jds6600:psg9080 を選んでください。</source>
        <translation>Taken for an 80 MHz Koolertron, as its replies are not padded with zeros. If it is a PSG9080, choose jds6600:psg9080.</translation>
    </message>
    <message>
        <source>%2 に %1 の応答がありません。
発振器の電源とケーブル、選んだ発振器の種類を確認してください。</source>
        <translation>No %1 answer on %2.
Check the generator&apos;s power and cable, and the kind of generator chosen.</translation>
    </message>
    <message>
        <source>%2 の %1 は、知らない機種「%3」と答えました。
機種を名前で選んでください（例: feeltech:fy6900）。</source>
        <translation>The %1 on %2 answered with a model not known here, &quot;%3&quot;.
Choose the model by its name (e.g. feeltech:fy6900).</translation>
    </message>
    <message>
        <source>%2 の %1 は、書いた周波数をどちらの形式でも読み返しませんでした。</source>
        <translation>The %1 on %2 read back the frequency written in neither format.</translation>
    </message>
    <message>
        <source>%1 の発振器が時間内に応答しません。
設定されたかどうかは分かりません。ケーブルと発振器の電源を確認してください。</source>
        <translation>The generator on %1 did not answer in time.
Whether the setting was applied is not known. Check the cable and the generator&apos;s power.</translation>
    </message>
    <message>
        <source>%1 の発振器の応答が読めません。
設定されたかどうかは分かりません。</source>
        <translation>The generator on %1 answered with something that cannot be read.
Whether the setting was applied is not known.</translation>
    </message>
    <message>
        <source>%1 の発振器は、設定した値と違う値を読み返しました。
設定は反映されていません。</source>
        <translation>The generator on %1 read back another value than the one set.
The setting was not applied.</translation>
    </message>
</context>
<context>
    <name>MemoryCommands</name>
    <message>
        <source>標準出力</source>
        <translation>standard output</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>今の周波数を記憶</source>
        <translation>Remember this frequency</translation>
    </message>
    <message>
        <source>%1 を記憶する名前（同じ名前は置き換えます）:</source>
        <translation>Name to remember %1 by (an existing name is replaced):</translation>
    </message>
    <message>
        <source>メモリー</source>
        <translation>Memories</translation>
    </message>
    <message>
        <source>呼び出す(&amp;C)</source>
        <translation>&amp;Recall</translation>
    </message>
    <message>
        <source>名前を変える(&amp;N)…</source>
        <translation>Re&amp;name…</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>CSVから読み込む(&amp;I)…</source>
        <translation>&amp;Import CSV…</translation>
    </message>
    <message>
        <source>CSVへ書き出す(&amp;E)…</source>
        <translation>&amp;Export CSV…</translation>
    </message>
    <message>
        <source>名前を変える</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>新しい名前:</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>「%1」という名前はもう使われています。</source>
        <translation>The name &quot;%1&quot; is already in use.</translation>
    </message>
    <message>
        <source>CSVから読み込む</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>CSV (*.csv);;すべて (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>ほかに %1 行</source>
        <translation>%1 more lines</translation>
    </message>
    <message>
        <source>%1 件を読み込みました。読めなかった行:
%2</source>
        <translation>%1 read. Lines that could not be read:
%2</translation>
    </message>
    <message>
        <source>CSVへ書き出す</source>
        <translation>Export CSV</translation>
    </message>
</context>
<context>
    <name>MemoryFile</name>
    <message>
        <source>16 MB を超えています</source>
        <translation>larger than 16 MB</translation>
    </message>
</context>
<context>
    <name>MemoryText</name>
    <message>
        <source>名前は %1 文字までで、改行などの制御文字は使えません</source>
        <translation>A name has at most %1 characters and no control characters such as a line break</translation>
    </message>
    <message>
        <source>%1行目: %2。読み飛ばしました</source>
        <translation>Line %1: %2. Skipped</translation>
    </message>
    <message>
        <source>%1行目から UTF-8 ではありません。何も読んでいません。表計算ソフトで「CSV UTF-8」として保存し直してください。</source>
        <translation>The file is not UTF-8 from line %1 on; nothing of it was read. Save it again as &quot;CSV UTF-8&quot; from the spreadsheet.</translation>
    </message>
    <message>
        <source>1行目が見出し行 name,hertz ではありません（周波数として読めれば読みました）</source>
        <translation>the first line is not the header line name,hertz (read as a frequency where it is one)</translation>
    </message>
    <message>
        <source>欄が2つ（name,hertz）ではありません</source>
        <translation>not two fields (name,hertz)</translation>
    </message>
    <message>
        <source>名前が空です</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>hertz が 0 以上の整数の周波数（例: 7074000、7.074M）ではありません</source>
        <translation>hertz is not a whole frequency of 0 or more (e.g. 7074000, 7.074M)</translation>
    </message>
    <message>
        <source>引用符 &quot; が閉じないままファイルが終わっています</source>
        <translation>the file ends inside a quote &quot;</translation>
    </message>
    <message>
        <source>%1行目: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>%1行目: %2。読み飛ばしました: %3</source>
        <translation>Line %1: %2. Skipped: %3</translation>
    </message>
    <message>
        <source>記憶できる周波数は 10,000 件までです。</source>
        <translation>At most 10,000 frequencies can be remembered.</translation>
    </message>
    <message>
        <source>%1ファイルは読み込みませんでした。</source>
        <translation>%1 The file was not imported.</translation>
    </message>
    <message>
        <source>ファイル %1 を読めません（%2）。</source>
        <translation>Cannot read the file %1 (%2).</translation>
    </message>
    <message>
        <source>ファイル %1 に書き込めません（%2）。</source>
        <translation>Cannot write to the file %1 (%2).</translation>
    </message>
    <message>
        <source>「%1」という名前の周波数は記憶していません。「orlend --list-memories」で一覧を表示します。</source>
        <translation>No frequency is remembered by the name &quot;%1&quot;. &quot;orlend --list-memories&quot; lists them.</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>設定ファイル %1 のメモリーを変えられません。ほかの orlend が変えている途中です。</source>
        <translation>The memories in the settings file %1 cannot be changed: another orlend is changing them.</translation>
    </message>
    <message>
        <source>設定ファイル %1 を読めません。既定の設定を使います。</source>
        <translation>Cannot read the settings file %1. Using the defaults.</translation>
    </message>
    <message>
        <source>設定ファイル %1 のポートの設定が正しくありません。ポート 1 を使います。</source>
        <translation>The port setting in the settings file %1 is not valid. Using port 1.</translation>
    </message>
    <message>
        <source>設定ファイル %1 の %2 の補正・オフセット・逓倍では、0Hz からのどのダイヤル周波数も出力できません。補正なしで使います。</source>
        <translation>With the correction, offset and multiplier for %2 in the settings file %1, no dial frequency from 0 Hz can be output. Using none.</translation>
    </message>
    <message>
        <source>設定ファイル %1 の %2 の補正・オフセット・逓倍の設定が正しくありません。補正なしで使います。</source>
        <translation>The correction, offset and multiplier for %2 in the settings file %1 are not valid. Using none.</translation>
    </message>
    <message>
        <source>設定ファイル %1 に書き込めません。
この実行で変えた設定や記憶は、次に起動したときには元に戻っています。</source>
        <translation>Cannot write to the settings file %1.
What this run changed of the settings and the memories will be as it was at the next start.</translation>
    </message>
    <message>
        <source>設定ファイル %1 のメモリーに読めないものがありました。読めたものだけを使います。</source>
        <translation>Some memories in the settings file %1 could not be read. Using those that could.</translation>
    </message>
    <message>
        <source>リモート制御</source>
        <translation>remote control</translation>
    </message>
    <message>
        <source>設定ファイル %1 の表示言語の設定が正しくありません。デスクトップの言語を使います。</source>
        <translation>The language setting in the settings file %1 is not valid. Using the desktop&apos;s language.</translation>
    </message>
    <message>
        <source>ライブ同調</source>
        <translation>live tuning</translation>
    </message>
    <message>
        <source>設定ファイル %1 の%2の設定が正しくありません。オフにします。</source>
        <translation>The %2 setting in the settings file %1 is not valid. Turning it off.</translation>
    </message>
</context>
<context>
    <name>RemoteControlText</name>
    <message>
        <source>%1を %2 で受け付けられないため、終了します。ほかのプログラム（%3 など）がそのポートを使っていないか確認してください。（システムの理由: %4）</source>
        <translation>%1 cannot listen on %2, so orlend ends. Check that no other program (%3, for example) uses that port. (The system says: %4)</translation>
    </message>
    <message>
        <source>リモート制御（rigctld）</source>
        <translation>Remote control (rigctld)</translation>
    </message>
    <message>
        <source>リモート制御</source>
        <translation>remote control</translation>
    </message>
    <message>
        <source>SCPI（計測器の制御）</source>
        <translation>SCPI (instrument control)</translation>
    </message>
    <message>
        <source>計測器のソフトウェア</source>
        <translation>instrument software</translation>
    </message>
    <message>
        <source>%1を %2 で受け付けています。</source>
        <translation>%1 is accepted on %2.</translation>
    </message>
    <message>
        <source>%1を %2 で受け付けられません。
ほかのプログラム（%3 など）がそのポートを使っていないか確認してください。%4なしで続けます。

（システムの理由: %5）</source>
        <translation>%1 cannot be accepted on %2.
Check that no other program (%3, for example) uses that port. Going on without %4.

(The system&apos;s reason: %5)</translation>
    </message>
    <message>
        <source>警告: %1を %2 で受け付けます。このプロトコルには認証がないため、そこに届くだれもが周波数を変えられます。信頼できるネットワークでだけ使ってください。</source>
        <translation>Warning: %1 is accepted on %2. The protocol has no authentication: anyone who can reach it can change the frequency. Use it only on a network you trust.</translation>
    </message>
    <message>
        <source>ADDR:PORT または PORT</source>
        <translation>ADDR:PORT or PORT</translation>
    </message>
    <message>
        <source>VXI-11（LAN の計測器）</source>
        <translation>VXI-11 (LAN instrument)</translation>
    </message>
    <message>
        <source>%1 のアドレス「%2」が正しくありません（%3）。</source>
        <translation>The address &quot;%2&quot; given to %1 is not valid (%3).</translation>
    </message>
    <message>
        <source>VXI-11 をシステムのポートマッパー（rpcbind）に登録しました。</source>
        <translation>VXI-11 is registered with the system&apos;s portmapper (rpcbind).</translation>
    </message>
    <message>
        <source>VXI-11 のポートマッパーを %1 のポート 111 で受け付けています。</source>
        <translation>The VXI-11 portmapper is listening on port 111 of %1.</translation>
    </message>
    <message>
        <source>%1 と %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>VXI-11 はポート %1 で受け付けていますが、計測器のソフトウェアはそのポートを教えられなければ見つけられません。</source>
        <translation> VXI-11 is served on port %1, where lab software finds it only if it is told the port.</translation>
    </message>
    <message>
        <source>VXI-11 のポートマッパーを %1 のポート 111 で受け付けられません。</source>
        <translation>Cannot listen for the VXI-11 portmapper on port 111 of %1.</translation>
    </message>
    <message>
        <source>自分で見つけられるようにするには、rpcbind を入れるか、orlend に CAP_NET_BIND_SERVICE を与えて（または root で）動かし、orlend を起動し直してください。

（システムの理由: %1）</source>
        <translation> For it to find orlend by itself, install rpcbind, or run orlend with CAP_NET_BIND_SERVICE (or as root), then start orlend again.

(The system&apos;s reason: %1)</translation>
    </message>
    <message>
        <source>rpcbind には、動いている別のプログラム（別の orlend など）の VXI-11 がポート %1 で登録されています。その登録はそのままにします。</source>
        <translation>rpcbind maps VXI-11 to port %1 for another program that is running (another orlend?); that mapping is left alone.</translation>
    </message>
    <message>
        <source>rpcbind には、終了したプログラムの VXI-11 の登録（ポート %1、所有者 %2）が残っていて、このユーザーでは消せません。root で「rpcinfo -d 395183 1」を実行して消してから、orlend を起動し直してください。</source>
        <translation>rpcbind keeps a mapping of VXI-11 to port %1 left by a program that has ended (owner: %2), which this user may not remove. Remove it as root with &quot;rpcinfo -d 395183 1&quot;, then start orlend again.</translation>
    </message>
    <message>
        <source>rpcbind（/run/rpcbind.sock）が時間内に応答しなかったため、VXI-11 が登録されたかどうか分かりません。</source>
        <translation>rpcbind (/run/rpcbind.sock) did not answer in time: whether VXI-11 is registered with it is not known.</translation>
    </message>
    <message>
        <source>rpcbind が VXI-11 の登録を断りました。</source>
        <translation>rpcbind refused to register VXI-11.</translation>
    </message>
</context>
<context>
    <name>SetOutcomeText</name>
    <message>
        <source>DDS周波数設定エラー</source>
        <translation>DDS frequency setting error</translation>
    </message>
    <message>
        <source>16.777216Hz以上は設定できません！</source>
        <translation>Frequencies of 16.777216 MHz or more cannot be set!</translation>
    </message>
    <message>
        <source>%1Hzを出力中</source>
        <translation>Outputting %1 Hz</translation>
    </message>
    <message>
        <source>ダイヤル %1 は DDS では %2 になり、設定できません。
DDSに設定できるのは 0Hz から 16,777,215Hz までです。</source>
        <translation>The dial %1 would be %2 at the DDS and cannot be set.
The DDS can be set from 0 Hz to 16,777,215 Hz.</translation>
    </message>
    <message>
        <source>%1（DDS %2）</source>
        <translation>%1 (DDS %2)</translation>
    </message>
    <message>
        <source>%1 の欄が空です。
数値を入力してください。</source>
        <translation>The %1 field is empty.
Enter a number.</translation>
    </message>
    <message>
        <source>%1 の欄の「%2」は数値ではありません。
数字、符号（＋−）と小数点だけで入力してください。</source>
        <translation>&quot;%2&quot; in the %1 field is not a number.
Use only digits, a sign (+ -) and a decimal point.</translation>
    </message>
    <message>
        <source>周波数「%1」は数値ではありません。
Hz の数値か、単位付き（7.074M、7074k）で指定してください。</source>
        <translation>The frequency &quot;%1&quot; is not a number.
Give it in hertz, or with a unit (7.074M, 7074k).</translation>
    </message>
    <message>
        <source>シリアルポート %1 が見つかりません。
DDSをつないだポートと、その装置の接続を確認してください。</source>
        <translation>The serial port %1 cannot be found.
Check the port the DDS is connected to, and that its device is plugged in.</translation>
    </message>
    <message>
        <source>シリアルポート %1 を開く権限がありません。
ユーザーを dialout グループに加え（sudo adduser $USER dialout）、ログインし直してください。</source>
        <translation>No permission to open the serial port %1.
Add your user to the dialout group (sudo adduser $USER dialout) and log in again.</translation>
    </message>
    <message>
        <source>シリアルポート %1 はほかのプログラムが使用中です。
そのプログラムを終了してから、もう一度実行してください。</source>
        <translation>The serial port %1 is in use by another program.
Quit that program, then try again.</translation>
    </message>
    <message>
        <source>シリアルポート %1 の古いロックファイルを消せません。
そのファイルを作ったプログラムはもう動いていません。ファイルの持ち主か管理者が消してから、もう一度実行してください。</source>
        <translation>The old lock file of the serial port %1 cannot be removed.
The program that made it is no longer running. Have its owner or an administrator remove it, then try again.</translation>
    </message>
    <message>
        <source>シリアルポート %1 のロックファイルを作れません。
ロック用のディレクトリがいっぱいか、書き込めない状態です。空きを作ってから、もう一度実行してください。</source>
        <translation>Cannot create the lock file of the serial port %1.
The lock directory is full or cannot be written. Make room, then try again.</translation>
    </message>
    <message>
        <source>シリアルポート %1 に通信条件を設定できません。</source>
        <translation>Cannot apply the line settings to the serial port %1.</translation>
    </message>
    <message>
        <source>シリアルポート %1 を開けません。</source>
        <translation>Cannot open the serial port %1.</translation>
    </message>
    <message>
        <source>%1

（システムの理由: %2）</source>
        <translation>%1

(The system&apos;s reason: %2)</translation>
    </message>
    <message>
        <source>送信バッファがいっぱいです。DDSがデータを受け取っていません。
周波数は送信していません。ケーブルとDDSの電源を確認してください。</source>
        <translation>The transmit buffer is full: the DDS is not taking data.
The frequency was not sent. Check the cable and the DDS&apos;s power.</translation>
    </message>
    <message>
        <source>シリアルポート %1 がデータを受け取りません。
周波数はDDSに届いていません。ケーブルとDDSの電源を確認してください。</source>
        <translation>The serial port %1 is not taking data.
The frequency did not reach the DDS. Check the cable and the DDS&apos;s power.</translation>
    </message>
    <message>
        <source>この補正・オフセット・逓倍では、0Hz からのどのダイヤル周波数も出力できません。オフセットか逓倍を小さくしてください。</source>
        <translation>With this correction, offset and multiplier, no dial frequency from 0 Hz can be output. Make the offset or the multiplier smaller.</translation>
    </message>
    <message>
        <source>%1Hz</source>
        <translation>%1 Hz</translation>
    </message>
</context>
<context>
    <name>Simulator</name>
    <message>
        <source>疑似端末の上の仮想 DDS です。その装置を orlend --port に渡すと、orlend が設定する周波数をすべて表示します。</source>
        <translation>A virtual DDS on a pseudo-terminal: give its device to orlend --port, and it prints every frequency orlend sets.</translation>
    </message>
    <message>
        <source>装置へのシンボリックリンクも PATH に作ります。</source>
        <translation>Also make a symlink to the device at PATH.</translation>
    </message>
    <message>
        <source>1 行に 1 つの JSON オブジェクト（time、hertz、bytes）で表示します。</source>
        <translation>One JSON object a line (time, hertz, bytes).</translation>
    </message>
    <message>
        <source>ランダムなバイトを orlend に送り返します。</source>
        <translation>Send random bytes back to orlend.</translation>
    </message>
    <message>
        <source>N フレームで回線を切ります。</source>
        <translation>Hang up after N frames.</translation>
    </message>
    <message>
        <source>dds（既定）、feeltech、jds6600 のどれとして振る舞うかを選びます。発振器は公開されているプロトコルの記述から作ったもので、実機で確かめたものではありません。</source>
        <translation>Stand for dds (the default), feeltech or jds6600. The generators are written from the public descriptions of their protocols, not checked on a unit.</translation>
    </message>
    <message>
        <source>発振器の機種です。feeltech: fy6900（既定）、fy6900-100m、fy6900-old-firmware、fy6800、fy6600、fy2300、fy6300、fy8300。jds6600: jds6600（既定）、koolertron80、psg9080。</source>
        <translation>The generator&apos;s model. feeltech: fy6900 (the default), fy6900-100m, fy6900-old-firmware, fy6800, fy6600, fy2300, fy6300, fy8300. jds6600: jds6600 (the default), koolertron80, psg9080.</translation>
    </message>
    <message>
        <source>発振器の応答をすべて MS ミリ秒遅らせます。</source>
        <translation>Delay every reply of the generator by MS milliseconds.</translation>
    </message>
    <message>
        <source>発振器は N 個のコマンドに応答した後、応答しなくなります。</source>
        <translation>Answer N commands as the generator, then no more.</translation>
    </message>
    <message>
        <source>発振器は N 個のコマンドの後、化けた応答を返します。</source>
        <translation>Garble the generator&apos;s replies after N commands.</translation>
    </message>
</context>
<context>
    <name>SweepCommand</name>
    <message>
        <source> %1回目</source>
        <translation> pass %1</translation>
    </message>
    <message>
        <source> %1/%2回目</source>
        <translation> pass %1/%2</translation>
    </message>
</context>
<context>
    <name>SweepDialog</name>
    <message>
        <source>掃引</source>
        <translation>Sweep</translation>
    </message>
    <message>
        <source>止めるまで</source>
        <translation>Until stopped</translation>
    </message>
    <message>
        <source>開始周波数(&amp;A):</source>
        <translation>St&amp;art frequency:</translation>
    </message>
    <message>
        <source>終了周波数(&amp;O):</source>
        <translation>St&amp;op frequency:</translation>
    </message>
    <message>
        <source>ステップ(&amp;T):</source>
        <translation>S&amp;tep:</translation>
    </message>
    <message>
        <source>とどまる時間(&amp;W):</source>
        <translation>D&amp;well:</translation>
    </message>
    <message>
        <source>回数(&amp;R):</source>
        <translation>&amp;Repeat:</translation>
    </message>
    <message>
        <source>開始(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>停止(&amp;P)</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message>
        <source>周波数は 7074000、7.074M、7074k のように、時間は 100ms、0.5s のように入力します。</source>
        <translation>Enter frequencies as 7074000, 7.074M or 7074k, and times as 100ms or 0.5s.</translation>
    </message>
    <message>
        <source>「%1」は周波数（ステップは 1Hz 以上）ではありません。</source>
        <translation>&quot;%1&quot; is not a frequency (the step is 1 Hz or more).</translation>
    </message>
    <message>
        <source>「%1」は時間（例: 10ms、0.5s、1 時間まで）ではありません。</source>
        <translation>&quot;%1&quot; is not a time (e.g. 10ms, 0.5s, up to an hour).</translation>
    </message>
    <message>
        <source>%1 を出力中（%2回目）</source>
        <translation>Outputting %1 (pass %2)</translation>
    </message>
    <message>
        <source>終わりました。</source>
        <translation>Done. </translation>
    </message>
    <message>
        <source>止めました。</source>
        <translation>Stopped. </translation>
    </message>
    <message>
        <source>ほかから周波数が設定されたので、止めました。</source>
        <translation>Stopped: a frequency was set from elsewhere.</translation>
    </message>
</context>
<context>
    <name>SynthesizerSetupDialog</name>
    <message>
        <source>DDSの補正・オフセット・逓倍</source>
        <translation>DDS correction, offset and multiplier</translation>
    </message>
    <message>
        <source>基準の補正（ppm）(&amp;P):</source>
        <translation>Reference correction (&amp;ppm):</translation>
    </message>
    <message>
        <source>オフセット（Hz、IF）(&amp;O):</source>
        <translation>&amp;Offset (Hz, IF):</translation>
    </message>
    <message>
        <source>逓倍(&amp;M):</source>
        <translation>&amp;Multiplier:</translation>
    </message>
    <message>
        <source>校正</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>DDSに最後に送った周波数: %1。その出力を周波数カウンターなどで測り、測定値を入力します。</source>
        <translation>Frequency last sent to the DDS: %1. Measure its output with a frequency counter or the like and enter the reading.</translation>
    </message>
    <message>
        <source>先に既知の周波数を設定してから、その出力を測ってください。</source>
        <translation>Set a known frequency first, then measure its output.</translation>
    </message>
    <message>
        <source>測定値（Hz）(&amp;E):</source>
        <translation>M&amp;easured (Hz):</translation>
    </message>
    <message>
        <source>測定値から補正を計算(&amp;C)</source>
        <translation>&amp;Compute the correction</translation>
    </message>
    <message>
        <source>ポート %1 のDDS</source>
        <translation>The DDS on port %1</translation>
    </message>
    <message>
        <source>測定値「%1」からは補正を計算できません。±1000ppm を超える差は、入力の誤りとみなします。</source>
        <translation>No correction can be computed from the reading &quot;%1&quot;: a difference beyond ±1000 ppm is taken for a typing mistake.</translation>
    </message>
    <message>
        <source>補正は -%1 から %1 までの ppm（小数点以下3桁まで）で入力してください。</source>
        <translation>Enter the correction in ppm from -%1 to %1 (up to 3 decimal places).</translation>
    </message>
    <message>
        <source>オフセットは -%1 から %1 までの Hz で入力してください。</source>
        <translation>Enter the offset in Hz from -%1 to %1.</translation>
    </message>
</context>
<context>
    <name>WindowMenu</name>
    <message>
        <source>発振器: JDS6600 の仲間</source>
        <translation>Generator: JDS6600 family</translation>
    </message>
    <message>
        <source>発振器: FeelTech FY6x00</source>
        <translation>Generator: FeelTech FY6x00</translation>
    </message>
    <message>
        <source>発振器: この DDS</source>
        <translation>Generator: this DDS</translation>
    </message>
    <message>
        <source>リモート制御（rigctld、%1）を受け付ける(&amp;R)</source>
        <translation>Accept &amp;remote control (rigctld, %1)</translation>
    </message>
    <message>
        <source>リモート制御（rigctld）を受け付ける(&amp;R)</source>
        <translation>Accept &amp;remote control (rigctld)</translation>
    </message>
    <message>
        <source>SCPI（計測器の制御、%1）を受け付ける(&amp;I)</source>
        <translation>Accept SCPI (&amp;instrument control, %1)</translation>
    </message>
    <message>
        <source>SCPI（計測器の制御）を受け付ける(&amp;I)</source>
        <translation>Accept SCPI (&amp;instrument control)</translation>
    </message>
    <message>
        <source>操作したらすぐ送る（ライブ同調）(&amp;L)</source>
        <translation>Send as you tune (&amp;live tuning)</translation>
    </message>
    <message>
        <source>掃引(&amp;W)…</source>
        <translation>S&amp;weep…</translation>
    </message>
    <message>
        <source>DDSの補正・オフセット・逓倍(&amp;D)…</source>
        <translation>&amp;DDS correction, offset and multiplier…</translation>
    </message>
    <message>
        <source>シリアルポート(&amp;S)</source>
        <translation>&amp;Serial port</translation>
    </message>
    <message>
        <source>その他(&amp;O)…</source>
        <translation>&amp;Other…</translation>
    </message>
    <message>
        <source>メモリー(&amp;M)</source>
        <translation>&amp;Memories</translation>
    </message>
    <message>
        <source>今の周波数を記憶(&amp;S)…</source>
        <translation>&amp;Store this frequency…</translation>
    </message>
    <message>
        <source>メモリーの整理とCSV(&amp;E)…</source>
        <translation>&amp;Edit memories and CSV…</translation>
    </message>
    <message>
        <source>VXI-11（LAN の計測器、%1）を受け付ける(&amp;V)</source>
        <translation>Accept &amp;VXI-11 (LAN instrument, %1)</translation>
    </message>
    <message>
        <source>VXI-11（LAN の計測器）を受け付ける(&amp;V)</source>
        <translation>Accept &amp;VXI-11 (LAN instrument)</translation>
    </message>
    <message>
        <source>VXI-11 のポートをリンクごとに替える（古い Siglent のオシロスコープ向け）(&amp;A)</source>
        <translation>&amp;Alternate VXI-11&apos;s ports link by link (older Siglent oscilloscopes)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>--ppm、--offset、--multiplier は DDS（--generator dds）だけに使えます。</source>
        <translation>--ppm, --offset and --multiplier are for the DDS alone (--generator dds).</translation>
    </message>
    <message>
        <source>「orlend --help」で使い方を表示します。</source>
        <translation>&quot;orlend --help&quot; shows how to use it.</translation>
    </message>
</context>
</TS>
