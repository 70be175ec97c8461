/*
 * Turns message numbers into printf formats in one of two languages, and turns the outcomes of
 * reading a WAV file or running a join into message numbers. The table is constant data whose row
 * positions are the enum values, so a lookup is a plain array index, and two compile-time checks
 * keep that index valid. The two mapping functions only choose a message. Their caller then
 * fetches the text in the user's language and supplies the arguments its placeholders call for,
 * which differ in number and type from one message to the next.
 */
#include "cli/messages/messages.h"

namespace vorlandix::cli {
namespace {

// One row of the table. Both formats of a row are filled from the same argument list, so they must
// have the same conversions in the same order. The placeholders carry no positions, so a
// translation has to be worded around the English order: kRateDiffers, for instance, takes name,
// rate, name, rate in both languages.
struct Texts {
  // Read only by the compile-time order check. MessageText goes by the row's position and does not
  // look at this field.
  Msg id;
  // Also the text for any language value other than kJapanese.
  const char* english;
  // A conversion that differs from the English one, such as %u against %llu, would make printf
  // read its arguments wrongly in this language alone.
  const char* japanese;
};

// Keyed by message, in the order of Msg (checked below).
constexpr Texts kTexts[] = {
    {Msg::kUnknownArgument, "unknown argument: %s (see --help)",
     "不明な引数です: %s（--help を参照）"},
    {Msg::kUsageProblem, "%s (see --help)", "%s（--help を参照）"},
    {Msg::kMissingArgument, "%s is required (see --help)",
     "%s を指定してください（--help を参照）"},
    {Msg::kExclusiveOptions, "%s and %s exclude each other (see --help)",
     "%s と %s は同時に指定できません（--help を参照）"},
    {Msg::kNoCommand, "a command is needed: info, scan, join or merge (see --help)",
     "コマンドを指定してください: info、scan、join、merge（--help を参照）"},
    {Msg::kNoInputs, "no input files (see --help)", "入力ファイルがありません（--help を参照）"},
    {Msg::kNoInputsGiven, "no input was given: the arguments and lists name no file (see --help)",
     "入力ファイルが指定されていません: 引数にもリストにもファイル名がありません（--help を参照）"},
    {Msg::kBadChoice, "%s: %s is not one of: %s (see --help)",
     "%s: %s は指定できる値（%s）ではありません（--help を参照）"},
    {Msg::kFlagTakesNoValue, "%s takes no value (see --help)",
     "%s には値を指定できません（--help を参照）"},
    {Msg::kUnknownCommand, "%s: no such command; the commands are %s",
     "%s: そのようなコマンドはありません。コマンドは %s です"},
    {Msg::kDataToTerminal,
     "WAV data are not written to a terminal: redirect standard output, or give -o FILE",
     "WAV のデータは端末には書き出しません: 標準出力をリダイレクトするか、-o FILE "
     "を指定してください"},
    {Msg::kReasonMissing, "no such file", "ファイルがありません"},
    {Msg::kReasonNotRegular, "not a regular file", "通常のファイルではありません"},
    {Msg::kReasonUnreadable, "cannot be read", "読み込めません"},
    {Msg::kReasonTooManyOpen,
     "cannot be opened: as many files are open as the system allows this process",
     "開けません: このプロセスにシステムが許す数のファイルが既に開かれています"},
    {Msg::kReasonNameNotCp932, "the name cannot be held exactly in code page 932",
     "この名前はコードページ 932 で正確に表せません"},
    {Msg::kReasonNotWave, "not a RIFF/WAVE file", "RIFF/WAVE ファイルではありません"},
    {Msg::kReasonNoDs64, "RF64 without a ds64 chunk", "ds64 チャンクのない RF64 です"},
    {Msg::kReasonNoFormat, "no fmt chunk", "fmt チャンクがありません"},
    {Msg::kReasonFormatTooShort, "fmt chunk too short for its format",
     "fmt チャンクがフォーマットに対して短すぎます"},
    {Msg::kReasonUnsupportedTag, "unsupported format tag %u",
     "対応していないフォーマットタグ %u です"},
    {Msg::kReasonUnsupportedSubformat, "unsupported extensible subformat %u",
     "対応していない拡張サブフォーマット %u です"},
    {Msg::kReasonNoData, "no data chunk", "data チャンクがありません"},
    {Msg::kReasonChunkPastEnd, "a chunk runs past the end of the file",
     "チャンクがファイルの終わりを越えています"},
    {Msg::kReasonFormatAfterData, "the fmt chunk follows the data chunk",
     "fmt チャンクが data チャンクの後ろにあります"},
    {Msg::kReasonNoAudio,
     "the format describes no audio (%u channels, %u Hz, block align %u, %u bits)",
     "フォーマットが音声を表していません（%u チャンネル、%u Hz、ブロックアライン %u、%u ビット）"},
    {Msg::kReasonUnfinalized, "unfinalized: the data size says %s bytes, the file holds %s",
     "未完了の録音です: データサイズは %s バイト、ファイルにあるのは %s バイト"},
    {Msg::kNotUsable, "%s: %s", "%s: %s"},
    {Msg::kNameNotCp932, "%s: the name cannot be held exactly in code page 932",
     "%s: この名前はコードページ 932 で正確に表せません"},
    {Msg::kNamesLeftOut,
     "warning: %s: %zu files left out: their names cannot be held exactly in code page 932",
     "警告: %s: %zu 個のファイルを除きました: 名前をコードページ 932 で正確に表せません"},
    {Msg::kPathTooLong, "%s: path longer than %u bytes", "%s: パスが %u バイトを超えています"},
    {Msg::kFormatMismatch, "%s: format %s differs from %s: %s",
     "%s: フォーマット %s が %s のフォーマット %s と異なります"},
    {Msg::kListUnreadable, "%s: the list cannot be read: %s", "%s: リストを読み込めません: %s"},
    {Msg::kListNulByte, "%s: line %zu holds a NUL byte, which no file name can",
     "%s: %zu 行目に NUL バイトがあります（ファイル名には使えません）"},
    {Msg::kFolderUnreadable, "%s: the folder cannot be read: %s",
     "%s: フォルダーを読み込めません: %s"},
    {Msg::kFolderMissing, "%s: no such folder", "%s: フォルダーがありません"},
    {Msg::kNotAFolder, "%s: not a folder", "%s: フォルダーではありません"},
    {Msg::kUnfinalizedHint,
     "--ignore-length joins unfinalized recordings up to the end of each file",
     "--ignore-length を付けると未完了の録音をファイルの終わりまで結合します"},
    {Msg::kCueTooFar,
     "%s: starts at frame %llu, beyond the last frame a cue point can name (4294967295); join "
     "without --cue",
     "%s: 開始フレーム %llu は cue ポイントで表せる最後のフレーム（4294967295）を越えます。--cue "
     "なしで結合してください"},
    {Msg::kPartialFrame,
     "%s: the last %llu data bytes are not a whole frame of %u bytes and are left out",
     "%s: データの最後の %llu バイトは %u バイトのフレームに満たないため結合しません"},
    {Msg::kMetadataLeftOut, "%s: its %s chunk of %s bytes is larger than %s bytes and is left out",
     "%s: %s チャンク（%s バイト）は %s バイトを超えるため残しません"},
    {Msg::kOutOfMemory, "out of memory", "メモリが足りません"},
    {Msg::kLevelRefused, "%s=\"%s\" is none of %s; the plain code runs",
     "%s=\"%s\" は %s のどれでもありません。ベクトル命令を使わずに実行します"},
    {Msg::kGap, "%s and %s: a gap of %llu samples (%s) between them",
     "%s と %s: 間に %llu サンプル（%s）の空きがあります"},
    {Msg::kOverlap, "%s and %s: they overlap by %llu samples (%s)",
     "%s と %s: %llu サンプル（%s）重なっています"},
    {Msg::kTimeReferenceOutOfRange,
     "%s and %s: the time reference of the first (%llu) is out of range: with its %llu frames it "
     "would end past the last sample a time reference counts (2^64 - 1)",
     "%s と %s: 前のファイルのタイムリファレンス（%llu）は範囲外です: %llu "
     "フレームを足すとタイムリファレンスで数えられる最後のサンプル（2^64 - 1）を越えます"},
    {Msg::kRecordedAtOnce,
     "%s and %s were recorded at the same moment: tracks of one take, not its segments "
     "(vorlandix-cli merge puts tracks side by side)",
     "%s と %s は同時に録音されています: 1 つのテイクのトラックで、続きではありません"
     "（トラックを並べるには vorlandix-cli merge）"},
    {Msg::kNoTimeReference, "%s: no bext time reference, which %s needs in every input",
     "%s: bext のタイムリファレンスがありません（%s にはすべての入力に必要です）"},
    {Msg::kNotContinuous,
     "the inputs do not follow each other on the recorder's clock; join without --continuous",
     "入力ファイルが録音機の時刻で連続していません。--continuous なしで結合してください"},
    {Msg::kFewerThanTwo, "join needs at least two input files",
     "結合には入力ファイルが２つ以上必要です"},
    {Msg::kOutputOpenFailed, "cannot create %s: %s", "%s: 出力ファイルを作成できません: %s"},
    {Msg::kOutputExists, "%s: exists; --force replaces it",
     "%s: 既に存在します。--force で置き換えます"},
    {Msg::kOutputIsAnInput, "%s: is one of the inputs", "%s: 入力ファイルの１つです"},
    {Msg::kOutputFolderRefuses,
     "%s: cannot be replaced: its folder admits no new file, and a file is replaced only by a "
     "complete new one renamed over it",
     "%s: 置き換えられません: "
     "フォルダーに新しいファイルを作れません（置き換えは完成した新しいファイ"
     "ルの名前の変更だけで行います）"},
    {Msg::kOutputOwnersOnly,
     "%s: cannot be replaced: it belongs to another user, and its folder (sticky) lets only a "
     "file's owner replace it",
     "%s: 置き換えられません: 他のユーザーのファイルで、フォルダー（スティッキー）ではファイルの所"
     "有者しか置き換えられません"},
    {Msg::kTooLarge, "the joined data would not fit a RIFF header (--rf64 writes RF64)",
     "結合したデータは RIFF ヘッダに収まりません（--rf64 で RF64 にします）"},
    {Msg::kHeaderWriteFailed, "%s: the header could not be written: %s",
     "%s: ヘッダを書き込めませんでした: %s"},
    {Msg::kInputChanged, "%s: changed during the join", "%s: 結合中に入力ファイルが変わりました"},
    {Msg::kTooManyOpenFiles,
     "%s: cannot be opened: as many files are open as the system allows this process",
     "%s: 開けません: このプロセスにシステムが許す数のファイルが既に開かれています"},
    {Msg::kInputDataBroken, "%s: its data cannot be read to the size its header says",
     "%s: ヘッダのサイズまでデータを読み込めません"},
    {Msg::kDataWriteFailed, "%s: the data could not be written: %s",
     "%s: データを書き込めませんでした: %s"},
    {Msg::kWriteDiskFull, "the disk is full", "ディスクの空き容量がありません"},
    {Msg::kWriteReaderClosed, "the output was closed by its reader",
     "出力先が読み手によって閉じられました"},
    {Msg::kWriteNoReason, "the system took fewer bytes than offered and gave no reason",
     "システムは渡したバイトを書き切らず、理由を示しませんでした"},
    {Msg::kCreateNoReason, "the system gave no reason", "システムは理由を示しませんでした"},
    {Msg::kCompleted, "joined %zu files into %s (%s)",
     "%zu 個のファイルを %s に結合しました（%s）"},
    {Msg::kCopied, "copied %s into %s (%s)", "%s を %s にコピーしました（%s）"},
    {Msg::kMergeFewerThanTwo, "merge needs at least two input files",
     "まとめるには入力ファイルが２つ以上必要です"},
    {Msg::kMergeTooManyInputs,
     "%zu inputs cannot be merged: a merge holds every input open at once, and this process may "
     "open %d files beside its own (its limit of open files is %d)",
     "%zu 個の入力はまとめられません: まとめる間はすべての入力を同時に開きますが、このプロセスが"
     "自身の分のほかに開けるファイルは %d 個です（開けるファイルの上限は %d 個）"},
    {Msg::kRateDiffers, "%s: sample rate %u Hz differs from %s: %u Hz",
     "%s: サンプルレート %u Hz が %s の %u Hz と異なります"},
    {Msg::kSamplesDiffer, "%s: samples %s differ from %s: %s",
     "%s: サンプル形式 %s が %s の %s と異なります"},
    {Msg::kSampleText, "%u-bit %s in %u bytes", "%u ビット %s（%u バイト）"},
    {Msg::kFramesDiffer, "%s: %llu frames differ from %s: %llu frames",
     "%s: フレーム数 %llu が %s のフレーム数 %llu と異なります"},
    {Msg::kFrameTooLarge, "a merged frame would hold %llu bytes, more than a WAV file's 65535",
     "まとめたフレームは %llu バイトになり、WAV ファイルの上限 65535 を超えます"},
    {Msg::kByteRateTooLarge,
     "a merged file would state a byte rate of %llu bytes a second, more than a WAV file's "
     "2^32 - 1 (4294967295)",
     "まとめたファイルのバイトレートは毎秒 %llu バイトになり、WAV ファイルの上限 2^32 - 1"
     "（4294967295）を超えます"},
    {Msg::kFileSetIncomplete, "file set %s of %u files: the inputs hold %llu of them (%s)",
     "ファイルセット %s（全 %u ファイル）: 入力にあるのは %llu 個です（%s）"},
    {Msg::kOtherFamily, "%s: belongs to file set %s, not to %s of %s",
     "%s: ファイルセット %s のファイルです（%s は %s のファイルセットです）"},
    {Msg::kSameSetIndex, "%s and %s are both file %s of file set %s: one file twice?",
     "%s と %s はどちらもファイル %s（ファイルセット %s）です: 同じファイルが２つありませんか？"},
    {Msg::kSameTrack, "%s and %s both hold %s of one take",
     "%s と %s はどちらも同じテイクの %s を含んでいます"},
    {Msg::kTrackNamed, "the track %s", "トラック %s"},
    {Msg::kTrackChannel, "the track of channel %s", "チャンネル %s のトラック"},
    {Msg::kTimeReferenceDiffers, "%s: time reference %llu differs from %s: %llu",
     "%s: タイムリファレンス %llu が %s の %llu と異なります"},
    {Msg::kNoSetIndex, "%s: has no FILE_SET_INDEX and follows the files that have one",
     "%s: FILE_SET_INDEX がないため、それを持つファイルの後に置きます"},
    {Msg::kMerged, "merged %zu files into %s (%u channels, %s)",
     "%zu 個のファイルを %s にまとめました（%u チャンネル、%s）"},
    {Msg::kWarning, "warning: %s", "警告: %s"},
    {Msg::kSplitOneInput, "split takes one input file (%zu given)",
     "split の入力ファイルは１つです（%zu 個が指定されました）"},
    {Msg::kSplitNeedsWay,
     "split needs one of --channels, --tracks, --at, --at-cues, --every and --max-size",
     "split には --channels, --tracks, --at, --at-cues, --every, --max-size のいずれかが必要です"},
    {Msg::kSplitBadTime,
     "%s %s: not a time (seconds such as 90.5, h:mm:ss.sss, frames such as 48000s, or timecode "
     "hh:mm:ss:ff)",
     "%s %s: 時間ではありません（90.5 のような秒、h:mm:ss.sss、48000s のようなフレーム数、"
     "またはタイムコード hh:mm:ss:ff）"},
    {Msg::kSplitInsideFrame, "%s %s: falls between two sample frames at %u Hz",
     "%s %s: %u Hz のサンプルフレームの間にあります"},
    {Msg::kSplitNoTimecodeRate,
     "%s %s: timecode needs the timecode rate of the input's iXML, which %s does not give",
     "%s %s: タイムコードには iXML のタイムコードレートが必要ですが、%s にはありません"},
    {Msg::kSplitOutsideFile, "%s %s: lies outside the file, which has %llu frames",
     "%s %s: ファイルの外です（%llu フレーム）"},
    {Msg::kSplitOutOfOrder, "%s %s: does not come after the cut before it",
     "%s %s: 前の分割位置より後ではありません"},
    {Msg::kSplitNoLength, "%s %s: a length of no frames", "%s %s: 長さが 0 フレームです"},
    {Msg::kSplitBadSize, "--max-size %s: not a size (bytes, or a number with K, M, G or T)",
     "--max-size %s: サイズではありません（バイト数、または K, M, G, T 付きの数）"},
    {Msg::kSplitSizeTooSmall, "--max-size %s: not even one frame fits under it with its header",
     "--max-size %s: ヘッダと１フレームさえ収まりません"},
    {Msg::kSplitBadTracks, "--tracks %s: not a list of channels 1 to %u (such as 1-2,3,4)",
     "--tracks %s: チャンネル 1〜%u のリストではありません（例: 1-2,3,4）"},
    {Msg::kSplitNoCues, "%s: has no cue point inside its data to cut at",
     "%s: データの中に分割位置となるキューポイントがありません"},
    {Msg::kSplitNamesClash, "%s: two parts would take this name; put {n} in the pattern",
     "%s: ２つの部分が同じ名前になります。パターンに {n} を入れてください"},
    {Msg::kSplitTrackNeedsChannels,
     "{track} names a part's tracks: it needs --channels or --tracks",
     "{track} は部分のトラック名です。--channels か --tracks が必要です"},
    {Msg::kSplitToStream, "-o -: split writes files; standard output takes none",
     "-o -: split はファイルに書き出します。標準出力には出力できません"},
    {Msg::kSplitDone, "split %s into %zu files", "%s を %zu 個のファイルに分割しました"},
};
// The array takes its length from its rows, so a forgotten row makes it shorter than kCount and
// stops the build here. Had the array been declared with kCount elements, a missing row would have
// become a silent one with null texts at the end.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(Msg::kCount),
              "one text per message");

// Compares each row's id with its position. The length check cannot see two rows that changed
// places: with kReasonNoData and kReasonNoFormat swapped the count still fits, yet each problem
// would be reported with the other's words. Being constexpr, it runs in the compiler and costs
// nothing when the program starts.
constexpr bool KeyedInOrder() {
  for (size_t i = 0; i < sizeof kTexts / sizeof kTexts[0]; ++i) {
    // Enum values start at 0 and rise by one, as Msg gives no enumerator a value of its own. Row 0
    // must therefore be kUnknownArgument, row 1 kUsageProblem, and so on.
    if (kTexts[i].id != static_cast<Msg>(i)) {
      return false;
    }
  }
  return true;
}
// A message added to the middle of Msg needs its row at the same place in the table; appended at
// the table's end, it would pass the length check and fail here.
static_assert(KeyedInOrder(), "each text under its own message");

}  // namespace

