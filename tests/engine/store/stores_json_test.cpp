// The scenario runner's view of the stores: values set and compared as JSON, and the dump.

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

using json = nlohmann::json;
using StoresJsonTest = testing::StoreTest;

TEST_F(StoresJsonTest, AcceptedValuesLandAsTheirTypeAndReadBackAsTheSameJson) {
  struct Case {
    StoreKind kind;
    json value;
    StoreValueType type;
  };
  // Quoted digits stay a String and are not turned into a number. -2147483648 is the lowest value
  // an int can hold, and the empty array is still a list.
  const Case cases[] = {
      {StoreKind::Prefs, 3, StoreValueType::Int},
      {StoreKind::Prefs, -2147483648, StoreValueType::Int},
      {StoreKind::Prefs, 2.5, StoreValueType::Float},
      {StoreKind::Prefs, 0.1, StoreValueType::Float},
      {StoreKind::Prefs, "5000", StoreValueType::String},
      {StoreKind::Save, "5000", StoreValueType::String},
      {StoreKind::Save, true, StoreValueType::Bool},
      {StoreKind::Save, false, StoreValueType::Bool},
      {StoreKind::Save, 3, StoreValueType::Int},
      {StoreKind::Save, json::array({1, 2}), StoreValueType::IntList},
      {StoreKind::Save, json::array(), StoreValueType::IntList},
      {StoreKind::Save, {{"datetime", "2024-03-01 08:15:00"}}, StoreValueType::DateTime},
  };
  // All cases share the key "k", so within a store each one also replaces a value that often had
  // another type.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    std::string error;
    ASSERT_TRUE(Stores::SetFromJson(c.kind, "k", c.value, &error)) << error;
    auto stored = Stores::Read(c.kind, "k");
    // Fatal, because stored is dereferenced on the next line.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, c.type);
    EXPECT_EQ(Stores::GetAsJson(c.kind, "k"), c.value);
  }
}

TEST_F(StoresJsonTest, JsonValuesAreWhatTheTypedFacadesRead) {
  std::string error;
  ASSERT_TRUE(Stores::SetFromJson(StoreKind::Prefs, "GuideFinish", 3, &error));
  ASSERT_TRUE(Stores::SetFromJson(StoreKind::Save, "Gold", "5000", &error));
  ASSERT_TRUE(Stores::SetFromJson(StoreKind::Save, "OwnCarList", json::array({1, 2}), &error));
  ASSERT_TRUE(Stores::SetFromJson(StoreKind::Save, "InitGold", true, &error));
  ASSERT_TRUE(Stores::SetFromJson(StoreKind::Save, "LastOffLineTime",
                                  {{"datetime", "2024-03-01 08:15:00"}}, &error));
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish"), 3);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "5000");
  EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{}), (std::vector<int>{1, 2}));
  EXPECT_TRUE(SaveStore::Load("InitGold", false));
  // Both sides parse the same text in the same local zone, so the result does not depend on the
  // zone of the machine.
  EXPECT_EQ(SaveStore::Load("LastOffLineTime", DateTime{}),
            *DateTime::FromLocalString("2024-03-01 08:15:00"));

  // And what the facades write is what the runner compares against.
  PlayerPrefs::SetFloat("Volume", 0.3f);
  SaveStore::Save("MiniGameIndex", 4);
  // 0.3f widened to double is about 0.3000000119, which is not equal to 0.3. The JSON view must
  // therefore give the short decimal that the float stands for.
  EXPECT_EQ(Stores::GetAsJson(StoreKind::Prefs, "Volume"), json(0.3));
  EXPECT_EQ(Stores::GetAsJson(StoreKind::Save, "MiniGameIndex"), json(4));
  EXPECT_EQ(Stores::GetAsJson(StoreKind::Save, "Absent"), std::nullopt);
  EXPECT_EQ(Stores::GetAsJson(StoreKind::Prefs, "Gold"), std::nullopt);  // the other store's key
}

TEST_F(StoresJsonTest, RefusedValuesSayWhyAndStoreNothing) {
  struct Case {
    StoreKind kind;
    json value;
  };
  // Some values are refused by one store and taken by the other: bools and lists belong to Save,
  // fractions to Prefs. 3000000000 and 5000000000 exceed INT_MAX, 2147483647, and must not be cut
  // down to fit.
  const Case cases[] = {
      {StoreKind::Prefs, true},
      {StoreKind::Prefs, json::array({1})},
      {StoreKind::Prefs, 3000000000LL},
      {StoreKind::Prefs, nullptr},
      {StoreKind::Save, 2.5},
      {StoreKind::Save, json::array({1, "a"})},
      {StoreKind::Save, json::array({1, 5000000000LL})},
      {StoreKind::Save, {{"datetime", "yesterday"}}},
      {StoreKind::Save, {{"when", "2024-03-01 08:15:00"}}},
      {StoreKind::Save, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // Fresh for each case, so an earlier message cannot hide a refusal that gives no reason.
    std::string error;
    EXPECT_FALSE(Stores::SetFromJson(c.kind, "k", c.value, &error));
    EXPECT_FALSE(error.empty());
    // A list must be checked in full before anything is written: [1, "a"] begins with a good
    // element and still has to leave no entry.
    EXPECT_FALSE(Stores::Exists(c.kind, "k"));
  }
  Stores::Close();
  std::string error;
  // The value itself is acceptable, so the closed store is the only reason to refuse it.
  EXPECT_FALSE(Stores::SetFromJson(StoreKind::Save, "Gold", "1", &error));
  EXPECT_NE(error.find("not open"), std::string::npos) << error;
  ASSERT_TRUE(Stores::Open(dir.path()));
}

TEST_F(StoresJsonTest, DumpListsBothStoresByKey) {
  // An empty store still appears, as an empty object.
  EXPECT_EQ(Stores::DumpJson(), json::parse(R"({"prefs": {}, "save": {}})"));
  PlayerPrefs::SetInt("GuideFinish", 1);
  PlayerPrefs::SetString("Characters", "1,True");
  SaveStore::Save("Gold", "3000");
  SaveStore::Save("OwnCarList", std::vector<int>{2, 1});
  SaveStore::Save("IsAudio", true);
  SaveStore::Save("LastOffLineTime", *DateTime::FromLocalString("2024-03-01 08:15:00"));
  // Comparing parsed JSON ignores spacing and the order of object keys, but not the order of list
  // elements, so [2, 1] has to come back unsorted. The time is shown as local time without an
  // offset, the same form that SetFromJson accepts.
  EXPECT_EQ(Stores::DumpJson(), json::parse(R"({
    "prefs": {"Characters": "1,True", "GuideFinish": 1},
    "save": {"Gold": "3000", "IsAudio": true,
             "LastOffLineTime": {"datetime": "2024-03-01 08:15:00"}, "OwnCarList": [2, 1]}
  })"));
}

}  // namespace
}  // namespace engine
