#pragma once
// A preferences store held in a sorted map. It is the store for tests and for runs whose data
// directory cannot be used, and it is the read cache behind the SQLite store.

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/prefs_store.h"

namespace eng {

class MemoryPrefsStore final : public PrefsStore {
 public:
  using Value = std::variant<int, std::string>;

  int getInt(std::string_view key) const override;
  std::string getString(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteAll() override;
  void save() override {}
  std::vector<PrefEntry> entries() const override;

  // The stored value, or nullptr when the key is absent. Valid until the next change.
  const Value* find(std::string_view key) const;
  bool empty() const { return values_.empty(); }

 private:
  // std::less<> so lookups by string_view need no temporary string.
  std::map<std::string, Value, std::less<>> values_{};
};

}  // namespace eng