// Finds the format by direct index, without a search or a range check. The message must be a real
// one: kCount is one past the last row. The result points to a string literal, so it stays valid
// for the whole run and is not to be freed. It is a format, not finished text, so a caller has to
// pass arguments that match its conversions.
const char* MessageText(Msg message, Language language) {
  // Sound only because of the two static_asserts above: the length check puts every message inside
  // the array, and the order check makes row and id agree.
  const Texts& texts = kTexts[static_cast<int>(message)];
  return language == Language::kJapanese ? texts.japanese : texts.english;
}

// Picks the words for why a file cannot be used. The description matters for just one problem, the
// unsupported format; the others map straight from the enum. The formats chosen differ in what
// they take: most need nothing, the tag messages one number, kReasonNoAudio four and
// kReasonUnfinalized two strings, so the caller has to choose its arguments by the message
// returned.
Msg ReasonMessage(WavProblem problem, const WavDescription& description) {
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when WavProblem gains a value. Without a case of its own, a new problem would be reported as
  // unreadable.
  switch (problem) {
    case WavProblem::kMissing:
      return Msg::kReasonMissing;
    case WavProblem::kNotRegular:
      return Msg::kReasonNotRegular;
    // Kept apart from kUnreadable because the cause is the process's limit of open files and not
    // this file, so the user has something else to change.
    case WavProblem::kTooManyOpen:
      return Msg::kReasonTooManyOpen;
    case WavProblem::kNotWave:
      return Msg::kReasonNotWave;
    case WavProblem::kNoDs64:
      return Msg::kReasonNoDs64;
    case WavProblem::kNoFormat:
      return Msg::kReasonNoFormat;
    case WavProblem::kFormatTooShort:
      return Msg::kReasonFormatTooShort;
    // One problem, two messages. An extensible fmt chunk names its real format in the subformat,
    // so reporting its outer tag would tell the user nothing; for the rest the tag itself is what
    // is unsupported. Each message takes one %u, the subformat's tag or the format tag, and the
    // caller must pass the one that fits.
    case WavProblem::kUnsupportedFormat:
      return description.fmt.formatTag == kWaveFormatExtensible ? Msg::kReasonUnsupportedSubformat
                                                                : Msg::kReasonUnsupportedTag;
    case WavProblem::kNoData:
      return Msg::kReasonNoData;
    case WavProblem::kChunkPastEnd:
      return Msg::kReasonChunkPastEnd;
    case WavProblem::kFormatAfterData:
      return Msg::kReasonFormatAfterData;
    // Its format takes four unsigned numbers: channels, sample rate, block align and bits, in that
    // order.
    case WavProblem::kNoAudio:
      return Msg::kReasonNoAudio;
    // Its format takes two strings and not numbers: first the bytes the header states, then the
    // bytes the file holds.
    case WavProblem::kUnfinalized:
      return Msg::kReasonUnfinalized;
    // kNone is no problem at all and is listed only to make the switch complete. It ends in the
    // unreadable text too, so a caller has to test for kNone before it shows a reason.
    case WavProblem::kNone:
    case WavProblem::kUnreadable:
      break;
  }
  // Serves kUnreadable and any value outside the enumerators, so the function returns a message on
  // every path.
  return Msg::kReasonUnreadable;
}

