// Dialog 129 and icon 128 as the program's own module holds them: every field of the classic
// template, in template order, and the two icon images.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "res/resource_ids.h"

namespace vorlandix {
namespace {

constexpr DWORD kChildVisible = WS_CHILD | WS_VISIBLE;
// Styles are compared as whole values, so an extra bit in the template fails the test just as a
// lost one does.
constexpr DWORD kList =
    kChildVisible | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kPush = kChildVisible | WS_TABSTOP;
constexpr DWORD kGroup = kChildVisible | BS_GROUPBOX;
constexpr DWORD kEdit = kChildVisible | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kLabel = kChildVisible | WS_GROUP;
constexpr DWORD kProgress = kChildVisible | WS_BORDER | PBS_SMOOTH;

// Positions and sizes are in dialog units, not pixels. An id of -1 marks a control without an id
// of its own.
struct Item {
  int id;
  std::wstring kind;
  std::wstring text;
  short x, y, cx, cy;
  DWORD style;
};

// The order is part of the expectation: the test walks this list and the template side by side, so
// a new control belongs at its place in the template.
const std::vector<Item>& ExpectedItems() {
  static const std::vector<Item> items = {
      {1001, L"ListBox", L"", 10, 15, 285, 105, kList},
      {1002, L"Button", L"フォルダを開く", 230, 125, 60, 15, kPush},
      {-1, L"Button", L"見つかった WAV File", 5, 5, 295, 140, kGroup},
      {1003, L"ListBox", L"", 10, 160, 285, 105, kList},
      {1004, L"Button", L"結合！", 230, 285, 60, 15, kPush},
      {1005, L"Edit", L"", 75, 285, 125, 12, kEdit},
      {-1, L"Static", L"フォーマット", 15, 285, 45, 10, kLabel},
      {1006, L"Button", L"結合リストを消去", 230, 305, 60, 15, kPush},
      {1007, L"Edit", L"", 75, 305, 125, 12, kEdit},
      {-1, L"Static", L"推定データサイズ", 15, 305, 55, 10, kLabel},
      {-1, L"Button", L"結合リスト", 5, 150, 295, 175, kGroup},
      {1008, L"msctls_progress32", L"Progress1", 15, 270, 275, 10, kProgress},
  };
  return items;
}

// Reads a classic dialog template field by field.
class TemplateReader {
 public:
  // The reader borrows the bytes and knows no end, so callers must take the fields in exactly the
  // order in which the template stores them.
  explicit TemplateReader(const BYTE* p) : p_(p) {}
  DWORD Dword() { return Take<DWORD>(); }
  WORD Word() { return Take<WORD>(); }
  short Short() { return static_cast<short>(Take<WORD>()); }
  // A string, or an ordinal (0xFFFF then the number), shown as "#n".
  std::wstring SzOrOrdinal() {
    // Peeking leaves the first word in place, because for a string it is already the first
    // character. The words FFFF 0080 give "#128"; a single 0 gives an empty string, which is also
    // how an absent menu or class is stored.
    if (Peek() == 0xFFFF) {
      Word();
      return L"#" + std::to_wstring(Word());
    }
    std::wstring s;
    // The loop consumes the terminating zero too, leaving the reader at the next field.
    for (WORD c = Word(); c != 0; c = Word()) {
      s += static_cast<wchar_t>(c);
    }
    return s;
  }
  void AlignDword() {
    // Rounding goes by address, which matches the template's own alignment as long as the template
    // starts on a DWORD boundary. An address ending in 6 moves on to 8.
    while (reinterpret_cast<uintptr_t>(p_) % 4 != 0) {
      ++p_;
    }
  }
  void Skip(size_t n) { p_ += n; }

