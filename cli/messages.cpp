/*
 * Turns message codes into printf formats in English or Japanese, and turns the outcomes of
 * describing and joining files into those codes. The table is indexed by the numeric value of Msg,
 * so the order of its rows is the only link between a code and its text. The two switch functions
 * choose a code and format nothing: the caller looks up the text and supplies the arguments that
 * its conversions ask for. The table is constant, so no call depends on an earlier one.
 */
#include "cli/messages.h"

namespace vorlandix::cli {
namespace {

// Both texts of a row are filled from the same argument list, so they need the same conversions in
// the same order. A translation whose word order would swap two arguments has to be reworded, as
// in the row for differing formats, where both languages take file, format, first file, first
// format. The compiler does not compare the two.
struct Texts {
  const char* english;
  const char* japanese;
};

// In the order of Msg.
constexpr Texts kTexts[] = {
    {"unknown argument: %s (see --help)", "不明な引数です: %s（--help を参照）"},
    {"%s (see --help)", "%s（--help を参照）"},
    {"%s is required (see --help)", "%s を指定してください（--help を参照）"},
    {"%s and %s exclude each other (see --help)",
     "%s と %s は同時に指定できません（--help を参照）"},
    {"a command is needed: info, scan, join or merge (see --help)",
     "コマンドを指定してください: info、scan、join、merge（--help を参照）"},
    {"no input files (see --help)", "入力ファイルがありません（--help を参照）"},
    {"no such file", "ファイルがありません"},
    {"not a regular file", "通常のファイルではありません"},
    {"cannot be read", "読み込めません"},
    {"not a RIFF/WAVE file", "RIFF/WAVE ファイルではありません"},
    {"RF64 without a ds64 chunk", "ds64 チャンクのない RF64 です"},
    {"no fmt chunk", "fmt チャンクがありません"},
    {"fmt chunk too short for its format", "fmt チャンクがフォーマットに対して短すぎます"},
    {"unsupported format tag %u", "対応していないフォーマットタグ %u です"},
    {"unsupported extensible subformat %u", "対応していない拡張サブフォーマット %u です"},
    {"no data chunk", "data チャンクがありません"},
    {"a chunk runs past the end of the file", "チャンクがファイルの終わりを越えています"},
    {"unfinalized: the data size says %llu bytes, the file holds %llu",
     "未完了の録音です: データサイズは %llu バイト、ファイルにあるのは %llu バイト"},
    {"%s: %s", "%s: %s"},
    {"%s: the name cannot be held exactly in code page 932",
     "%s: この名前はコードページ 932 で正確に表せません"},
    {"%s: path longer than %u bytes", "%s: パスが %u バイトを超えています"},
    {"%s: format %s differs from %s: %s",
     "%s: フォーマット %s が %s のフォーマット %s と異なります"},
    {"%s: the list cannot be read", "%s: リストを読み込めません"},
    {"%s: the folder cannot be read", "%s: フォルダーを読み込めません"},
    {"--ignore-length joins unfinalized recordings up to the end of each file",
     "--ignore-length を付けると未完了の録音をファイルの終わりまで結合します"},
    {"%s: starts at frame %llu, beyond the last frame a cue point can name (4294967295); join "
     "without --cue",
     "%s: 開始フレーム %llu は cue ポイントで表せる最後のフレーム（4294967295）を越えます。--cue "
     "なしで結合してください"},
    {"join needs at least two input files", "結合には入力ファイルが２つ以上必要です"},
    {"%s: the output cannot be created", "%s: 出力ファイルを作成できません"},
    {"%s: exists; --force replaces it", "%s: 既に存在します。--force で置き換えます"},
    {"%s: is one of the inputs", "%s: 入力ファイルの１つです"},
    {"%s: cannot be replaced: its folder admits no new file, and a file is replaced only by a "
     "complete new one renamed over it",
     "%s: 置き換えられません: "
     "フォルダーに新しいファイルを作れません（置き換えは完成した新しいファイ"
     "ルの名前の変更だけで行います）"},
    {"the joined data would not fit a RIFF header (--rf64 writes RF64)",
     "結合したデータは RIFF ヘッダに収まりません（--rf64 で RF64 にします）"},
    {"%s: the header could not be written (disk full?)",
     "%s: ヘッダを書き込めませんでした（空き容量不足？）"},
    {"an input changed during the join", "結合中に入力ファイルが変わりました"},
    {"an input holds less data than its header says", "入力ファイルのデータがヘッダより短いです"},
    {"%s: the data could not be written (disk full?)",
     "%s: データを書き込めませんでした（空き容量不足？）"},
    {"joined %zu files into %s (%s)", "%zu 個のファイルを %s に結合しました（%s）"},
    {"merge needs at least two input files", "まとめるには入力ファイルが２つ以上必要です"},
    {"%s: sample rate %u Hz differs from %s: %u Hz",
     "%s: サンプルレート %u Hz が %s の %u Hz と異なります"},
    {"%s: samples %s differ from %s: %s", "%s: サンプル形式 %s が %s の %s と異なります"},
    {"%u-bit %s in %u bytes", "%u ビット %s（%u バイト）"},
    {"%s: %llu frames differ from %s: %llu frames",
     "%s: フレーム数 %llu が %s のフレーム数 %llu と異なります"},
    {"a merged frame would hold %llu bytes, more than a WAV file's 65535",
     "まとめたフレームは %llu バイトになり、WAV ファイルの上限 65535 を超えます"},
    {"file set %s: file %u of %u is not among the inputs",
     "ファイルセット %s: %u 番目のファイル（全 %u）が入力にありません"},
    {"%s: belongs to file set %s, not to %s of %s",
     "%s: ファイルセット %s のファイルです（%s は %s のファイルセットです）"},
    {"%s: time reference %llu differs from %s: %llu",
     "%s: タイムリファレンス %llu が %s の %llu と異なります"},
    {"%s: has no FILE_SET_INDEX and follows the files that have one",
     "%s: FILE_SET_INDEX がないため、それを持つファイルの後に置きます"},
    {"merged %zu files into %s (%u channels, %s)",
     "%zu 個のファイルを %s にまとめました（%u チャンネル、%s）"},
    {"%s (%s): %s, %llu frames, %llu data bytes",
     "%s（%s）: %s、%llu フレーム、データ %llu バイト"},
    {"  channels %u-%u: %s", "  チャンネル %u-%u: %s"},
    {"  %s from %s", "  %s（%s から）"},
};
// Catches a row too few or too many, but not two rows in the wrong order: those compile and show
// the wrong text. A new message needs its row at the same place as its enumerator.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(Msg::kCount),
              "one text per message");

}  // namespace