// Maps how a join ended to the message that reports it. The messages do not share one argument
// list: kFewerThanTwo and kTooLarge take none, some take a single name, the failures to open or
// write take the output and a cause, and kCompleted takes a count and two strings. The caller has
// to pass arguments by the message it gets back.
Msg JoinEndingMessage(JoinMessage message) {
  switch (message) {
    case JoinMessage::kFewerThanTwoEntries:
      return Msg::kFewerThanTwo;
    // A join without an output path is reported like one whose output could not be created, so
    // this ending too needs both the output's name and a cause as arguments.
    case JoinMessage::kNoOutputPath:
    case JoinMessage::kOutputOpenFailed:
      return Msg::kOutputOpenFailed;
    // From here to kOutputOwnersOnly the one argument is the output's name.
    case JoinMessage::kOutputIsAnInput:
      return Msg::kOutputIsAnInput;
    case JoinMessage::kOutputFolderRefuses:
      return Msg::kOutputFolderRefuses;
    case JoinMessage::kOutputOwnersOnly:
      return Msg::kOutputOwnersOnly;
    // Takes no argument, as the text speaks of the joined data as a whole and names no file.
    case JoinMessage::kTooLarge:
      return Msg::kTooLarge;
    case JoinMessage::kHeaderWriteFailed:
      return Msg::kHeaderWriteFailed;
    // For this ending and the two after it the name to pass is that of the input concerned, not of
    // the output.
    case JoinMessage::kInputChanged:
      return Msg::kInputChanged;
    case JoinMessage::kTooManyOpenFiles:
      return Msg::kTooManyOpenFiles;
    case JoinMessage::kInputDataBroken:
      return Msg::kInputDataBroken;
    // Like kHeaderWriteFailed, needs the output's name and then the cause.
    case JoinMessage::kDataWriteFailed:
      return Msg::kDataWriteFailed;
    case JoinMessage::kCompleted:
    // kCount is no ending; naming it keeps the switch complete without a default label.
    case JoinMessage::kCount:
      break;
  }
  // The answer for success, and for any value the switch does not name. A new ending left out of
  // the switch would thus be reported as a completed join, so it needs its case above.
  return Msg::kCompleted;
}

}  // namespace vorlandix::cli