 private:
  WORD Peek() const { return *reinterpret_cast<const WORD*>(p_); }
  template <typename T>
  T Take() {
    T v;
    // Copying the bytes permits a DWORD at an address that is not a multiple of four.
    memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }
  const BYTE* p_;
};

// The predefined classes are stored as ordinals.
std::wstring ClassName(const std::wstring& stored) {
  if (stored == L"#128")
    return L"button";
  if (stored == L"#129")
    return L"edit";
  if (stored == L"#130")
    return L"static";
  if (stored == L"#131")
    return L"listbox";
  // Window class names ignore case, so both this result and the expected kind are compared in
  // lower case.
  std::wstring lower;
  for (wchar_t c : stored)
    lower += static_cast<wchar_t>(std::towlower(c));
  return lower;
}

std::wstring Lower(std::wstring s) {
  for (auto& c : s)
    c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

// A null module means the running executable, so the resources must be linked into the test
// program. The returned bytes belong to that module and are not freed; nullptr means that the
// resource was not found.
const BYTE* LoadOwnResource(int id, LPCSTR type, LANGID language) {
  HRSRC found = FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), language);
  if (found == nullptr) {
    return nullptr;
  }
  return static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
}

TEST(ResourcesTest, Dialog129IsTheClassicJapaneseTemplateFieldByField) {
  const BYTE* data =
      LoadOwnResource(IDD_MAIN, RT_DIALOG, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
  ASSERT_NE(data, nullptr) << "dialog 129 in language 1041";
  TemplateReader t(data);
  // The 0x40 bit is DS_SETFONT, which is why a font size and face name follow the caption.
  EXPECT_EQ(t.Dword(), 0xCA0040u) << "style";
  EXPECT_EQ(t.Dword(), 0u) << "extended style";
  WORD count = t.Word();
  EXPECT_EQ(t.Short(), 0);
  EXPECT_EQ(t.Short(), 0);
  EXPECT_EQ(t.Short(), 303);
  EXPECT_EQ(t.Short(), 329);
  EXPECT_EQ(t.SzOrOrdinal(), L"") << "menu";
  EXPECT_EQ(t.SzOrOrdinal(), L"") << "class";
  EXPECT_EQ(t.SzOrOrdinal(), L"Vorlandix") << "caption";
  EXPECT_EQ(t.Word(), 9) << "font size";
  EXPECT_EQ(t.SzOrOrdinal(), L"ＭＳ Ｐゴシック");
  // The count is stored ahead of the position but checked here, before the loop, which would
  // otherwise read items that do not exist.
  ASSERT_EQ(count, ExpectedItems().size());
  for (const Item& want : ExpectedItems()) {
    SCOPED_TRACE(want.id);
    // Each item starts on a DWORD boundary, while the strings before it can end on any word.
    t.AlignDword();
    EXPECT_EQ(t.Dword(), want.style);
    EXPECT_EQ(t.Dword(), 0u) << "extended style";
    EXPECT_EQ(t.Short(), want.x);
    EXPECT_EQ(t.Short(), want.y);
    EXPECT_EQ(t.Short(), want.cx);
    EXPECT_EQ(t.Short(), want.cy);
    // The id is stored as an unsigned word; 0xFFFF becomes -1, as in the expected list.
    EXPECT_EQ(static_cast<short>(t.Word()), want.id);
    EXPECT_EQ(ClassName(t.SzOrOrdinal()), Lower(want.kind));
    EXPECT_EQ(t.SzOrOrdinal(), want.text);
    // Word() runs first and steps over the size word, so the skip starts behind it; a size of 0
    // skips nothing.
    t.Skip(t.Word());  // creation data
  }
}

TEST(ResourcesTest, Icon128HasA32And16PixelImageOf16Colours) {
  const BYTE* group =
      LoadOwnResource(IDI_VORLANDIX, RT_GROUP_ICON, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
  ASSERT_NE(group, nullptr);
  TemplateReader r(group);
  EXPECT_EQ(r.Word(), 0);
  EXPECT_EQ(r.Word(), 1) << "an icon group";
  ASSERT_EQ(r.Word(), 2) << "two images";
  // Each directory entry: width, height, colours, reserved, planes, bits, bytes, image id.
  const BYTE* entry = group + 6;
  // The directory's order is checked as well: the 32-pixel image has to come first.
  for (int size : {32, 16}) {
    EXPECT_EQ(entry[0], size);
    EXPECT_EQ(entry[1], size);
    EXPECT_EQ(entry[2], 16) << "colours";
    EXPECT_EQ(*reinterpret_cast<const WORD*>(entry + 6), 4) << "bits per pixel";
    // An entry in a resource takes 14 bytes: four single bytes, two words, a DWORD for the size
    // and a word for the image id.
    entry += 14;
  }
  // Loading goes beyond the directory and shows that Windows can make an icon from the image data.
  // Without LR_SHARED the caller owns the handle and must destroy it.
  HICON big =
      static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_VORLANDIX),
                                    IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  EXPECT_NE(big, nullptr);
  DestroyIcon(big);
}

}  // namespace
}  // namespace vorlandix
