// prefsToJson: the whole store as one compact JSON object, keys in byte order.

#include <string>
#include <vector>

#include "platform/core/json_writer.h"
#include "platform/prefs/prefs_store.h"

namespace eng {

std::string prefsToJson(const std::vector<PrefEntry>& entries) {
  JsonWriter json;
  json.beginObject();
  for (const PrefEntry& e : entries) {
    json.key(e.key);
    if (const int* i = std::get_if<int>(&e.value))
      json.integer(*i);
    else
      json.string(std::get<std::string>(e.value));
  }
  json.endObject();
  return json.text();
}

std::string prefsToJson(const PrefsStore& store) { return prefsToJson(store.entries()); }

}  // namespace eng
