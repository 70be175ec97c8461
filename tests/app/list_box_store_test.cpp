// The list box store on real list boxes: a batched fill ends with exactly what the same fill
// made entry by entry shows, entries, order, sizes and scroll bar alike.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "app/dialog/list_box_store.h"

namespace vorlandix {
namespace {

constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

class ListBoxStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExA(0, "STATIC", "lists", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 640, 480,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    batched_.Attach(MakeList(0));
    direct_.Attach(MakeList(300));
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND MakeList(int left) {
    return CreateWindowExA(0, "LISTBOX", nullptr, kListStyle, left, 0, 280, 200, parent_, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }

  static std::string PathOf(int i) { return "X:\\many/" + std::to_string(i) + ".wav"; }

  static void Fill(ListBoxStore& store, int first, int count) {
    for (int i = first; i < first + count; ++i) {
      ASSERT_TRUE(store.Append(PathOf(i), static_cast<uint32_t>(i * 7)));
    }
  }

  static SCROLLINFO Scroll(const ListBoxStore& store) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(store.list(), SB_VERT, &info);
    return info;
  }

  // The batched list shows what the directly filled one shows.
  void ExpectSameLists() {
    ASSERT_EQ(batched_.Count(), direct_.Count());
    for (int i = 0; i < direct_.Count(); ++i) {
      ASSERT_EQ(batched_.Path(i), direct_.Path(i)) << i;
      ASSERT_EQ(batched_.RecordedSize(i), direct_.RecordedSize(i)) << i;
    }
    SCROLLINFO a = Scroll(batched_), b = Scroll(direct_);
    EXPECT_EQ(a.nMin, b.nMin);
    EXPECT_EQ(a.nMax, b.nMax);
    EXPECT_EQ(a.nPage, b.nPage);
    EXPECT_EQ(a.nPos, b.nPos);
    EXPECT_EQ(SendMessageA(batched_.list(), LB_GETTOPINDEX, 0, 0),
              SendMessageA(direct_.list(), LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(batched_.Selection(), direct_.Selection());
  }

  HWND parent_ = nullptr;
  ListBoxStore batched_;
  ListBoxStore direct_;
};

TEST_F(ListBoxStoreTest, BatchedFillEndsAsTheSameFillMadeEntryByEntry) {
  Fill(direct_, 0, 600);
  {
    ListBoxBatch batch(batched_);
    Fill(batched_, 0, 600);
  }
  ExpectSameLists();
  EXPECT_EQ(batched_.Path(599), PathOf(599));
  EXPECT_EQ(batched_.RecordedSize(599), 599u * 7);
  EXPECT_GT(Scroll(batched_).nMax, 500) << "the scroll bar must reach the whole list";
}

// A scan empties the list inside its batch and fills it again, maybe with fewer entries.
TEST_F(ListBoxStoreTest, RefillInsideABatchAndAppendsAfterItDrawAsUsual) {
  Fill(batched_, 0, 200);
  {
    ListBoxBatch batch(batched_);
    batched_.DeleteAll();
    Fill(batched_, 1000, 40);
  }
  Fill(direct_, 1000, 40);
  ExpectSameLists();
  // Drawing is on again: entries appended one by one update the scroll bar as they come.
  Fill(batched_, 2000, 100);
  Fill(direct_, 2000, 100);
  ExpectSameLists();
}

TEST_F(ListBoxStoreTest, EmptyBatchLeavesTheListAsItWas) {
  Fill(batched_, 0, 50);
  Fill(direct_, 0, 50);
  { ListBoxBatch batch(batched_); }
  ExpectSameLists();
}

}  // namespace
}  // namespace vorlandix
