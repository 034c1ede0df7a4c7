/*
 * Builds lists from a small JSON package and checks the rows they make, where the layout puts
 * them, how far they scroll and when they are disposed. Most tests share one screen whose items
 * are 300 by 100, so the expected positions can be worked out from that size and the line gap. Row
 * lifetime is followed through a row class whose timer keeps counting until it is disposed, and
 * through weak pointers that show when a row is really freed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/timer.h"
#include "platform/ui/toolkit.h"
#include "ui_test_fixture.h"

namespace {

using UIToolkitList = test::UIToolkitTest;

constexpr const char* kLists = R"(
  "Item": {"size": [300, 100], "children": [{"name": "title", "type": "text"}]},
  "Screen": {"children": [
    {"name": "list", "type": "list", "size": [300, 250], "lineGap": 10, "defaultItem": "Item"},
    {"name": "row", "type": "list", "layout": "row", "size": [500, 100], "items": [{"src": "Item"}, {"src": "Item"}]},
    {"name": "bare", "type": "list"}]})";

// A row class that owns a timer, as the game's rows do.
struct TimedRow : ui::Component {
  engine::TimerHandle timer;
  // The factory in the test sets this before it hands the row over, so it is valid by the first
  // tick.
  int* ticks = nullptr;
  void OnConstructFromPackage() override {
    // The callback holds a plain `this`, so the timer must stop in Dispose; a tick after the row
    // was freed would write through a dangling pointer.
    timer = engine::timers::Every(0.1f, [this] { ++*ticks; });
  }
  void Dispose() override {
    ui::Component::Dispose();
    timer.Dispose();
  }
};

TEST_F(UIToolkitList, NumItemsBuildsFromTheDefaultItemAndRendersEveryItem) {
  AddTestPackage(kLists);
  auto screen = Create("Screen");
  auto list = screen->GetChild<ui::List>("list");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->defaultItem(), "ui://T/Item");
  list->itemRenderer = [](int i, const std::shared_ptr<ui::Object>& item) {
    std::static_pointer_cast<ui::Component>(item)->GetChild<ui::TextField>("title")->setText(std::string("#").append(std::to_string(i)));
  };
  list->setNumItems(4);
  ASSERT_EQ(list->numItems(), 4);
  EXPECT_EQ(std::static_pointer_cast<ui::Component>(list->GetChildAt(3))->GetChild<ui::TextField>("title")->text(), "#3");
  EXPECT_FLOAT_EQ(list->GetChildAt(2)->y(), 220);  // a column with a gap of 10
  // Four items of 100 and three gaps of 10 make 430; no gap follows the last item.
  EXPECT_FLOAT_EQ(list->contentLength(), 430);
  // Holding the row keeps it alive after the list drops it, so its disposed state can still be
  // read.
  auto last = list->GetChildAt(3);
  list->setNumItems(2);
  EXPECT_EQ(list->numItems(), 2);
  EXPECT_TRUE(last->isDisposed());

  auto row = screen->GetChild<ui::List>("row");
  ASSERT_EQ(row->numChildren(), 2);
  // This list sets no gap, so the second item starts right at the first one's width.
  EXPECT_FLOAT_EQ(row->GetChildAt(1)->x(), 300);
}

TEST_F(UIToolkitList, ChildrenAddInsertAndRemoveWithTheLayoutFollowing) {
  AddTestPackage(kLists);
  auto list = Create("Screen")->GetChild<ui::List>("list");
  auto a = list->AddItem();
  auto b = list->AddItem();
  auto front = ui::Package::CreateObject("T", "Item");
  list->AddChildAt(front, 0);
  EXPECT_EQ(list->GetChildAt(0), front);
  EXPECT_FLOAT_EQ(a->y(), 110);
  EXPECT_FLOAT_EQ(b->y(), 220);
  list->RemoveChild(front.get(), true);
  EXPECT_TRUE(front->isDisposed());
  EXPECT_FLOAT_EQ(a->y(), 0);
  a->setVisible(false);  // a hidden row takes no room
  EXPECT_FLOAT_EQ(b->y(), 0);
  a->setVisible(true);
  a->SetSize(300, 40);
  // The new height of 40 plus the gap of 10.
  EXPECT_FLOAT_EQ(b->y(), 50);
  list->RemoveChildren(0, -1, true);
  EXPECT_EQ(list->numChildren(), 0);
  EXPECT_TRUE(a->isDisposed() && b->isDisposed());
}

TEST_F(UIToolkitList, ScrollToViewBringsAnItemToTheTopAsFarAsItGoes) {
  AddTestPackage(kLists);
  auto list = Create("Screen")->GetChild<ui::List>("list");
  list->setNumItems(5);  // 5 x 100 + 4 x 10 = 540 in a view of 250
  list->ScrollToView(1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 110);
  list->ScrollToView(4);
  // Item 4 starts at 440, but scrolling ends at 540 - 250 = 290. Index 9, past the last item, ends
  // at the same place.
  EXPECT_FLOAT_EQ(list->scrollPosition(), 290);
  list->ScrollToView(9);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 290);
}

TEST_F(UIToolkitList, RowsDieWithTheirListAndAddingToADisposedListDisposesTheRow) {
  AddTestPackage(kLists);
  int ticks = 0;
  // This must come before the screen is created, because the two items of "row" are built along
  // with it.
  ui::Package::SetItemExtension("ui://T/Item", [&ticks] {
    auto r = std::make_shared<TimedRow>();
    r->ticks = &ticks;
    return r;
  });
  auto screen = Create("Screen");
  auto list = screen->GetChild<ui::List>("list");
  list->setNumItems(3);
  Frame(0.1f);
  EXPECT_EQ(ticks, 3 + 2);  // the two rows of "row" tick as well
  screen->Dispose();
  Frames(3, 0.1f);
  EXPECT_EQ(ticks, 5);  // every row's own Dispose ran and stopped its timer
  auto late = ui::Package::CreateObject("T", "Item");
  // The list was disposed with its screen and is only kept in memory by this pointer.
  list->AddChild(late);
  EXPECT_TRUE(late->isDisposed());
  Frames(3, 0.1f);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(list->AddItem(), nullptr);
}

TEST_F(UIToolkitList, ARowMayRebuildItsListFromItsOwnClick) {
  AddTestPackage(R"("Row": {"size": [300, 100], "children": [{"name": "n0", "type": "button", "size": [300, 100]}]},
                    "Screen": {"children": [{"name": "list", "type": "list", "defaultItem": "Row"}]})");
  auto list = Create("Screen")->GetChild<ui::List>("list");
  std::vector<std::weak_ptr<ui::Object>> old;
  int rebuilds = 0;
  std::function<void()> rebuild = [&] {
    ++rebuilds;
    list->RemoveChildren(0, -1, true);
    list->setNumItems(3);
    for (int i = 0; i < list->numItems(); ++i) {
      auto row = std::static_pointer_cast<ui::Component>(list->GetChildAt(i));
      // A shared pointer here would form a cycle from row to button to handler and back to the
      // row.
      ui::Component* self = row.get();
      row->GetChild<ui::Button>("n0")->onClick().Add([&rebuild, &old, self] {
        old.push_back(self->weak_from_this());
        rebuild();  // disposes this very row and its button
        EXPECT_TRUE(self->isDisposed());  // still safe to touch: disposed, not freed
      });
    }
  };
  rebuild();
  auto first = std::static_pointer_cast<ui::Component>(list->GetChildAt(0));
  auto button = first->GetChild<ui::Button>("n0");
  // The test gives up its own references so that only the toolkit can keep the old row alive;
  // otherwise the expiry check at the end could not pass.
  first.reset();
  button->FireClick();
  button.reset();
  // One direct call and one from the click.
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(list->numItems(), 3);
  ASSERT_EQ(old.size(), 1u);
  EXPECT_TRUE(old[0].expired());
}

TEST_F(UIToolkitList, AMissingDefaultItemLogsOnce) {
  AddTestPackage(kLists);
  auto bare = Create("Screen")->GetChild<ui::List>("bare");
  ExpectError("list 'bare' has no default item");
  bare->setNumItems(3);
  EXPECT_EQ(bare->numItems(), 0);
  // Three items were asked for, yet the complaint comes once, not once per item.
  EXPECT_EQ(CountLogged(engine::log::Level::Error, "has no default item"), 1u);
}

}  // namespace