// The message must be a real one: kCount would index one past the last row. A language other than
// Japanese gets English. The pointer is to a string literal, so it stays valid and is not to be
// freed.
const char* MessageText(Msg message, Language language) {
  const Texts& texts = kTexts[static_cast<int>(message)];
  return language == Language::kJapanese ? texts.japanese : texts.english;
}

// The code returned decides which arguments the caller must format with: the two
// unsupported-format texts take one unsigned number, the unfinalized text takes two unsigned long
// long sizes, and the other reasons take none. The description is used only to tell the two
// unsupported cases apart.
Msg ReasonMessage(WavProblem problem, const WavDescription& description) {
  switch (problem) {
    case WavProblem::kMissing:
      return Msg::kReasonMissing;
    case WavProblem::kNotRegular:
      return Msg::kReasonNotRegular;
    case WavProblem::kNotWave:
      return Msg::kReasonNotWave;
    case WavProblem::kNoDs64:
      return Msg::kReasonNoDs64;
    case WavProblem::kNoFormat:
      return Msg::kReasonNoFormat;
    case WavProblem::kFormatTooShort:
      return Msg::kReasonFormatTooShort;
    case WavProblem::kUnsupportedFormat:
      // An extensible file carries the same outer tag, 65534, whatever its samples are, so naming
      // that tag would tell the user nothing. The subformat is reported instead.
      return description.formatTag == kWaveFormatExtensible ? Msg::kReasonUnsupportedSubformat
                                                            : Msg::kReasonUnsupportedTag;
    case WavProblem::kNoData:
      return Msg::kReasonNoData;
    case WavProblem::kChunkPastEnd:
      return Msg::kReasonChunkPastEnd;
    case WavProblem::kUnfinalized:
      return Msg::kReasonUnfinalized;
    // These are listed rather than left to a default, so a compiler that warns about unhandled
    // enumerators can point out a new problem. Until it has a case, a new problem is reported as
    // unreadable.
    case WavProblem::kNone:
    case WavProblem::kUnreadable:
      break;
  }
  return Msg::kReasonUnreadable;
}

// Several endings may share one text: a missing output path and a failed open both say that the
// output cannot be created.
Msg JoinEndingMessage(JoinMessage message) {
  switch (message) {
    case JoinMessage::kFewerThanTwoEntries:
      return Msg::kFewerThanTwo;
    case JoinMessage::kNoOutputPath:
    case JoinMessage::kOutputOpenFailed:
      return Msg::kOutputOpenFailed;
    case JoinMessage::kOutputIsAnInput:
      return Msg::kOutputIsAnInput;
    case JoinMessage::kOutputFolderRefuses:
      return Msg::kOutputFolderRefuses;
    case JoinMessage::kTooLarge:
      return Msg::kTooLarge;
    case JoinMessage::kHeaderWriteFailed:
      return Msg::kHeaderWriteFailed;
    case JoinMessage::kInputChanged:
      return Msg::kInputChanged;
    case JoinMessage::kInputDataBroken:
      return Msg::kInputDataBroken;
    case JoinMessage::kDataWriteFailed:
      return Msg::kDataWriteFailed;
    // Whatever has no case of its own ends as kCompleted, so a new failure added to JoinMessage
    // needs a case here or it would be reported as a finished join.
    case JoinMessage::kCompleted:
    case JoinMessage::kCount:
      break;
  }
  return Msg::kCompleted;
}

}  // namespace vorlandix::cli
