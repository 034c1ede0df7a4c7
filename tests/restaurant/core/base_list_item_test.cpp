#include "restaurant/core/base_list_item.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/toolkit.h"
#include "restaurant/core/event_manager.h"
#include "support/wired_test.h"

namespace {

namespace R = Tovu::Restaurant;
constexpr const char* kURL = "ui://Hollowmere/UI_ListItem_Improve";

// A row over the improvement row of the shipped package, ticking every 0.1 s.
struct Row : R::BaseListItem {
  std::shared_ptr<ui::TextField> text_name, text_progress;
  std::shared_ptr<ui::Button> button_up;
  std::shared_ptr<ui::Controller> c1;
  int ticks = 0, events = 0;
  std::function<void()> onTick;
  FGUI_BINDINGS(Row, FGUI_FIELD(text_name, ""), FGUI_FIELD(text_progress, "progbar.text_progress"),
                FGUI_FIELD(button_up, ""), FGUI_FIELD(c1, "c1"))

 protected:
  void OnConstructFromPackage() override {
    R::BaseListItem::OnConstructFromPackage();
    Every(0.1f, [this] {
      ++ticks;
      if (onTick) onTick();
    }, 0);
    On("PING", [this](const std::vector<Tovu::Obj>*) { ++events; });
  }
};

// The same component, declaring a child it lacks.
struct Lacking : R::BaseListItem {
  std::shared_ptr<ui::TextField> text_nope;
  FGUI_BINDINGS(Lacking, FGUI_FIELD(text_nope, ""))
};

class BaseListItem : public test::WiredTest {
 protected:
  void SetUp() override {
    test::WiredTest::SetUp();
    ASSERT_TRUE(ui::Package::AddPackage("FGUI/Hollowmere"));
    bus = R::EventManager::Instance();
    bus->Initialize();
    list = std::make_shared<ui::List>();
  }
  std::shared_ptr<Row> AddRow() {
    auto row = ui::Package::CreateObjectAs<Row>("Hollowmere", "UI_ListItem_Improve");
    if (row) list->AddChild(row);
    return row;
  }
  R::EventManager* bus = nullptr;
  std::shared_ptr<ui::List> list;
};

TEST_F(BaseListItem, BindsItsPartsOnceBuiltAndEndsItsTimersAndHandlersWhenDisposed) {
  ui::Package::RegisterItemClass<Row>(kURL);
  auto row = std::dynamic_pointer_cast<Row>(ui::Package::CreateObjectFromURL(kURL));
  ASSERT_TRUE(row) << "the class registered for the URL";
  list->AddChild(row);
  EXPECT_EQ(row->text_name, row->GetChild("text_name"));
  EXPECT_EQ(row->text_progress, row->GetChildByPath("progbar/text_progress"));
  EXPECT_EQ(row->c1, row->GetController("c1"));
  EXPECT_TRUE(row->button_up);
  EXPECT_EQ(row->ticks, 0) << "the first tick comes with the next frame";
  RunFor(0.5f);
  EXPECT_GE(row->ticks, 5);
  bus->SendEventMessage("PING");
  EXPECT_EQ(row->events, 1);

  list->RemoveChildren(0, -1, true);  // the list is rebuilt
  EXPECT_TRUE(row->isDisposed());
  const int ticks = row->ticks;
  bus->SendEventMessage("PING");
  RunFor(0.5f);
  bus->SendEventMessage("PING");
  EXPECT_EQ(row->ticks, ticks);
  EXPECT_EQ(row->events, 1);
  EXPECT_FALSE(bus->HasListeners("PING"));

  // Rows die with their list as well.
  auto second = AddRow();
  list->Dispose();
  RunFor(0.3f);
  EXPECT_EQ(second->ticks, 0);
}

// The row's own tick rebuilds its list: the list lets go of the row in the middle of the
// callback, which still finishes on a live object.
TEST_F(BaseListItem, ATickMayRebuildTheListThatHoldsItsRow) {
  std::weak_ptr<Row> first;
  {
    auto row = AddRow();
    ASSERT_TRUE(row);
    first = row;
    row->onTick = [this, raw = row.get()] {
      list->RemoveChildren(0, -1, true);
      AddRow();
      raw->ticks += 100;  // the row is still there until the callback returns
    };
  }
  RunFor(0.05f);
  EXPECT_TRUE(first.expired());
  ASSERT_EQ(list->numChildren(), 1);
  RunFor(0.3f);
  EXPECT_GT(std::dynamic_pointer_cast<Row>(list->GetChildAt(0))->ticks, 1);
}

TEST_F(BaseListItem, APartTheComponentLacksIsLoggedWithTheRowsClass) {
  ExpectError("Lacking: UI_ListItem_Improve has no child text_nope");
  auto row = ui::Package::CreateObjectAs<Lacking>("Hollowmere", "UI_ListItem_Improve");
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->text_nope);
}

}  // namespace
