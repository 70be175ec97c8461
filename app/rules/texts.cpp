/*
 * Turns ids into the texts shown to the user through two constant tables, without searching at run
 * time. A TextId is cast straight to a row number of the first table; a JoinMessage picks a row of
 * the second, whose TextId then goes through the first. This works only while rows and enumerators
 * line up, which the compiler checks for both tables.
 */
#include "app/rules/texts.h"

#include <cinttypes>
#include <cstddef>

namespace vorlandix {
namespace {

struct Entry {
  TextId id;
  const char* text;
};

// PRIu64 supplies the platform's conversion for a uint64_t and is joined to the literals around it
// at compile time.
constexpr Entry kTexts[] = {
    {TextId::kSizeText, "%" PRIu64 " Byte"},
    {TextId::kFormatMismatch, "他のWAVとフォーマットが異なるため結合できません"},
    {TextId::kFewerThanTwoEntries, "結合リストにWAVを２つ以上追加してください"},
    {TextId::kNoOutputPath, "出力ファイルを設定してください"},
    {TextId::kOutputOpenFailed, "出力ファイルのオープンに失敗しました"},
    {TextId::kOverwriteQuestion, "上書きしてもよろしいですか？"},
    {TextId::kOverwriteTitle, "既に同名のファイルが存在します"},
    {TextId::kOutputIsAnInput, "結合リストのファイルには出力できません"},
    {TextId::kTooLarge, "結合後のデータサイズが大きすぎます（4GB未満にしてください）"},
    {TextId::kHeaderWriteFailed, "WAVEヘッダの書き込みに失敗しました（空き容量不足？）"},
    {TextId::kInputChanged, "入力ファイルに異常が発生しました"},
    {TextId::kInputDataBroken, "WAV データが不正です"},
    {TextId::kDataWriteFailed, "データの書き込みに失敗しました（空き容量不足？）"},
    {TextId::kCompleted, "結合完了しました"},
};

struct JoinEntry {
  JoinMessage message;
  TextId id;
};

// Messages may share a text, yet each needs its own row because the message value is the row
// number.
constexpr JoinEntry kJoinTexts[] = {
    {JoinMessage::kFewerThanTwoEntries, TextId::kFewerThanTwoEntries},
    {JoinMessage::kNoOutputPath, TextId::kNoOutputPath},
    {JoinMessage::kOutputOpenFailed, TextId::kOutputOpenFailed},
    {JoinMessage::kOutputIsAnInput, TextId::kOutputIsAnInput},
    {JoinMessage::kOutputFolderRefuses, TextId::kOutputOpenFailed},
    {JoinMessage::kOutputOwnersOnly, TextId::kOutputOpenFailed},
    {JoinMessage::kTooLarge, TextId::kTooLarge},
    {JoinMessage::kHeaderWriteFailed, TextId::kHeaderWriteFailed},
    {JoinMessage::kInputChanged, TextId::kInputChanged},
    {JoinMessage::kTooManyOpenFiles, TextId::kInputChanged},
    {JoinMessage::kInputDataBroken, TextId::kInputDataBroken},
    {JoinMessage::kDataWriteFailed, TextId::kDataWriteFailed},
    {JoinMessage::kCompleted, TextId::kCompleted},
};

// Both tables are indexed by their key, so each must list every key once, in enum order.
template <typename Row, size_t N, typename Key>
constexpr bool ListsEveryKeyInOrder(const Row (&rows)[N], Key Row::*key, Key count) {
  for (size_t i = 0; i < N; ++i) {
    // A swapped, skipped or repeated key fails at the first row out of place: with rows 1 and 2
    // exchanged, row 1 holds key 2.
    if (static_cast<size_t>(rows[i].*key) != i) {
      return false;
    }
  }
  // Catches rows missing at the end, which the loop cannot see: without kCompleted, kTexts would
  // pass the loop with 13 rows, but kCount is 14.
  return N == static_cast<size_t>(count);
}

static_assert(ListsEveryKeyInOrder(kTexts, &Entry::id, TextId::kCount), "kTexts");
static_assert(ListsEveryKeyInOrder(kJoinTexts, &JoinEntry::message, JoinMessage::kCount),
              "kJoinTexts");

}  // namespace

// The id must be below kCount, as the index is not checked here. The result points to a string
// literal, so it stays valid throughout the run and is not to be freed.
const char* Text(TextId id) {
  return kTexts[static_cast<size_t>(id)].text;
}

// Takes two lookups: kTooManyOpenFiles gives kInputChanged, which is row 10 of kTexts.
const char* JoinText(JoinMessage message) {
  return Text(kJoinTexts[static_cast<size_t>(message)].id);
}

}  // namespace vorlandix
